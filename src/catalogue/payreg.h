// The register of the payroll checks just printed.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::payreg {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> number{"number", 5};  ///< The employee.
inline constexpr Column<QString> name{"name", 50};
inline constexpr Column<QString> chkno{"chkno", 10};
inline constexpr Column<Decimal> ckamt{"ckamt", 12, 2};
inline constexpr Column<QString> dirdep{"dirdep", 1};
inline constexpr Column<QString> chkprinted{"chkprinted", 1};

extern const TableDef table;

namespace tag {
inline const QString payreg = "payreg";
}  // namespace tag

}  // namespace talvo::payreg
