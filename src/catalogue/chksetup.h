// Where things print on checks: a row per kind of printer, kind of check and item.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::chksetup {

inline constexpr Column<QString> prntype{"prntype", 5};  ///< See `printerType`.
inline constexpr Column<QString> chktype{"chktype", 2};  ///< See `checkType`.
inline constexpr Column<QString> chkitem{"chkitem", 10};
inline constexpr Column<int> itemrow{"itemrow", 3};  ///< Its line, from 1; for some items a count of lines.
inline constexpr Column<int> itemcol{"itemcol", 3};
inline constexpr Column<QString> active{"active", 1};  ///< "Y" or "N"; for "TOPBOTTOM" the stub's place, "T" or "B".
inline constexpr Column<int> itemlen{"itemlen", 3};
inline constexpr Column<QString> content{"content", 70};  ///< Its text; for "UPDOWN" the order of numbers, "A" or "D".

extern const TableDef table;

namespace tag {
inline const QString chksetup = "chksetup";
}  // namespace tag

}  // namespace talvo::chksetup
