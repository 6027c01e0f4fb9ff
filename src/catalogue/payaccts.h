// The record of the accounts that the payroll settings named for each kind, until when. A deposit says nothing of the
// tax it paid, and once the settings have moved a tax off an account, nothing else in the books names the account
// that the tax was paid on. Each row is one account that a setting gave up: it named it from the day that the row
// before it of the same setting ends, or from the record's start, through `until`; the settings name the last one
// since. The rows stand in the order of the saves, whatever the desks' clocks said. A row without a setting marks the
// day on which the record began in books that were kept before it. `saved` is the moment of the save that gave the
// account up, which tells the accounts of a day of changes apart; rows and tables of the first edition of the record
// lack it.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::payaccts {

inline constexpr Column<QString> setting{"setting", 10};  ///< The column of `INSTALL`, in capitals.
inline constexpr Column<QString> glnum{"glnum", 5};
inline constexpr Column<QDate> until{"until"};
inline constexpr Column<QDateTime> saved{"saved"};

extern const TableDef table;

}  // namespace talvo::payaccts
