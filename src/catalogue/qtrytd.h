// Each employee's totals of a quarter (q) and of the year to date (y): a cache, rebuilt before every use.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::qtrytd {

// Lays out two periods side by side in one row: each amount has a q column and a y twin of the
// same width, and the numbered deductions have a `Series` for each period. Only `comp`, `enumb`
// and `save_id` stand alone. After the prefix, the names match those of `paqtrytd`, so an amount
// added there needs a pair here if it is to be totalled.
inline constexpr Column<QString> comp{"comp", 2};
// Five characters is the width of a master's number, so `CodeUse` asks the table's definition to
// state this column and what the key code change does to it.
inline constexpr Column<QString> enumb{"enumb", 5};
// Hours have 10 places here against 8 in `paqtrytd` and `payhrs`: a total can reach 999999.999,
// where a single payroll's column stops at 9999.999.
inline constexpr Column<Decimal> qreghrs{"qreghrs", 10, 3};
inline constexpr Column<Decimal> yreghrs{"yreghrs", 10, 3};
inline constexpr Column<Decimal> qovrhrs{"qovrhrs", 10, 3};
inline constexpr Column<Decimal> yovrhrs{"yovrhrs", 10, 3};
inline constexpr Column<Decimal> qvachrs{"qvachrs", 10, 3};
inline constexpr Column<Decimal> yvachrs{"yvachrs", 10, 3};
inline constexpr Column<Decimal> qholhrs{"qholhrs", 10, 3};
inline constexpr Column<Decimal> yholhrs{"yholhrs", 10, 3};
inline constexpr Column<Decimal> qsichrs{"qsichrs", 10, 3};
inline constexpr Column<Decimal> ysichrs{"ysichrs", 10, 3};
// Money has the same width as in a single payroll, so a total can reach 99999999.99, or
// -9999999.99 when negative.
inline constexpr Column<Decimal> qregpay{"qregpay", 11, 2};
inline constexpr Column<Decimal> yregpay{"yregpay", 11, 2};
inline constexpr Column<Decimal> qovrpay{"qovrpay", 11, 2};
inline constexpr Column<Decimal> yovrpay{"yovrpay", 11, 2};
inline constexpr Column<Decimal> qvacpay{"qvacpay", 11, 2};
inline constexpr Column<Decimal> yvacpay{"yvacpay", 11, 2};
inline constexpr Column<Decimal> qholpay{"qholpay", 11, 2};
inline constexpr Column<Decimal> yholpay{"yholpay", 11, 2};
inline constexpr Column<Decimal> qsicpay{"qsicpay", 11, 2};
inline constexpr Column<Decimal> ysicpay{"ysicpay", 11, 2};
inline constexpr Column<Decimal> qothpay{"qothpay", 11, 2};
inline constexpr Column<Decimal> yothpay{"yothpay", 11, 2};
inline constexpr Column<Decimal> qtotpay{"qtotpay", 11, 2};
inline constexpr Column<Decimal> ytotpay{"ytotpay", 11, 2};
inline constexpr Column<Decimal> qnetpay{"qnetpay", 11, 2};
inline constexpr Column<Decimal> ynetpay{"ynetpay", 11, 2};
inline constexpr Column<Decimal> qempfiwag{"qempfiwag", 11, 2};  ///< Social Security wages.
inline constexpr Column<Decimal> yempfiwag{"yempfiwag", 11, 2};
inline constexpr Column<Decimal> qempmewag{"qempmewag", 11, 2};  ///< Medicare wages.
inline constexpr Column<Decimal> yempmewag{"yempmewag", 11, 2};
inline constexpr Column<Decimal> qfedtax{"qfedtax", 11, 2};
inline constexpr Column<Decimal> yfedtax{"yfedtax", 11, 2};
// These are amounts with two decimals, while `paytax::empfica` and `paytax::empmed`, named alike,
// are rates with four.
inline constexpr Column<Decimal> qempfica{"qempfica", 11, 2};
inline constexpr Column<Decimal> yempfica{"yempfica", 11, 2};
inline constexpr Column<Decimal> qcomfica{"qcomfica", 11, 2};
inline constexpr Column<Decimal> ycomfica{"ycomfica", 11, 2};
inline constexpr Column<Decimal> qempmed{"qempmed", 11, 2};
inline constexpr Column<Decimal> yempmed{"yempmed", 11, 2};
inline constexpr Column<Decimal> qcommed{"qcommed", 11, 2};
inline constexpr Column<Decimal> ycommed{"ycommed", 11, 2};
// Quarter and year are separate `Series`, so deduction 3 is the pair `qded[3]` and `yded[3]`,
// stored as qded3 and yded3. Both count from 1.
inline constexpr Series<Decimal, 1, 5> qded{"qded#", 11, 2};
inline constexpr Series<Decimal, 1, 5> yded{"yded#", 11, 2};
inline constexpr Column<Decimal> qspded1{"qspded1", 11, 2};
inline constexpr Column<Decimal> yspded1{"yspded1", 11, 2};
inline constexpr Column<Decimal> qspded2{"qspded2", 11, 2};
inline constexpr Column<Decimal> yspded2{"yspded2", 11, 2};
inline constexpr Column<Decimal> qdedpre1{"qdedpre1", 11, 2};
inline constexpr Column<Decimal> ydedpre1{"ydedpre1", 11, 2};
inline constexpr Column<Decimal> qdedpre2{"qdedpre2", 11, 2};
inline constexpr Column<Decimal> ydedpre2{"ydedpre2", 11, 2};
inline constexpr Column<Decimal> qreimbrs1{"qreimbrs1", 11, 2};
inline constexpr Column<Decimal> yreimbrs1{"yreimbrs1", 11, 2};
inline constexpr Column<Decimal> qaddfed{"qaddfed", 11, 2};
inline constexpr Column<Decimal> yaddfed{"yaddfed", 11, 2};
inline constexpr Column<Decimal> qunused{"qunused", 11, 2};
inline constexpr Column<Decimal> yunused{"yunused", 11, 2};
inline constexpr Column<int> save_id{"save_id"};

// The schema comes from a function that this definition points to, so declaring a column above
// does not by itself add it to the table.
extern const TableDef table;

namespace tag {
inline const QString qtrytd = "qtrytd";
}  // namespace tag

}  // namespace talvo::qtrytd
