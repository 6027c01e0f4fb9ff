// Owners and customers: who they are, what they were billed, and what is withheld from or held for them.
//
// Those figures are not posted to. Each `calc` works them out, answers all of the company's owners (of every company
// when `params.comp` is blank) in key order, with zeros for those outside the ranges, and stores them too.
#pragma once

#include "books/masters/apply_to_ar.h"
#include "books/masters/whd_info.h"
#include "catalogue/cust.h"
#include "data/param_object.h"

namespace talvo {

namespace view {
inline constexpr Column<QDate> max_trandt{"max_trandt"};  ///< Of an invoice's latest line.
}  // namespace view

/// The columns of the account of what was done with a held amount.
namespace minChkAr {
inline constexpr Column<QString> fname{"fname", 20};
inline constexpr Column<QString> desc1{"desc1", 37};
inline constexpr Column<Decimal> gltranamt{"gltranamt", 15, 2};
inline constexpr Column<QString> desc2{"desc2", 37};
}  // namespace minChkAr

/// What an owner owes on one document at one unit; positive when owed.
struct ArBalance {
    QString reference;
    QString lease;
    Decimal invbal;
};

struct MinCheckApplication {
    Applied outcome;
    Decimal held;
    Cursor curReport;  ///< See `minChkAr`.
};

class b_Customers : public bo {
public:
    explicit b_Customers(DataSession& session);

    bool doesCompHaveOwners(const QString& comp) const;
    bool copyCustToCompanyCheck(const QString& toComp) const { return !doesCompHaveOwners(toComp); }
    /// Copies those that the target lacks, without their minimum check and backup withholding. False when the source
    /// has none.
    bool copySetOfOwners(const QString& fromComp, const QString& toComp);
    void copyCustToCompany(const QString& fromComp, const QString& toComp) { copySetOfOwners(fromComp, toComp); }
    /// Gives the owner another number wherever it is used.
    void keyCodeChange(const QString& comp, const QString& oldNo, const QString& newNo);

    // ---- Billed and withheld

    /// `cust::balance` covers all dates, and otherwise the year.
    bool needIncludeLtd = false;
    /// What was billed and the five withheld taxes, in the calendar year of `params.date`. With `isFileMaint`, of the
    /// owners that `params.where` chooses, in place of the ranges.
    Cursor calcBalances(const ParamObject& params, bool isFileMaint = false);
    void zeroTax(const QString& comp);

    /// The maintenance form's `rows` with `compname`, `country1`, `country2` and fresh figures as `ytdbal`, `fedtax`,
    /// `sttax`, `ok_nonres`, `ok_pass` and `nm_nonres`.
    Cursor getReport_FileMaint(const Cursor& rows, const std::vector<SortKey>& order = {cust::comp, cust::number});
    /// Each owner's address with `gltranamt`, the tax withheld on the account in the ranges of `params`.
    Cursor get_Tax_Report(const ParamObject& params, const QString& glnum);

    /// One row for each A/R document and unit, settled ones too: `invbal` (positive when owed), `inv_id`, `docnum`,
    /// `comp`, `reference`, `lease`, `inv_date`, `max_trandt`. By company, owner, date and number.
    Cursor getArBalances(const ParamObject& params);
    /// The owner, unit and `invbal` of the same rows, in no order: one pass, for a run that only sums them.
    std::vector<ArBalance> getArBalancesUnordered(const ParamObject& params);

    // ---- Held under the minimum check

    /// `cust::minwthytd`, and as `minwthmon` the part that was held in the month of `params.date`.
    Cursor calcMinCheckValues(const ParamObject& params);
    void zeroMinCheck(const QString& comp);
    /// Turns an edit of `minwthytd` into a held line.
    void adjustMinCheck(QDate trandt, const Record& before, const Record& after);
    /// Calculates, and lists the owners in the range for whom something is held, with `compname`.
    Cursor getReport_MinCheckSummary(const ParamObject& params);

    /// Pays the owner's invoices with all that is held, and releases the held lines.
    MinCheckApplication applyMinCheckWhdToAR(const QString& comp, const QString& owner, QDate trandt);
    /// The owner's address beside the company's.
    Cursor getCustComp(const QString& comp, const QString& owner);
    /// The same with `invbal`, the sum of the invoices that are still open.
    Cursor printOpStmtWhdAmt(const QString& comp, const QString& owner);
    /// As `getArBalances`, without dates and order, and also of documents that have no line in the ranges.
    Cursor getArBalOpStmtWhdAmt(const ParamObject& params);

    Child<WhdInfo> oWhdInfo{session()};

private:
    void recordHeldRevenue(const QString& comp, const QString& owner, QDate trandt, Cursor& report);
};

}  // namespace talvo
