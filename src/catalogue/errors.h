// The error log.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::errors {

inline constexpr Column<QDate> date{"date"};
// Five characters have room for hours and minutes, as in 14:05, but not for seconds, so entries of
// one minute share their time.
inline constexpr Column<QString> time{"time", 5};
inline constexpr Column<QString> program{"program", 50};
inline constexpr Column<int> errornum{"errornum", 4};
inline constexpr Column<QString> message{"message", 240};
inline constexpr Column<QString> badcode{"badcode", 240};

extern const TableDef table;

}  // namespace talvo::errors
