// The cursors of the reports on single wells and groups of them. Credits are positive unless said otherwise.
#pragma once

#include "books/financials/statements.h"

namespace talvo {

namespace well {
inline constexpr Column<int> grp_gl{"grp_gl"};              ///< The account's first digit: 3, 5 or 7.
inline constexpr Column<QString> grp_desc{"grp_desc", 25};  ///< The total that closes the account's group.
inline constexpr Column<QString> grp_ste{"grp_ste", 1};     ///< "S" for sales and taxes, "E" for expenses.
inline constexpr Column<QString> unitname{"unitname", 25};
// A month's amount times the company's expense interest, its revenue interest and the working interest.
inline constexpr Series<Decimal, 0, 12> cea{"cea#", 15, 2};
inline constexpr Series<Decimal, 0, 12> cra{"cra#", 15, 2};
inline constexpr Series<Decimal, 0, 12> wia{"wia#", 15, 2};
}  // namespace well

/// Budget against cost to `params.endDate`, with costs positive in `afe::afebal`, under `statement::header` and
/// `footer`.
Cursor getReport_WellCost(DataSession& session, ParamObject params);

/// Thirteen months of each open unit, the last being that of `params.date`, in `statement::m`: a row for each posting,
/// or with `summary` for each account.
Cursor getReport_AfeMonth(DataSession& session, ParamObject params, bool summary);

struct WellPLOptions {
    enum class Level { Unit, MasterUnit, Lease, Prospect };

    bool companyInterest = false;  ///< In place of the working interest.
    bool isMaster = false;         ///< The units are summed into their master unit.
    Level level = Level::Unit;
};

/// The profit and loss of the open `units`. The account range of `params` names what the company charges the owners.
CheckedReport getReport_Well_PL(DataSession& session, ParamObject params, const UnitParamObject& units,
                                const WellPLOptions& options);

}  // namespace talvo
