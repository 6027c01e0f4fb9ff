// Division order letters: for each interest of the chosen owners and units, a letter that states the owner's decimal
// interest in the unit, the unit's legal description and the company's own ten texts, for the owner to sign.
#pragma once

#include "data/cursor.h"
#include "output/report/report.h"

namespace talvo {

class DataSession;

/// The letters' layout; an installation's own copy in "_Reports" comes first.
inline const QString divisionOrderLayout = "DivOrd.frx";

namespace view {
/// The revenue fraction of the unit's usual deck, or of the first.
inline constexpr Column<Decimal> decimal{"decimal", 12, 10};
inline constexpr Column<QString> uname{"uname", 25};
inline constexpr Column<QString> legal{"legal", 0};
}  // namespace view

/// One row for each interest that `where`, a condition on the division of interest, chooses, by owner and unit,
/// with the owner's address, the unit's name and legal description and the company's address.
Cursor divisionOrderRows(DataSession& session, const Condition& where);

/// The ten texts, as the variables `Text1` to `Text10` of the layout.
ReportManager divisionOrderTexts(DataSession& session);

}  // namespace talvo
