// The employees.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::emp {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> enumb{"enumb", 5};
inline constexpr Column<QString> ename{"ename", 50};
inline constexpr Column<QString> eadd1{"eadd1", 40};
inline constexpr Column<QString> eadd2{"eadd2", 40};
inline constexpr Column<QString> eadd3{"eadd3", 40};
inline constexpr Column<QString> ecity{"ecity", 25};
inline constexpr Column<QString> est{"est", 2};
inline constexpr Column<QString> ezip{"ezip", 10};
inline constexpr Column<QString> ph{"ph", 13};
inline constexpr Column<QString> esocsec{"esocsec", 11};
inline constexpr Column<QDate> edate{"edate"};  ///< Hired.
inline constexpr Column<QDate> edob{"edob"};
inline constexpr Column<QDate> etermdate{"etermdate"};
inline constexpr Column<QString> emarital{"emarital", 1};  ///< "S" single, "M" married, "H" head of household.
inline constexpr Column<int> eexempts{"eexempts", 2};
inline constexpr Column<Decimal> eaddfed{"eaddfed", 11, 2};  ///< Extra federal tax each period.
inline constexpr Column<QString> fedexempt{"fedexempt", 1};
inline constexpr Column<QString> ealien{"ealien", 1};            ///< "Y": withhold Social Security and Medicare.
inline constexpr Column<QString> epaytype{"epaytype", 1};        ///< "S" salary, "H" hourly, "I" inactive.
inline constexpr Column<Decimal> ehourrate{"ehourrate", 14, 6};  ///< For a salary, a year's pay over 2080 hours.
inline constexpr Column<Decimal> eovrrate{"eovrrate", 5, 2};     ///< The overtime factor.
inline constexpr Column<QString> epayperiod{"epayperiod",
                                            1};          ///< "W" weekly, "B" bi-weekly, "S" semi-monthly, "M" monthly.
inline constexpr Column<QString> eclcode{"eclcode", 5};  ///< The class.
inline constexpr Column<int> evacbal{"evacbal", 4};      ///< Hours left.
inline constexpr Column<int> esicbal{"esicbal", 4};
inline constexpr Series<Decimal, 1, 5> eded{"eded#", 11, 2};   ///< Standing deductions.
inline constexpr Column<Decimal> ededpre1{"ededpre1", 11, 2};  ///< Lowers the federal taxable wage only.
inline constexpr Column<Decimal> ededpre2{"ededpre2", 11, 2};  ///< Lowers every taxable wage.
inline constexpr Column<Decimal> reimburs1{"reimburs1", 11, 2};

// The payroll last entered.
inline constexpr Column<Decimal> ereghrs{"ereghrs", 8, 3};
inline constexpr Column<Decimal> eovrhrs{"eovrhrs", 8, 3};
inline constexpr Column<Decimal> evachrs{"evachrs", 8, 3};
inline constexpr Column<Decimal> eholhrs{"eholhrs", 8, 3};
inline constexpr Column<Decimal> esichrs{"esichrs", 8, 3};
inline constexpr Column<Decimal> eothpay{"eothpay", 11, 2};
inline constexpr Column<Decimal> espded1{"espded1", 11, 2};
inline constexpr Column<Decimal> espded2{"espded2", 11, 2};
inline constexpr Column<Decimal> enetpay{"enetpay", 11, 2};

inline constexpr Column<QString> ew2fname{"ew2fname", 15};
inline constexpr Column<QString> ew2initial{"ew2initial", 1};
inline constexpr Column<QString> ew2lname{"ew2lname", 45};
inline constexpr Column<QString> ecomment{"ecomment", 70};
inline constexpr Column<QString> notes{"notes", 30};  ///< The name of its notes file.
inline constexpr Column<bool> directdep{"directdep"};
inline constexpr Column<QString> eacctyp{"eacctyp", 1};
inline constexpr Column<QString> eaccnum{"eaccnum", 17};
inline constexpr Column<QString> abarounum{"abarounum", 9};
inline constexpr Column<int> save_id{"save_id"};
inline constexpr Column<QString> d{"d", 1};
inline constexpr Column<Decimal> ecomfica{"ecomfica", 11, 2};

extern const TableDef table;

namespace tag {
inline const QString emp = "emp";
inline const QString empa = "empa";
inline const QString empb = "empb";
}  // namespace tag

}  // namespace talvo::emp
