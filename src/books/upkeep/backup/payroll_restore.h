// Undoes the last payroll update from the copies that it made before it posted.
//
// A restore is whole or absent. It marks itself unfinished before its withdrawal of the update's postings commits,
// and uses up the copies only once the work tables are back; a restore that was cut off in between is finished from
// the copies at the next start or the next payroll form, and until then no payroll is printed or updated.
//
// The mark is not taken on its word: a restore is finished only when no workstation holds its mark and the mark names
// the backup that lies beside it. One that names no backup is finished only after asking, and one that names another
// backup, or of which no backup is left, is set aside, touching nothing.
#pragma once

#include "books/upkeep/backup/restore_mark.h"

namespace talvo {

class DataSession;

/// Asks first. False when nothing was restored. Settles a mark that lies there first, as the next start would: a
/// restore that was cut off is finished, and one that matched nothing is set aside before this one is asked for.
bool payRest(DataSession& session);

bool isPayrollRestoreUnfinished(DataSession& session);

/// Ends a restore that was cut off, from the copies, and says so; or sets aside a mark that leads to no backup, and
/// says that too. True when none is left unfinished; false, after a message, when it cannot be ended now: another
/// workstation is restoring, or holds a payroll table.
bool finishPayrollRestore(DataSession& session);

/// False, after telling the user, while a restore is unfinished: a run printed or posted then would be undone by its
/// end, or would take the place of the copies it is finished from.
bool mayRunPayroll(DataSession& session);

}  // namespace talvo
