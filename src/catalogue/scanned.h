// The index of scanned documents.
#pragma once

#include "catalogue/table_def.h"

namespace talvo::scanned {

inline constexpr Column<QString> comp{"comp", 2};
inline constexpr Column<QString> reference{"reference", 8};  ///< The vendor, owner, unit or employee.
inline constexpr Column<QString> typ{"typ", 1};              ///< "V", "O", "U" or "E".
inline constexpr Column<QDate> trandt{"trandt"};
inline constexpr Column<QString> docnum{"docnum", 20};
inline constexpr Column<QString> docname{"docname", 30};  ///< Its file in SCANS, which also identifies the row.
inline constexpr Column<QString> notes{"notes", 30};      ///< Its file in NOTES.

extern const TableDef table;

/// What `typ` says that `reference` is.
namespace kind {
inline const QString vendor = "V";
inline const QString owner = "O";
inline const QString unit = "U";
inline const QString employee = "E";
}  // namespace kind

namespace tag {
inline const QString scanned = "scanned";
}  // namespace tag

}  // namespace talvo::scanned
