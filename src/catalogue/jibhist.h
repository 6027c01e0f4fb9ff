// What each statement update did for an owner in a unit. Charges and taxes are negative.
#pragma once

#include "catalogue/codes.h"
#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::jibhist {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> owner{"owner", 5};
inline constexpr Column<QString> lnumber{"lnumber", 8};  ///< The unit.
inline constexpr Column<QDate> upd_date{"upd_date"};
inline constexpr Column<Suspense> suspense{"suspense"};
inline constexpr Column<Decimal> rev{"rev", 10, 2};        ///< Released to the owner, or put to suspense.
inline constexpr Column<Decimal> netrev{"netrev", 10, 2};  ///< Net revenue put to suspense.
inline constexpr Column<Decimal> tax{"tax", 10, 2};
inline constexpr Series<Decimal, 71, 75> exp{"exp#", 10, 2};  ///< By expense group.
inline constexpr Column<Decimal> prepay{"prepay", 10, 2};     ///< Prepayment used.
inline constexpr Column<QString> erb{"erb", 1};               ///< See `statementType`.
inline constexpr Column<Decimal> fedtax{"fedtax", 11, 2};     ///< Backup withholding on suspended revenue.
inline constexpr Column<QString> upd_code{"upd_code", 10};    ///< The steps that wrote the row: ",X2,X5".
inline constexpr Column<QString> stamp{"stamp", 20};
inline constexpr Column<QDate> san_date{"san_date"};  ///< The last day of the run's period.
inline constexpr Column<QDate> upd_date07{"upd_date07"};
inline constexpr Column<QDate> rel_date{"rel_date"};           ///< When its suspense was released.
inline constexpr Column<QString> minchktype{"minchktype", 1};  ///< The `lineKind` of a released held line.
inline constexpr Column<QDate> minchkdate{"minchkdate"};
inline constexpr Column<QString> badconv{"badconv", 1};

extern const TableDef table;

namespace tag {
inline const QString jibhist = "jibhist";
inline const QString jibhistA = "jibhistA";
}  // namespace tag

}  // namespace talvo::jibhist
