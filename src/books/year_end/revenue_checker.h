// The owner 1099 revenue checker: for one company and tax year, whether the revenue that the owners' forms will report
// agrees with what the ledger shows as paid out to each owner.
//
//     const RevenueCheckResult result = sanWithSus1099(session, {.comp = "01", .revenueGl = "76330", .year = 2021});
//     if (!result.curRep.empty()) preview(Report::of(workplace, "San1099", result.curRep));
//
// The 1099 figure is the interests' released revenue of the year, rebuilt from the owners' history. The ledger figure
// is the owner's rows on the revenue-offset account, with the released taxes and the releases of amounts held under
// the minimum check in an earlier year added back. Owners still held at the end of the year are not checked.
//
// A run leaves the rebuilt figures of the company, the owners' held totals lowered to what was still held at the end
// of the year, the marks of the converted suspense rows of the year in the history, and the table SAN1099 of the data
// directory, which the next run replaces.
#pragma once

#include "catalogue/table_def.h"
#include "data/cursor.h"

namespace talvo {

class DataSession;

namespace san1099 {
inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> owner{"owner", 5};
inline constexpr Column<Decimal> doirev{"doirev", 14, 2};  ///< What the forms report.
inline constexpr Column<Decimal> doitax{"doitax", 14, 2};
inline constexpr Column<Decimal> doitaxsus{"doitaxsus", 14, 2};
inline constexpr Column<Decimal> tranrev{"tranrev", 14, 2};    ///< Paid out through the revenue-offset account.
inline constexpr Column<Decimal> tranrev1{"tranrev1", 14, 2};  ///< With the taxes and releases added back.
inline constexpr Column<Decimal> minchk{"minchk", 14, 2};
inline constexpr Column<Decimal> minchkbal{"minchkbal", 14, 2};
inline constexpr Column<Decimal> bcamount{"bcamount", 14, 2};    ///< Converted suspense rows of the year.
inline constexpr Column<Decimal> bcamount1{"bcamount1", 14, 2};  ///< Those of them that explain nothing.
inline constexpr Column<bool> madeadjust{"madeadjust"};
inline constexpr Column<bool> rev1207{"rev1207"};
inline constexpr Column<bool> fcurz{"fcurz"};  ///< A row for one converted suspense row.
inline constexpr Column<QString> bcunit{"bcunit", 8};
inline constexpr Column<Decimal> bcunitamt{"bcunitamt", 14, 2};
inline constexpr Column<QString> fcode{"fcode", 5};  ///< The reasons, in the listing only.
inline constexpr Column<bool> hassus{"hassus"};
inline constexpr Column<bool> hadnegrev{"hadnegrev"};

extern const TableDef table;
}  // namespace san1099

/// The marks of `jibhist::badconv`.
namespace conversionMark {
inline const QString unexplained = "Z";  ///< A converted suspense row of the year that carries revenue.
inline const QString explained = "Q";    ///< One whose released twin has no revenue and a statement type.
}  // namespace conversionMark

struct RevenueCheck {
    QString comp;
    QString revenueGl;
    int year = 2021;
};

struct RevenueCheckResult {
    /// Owners whose 1099 or ledger revenue is not zero.
    int gowncount = 0;
    /// The owners that differ and the converted rows that explain them, by owner, with their reasons.
    Cursor curRep;
};

RevenueCheckResult sanWithSus1099(DataSession& session, const RevenueCheck& check);

}  // namespace talvo
