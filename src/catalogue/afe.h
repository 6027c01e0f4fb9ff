// Each unit's chart of accounts and budget. The balances are caches, with credits positive.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::afe {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> afenumber{"afenumber", 8};  ///< The unit.
inline constexpr Column<QString> afenum{"afenum", 5};        ///< The account.
inline constexpr Column<QString> afedesc{"afedesc", 25};
inline constexpr Column<Decimal> afelim{"afelim", 15, 2};  ///< The budget.
inline constexpr Column<Decimal> afemonbal{"afemonbal", 15, 2};
inline constexpr Column<Decimal> afeytdbal{"afeytdbal", 15, 2};
inline constexpr Column<Decimal> afebal{"afebal", 15, 2};  ///< Life to date.

// The shares of the working-interest owners and of the company.
inline constexpr Column<Decimal> workmtd{"workmtd", 12, 2};
inline constexpr Column<Decimal> workytd{"workytd", 12, 2};
inline constexpr Column<Decimal> workltd{"workltd", 12, 2};
inline constexpr Column<Decimal> compmtd{"compmtd", 12, 2};
inline constexpr Column<Decimal> compytd{"compytd", 12, 2};
inline constexpr Column<Decimal> compltd{"compltd", 12, 2};
inline constexpr Series<Decimal, 1, 12> month{"month#", 12, 2};
inline constexpr Series<Decimal, 1, 12> monthp{"monthp#", 12, 2};

// Carried over from the earlier edition.
inline constexpr Column<Decimal> oe_afebal{"oe_afebal", 15, 2};
inline constexpr Column<Decimal> oe_compltd{"oe_compltd", 15, 2};
inline constexpr Column<Decimal> oe_workltd{"oe_workltd", 15, 2};
inline constexpr Column<Decimal> oe_compytd{"oe_compytd", 14, 2};
inline constexpr Column<Decimal> oe_workytd{"oe_workytd", 14, 2};
inline constexpr Column<int> save_id{"save_id"};

extern const TableDef table;

namespace tag {
inline const QString afe = "afe";
inline const QString lease = "lease";
}  // namespace tag

}  // namespace talvo::afe
