// The vendors.
#pragma once

#include "catalogue/codes.h"
#include "catalogue/table_def.h"

namespace talvo::vendor {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> number{"number", 5};
inline constexpr Column<QString> name{"name", 40};
inline constexpr Column<QString> add1{"add1", 25};
inline constexpr Column<QString> add2{"add2", 25};
inline constexpr Column<QString> city{"city", 25};
inline constexpr Column<QString> st{"st", 2};
inline constexpr Column<QString> zip{"zip", 10};
inline constexpr Column<QString> ph{"ph", 13};
inline constexpr Column<QString> fax{"fax", 13};
inline constexpr Column<QString> otherph{"otherph", 13};
inline constexpr Column<QString> contact{"contact", 25};
inline constexpr Column<QString> email{"email", 75};
inline constexpr Column<QString> fedid{"fedid", 12};
inline constexpr Column<TaxIdType> fedidtype{"fedidtype", 1};
inline constexpr Column<bool> directdep{"directdep"};
inline constexpr Column<QString> exp1099{"exp1099", 1};  ///< "Y": its invoices should carry a 1099 letter.
inline constexpr Column<QString> certify{"certify", 1};  ///< "Y": needs an insurance certificate.
inline constexpr Column<QDate> certexp{"certexp"};
inline constexpr Column<QString> prt1099{"prt1099", 1};
inline constexpr Column<QString> prt1099nec{"prt1099nec", 1};
inline constexpr Column<QString> acctnum{"acctnum", 25};  ///< Our account with the vendor.
inline constexpr Column<QString> gl{"gl", 5};             ///< The account offered for its invoices.
inline constexpr Column<QString> irsname{"irsname", 25};
inline constexpr Column<QString> fname{"fname", 40};
inline constexpr Column<QString> lname{"lname", 40};
inline constexpr Column<QString> mi{"mi", 1};
inline constexpr Column<QString> asname{"asname", 40};  ///< The IRS name of a payee that is no person.
inline constexpr Column<QString> suffix{"suffix", 4};
inline constexpr Column<int> terms{"terms", 3};  ///< Days until an invoice is due.
inline constexpr Column<QString> comment{"comment", 254};
inline constexpr Column<QString> comment2{"comment2", 254};
inline constexpr Column<QString> comment3{"comment3", 254};
inline constexpr Column<Decimal> balance{"balance", 15, 2};  ///< Owed to the vendor; kept by postings, never rebuilt.

// Caches of the calendar year: purchases; then rents, services, other income, attorney proceeds, substitute payments.
inline constexpr Column<Decimal> ytdbalance{"ytdbalance", 15, 2};
inline constexpr Column<Decimal> ytd1099r{"ytd1099r", 14, 2};
inline constexpr Column<Decimal> ytd1099s{"ytd1099s", 14, 2};
inline constexpr Column<Decimal> ytd1099o{"ytd1099o", 14, 2};
inline constexpr Column<Decimal> ytd1099ap{"ytd1099ap", 14, 2};
inline constexpr Column<Decimal> ytd1099sp{"ytd1099sp", 14, 2};

inline constexpr Column<QString> taxwhd{"taxwhd", 1};  ///< "Y": withhold state tax.
inline constexpr Column<Decimal> taxwhdamt{"taxwhdamt", 15, 2};
inline constexpr Column<Decimal> bwhdamt{"bwhdamt", 15, 2};
inline constexpr Column<Decimal> bwhdrate{"bwhdrate", 5, 2};  ///< Federal backup withholding, per cent.
inline constexpr Column<int> save_id{"save_id"};
inline constexpr Column<bool> inactive{"inactive"};
inline constexpr Column<QString> notes{"notes", 30};  ///< The name of its notes file.
inline constexpr Column<QString> venacctyp{"venacctyp", 1};
inline constexpr Column<QString> venaccnum{"venaccnum", 17};
inline constexpr Column<QString> abarounum{"abarounum", 9};

// The second address.
inline constexpr Column<QString> add12{"add12", 25};
inline constexpr Column<QString> add22{"add22", 25};
inline constexpr Column<QString> city2{"city2", 25};
inline constexpr Column<QString> st2{"st2", 2};
inline constexpr Column<QString> zip2{"zip2", 10};
inline constexpr Column<QString> ph2{"ph2", 13};
inline constexpr Column<QString> fax2{"fax2", 13};
inline constexpr Column<QString> otherph2{"otherph2", 13};
inline constexpr Column<QString> contact2{"contact2", 25};
inline constexpr Column<bool> useaddvn{"useaddvn"};  ///< Checks go there.
inline constexpr Column<bool> useadd1099{"useadd1099"};

// For a first or second address abroad.
inline constexpr Column<bool> foreign1{"foreign1"};
inline constexpr Column<bool> foreign2{"foreign2"};
inline constexpr Column<QString> province1{"province1", 18};
inline constexpr Column<QString> province2{"province2", 18};
inline constexpr Column<QString> coucode1{"coucode1", 2};
inline constexpr Column<QString> coucode2{"coucode2", 2};
inline constexpr Column<QString> postcode1{"postcode1", 15};
inline constexpr Column<QString> postcode2{"postcode2", 15};

extern const TableDef table;

namespace tag {
inline const QString vendor = "vendor";
}  // namespace tag

}  // namespace talvo::vendor
