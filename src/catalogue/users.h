// The workstations: one row per computer.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::users {

inline constexpr Column<int> u_id{"u_id"};
inline constexpr Column<QString> computer{"computer", 30};
inline constexpr Column<QString> log_date{"log_date", 10};
inline constexpr Column<QString> log_time{"log_time", 8};
inline constexpr Column<QString> printer{"printer", 100};

// How each lookup is typed: "NAME", or else by number.
inline constexpr Column<QString> gl_in{"gl_in", 10};
inline constexpr Column<QString> unit_in{"unit_in", 10};
inline constexpr Column<QString> vendor_in{"vendor_in", 10};
inline constexpr Column<QString> owner_in{"owner_in", 10};
inline constexpr Column<QString> emp_in{"emp_in", 10};

inline constexpr Column<QString> prtlib{"prtlib", 1};
inline constexpr Column<QString> lstdatadir{"lstdatadir", 150};
inline constexpr Series<QString, 2, 6> dd{"dd#", 150};  ///< The directories before the last, newest first.
inline constexpr Column<QDateTime> stamp{"stamp"};

// Whether each lookup drops down by itself.
inline constexpr Column<bool> gl_ad{"gl_ad"};
inline constexpr Column<bool> unit_ad{"unit_ad"};
inline constexpr Column<bool> vendor_ad{"vendor_ad"};
inline constexpr Column<bool> owner_ad{"owner_ad"};
inline constexpr Column<bool> emp_ad{"emp_ad"};

extern const TableDef table;

}  // namespace talvo::users
