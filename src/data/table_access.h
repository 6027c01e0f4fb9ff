// Getting hold of tables before work that must not start without them, and telling whether others still hold them.
// Each of these tells the user what is in the way, so none is called inside a transaction.
#pragma once

#include "data/session.h"

#include <QStringList>

namespace talvo {

using TableList = std::vector<std::reference_wrapper<const TableDef>>;

/// The session's own data directory if `path` names it, so that the session is not in its own way.
Directory directoryAt(DataSession& session, const QString& path);

/// False, after telling the user once that he may read these books and not change them, where that is so: for work
/// that would otherwise be refused at each table it changes.
bool mayChange(DataSession& session, const Directory& directory);

/// Throws that refusal (`TableFault::ReadOnly`) where it is so: for a run that would otherwise stop at its first
/// change, which may be a file of the books as well as a table.
void refuseIfOnlyRead(const Directory& directory);

/// False, after a message, at the first table that cannot be opened.
bool openTables(DataSession& session, const TableList& tables);
/// Shuts all other forms and workstations out of the tables for as long as the answer is kept. None, after a message,
/// when one of them cannot be had, and then the caller's `thenSays`, unless the message was that the user may only
/// read the books: that refusal is said once.
[[nodiscard]] std::optional<std::vector<Table>> openTablesX(DataSession& session, const TableList& tables,
                                                            const QString& thenSays = {});

/// Removes the marked rows for good. Unlike `Table::pack` it joins the open transaction, so it is for small tables.
/// Record numbers change: the caller should hold the table exclusively.
void deleteMarked(Table table);

// The in-use tests open each file of the folder `directory` in turn, and close it again.

/// True when no file is in use; missing and damaged ones do not count. With `showMessages` the user may retry.
bool filesAllClosed(DataSession& session, const QString& directory, const QStringList& files, bool showMessages = true);
/// True when all could be opened and no other user has one open; this takes no lock that would need the right to
/// write, so that one who may only read the books can tell. The others, whatever the reason, are added to `failed` in
/// capitals. Shows nothing.
bool areFilesClosed(DataSession& session, const QString& directory, const QStringList& files, QStringList& failed);
/// The "Sanity Check" before files are copied. True when it FAILED, on a file that is in use, missing or damaged;
/// `found` then takes what was found, which is not shown for a missing index. Messages name the folder `shownAs`,
/// where that is not empty: the folder as the user gave it, when `directory` reaches it otherwise. With
/// `Access::Shared` each file is only read, for a folder that is read and never written, such as a backup to restore.
bool testFiles(DataSession& session, const QString& directory, const QStringList& files,
               std::optional<TableError>* found = nullptr, const QString& shownAs = {},
               Access access = Access::Exclusive);

}  // namespace talvo
