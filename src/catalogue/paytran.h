// The postings of payroll checks that are printed but not yet in the ledger.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::paytran {

inline constexpr Column<QString> tcomp{"tcomp", 2};
inline constexpr Column<QString> treference{"treference", 5};  ///< The employee; blank on the run's totals.
inline constexpr Column<QString> tglnum{"tglnum", 5};
inline constexpr Column<Decimal> tgltranamt{"tgltranamt", 15, 2};
inline constexpr Column<QString> tcd{"tcd", 1};
inline constexpr Column<QString> tdesc{"tdesc", 30};
inline constexpr Column<QDate> ttrandt{"ttrandt"};
inline constexpr Column<QString> upd_stamp{"upd_stamp", 20};

extern const TableDef table;

}  // namespace talvo::paytran
