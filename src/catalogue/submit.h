// Each company's details as a submitter of e-filed wage reports.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::submit {

// Describes a company's row in text columns throughout, most of them grouped by the prefixes comp,
// recv and con. Text keeps leading zeros: a zip of 01234 would come back from a numeric column as
// 1234.
inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> ein{"ein", 12};
// Eight characters is also a unit number's width, so by the rule of `CodeUse` the table's
// definition states this column even when it holds no master's number.
inline constexpr Column<QString> pin{"pin", 8};
inline constexpr Column<QString> compname{"compname", 40};
inline constexpr Column<QString> compadd1{"compadd1", 40};
inline constexpr Column<QString> compadd2{"compadd2", 40};
inline constexpr Column<QString> compcity{"compcity", 25};
inline constexpr Column<QString> compst{"compst", 2};
inline constexpr Column<QString> compzip{"compzip", 10};
inline constexpr Column<QString> compemail{"compemail", 75};
inline constexpr Column<QString> recvname{"recvname", 40};
inline constexpr Column<QString> recvadd1{"recvadd1", 40};
inline constexpr Column<QString> recvadd2{"recvadd2", 40};
inline constexpr Column<QString> recvcity{"recvcity", 25};
inline constexpr Column<QString> recvst{"recvst", 2};
inline constexpr Column<QString> recvzip{"recvzip", 10};
inline constexpr Column<QString> conname{"conname", 30};
// Just wide enough for (555)555-0100, which takes 13 characters; a space after the bracket would
// make it 14.
inline constexpr Column<QString> conph{"conph", 13};
inline constexpr Column<QString> conemail{"conemail", 75};
inline constexpr Column<QString> connotify{"connotify", 1};
inline constexpr Column<QString> concode{"concode", 1};

extern const TableDef table;

}  // namespace talvo::submit
