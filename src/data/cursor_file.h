// Cursors as table files, and table files as cursors.
#pragma once

#include "data/cursor.h"
#include "xbase/tables/directory.h"

namespace talvo {

/// Every row, marked ones included, in record order.
Cursor loadCursor(const Table& table);

/// Adds the rows to `table`, matching columns by name, in one transaction.
void appendCursor(Table table, const Cursor& rows);

/// A new table `name` with the cursor's columns and rows, in place of any of that name. A free column becomes as wide
/// as its values need. A table's column names have ten characters at most, so longer ones are cut and kept distinct.
Table saveCursor(const Cursor& rows, const Directory& directory, const QString& name,
                 const std::vector<Tag>& tags = {});

}  // namespace talvo
