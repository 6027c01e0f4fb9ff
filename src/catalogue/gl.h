// Each company's chart of accounts. The balances are caches, with credits positive.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::gl {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> glnum{"glnum", 5};
inline constexpr Column<QString> gldesc{"gldesc", 25};
inline constexpr Column<int> gltype{"gltype", 2};        ///< See `accountType`.
inline constexpr Column<QString> glms{"glms", 1};        ///< "M" master, "S" sub-account of the master above, or blank.
inline constexpr Column<int> glcol{"glcol", 1};          ///< Its column on the balance sheet, 1 to 3.
inline constexpr Column<Decimal> glbal{"glbal", 13, 2};  ///< Of the period.
inline constexpr Column<Decimal> ytdbal{"ytdbal", 13, 2};
inline constexpr Column<Decimal> compmtd{"compmtd", 13, 2};  ///< The company's own share of the period.
inline constexpr Column<Decimal> compytd{"compytd", 13, 2};
inline constexpr Column<int> save_id{"save_id"};
inline constexpr Column<Decimal> oe_compytd{"oe_compytd", 15, 2};  ///< Carried over from the earlier edition.
inline constexpr Column<QString> cashcode{"cashcode", 1};          ///< Its class on the cash flow statement.
inline constexpr Column<bool> inactive{"inactive"};

extern const TableDef table;

namespace tag {
inline const QString gl = "gl";
}  // namespace tag

}  // namespace talvo::gl
