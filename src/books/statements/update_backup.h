// The safety net of the statement update: the copies that are made before it, and the restore that takes it back, once.
#pragma once

#include "books/statements/stored_run.h"

namespace talvo {

// These two are false, after a message, when the update must not go on.
/// Whether the data directory has room for the postings.
bool revSpace(DataSession& session);
/// Replaces all of the former backup, or none of it.
bool makeUpdateBackup(DataSession& session);

void discardUpdateBackup(DataSession& session);

/// The backup's copy of `table` where a restore puts that table back whole and these books have the copy; none
/// otherwise. What the books must keep through a restore, such as a new number of an owner, is written there too.
const TableDef* updateBackupOf(DataSession& session, const TableDef& table);

/// For an update with a backup that posted under `stamp` and was cut off before its end: keeps the registers of its
/// ledger and bank rows and retires the copies of those tables, as its end would have, unless that was done.
void finishUpdateRegisters(DataSession& session, const QString& stamp);

/// The table in which an update without a backup leaves its stamp, as part of its transaction: from then on the backup
/// is too old to be restored. None when there is no backup.
std::optional<Table> updatesSinceBackup(DataSession& session);

/// Shows the run that the backup holds, and answers whether to restore it.
using ConfirmRestore = std::function<bool(const RunTrailer&)>;

/// Voids the last update and puts its run back, to be updated again. False, with nothing changed, when it was refused
/// or declined. One that was interrupted is completed by restoring again.
bool restoreUpdateBackup(DataSession& session, const ConfirmRestore& confirm);

}  // namespace talvo
