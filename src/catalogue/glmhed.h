// The companies. Number "00", if there is one, stands for all of them together.
#pragma once

#include "catalogue/codes.h"
#include "catalogue/table_def.h"

namespace talvo::glmhed {

inline constexpr Column<QString> compnum{"compnum", 2};
inline constexpr Column<QString> compname{"compname", 35};
inline constexpr Column<QString> compadd1{"compadd1", 25};
inline constexpr Column<QString> compadd2{"compadd2", 25};
inline constexpr Column<QString> compcity{"compcity", 25};
inline constexpr Column<QString> compstate{"compstate", 2};
inline constexpr Column<QString> compzip{"compzip", 10};
inline constexpr Column<QString> compph{"compph", 13};
inline constexpr Column<QString> compfax{"compfax", 13};
inline constexpr Column<QString> contact{"contact", 25};
inline constexpr Column<QString> email{"email", 75};
inline constexpr Column<QString> compid{"compid", 12};  ///< The federal id, with its hyphens.
inline constexpr Column<TaxIdType> compidtype{"compidtype", 1};
inline constexpr Column<QDate> fiscalyear{"fiscalyear"};  ///< Its month and day end the fiscal year.
inline constexpr Column<QDate> lstyrclose{"lstyrclose"};  ///< In the last year closed; in year 1 for never.
inline constexpr Column<QDate> convytd{"convytd"};        ///< In the year of conversion; in year 1 for never.
inline constexpr Column<QString> payupd{"payupd", 10};    ///< The end of the last payroll quarter cleared, as text.
inline constexpr Column<QString> revupd{"revupd", 10};
inline constexpr Column<QString> apupd{"apupd", 10};
inline constexpr Column<int> frm941bx15{"frm941bx15", 1};  ///< 1 monthly depositor, 2 semiweekly.
inline constexpr Column<int> unclaimday{"unclaimday", 6};  ///< Days until suspense counts as unclaimed; 0 for never.
inline constexpr Column<bool> e_issetup{"e_issetup"};      ///< Has an e-file account.
inline constexpr Column<QString> e_userid{"e_userid", 30};
inline constexpr Column<QString> e_fname{"e_fname", 40};
inline constexpr Column<QString> e_lname{"e_lname", 40};
inline constexpr Column<int> efilacctyp{"efilacctyp"};  ///< 1 business, 2 accountant, 3 service provider.
inline constexpr Column<bool> e_agree_07{"e_agree_07"};
inline constexpr Column<bool> e_agree_08{"e_agree_08"};
inline constexpr Column<bool> e_agree_09{"e_agree_09"};
inline constexpr Column<bool> e_agree_10{"e_agree_10"};
inline constexpr Column<bool> usrconsent{"usrconsent"};
inline constexpr Column<bool> echgedown{"echgedown"};  ///< Owners' names have been split for e-filing.
inline constexpr Column<bool> echgedven{"echgedven"};  ///< Vendors' likewise.

// One-time repairs that are done.
inline constexpr Column<bool> san_upd07{"san_upd07"};
inline constexpr Column<bool> san_misrev{"san_misrev"};
inline constexpr Column<bool> fixed6510b{"fixed6510b"};
inline constexpr Column<int> save_id{"save_id"};

extern const TableDef table;

namespace tag {
inline const QString glmhed = "glmhed";
}  // namespace tag

}  // namespace talvo::glmhed
