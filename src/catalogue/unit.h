// The units: wells and other properties whose revenue and expenses are shared among owners.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::unit {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> number{"number", 8};
inline constexpr Column<QString> masunit{"masunit", 8};  ///< The group that it belongs to; its own number when alone.
inline constexpr Column<QString> name{"name", 25};
inline constexpr Column<QString> lease{"lease", 15};
inline constexpr Column<QString> prosp{"prosp", 15};  ///< The prospect.
inline constexpr Column<QString> city{"city", 25};
inline constexpr Column<QString> st{"st", 2};
inline constexpr Column<QString> county{"county", 25};
inline constexpr Column<QString> ccode{"ccode", 3};  ///< The Oklahoma county code.
inline constexpr Column<QString> apinum{"apinum", 18};
inline constexpr Column<int> status{"status", 1};  ///< The deck offered for new postings.
inline constexpr Column<Decimal> budget{"budget", 15, 2};
inline constexpr Column<QString> comment1{"comment1", 70};
inline constexpr Column<QString> comment2{"comment2", 70};
inline constexpr Column<Decimal> wipercent{"wipercent", 12,
                                           10};  ///< Net revenue interest of the working-interest owners.
inline constexpr Column<Decimal> crpercent{"crpercent", 12, 10};  ///< The company's revenue interest.
inline constexpr Column<Decimal> cepercent{"cepercent", 12, 10};  ///< The company's expense interest.
inline constexpr Column<int> closed{"closed", 1};                 ///< 1 when closed.
inline constexpr Column<bool> inactive{"inactive"};
inline constexpr Column<QString> notes{"notes", 30};  ///< The name of its notes file.
inline constexpr Column<int> save_id{"save_id"};

// Cached by deck: the shares of the company and of all working-interest owners.
inline constexpr Series<Decimal, 1, 8> crev{"crev#", 13, 10};
inline constexpr Series<Decimal, 1, 8> ctax{"ctax#", 13, 10};
inline constexpr Series<Decimal, 1, 8> cexp{"cexp#", 13, 10};
inline constexpr Series<Decimal, 1, 8> wrev{"wrev#", 13, 10};
inline constexpr Series<Decimal, 1, 8> wtax{"wtax#", 13, 10};
inline constexpr Series<Decimal, 1, 8> wexp{"wexp#", 13, 10};

// Cached production. Month 12 is the period's, and month 0 the same month a year before.
inline constexpr Column<Decimal> oilmon{"oilmon", 15, 2};
inline constexpr Column<Decimal> oilytd{"oilytd", 15, 2};
inline constexpr Column<Decimal> oilltd{"oilltd", 15, 2};
inline constexpr Column<Decimal> gasmon{"gasmon", 15, 2};
inline constexpr Column<Decimal> gasytd{"gasytd", 15, 2};
inline constexpr Column<Decimal> gasltd{"gasltd", 15, 2};
inline constexpr Series<Decimal, 0, 12> omonth{"omonth#", 9, 2};
inline constexpr Series<Decimal, 0, 12> gmonth{"gmonth#", 9, 2};

// Carried over from the earlier edition.
inline constexpr Column<Decimal> oe_oilltd{"oe_oilltd", 15, 2};
inline constexpr Column<Decimal> oe_gasltd{"oe_gasltd", 15, 2};
inline constexpr Column<Decimal> totwi{"totwi", 13, 10};
inline constexpr Column<Decimal> comrevper{"comrevper", 13, 10};
inline constexpr Column<Decimal> comexpper{"comexpper", 13, 10};
inline constexpr Column<QString> ph{"ph", 13};
inline constexpr Column<QString> zip{"zip", 10};
inline constexpr Column<Decimal> gasmont{"gasmont", 15, 2};
inline constexpr Column<Decimal> gasytdt{"gasytdt", 15, 2};
inline constexpr Column<Decimal> oilmont{"oilmont", 15, 2};
inline constexpr Column<Decimal> oilytdt{"oilytdt", 15, 2};

extern const TableDef table;

namespace tag {
inline const QString unit = "unit";
}  // namespace tag

}  // namespace talvo::unit
