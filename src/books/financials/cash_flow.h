// The statement of cash flows: from net income to the change in cash, by the accounts' cash flow codes.
#pragma once

#include "data/param_object.h"
#include "data/session.h"

namespace talvo {

namespace cashFlow {
inline constexpr Column<int> activity{"activity"};  ///< 1 operating, 2 investing, 3 financing, 4 unclassified.
inline constexpr Column<int> n_group{"n_group"};
inline constexpr Column<QString> header{"header", 41};
inline constexpr Column<QString> caption{"caption", 60};
inline constexpr Column<Decimal> amount{"amount", 15, 2};  ///< Cash that came in is positive.
// The same on every row.
inline constexpr Column<Decimal> begcash{"begcash", 15, 2};
inline constexpr Column<Decimal> endcash{"endcash", 15, 2};
}  // namespace cashFlow

/// For `params`' company and period. The amounts always add up to the change in cash: what the coded accounts do not
/// explain is one unclassified row.
Cursor getReport_CashFlow(DataSession& session, const ParamObject& params);

}  // namespace talvo
