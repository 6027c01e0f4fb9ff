// Runs one query, on a connection of its own that knows just the tables that the query names.
#pragma once

#include "data/sql.h"
#include "xbase/tables/table.h"

namespace talvo {

using TableOpener = std::function<Table(const QString& name)>;

/// Throws what opening or reading a table throws, and `Error` for a faulty query.
Cursor runQuery(const Sql& sql, const TableOpener& open);

}  // namespace talvo
