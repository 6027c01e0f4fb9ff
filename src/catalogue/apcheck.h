// The invoices chosen for the next run of A/P checks. A row is withdrawn by negating both of its keys.
#pragma once

#include "catalogue/tran.h"

namespace talvo::apcheck {

inline constexpr Column<int> ck_id{"ck_id"};
inline constexpr Column<int> ck_fk_inv{"ck_fk_inv"};  ///< The `inv_id` of the invoice.
inline constexpr Column<QString> ckcomp{"ckcomp", 2};
inline constexpr Column<QString> ckvend{"ckvend", 5};
inline constexpr Column<QString> ckinv{"ckinv", tran::docnum.width};
inline constexpr Column<Decimal> ckamt{"ckamt", 15, 2};          ///< Net of discount and withholding.
inline constexpr Column<Decimal> ckdsc{"ckdsc", 12, 2};          ///< The discount taken.
inline constexpr Column<Decimal> ckbwhdamt{"ckbwhdamt", 12, 2};  ///< Federal backup withholding.
inline constexpr Column<Decimal> cktwhdamt{"cktwhdamt", 12, 2};  ///< State withholding.
inline constexpr Column<QString> chkno{"chkno", 10};             ///< Blank until printed.

extern const TableDef table;

namespace tag {
inline const QString apcheck = "apcheck";
inline const QString inv_id = "inv_id";
inline const QString ven_order = "ven_order";
}  // namespace tag

}  // namespace talvo::apcheck
