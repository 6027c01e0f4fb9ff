// The pay history: an employee's hours and pay in one update, or a correction of them.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::payhrs {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> enumb{"enumb", 5};
inline constexpr Column<QDate> upd_date{"upd_date"};
inline constexpr Column<Decimal> reghrs{"reghrs", 8, 3};
inline constexpr Column<Decimal> ovrhrs{"ovrhrs", 8, 3};
inline constexpr Column<Decimal> vachrs{"vachrs", 8, 3};
inline constexpr Column<Decimal> holhrs{"holhrs", 8, 3};
inline constexpr Column<Decimal> sichrs{"sichrs", 8, 3};
inline constexpr Column<Decimal> regpay{"regpay", 11, 2};
inline constexpr Column<Decimal> ovrpay{"ovrpay", 11, 2};
inline constexpr Column<Decimal> vacpay{"vacpay", 11, 2};
inline constexpr Column<Decimal> holpay{"holpay", 11, 2};
inline constexpr Column<Decimal> sicpay{"sicpay", 11, 2};
inline constexpr Column<Decimal> othpay{"othpay", 11, 2};
inline constexpr Column<Decimal> netpay{"netpay", 11, 2};
inline constexpr Column<Decimal> totpay{"totpay", 11, 2};
inline constexpr Column<Decimal> empfiwag{"empfiwag", 11, 2};  ///< Social Security wages.
inline constexpr Column<Decimal> empmewag{"empmewag", 11, 2};  ///< Medicare wages.

extern const TableDef table;

}  // namespace talvo::payhrs
