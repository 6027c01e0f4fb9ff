// The key code changes made in these books: which master of which company took which new number, and when. A copy of
// the books made before a change still holds the old number, and its rows must not bring it back.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::keychg {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> kind{"kind", 1};  ///< See `kindCode`.
inline constexpr Column<QString> oldno{"oldno", 8};
inline constexpr Column<QString> newno{"newno", 8};
inline constexpr Column<QDateTime> changed{"changed"};

extern const TableDef table;

/// "O" owner, "V" vendor, "E" employee, "U" unit, "G" account.
inline QString kindCode(CodeKind kind)
{
    switch (kind) {
    case CodeKind::Owner: return "O";
    case CodeKind::Vendor: return "V";
    case CodeKind::Employee: return "E";
    case CodeKind::Unit: return "U";
    case CodeKind::Account: return "G";
    }
    return {};
}

}  // namespace talvo::keychg
