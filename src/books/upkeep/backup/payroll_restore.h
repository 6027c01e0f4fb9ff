// Undoes the last payroll update from the copies that it made before it posted.
//
// A restore is whole or absent. It marks itself unfinished before its withdrawal of the update's postings commits,
// and uses up the copies only once the work tables are back; a restore that was cut off in between is finished from
// the copies at the next start or the next payroll form, and until then no payroll is printed or updated.
#pragma once

namespace talvo {

class DataSession;

/// Lies in the data directory from before a restore changes anything until it has ended.
inline constexpr char payrollRestoreMark[] = "PAYREST.RUN";

/// Asks first. False when nothing was restored. Finishes, without asking, a restore that was cut off.
bool payRest(DataSession& session);

bool isPayrollRestoreUnfinished(DataSession& session);

/// Ends a restore that was cut off, from the copies, and says so. True when none is left unfinished; false, after a
/// message, when it cannot be ended now, for instance because another workstation holds a payroll table.
bool finishPayrollRestore(DataSession& session);

/// False, after telling the user, while a restore is unfinished: a run printed or posted then would be undone by its
/// end, or would take the place of the copies it is finished from.
bool mayRunPayroll(DataSession& session);

}  // namespace talvo
