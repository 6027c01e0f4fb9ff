// Snapshots of the division of interest.
#pragma once

#include "catalogue/doi.h"

namespace talvo::doihist {

using doi::comp, doi::owner, doi::lnumber, doi::tax, doi::rev, doi::exp;
inline constexpr Column<QString> stamp{"stamp", 20};  ///< Julian day, "-", seconds since midnight.

extern const TableDef table;

namespace tag {
inline const QString doihist = "doihist";
inline const QString doihista = "doihista";
}  // namespace tag

}  // namespace talvo::doihist
