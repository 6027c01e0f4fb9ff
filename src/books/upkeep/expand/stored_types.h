// Columns that books store under another type than the program reads them as: text where a number belongs, after
// another program has rewritten a table, say. The program refuses such a table until Expand has given each column
// the type that the table should have, which it does only when every value that the column holds converts whole.
#pragma once

#include "books/upkeep/expand/expand_steps.h"

namespace talvo::expansion {

/// Gives each column of `layout` that the catalogue's table `table` stores under another type the catalogue's own
/// column. Answers those columns; none when the catalogue does not know the table.
std::vector<Field> retypeToCatalogue(Layout& layout, const QString& table);

/// Reads every row of `table` and answers the fill that gives each of `retyped`, in the rewritten row, the value that
/// the old row holds. Throws `Error` naming the file, the row, the column and the value, when one has no such value or
/// would lose part of it there.
Fill convertedValues(const Table& table, const Schema& rewritten, const std::vector<Field>& retyped);

/// Steps for the tables of the catalogue that none of `steps` changes, which only give their columns their types.
std::vector<Step> retypeSteps(const std::vector<Step>& steps);

/// "TRAN.DBF: GLTRANAMT as text, where it should be numeric", for each catalogue table that `directory` holds and
/// that stores a column under another type. `home` says which tables belong there.
QStringList storedUnderOtherTypes(const Directory& directory, Home home);

}  // namespace talvo::expansion
