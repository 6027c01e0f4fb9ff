// Each unit's legal description, for division orders.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::ldesc {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> unit{"unit", 8};
inline constexpr Column<QString> ldesc{"ldesc", memo};

extern const TableDef table;

namespace tag {
inline const QString ldesc = "ldesc";
}  // namespace tag

}  // namespace talvo::ldesc
