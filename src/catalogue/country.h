// The countries of foreign addresses.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::country {

inline constexpr Column<QString> code{"code", 2};
inline constexpr Column<QString> country{"country", 50};

extern const TableDef table;

}  // namespace talvo::country
