// The passwords of the program's areas.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::kvop {

inline constexpr Column<QString> title{"title", 30};
inline constexpr Column<QString> password{"password", 10};  ///< Scrambled; empty when the area has none.
inline constexpr Column<bool> hasentered{"hasentered"};

extern const TableDef table;

}  // namespace talvo::kvop
