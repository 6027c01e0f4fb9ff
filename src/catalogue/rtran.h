// Recurrent documents: postings kept as patterns, without offsets, under keys of their own.
#pragma once

#include "catalogue/tran.h"

namespace talvo::rtran {

using namespace tran;

inline constexpr Column<int> group{"group", 5};        ///< From the earlier edition.
inline constexpr Column<int> dis_days{"dis_days", 3};  ///< Days in which the discount may be taken.

extern const TableDef table;

namespace tag {
inline const QString rtran = "rtran";
inline const QString tran = "tran";
inline const QString inv = "inv";
}  // namespace tag

}  // namespace talvo::rtran
