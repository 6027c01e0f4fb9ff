// One row: the counter of the owners' invoice numbers.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::invnum {

inline constexpr Column<QString> arcus{"arcus", 5};  ///< The last number issued.

extern const TableDef table;

}  // namespace talvo::invnum
