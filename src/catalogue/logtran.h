// How often each document was saved, so that two workstations cannot overwrite each other's edits.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::logtran {

inline constexpr Column<QString> cuser{"cuser", 50};  ///< The workstation that saved last.
inline constexpr Column<int> inv_id{"inv_id"};
inline constexpr Column<QDateTime> dt{"dt"};
inline constexpr Column<int> save_id{"save_id"};

extern const TableDef table;

namespace tag {
inline const QString logtran = "logtran";
}  // namespace tag

}  // namespace talvo::logtran
