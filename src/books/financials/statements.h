// The cursors of a company's financial statements. Company "00" stands for all companies together.
#pragma once

#include "books/masters/gl.h"
#include "catalogue/series.h"

namespace talvo {

/// What the statements add to the chart's columns.
namespace statement {
inline constexpr Column<int> grp_gltype{"grp_gltype"};  ///< Rises after each heading and total.
inline constexpr Column<int> grp_page{"grp_page"};      ///< 0 for assets, 1 for liabilities and equity.
inline constexpr Column<int> n_group{"n_group"};        ///< Rises at each heading and total.
inline constexpr Column<QString> header{"header", 35};  ///< The heading above the row.
inline constexpr Column<QString> footer{"footer", 25};
inline constexpr Column<bool> glzeroamt{"glzeroamt"};
// Each balance as a percentage of gross sales.
inline constexpr Column<Decimal> mtdgper{"mtdgper", 15, 2};
inline constexpr Column<Decimal> ytdgper{"ytdgper", 15, 2};
inline constexpr Column<Decimal> mtdcper{"mtdcper", 15, 2};
inline constexpr Column<Decimal> ytdcper{"ytdcper", 15, 2};
// Net income, and that as a percentage; the same on every row.
inline constexpr Column<Decimal> totglmtd{"totglmtd", 15, 2};
inline constexpr Column<Decimal> totglytd{"totglytd", 15, 2};
inline constexpr Column<Decimal> ctotglmtd{"ctotglmtd", 15, 2};
inline constexpr Column<Decimal> ctotglytd{"ctotglytd", 15, 2};
inline constexpr Column<Decimal> totmtdgper{"totmtdgper", 15, 2};
inline constexpr Column<Decimal> totytdgper{"totytdgper", 15, 2};
inline constexpr Column<Decimal> totmtdcper{"totmtdcper", 15, 2};
inline constexpr Column<Decimal> totytdcper{"totytdcper", 15, 2};
// The company's share of a unit's revenue, taxes and expenses.
inline constexpr Column<Decimal> crev{"crev", 15, 2};
inline constexpr Column<Decimal> ctax{"ctax", 15, 2};
inline constexpr Column<Decimal> cexp{"cexp", 15, 2};
/// A month's net amount: January to December, or the thirteen months of a well analysis.
inline constexpr Series<Decimal, 0, 12> m{"m#", 15, 2};
}  // namespace statement

/// Assets with debits positive, liabilities and equity with credits positive, in `gl::glbal`.
Cursor getReport_Balance(DataSession& session, const QString& comp, QDate endDate);

/// The profit and loss of `params`' period. Its account range names the offset accounts, in which the company has no
/// interest.
CheckedReport getReport_Income(DataSession& session, const ParamObject& params);

/// The company's share of each unit's revenue, taxes and expenses in `params`' period.
Cursor getReport_Income_Recap(DataSession& session, const ParamObject& params);

/// Each income account's postings that meet `where`, by calendar month.
Cursor getReport_IncomeMonth(DataSession& session, const QString& comp, const Condition& where);

/// The first day whose income has not been closed into retained earnings.
QDate firstOpenDay(DataSession& session, const QString& comp, bool skips2007);

}  // namespace talvo
