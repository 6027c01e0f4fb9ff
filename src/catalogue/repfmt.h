// The look of the operating statement: a row per item.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::repfmt {

inline constexpr Column<QString> reportname{"reportname", 15};
inline constexpr Column<QString> label{"label", 30};
inline constexpr Column<int> backcolor{"backcolor", 8};  ///< Red + 256 * green + 65536 * blue.
inline constexpr Column<int> forecolor{"forecolor", 8};
inline constexpr Column<QString> fontname{"fontname", 20};
inline constexpr Column<bool> fontbold{"fontbold"};
inline constexpr Column<bool> fontitalic{"fontitalic"};
inline constexpr Column<QString> picture{"picture", 75};
inline constexpr Column<int> bordrwidth{"bordrwidth", 1};
inline constexpr Column<Decimal> value{"value", 5, 2};

extern const TableDef table;

namespace tag {
inline const QString repfmt = "repfmt";
}  // namespace tag

}  // namespace talvo::repfmt
