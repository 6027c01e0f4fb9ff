// The payroll that is entered but not yet posted: one row per employee, all of one company.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::paqtrytd {

// Declares one dBASE table's columns as compile-time constants, so that a column's name, type and
// width stay together. The decimal columns, the numbered deductions included, carry the names of
// `qtrytd` with t in place of q or y: `tregpay` answers to `qregpay` and `yregpay`. `payhrs` has
// the same hours, pay and wages, but no taxes or deductions.
inline constexpr Column<QString> tcomp{"tcomp", 2};
inline constexpr Column<QString> tenumb{"tenumb", 5};
// The width counts the point and a minus sign, so 8 with 3 decimals holds 9999.999 at most and
// -999.999 at least.
inline constexpr Column<Decimal> treghrs{"treghrs", 8, 3};
inline constexpr Column<Decimal> tovrhrs{"tovrhrs", 8, 3};
inline constexpr Column<Decimal> tvachrs{"tvachrs", 8, 3};
inline constexpr Column<Decimal> tholhrs{"tholhrs", 8, 3};
inline constexpr Column<Decimal> tsichrs{"tsichrs", 8, 3};
inline constexpr Column<Decimal> tregpay{"tregpay", 11, 2};
inline constexpr Column<Decimal> tovrpay{"tovrpay", 11, 2};
inline constexpr Column<Decimal> tvacpay{"tvacpay", 11, 2};
inline constexpr Column<Decimal> tholpay{"tholpay", 11, 2};
inline constexpr Column<Decimal> tsicpay{"tsicpay", 11, 2};
inline constexpr Column<Decimal> tothpay{"tothpay", 11, 2};
inline constexpr Column<Decimal> ttotpay{"ttotpay", 11, 2};
inline constexpr Column<Decimal> tfedtax{"tfedtax", 11, 2};
inline constexpr Column<Decimal> taddfed{"taddfed", 11, 2};
inline constexpr Column<Decimal> tempfica{"tempfica", 11, 2};
inline constexpr Column<Decimal> tcomfica{"tcomfica", 11, 2};
inline constexpr Column<Decimal> tempmed{"tempmed", 11, 2};
inline constexpr Column<Decimal> tcommed{"tcommed", 11, 2};
inline constexpr Column<Decimal> tempfiwag{"tempfiwag", 11, 2};  ///< Social Security wages.
inline constexpr Column<Decimal> tempmewag{"tempmewag", 11, 2};  ///< Medicare wages.
// The columns tded1 to tded5, reached as `tded[1]` to `tded[5]`; `tded[0]` and `tded[6]` throw
// `std::out_of_range`.
inline constexpr Series<Decimal, 1, 5> tded{"tded#", 11, 2};
inline constexpr Column<Decimal> tdedpre1{"tdedpre1", 11, 2};
inline constexpr Column<Decimal> tdedpre2{"tdedpre2", 11, 2};
inline constexpr Column<Decimal> treimbrs1{"treimbrs1", 11, 2};
inline constexpr Column<Decimal> tspded1{"tspded1", 11, 2};
inline constexpr Column<Decimal> tspded2{"tspded2", 11, 2};
inline constexpr Column<Decimal> tnetpay{"tnetpay", 11, 2};

extern const TableDef table;

namespace tag {
inline const QString paqtrytd = "paqtrytd";
}  // namespace tag

}  // namespace talvo::paqtrytd
