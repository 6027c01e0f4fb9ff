// Owners and customers. Numbers that begin "9999" are the operator's own accounts.
#pragma once

#include "catalogue/codes.h"
#include "catalogue/table_def.h"

namespace talvo::cust {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> number{"number", 5};
inline constexpr Column<QString> name{"name", 40};
inline constexpr Column<QString> add1{"add1", 40};
inline constexpr Column<QString> add2{"add2", 40};
inline constexpr Column<QString> city{"city", 25};
inline constexpr Column<QString> st{"st", 2};
inline constexpr Column<QString> zip{"zip", 10};
inline constexpr Column<QString> ph{"ph", 13};
inline constexpr Column<QString> otherph{"otherph", 13};
inline constexpr Column<QString> fax{"fax", 13};
inline constexpr Column<int> terms{"terms", 3};    ///< Days until an invoice is due.
inline constexpr Column<QString> code{"code", 1};  ///< `source::owner` or `source::customer`.
inline constexpr Column<QString> fedid{"fedid", 12};
inline constexpr Column<QString> email{"email", 75};
inline constexpr Column<QString> emailop{"emailop", 1};  ///< "Y": statements go by e-mail.
inline constexpr Column<bool> directdep{"directdep"};
inline constexpr Column<QString> netout{"netout", 1};  ///< See `netting`.
inline constexpr Column<QString> prt1099{"prt1099", 1};
inline constexpr Column<QString> prt1099nec{"prt1099nec", 1};
inline constexpr Column<QString> irsname{"irsname", 40};
inline constexpr Column<QString> fname{"fname", 25};
inline constexpr Column<QString> lname{"lname", 25};
inline constexpr Column<QString> mi{"mi", 1};
inline constexpr Column<QString> suffix{"suffix", 4};
inline constexpr Column<QString> asname{"asname", 40};  ///< The IRS name of a payee that is no person.

// The second address.
inline constexpr Column<bool> useaddrv{"useaddrv"};  ///< Revenue checks go there.
inline constexpr Column<bool> useadd1099{"useadd1099"};
inline constexpr Column<QString> add12{"add12", 40};
inline constexpr Column<QString> add22{"add22", 40};
inline constexpr Column<QString> city2{"city2", 25};
inline constexpr Column<QString> st2{"st2", 2};
inline constexpr Column<QString> zip2{"zip2", 10};
inline constexpr Column<QString> ph2{"ph2", 13};
inline constexpr Column<QString> otherph2{"otherph2", 13};
inline constexpr Column<QString> fax2{"fax2", 13};

// For a first or second address abroad.
inline constexpr Column<bool> foreign1{"foreign1"};
inline constexpr Column<bool> foreign2{"foreign2"};
inline constexpr Column<QString> province1{"province1", 18};
inline constexpr Column<QString> province2{"province2", 18};
inline constexpr Column<QString> coucode1{"coucode1", 2};
inline constexpr Column<QString> coucode2{"coucode2", 2};
inline constexpr Column<QString> postcode1{"postcode1", 15};
inline constexpr Column<QString> postcode2{"postcode2", 15};

inline constexpr Column<QString> opcomment1{"opcomment1", 70};
inline constexpr Column<QString> opcomment2{"opcomment2", 70};
inline constexpr Column<Decimal> balance{"balance", 15, 2};  ///< Billed; a cache.
inline constexpr Column<Decimal> ytdbalance{"ytdbalance", 15, 2};
inline constexpr Column<Decimal> minwthytd{"minwthytd", 15, 2};  ///< Held under the minimum check; a cache.
inline constexpr Column<Decimal> minwthmon{"minwthmon", 15, 2};
inline constexpr Column<QString> taxwhd{"taxwhd", 1};  ///< "Y": withhold state tax.
inline constexpr Column<Decimal> taxwhdamt{"taxwhdamt", 15, 2};
inline constexpr Column<Decimal> bwhdamt{"bwhdamt", 15, 2};
inline constexpr Column<Decimal> bwhdrate{"bwhdrate", 5, 2};  ///< Federal backup withholding, per cent.
inline constexpr Column<QString> comment1{"comment1", 254};
inline constexpr Column<QString> comment12{"comment12", 254};
inline constexpr Column<QString> comment13{"comment13", 254};
inline constexpr Column<Decimal> minckamt{"minckamt", 12, 2};  ///< Smaller revenue checks are held.
inline constexpr Column<bool> hasminchk{"hasminchk"};          ///< Set by the preliminary summary.
inline constexpr Column<bool> isonsus{"isonsus"};
inline constexpr Column<QString> nonrsttaxg{"nonrsttaxg", 1};  ///< "Y": withhold Oklahoma non-resident tax.
inline constexpr Column<QString> nonrsttaxn{"nonrsttaxn", 1};  ///< "Y": New Mexico non-resident tax.
inline constexpr Column<QString> pasthsttax{"pasthsttax", 1};  ///< "Y": Oklahoma pass-through entity tax.
inline constexpr Column<Decimal> nonrtaxgwh{"nonrtaxgwh", 11, 2};
inline constexpr Column<Decimal> nonrtaxnwh{"nonrtaxnwh", 11, 2};
inline constexpr Column<Decimal> pasthtaxwh{"pasthtaxwh", 11, 2};
inline constexpr Column<TaxIdType> fedidtype{"fedidtype", 1};
inline constexpr Column<QString> email_list{"email_list", 150};  ///< More addresses, with commas between.
inline constexpr Column<bool> inactive{"inactive"};
inline constexpr Column<int> save_id{"save_id"};
inline constexpr Column<QString> cusacctyp{"cusacctyp", 1};
inline constexpr Column<QString> cusaccnum{"cusaccnum", 17};
inline constexpr Column<QString> abarounum{"abarounum", 9};
inline constexpr Column<QString> notes{"notes", 30};  ///< The name of its notes file.
inline constexpr Column<bool> dopt20{"dopt20"};
inline constexpr Column<bool> emailquin{"emailquin"};    ///< E-mail the summary chart.
inline constexpr Column<bool> emailowdet{"emailowdet"};  ///< E-mail the detail statement.
inline constexpr Column<bool> emailowpnl{"emailowpnl"};  ///< E-mail the P&L.

extern const TableDef table;

namespace tag {
inline const QString cust = "cust";
}  // namespace tag

}  // namespace talvo::cust
