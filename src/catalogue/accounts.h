// The accounts that the program itself posts to, and the classes that an account's number puts it in.
#pragma once

#include <QString>

namespace talvo {

namespace account {

inline const QString lastCash = "11299";
inline const QString receivable = "11300";
inline const QString payable = "21000";
inline const QString suspense = "21010";
inline const QString minimumCheck = "21011";
inline const QString federalWithholding = "21040";
inline const QString stateWithholding = "21045";
inline const QString salesTax = "23200";
inline const QString freight = "23300";
inline const QString retainedEarnings = "25300";
inline const QString currentIncome = "29700";
inline const QString discountIncome = "44444";

// Those that forms propose, and the user may replace.
inline const QString prepayment = "21015";
inline const QString expenseOffset = "76320";
inline const QString revenueOffset = "76330";

/// Billable expenses fall into groups by their first two digits.
inline constexpr int firstExpenseGroup = 71;
inline constexpr int lastExpenseGroup = 75;

/// Its postings go with a row of the bank register.
inline bool isCash(const QString& glnum)
{
    return glnum.startsWith(u'1') && glnum <= lastCash;
}

inline bool isBalanceSheet(const QString& glnum)
{
    return glnum < u"30000";
}

inline bool isRevenue(const QString& glnum)
{
    return glnum.startsWith(u'3');
}

inline bool isProductionTax(const QString& glnum)
{
    return glnum.startsWith(u'5');
}

/// 71 to 75, or 0 for an account that is not billed to owners.
inline int expenseGroup(const QString& glnum)
{
    if (glnum.size() < 2 || glnum[0] != u'7') return 0;
    const int group = 70 + glnum[1].digitValue();
    return group >= firstExpenseGroup && group <= lastExpenseGroup ? group : 0;
}

inline bool isBillableExpense(const QString& glnum)
{
    return expenseGroup(glnum) != 0;
}

/// Its postings carry a unit and a deck, and are shared among the unit's owners.
inline bool isUnitLevel(const QString& glnum)
{
    return isRevenue(glnum) || isProductionTax(glnum) || isBillableExpense(glnum);
}

/// An entry for several units is spread over them. Of the revenue accounts that holds only up to 31999.
inline bool isSpreadOverUnits(const QString& glnum)
{
    return isUnitLevel(glnum) && !(isRevenue(glnum) && glnum > u"31999");
}

}  // namespace account

/// The values of `gl::gltype`.
namespace accountType {
inline constexpr int heading = 1;
inline constexpr int posting = 2;     ///< The only type that entries may use.
inline constexpr int firstTotal = 3;  ///< This and higher types are totals of rising level.
inline constexpr int groupTotal = 4;  ///< Closes what a heading opens.
}  // namespace accountType

}  // namespace talvo
