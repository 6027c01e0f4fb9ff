// One row: the user's texts on division order letters.
#pragma once

#include "catalogue/series.h"
#include "catalogue/table_def.h"

namespace talvo::divord {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Series<QString, 1, 10> field{"field#", 25};

extern const TableDef table;

}  // namespace talvo::divord
