// The check stub lines of the last statement run; an owner's lines lie together. Dates are text.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::revstub {

inline constexpr Column<QString> scomp{"scomp", 2};
inline constexpr Column<QString> sowner{"sowner", 5};
inline constexpr Column<QString> sunit{"sunit", 8};
inline constexpr Column<QString> strandate{"strandate", 10};
inline constexpr Column<QString> sproddate{"sproddate", 10};
inline constexpr Column<QString> sgldesc{"sgldesc", 30};
inline constexpr Column<Decimal> svolume{"svolume", 14, 2};
inline constexpr Column<Decimal> sprice{"sprice", 11, 7};
inline constexpr Column<Decimal> sbtu{"sbtu", 11, 7};
inline constexpr Column<Decimal> samount{"samount", 15, 2};      ///< The whole posting, credits positive.
inline constexpr Column<Decimal> spercent{"spercent", 12, 10};   ///< The owner's fraction.
inline constexpr Column<Decimal> sosamount{"sosamount", 15, 2};  ///< The owner's share.
inline constexpr Column<QString> sclass{"sclass", 1};            ///< See `ownerType`.
inline constexpr Column<QString> stype{"stype", 1};              ///< See `lineKind`.
inline constexpr Column<QString> snetout{"snetout", 1};          ///< See `netting`.
inline constexpr Column<QString> swhold{"swhold", 1};            ///< "Y": held under the minimum check.

extern const TableDef table;

}  // namespace talvo::revstub
