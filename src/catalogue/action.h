// Critical actions: what must be done about a lease, and by when.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::action {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> pnum{"pnum", 15};  ///< The prospect.
inline constexpr Column<QString> lnum{"lnum", 15};  ///< The lease.
inline constexpr Column<QString> type{"type", 5};
inline constexpr Column<int> freq{"freq", 5};
inline constexpr Column<QString> remarks{"remarks", 65};
inline constexpr Column<QDate> nextdate{"nextdate"};
inline constexpr Column<int> c_id{"c_id"};
inline constexpr Column<int> save_id{"save_id"};

extern const TableDef table;

namespace tag {
inline const QString action = "action";
inline const QString actiona = "actiona";
}  // namespace tag

}  // namespace talvo::action
