// What a statement update leaves behind so that it can be undone.
#pragma once

#include "data/session.h"

namespace talvo {

/// "_JIBTRAN" or "_JIBBANK": the table of the rows that the last update with a backup added to `table`.
QString updateRegisterName(const TableDef& table);

/// Keeps `rows` as that table, and retires the whole copy of `table` that was made before the update: while that copy
/// has its first name, a restore takes the update for unfinished and goes back to the copy. Without rows nothing is
/// written or retired.
void keepUpdateRegister(DataSession& session, const TableDef& table, const Cursor& rows);

}  // namespace talvo
