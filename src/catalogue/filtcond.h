// Saved filters of the earlier edition, carried along.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::filtcond {

inline constexpr Column<QString> filtname{"filtname", 3};
inline constexpr Series<QString, 1, 22> c_cond{"c_cond#", 15};
inline constexpr Series<int, 1, 22> n_cond{"n_cond#", 6};

extern const TableDef table;

}  // namespace talvo::filtcond
