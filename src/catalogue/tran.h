// The ledger: one row per posting. A document is the live rows that share `inv_id`.
// A row is withdrawn by negating its three keys and its `tran_code`; it is never removed.
#pragma once

#include "catalogue/codes.h"
#include "catalogue/table_def.h"

namespace talvo::tran {

inline constexpr Column<int> tran_id{"tran_id"};      ///< Positive while the row is live.
inline constexpr Column<int> inv_id{"inv_id"};        ///< The `tran_id` of the document's first row.
inline constexpr Column<int> offset_id{"offset_id"};  ///< The row that balances this one; 0 when there is none.
inline constexpr Column<bool> is_offset{"is_offset"};
inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> docnum{"docnum", 20};
inline constexpr Column<QString> reference{"reference",
                                           40};  ///< The source's number, or free text when there is no `typ`.
inline constexpr Column<QString> typ{"typ", 1};  ///< See `source`.
inline constexpr Column<QString> glnum{"glnum", 5};
inline constexpr Column<QString> cd{"cd", 1};                    ///< See `side`.
inline constexpr Column<Decimal> gltranamt{"gltranamt", 15, 2};  ///< Never negative.
inline constexpr Column<QString> desc{"desc", 37};
inline constexpr Column<QString> lease{"lease", 8};  ///< The unit.
inline constexpr Column<int> status{"status", 1};    ///< The deck of interests, 1 to 8; 0 without a unit.
inline constexpr Column<QDate> trandt{"trandt"};
inline constexpr Column<QDate> inv_date{"inv_date"};
inline constexpr Column<QDate> due_date{"due_date"};
inline constexpr Column<QDate> dis_date{"dis_date"};
inline constexpr Column<Decimal> dis_amt{"dis_amt", 10, 2};  ///< The discount offered.
inline constexpr Column<QString> chknum{"chknum", 10};
inline constexpr Column<DocType> doctype{"doctype", 2};
inline constexpr Column<TranCode> tran_code{"tran_code"};
inline constexpr Column<SubCode> tran_code1{"tran_code1"};
inline constexpr Column<int> misc{
    "misc"};  ///< 1 on a dropped A/R invoice; or the recurrent document that this one came from.
inline constexpr Column<QString> prod{"prod", 1};                ///< See `product`.
inline constexpr Column<Decimal> produnits{"produnits", 14, 2};  ///< Barrels or MCF.
inline constexpr Column<QDate> proddt{"proddt"};
inline constexpr Column<Decimal> uprice{"uprice", 14, 7};
inline constexpr Column<Decimal> btu_factor{"btu_factor", 10, 7};
inline constexpr Column<Decimal> btu_volume{"btu_volume", 10, 2};
inline constexpr Column<int> u_id{"u_id"};  ///< The workstation that saved the row last.
inline constexpr Column<QDateTime> mtime{"mtime"};
inline constexpr Column<QDateTime> ctime{"ctime"};
inline constexpr Column<int> opupd{"opupd"};               ///< How many statement updates have used the row.
inline constexpr Column<Decimal> co_amt{"co_amt", 11, 2};  ///< The company's share; -1 on converted rows without one.
inline constexpr Column<Decimal> wi_amt{"wi_amt", 11, 2};  ///< The working-interest owners' share, likewise.
inline constexpr Column<QString> upd_stamp{"upd_stamp", 20};  ///< The statement update that the row belongs to.
inline constexpr Column<bool> isconvert{"isconvert"};         ///< Taken over from the earlier edition.
inline constexpr Column<QString> fromytd{"fromytd", 1};       ///< "Y": taken over from its year-to-date file.
inline constexpr Column<bool> fromtran{"fromtran"};           ///< Taken over from its transaction file.
inline constexpr Column<int> n_group{"n_group"};              ///< Banding, 0 or 1; written in views only.
inline constexpr Column<Decimal> n_balance{"n_balance", 10, 2};
inline constexpr Column<QString> notes{"notes", 8};
inline constexpr Column<QString> glnumppay{"glnumppay", 5};

extern const TableDef table;

namespace tag {
inline const QString tran = "tran";
inline const QString inv = "inv";
inline const QString reference = "reference";
inline const QString trandt = "trandt";
}  // namespace tag

}  // namespace talvo::tran
