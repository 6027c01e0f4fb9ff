// The key counters: one row per counted table, added when it takes its first key.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::nextkey {

inline constexpr Column<QString> tablename{"tablename", 20};
inline constexpr Column<int> nextkey{"nextkey"};  ///< What the next request receives.

extern const TableDef table;

}  // namespace talvo::nextkey
