// One row: when the automatic backup is due.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::bakdat {

inline constexpr Column<int> days{"days"};
inline constexpr Column<QDate> last{"last"};
inline constexpr Column<QDate> next{"next"};
inline constexpr Column<bool> use{"use"};
inline constexpr Column<int> when{"when"};  ///< 1 at start-up, 2 at shut-down.

extern const TableDef table;

}  // namespace talvo::bakdat
