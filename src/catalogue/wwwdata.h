// One row: where the check for a newer version looks.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::wwwdata {

inline constexpr Column<QString> ver_path{"ver_path", 100};
inline constexpr Column<QString> ver_file{"ver_file", 100};
inline constexpr Column<QString> con_test{"con_test", 254};
inline constexpr Column<QString> upd{"upd", 10};  ///< Set once the defaults are written.

// The day on which each enhancement came, as text.
inline constexpr Column<QString> enh08{"enh08", 10};
inline constexpr Column<QString> enh09{"enh09", 10};
inline constexpr Column<QString> enh10{"enh10", 10};
inline constexpr Column<QString> enh11{"enh11", 10};
inline constexpr Column<QString> enh12{"enh12", 10};
inline constexpr Column<int> enhyear{"enhyear", 4};

extern const TableDef table;

}  // namespace talvo::wwwdata
