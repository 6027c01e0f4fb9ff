// All the tables that the program knows, for code that works on any of them.
#pragma once

#include "catalogue/table_def.h"
#include "xbase/tables/directory.h"

namespace talvo {

const std::vector<const TableDef*>& allTables();

/// By "TRAN" or "tran.dbf", in any case; null when there is no such table.
const TableDef* findTable(const QString& name);

/// A new table with its tags and first rows, in place of any of that name. Not for use inside a transaction.
Table createTable(const Directory& directory, const TableDef& definition);

/// Creates those tables of `home` that `directory` lacks.
void createMissingTables(const Directory& directory, Home home);

}  // namespace talvo
