// The rows of the reports to owners: their shares of what statement updates have distributed, before any withholding,
// suspense or netting. Credits are positive.
#pragma once

#include "data/param_object.h"
#include "data/session.h"

#include <map>

namespace talvo {

namespace ownerReport {
inline constexpr Column<int> category{"category"};      ///< 30 revenue, 50 taxes, or the expense group.
inline constexpr Column<QString> footer{"footer", 35};  ///< The category's title.
inline constexpr Column<QDate> period{"period"};        ///< The first day of the posting's month.
inline constexpr Column<Decimal> gross{"gross", 15, 2};
inline constexpr Column<Decimal> interest{"interest", 12, 10};
}  // namespace ownerReport

/// By category, from the company's chart.
std::map<int, QString> categoryTitles(DataSession& session, const QString& comp);

/// A row for each owner and posting, with the owner's share in `tran::gltranamt`, by owner, unit, account and date.
/// The references of `params` are the owners.
Cursor getReport_OwnerShares(DataSession& session, const ParamObject& params);

}  // namespace talvo
