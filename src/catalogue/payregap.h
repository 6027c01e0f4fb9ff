// The register of the A/P checks just printed.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::payregap {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> number{"number", 5};  ///< The vendor.
inline constexpr Column<QString> name{"name", 25};
inline constexpr Column<QString> chkno{"chkno", 10};
inline constexpr Column<Decimal> ckamt{"ckamt", 12, 2};  ///< 0 on a continuation.

extern const TableDef table;

namespace tag {
inline const QString payregap = "payregap";
}  // namespace tag

}  // namespace talvo::payregap
