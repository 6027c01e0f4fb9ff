// One row for each state and form of a state's magnetic-media filing: the name its file is saved under, and how,
// where and by when it is to be sent. Supplied with the installation in the program directory, and only read.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::maginfo {

inline constexpr Column<QString> state{"state", 2};
inline constexpr Column<QString> form{"form", 25};
inline constexpr Column<QString> filename{"filename", 40};
inline constexpr Column<QString> transform{"transform", memo};
inline constexpr Column<QString> mailto{"mailto", memo};
inline constexpr Column<QString> due{"due", 15};

/// Never made by the program: without the installation's rows there is nothing to say.
extern const TableDef table;

}  // namespace talvo::maginfo
