// The bank register: one row per movement of cash. A row is withdrawn by negating both of its keys.
#pragma once

#include "catalogue/tran.h"

namespace talvo::bank {

inline constexpr Column<int> b_id{"b_id"};
inline constexpr Column<int> b_fk_tran{"b_fk_tran"};  ///< The `tran_id` of the posting to the cash account.
using tran::comp, tran::glnum, tran::chknum, tran::typ, tran::reference, tran::cd, tran::gltranamt, tran::trandt;
inline constexpr Column<QString> chktype{"chktype", 1};  ///< See `checkState`.
using tran::desc, tran::tran_code, tran::tran_code1;
inline constexpr Column<int> save_id{"save_id"};
inline constexpr Column<int> ldrop{"ldrop", 1};  ///< 1 on the rows of the most recent drop.

extern const TableDef table;

namespace tag {
inline const QString bank = "bank";
inline const QString banka = "banka";
inline const QString tran_id = "tran_id";
inline const QString report = "report";
}  // namespace tag

}  // namespace talvo::bank
