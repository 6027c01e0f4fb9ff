// The land records: one row per lease of a prospect.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::land {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> pnum{"pnum", 15};  ///< The prospect.
// Number and name of the prospect stand in the row of each of its leases, so a new name has to
// reach all those rows to keep them alike.
inline constexpr Column<QString> pname{"pname", 25};
// Wider than the eight characters of `lnumber` in the division of interest, so a lease number may
// not fit a unit's column.
inline constexpr Column<QString> lnum{"lnum", 15};  ///< The lease.
inline constexpr Column<QString> lname{"lname", 25};
inline constexpr Column<QString> status{"status", 5};
inline constexpr Column<QString> state{"state", 2};
inline constexpr Column<QString> county{"county", 25};
inline constexpr Column<QString> section{"section", 8};
inline constexpr Column<QString> lowner{"lowner", 5};
inline constexpr Column<QString> block{"block", 8};
inline constexpr Column<QString> survey{"survey", 25};
inline constexpr Column<QString> townsp{"townsp", 8};
inline constexpr Column<QString> lrange{"lrange", 8};
inline constexpr Column<QString> adddesc{"adddesc", 65};
inline constexpr Column<QDate> ldate{"ldate"};
inline constexpr Column<QDate> effdate{"effdate"};
inline constexpr Column<QDate> expdate{"expdate"};
// Text, not a count of months or years, so no date can be reckoned from it without parsing.
inline constexpr Column<QString> lterm{"lterm", 10};
inline constexpr Column<QString> termcom{"termcom", 65};
inline constexpr Column<QDate> rentdate{"rentdate"};
inline constexpr Column<Decimal> rentamt{"rentamt", 14, 2};
inline constexpr Column<QDate> shutdate{"shutdate"};
inline constexpr Column<Decimal> shutamt{"shutamt", 14, 2};
inline constexpr Column<Decimal> bonusamt{"bonusamt", 14, 2};
inline constexpr Column<Decimal> ytdcost{"ytdcost", 14, 2};
inline constexpr Column<Decimal> ltdcost{"ltdcost", 14, 2};
// Four decimals, against ten for the interests below: 0.8203125 does not fit here without
// rounding.
inline constexpr Column<Decimal> lnetrev{"lnetrev", 14, 4};

// Royalty, overriding and working interests.
inline constexpr Column<Decimal> royoil{"royoil", 12, 10};
inline constexpr Column<Decimal> roygas{"roygas", 12, 10};
inline constexpr Column<Decimal> oroil{"oroil", 12, 10};
inline constexpr Column<Decimal> orgas{"orgas", 12, 10};
inline constexpr Column<Decimal> wioil{"wioil", 12, 10};
inline constexpr Column<Decimal> wigas{"wigas", 12, 10};

// Acres: of the lease (l) and the company (co), undeveloped (un) and producing (pro).
inline constexpr Column<Decimal> lgross{"lgross", 14, 4};
// Net acres are the gross times the share held: half of 160 gross acres is 80 net. Both are
// stored, so changing one leaves the other as it was.
inline constexpr Column<Decimal> lnet{"lnet", 14, 4};
inline constexpr Column<Decimal> cogross{"cogross", 14, 4};
inline constexpr Column<Decimal> conet{"conet", 14, 4};
inline constexpr Column<Decimal> addacres{"addacres", 14, 4};
inline constexpr Column<QDate> adddate{"adddate"};
// Undeveloped acres are stored as net only, here and in `counnet`; their gross has no column.
inline constexpr Column<Decimal> unnet{"unnet", 14, 4};
inline constexpr Column<Decimal> gropro{"gropro", 14, 4};
inline constexpr Column<Decimal> netpro{"netpro", 14, 4};
inline constexpr Column<Decimal> addpro{"addpro", 14, 4};
inline constexpr Column<QDate> prodate{"prodate"};
inline constexpr Column<Decimal> counnet{"counnet", 14, 4};
inline constexpr Column<Decimal> cogropro{"cogropro", 14, 4};
inline constexpr Column<Decimal> conetpro{"conetpro", 14, 4};

// As text, "10" sorts before "9".
inline constexpr Column<QString> volume{"volume", 10};
inline constexpr Column<QString> lpage{"lpage", 10};
inline constexpr Column<QString> abstract{"abstract", 25};
// Takes `memo` where the other text columns give a width in characters.
inline constexpr Column<QString> comment{"comment", memo};
inline constexpr Column<int> save_id{"save_id"};

extern const TableDef table;

namespace tag {
inline const QString land = "land";
}  // namespace tag

}  // namespace talvo::land
