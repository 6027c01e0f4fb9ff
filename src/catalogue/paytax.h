// One row: the year's payroll tax rates. Rates are fractions, except in the brackets.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::paytax {

// Brackets for single, married and head of household: from a yearly wage of `over`, `tax` and `plus` per cent more.
inline constexpr Series<Decimal, 1, 10> sover{"sover#", 11, 2};
inline constexpr Series<Decimal, 1, 10> stax{"stax#", 9, 2};
inline constexpr Series<Decimal, 1, 10> splus{"splus#", 6, 3};
inline constexpr Series<Decimal, 1, 10> mover{"mover#", 11, 2};
inline constexpr Series<Decimal, 1, 10> mtax{"mtax#", 9, 2};
inline constexpr Series<Decimal, 1, 10> mplus{"mplus#", 6, 3};
inline constexpr Series<Decimal, 1, 10> hover{"hover#", 11, 2};
inline constexpr Series<Decimal, 1, 10> htax{"htax#", 9, 2};
inline constexpr Series<Decimal, 1, 10> hplus{"hplus#", 6, 3};

inline constexpr Column<Decimal> feexmpamt{"feexmpamt", 11, 2};  ///< A year's amount for each exemption.
inline constexpr Column<Decimal> ficalim{"ficalim", 11, 2};
inline constexpr Column<Decimal> empfica{"empfica", 6, 4};
inline constexpr Column<Decimal> compfica{"compfica", 6, 4};
inline constexpr Column<Decimal> empmed{"empmed", 6, 4};
inline constexpr Column<Decimal> compmed{"compmed", 6, 4};
inline constexpr Column<Decimal> medlim{"medlim", 11, 2};
inline constexpr Column<Decimal> addempmed{"addempmed", 6, 4};  ///< Additional Medicare, on wages above `empmedwag`.
inline constexpr Column<Decimal> empmedwag{"empmedwag", 11, 2};
inline constexpr Column<Decimal> feunemlim{"feunemlim", 11, 2};
inline constexpr Column<Decimal> feunemtax{"feunemtax", 7, 5};
inline constexpr Column<Decimal> stunemlim{"stunemlim", 11, 2};
inline constexpr Column<Decimal> stunemtax{"stunemtax", 7, 5};

extern const TableDef table;

/// The yearly tables that the program ships, in the layout of `table`, which the Payroll menu copies over it.
extern const TableDef table2021;
extern const TableDef table2022;

}  // namespace talvo::paytax
