// How long open invoices are past due.
#pragma once

#include "data/cursor.h"

namespace talvo {

/// The columns are named one bucket ahead of what they hold.
namespace aging {
inline constexpr Column<Decimal> curtot{"curtot", 15, 2};  ///< Not yet past due.
inline constexpr Column<Decimal> pstd30{"pstd30", 15, 2};  ///< 1 to 29 days.
inline constexpr Column<Decimal> pstd60{"pstd60", 15, 2};  ///< 30 to 59.
inline constexpr Column<Decimal> pstd90{"pstd90", 15, 2};  ///< 60 to 89.
inline constexpr Column<Decimal> pstdbr{"pstdbr", 15, 2};  ///< 90 and more.
inline constexpr Column<Decimal> totbal{"totbal", 15, 2};  ///< The balance, on an invoice's own row only.
}  // namespace aging

/// Leaves one row, the last, of each invoice's lines, and puts the invoice's balance into its bucket there.
/// The rows carry `view::invbal`.
void ageInvoices(Cursor& rows, QDate ageDate);

}  // namespace talvo
