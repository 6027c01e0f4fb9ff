// The names of the row types.
#pragma once

#include "catalogue/codes.h"
#include "catalogue/table_def.h"

namespace talvo::itypes {

inline constexpr Column<DocType> i_id{"i_id"};
inline constexpr Column<QString> i_type{"i_type", 20};

extern const TableDef table;

}  // namespace talvo::itypes
