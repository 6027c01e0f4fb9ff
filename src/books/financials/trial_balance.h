// The ledger listed account by account, with debits positive.
//
// Each row is a posting with its account's `gldesc` and `glnumber`, and the `name` of its vendor, owner or employee.
#pragma once

#include "data/param_object.h"
#include "data/session.h"

namespace talvo {

namespace view {
inline constexpr Column<QString> glnumber{"glnumber", 5};
inline constexpr Column<Decimal> begbal{"begbal", 15, 2};  ///< The account's opening balance, on each of its rows.
}  // namespace view

/// The postings of `params`' period that meet its `where`, which holds its company and account range but no dates.
/// An account with only an opening balance has one row without a posting.
Cursor getReport_TrialBalance(DataSession& session, const ParamObject& params, bool excludeInactive);

Cursor getReport_GLDetail(DataSession& session, const Condition& where);

}  // namespace talvo
