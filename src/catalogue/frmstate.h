// What each workstation remembers of each form: its geometry and the values of some controls.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::frmstate {

inline constexpr Column<QString> computer{"computer", 30};
inline constexpr Column<QString> form{"form", 50};
inline constexpr Column<QString> save{"save", 150};  ///< The item: "TOP", "WIDTH" ... or a control's full name.
inline constexpr Column<QString> type{"type", 1};    ///< "C" text, "N" number, "L" logical, "D" date.
inline constexpr Column<QString> value{"value", 100};

extern const TableDef table;

}  // namespace talvo::frmstate
