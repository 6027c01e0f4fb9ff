// The units: a company's wells and leases, with the shares that it has in them and what they have produced.
#pragma once

#include "catalogue/unit.h"
#include "data/bo.h"
#include "data/param_object.h"

namespace talvo {

struct ProductionOptions {
    bool calcMonthlyProduction = false;  ///< The 13 months that end with the period's, by production date.
    bool calcProductionTotals = false;   ///< The period, the fiscal year and the life, by transaction date.
    bool useLtdFromOE = true;            ///< The life begins with what was carried over from the earlier edition.
    /// Only the units that `ParamObject::where`, a condition on the units, chooses; of them all postings that have a
    /// production date.
    bool isFileMaint = false;
};

class b_Units : public bo {
public:
    explicit b_Units(DataSession& session);

    // These two answer every unit, in key order, with its new figures. They are stored too.
    /// The shares of the company and of all working interests, from the division of interest. A unit without owners
    /// belongs wholly to both.
    Cursor calcInterest();
    /// The same shares, stored nowhere: what a run may read without writing the units.
    Cursor interestShares();
    /// Oil and gas from the revenue postings in the ranges of `params`, up to the end of its period: the transaction
    /// date or, for `ParamKind::TranProd`, the production date. What is not asked for is zero.
    Cursor calcProduction(const ParamObject& params, const ProductionOptions& options);
    void zeroProduction();

    /// The maintenance form's `rows` with `compname` and fresh production as `oilmona` ... `gmonth12a`.
    Cursor getReport_FileMaint(const Cursor& rows, const std::vector<SortKey>& order = {unit::comp, unit::number});

    /// True when the company has no units yet.
    bool copyUnitsToCompanyCheck(const QString& toComp) const;
    void copyUnitsToCompany(const QString& fromComp, const QString& toComp);

    /// Gives the unit another number wherever it is used, except as a master unit.
    void keyCodeChange(const QString& comp, const QString& oldNo, const QString& newNo);
};

}  // namespace talvo
