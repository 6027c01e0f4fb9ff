// The in-house mailing list of oil and gas companies, and the tables its checks read. Nothing creates these tables
// in the books: they are kept apart, in a data directory of their own.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::mail {

inline constexpr Column<int> m_id{"m_id", 8};
inline constexpr Column<QString> name{"name", 60};
inline constexpr Column<QString> address{"address", 40};
inline constexpr Column<QString> address2{"address2", 40};
inline constexpr Column<QString> city{"city", 25};
inline constexpr Column<QString> state{"state", 2};
inline constexpr Column<QString> zip{"zip", 10};
inline constexpr Column<int> code{"code", 2};  ///< 1 to 12: the mailing categories.
inline constexpr Column<QString> source{"source", 20};
inline constexpr Column<QDate> datelstprn{"datelstprn"};
inline constexpr Column<QDate> dateadded{"dateadded"};
inline constexpr Column<int> numofprns{"numofprns", 4};
inline constexpr Column<int> save_id{"save_id", 8};

extern const TableDef table;
/// The majors and the inquiries, read by the duplicate check: a name and an address.
extern const TableDef majors;
extern const TableDef inquiry;
/// The new names, filled from bought lists.
extern const TableDef newlist;

namespace tag {
inline const QString mail = "mail";
inline const QString mailc = "mailc";  ///< Keeps the companies of one city together.
}  // namespace tag

}  // namespace talvo::mail
