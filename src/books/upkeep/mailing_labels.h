// Whose addresses go on mailing labels, and the sheets that they are printed on.
// Every answer has one row for each label, with `cust::name`, `add1`, `add2`, `city`, `st` and `zip`.
#pragma once

#include "data/cursor.h"

#include <span>

namespace talvo {

class DataSession;

/// The source type, beside those of `source`, for the owners of a range of units.
inline const QString unitOwners = "U";

struct LabelRequest {
    QString comp;
    QString type;  ///< `source::owner`, `customer`, `vendor`, or `unitOwners`.
    /// Numbers of parties, or of units. An empty bound is open.
    QString first;
    QString last;
    QString ownerTypes;  ///< For units: some of "WRO"; all when empty.
    bool includeZero = false;
    bool includeInactive = false;
    int labelsOfOne = 1;  ///< How many labels, when the range is a single party.
};

/// Recalculates the parties' balances. An owner gets one label for each of his interests in the units.
Cursor labelAddresses(DataSession& session, const LabelRequest& request);
/// The owners of the last statement update. Throws when there was none.
Cursor lastUpdateAddresses(DataSession& session);

/// Measures are inches. The labels lie in the middle of a letter sheet.
struct LabelSheet {
    const char* number;
    const char* heightText;
    const char* widthText;
    int across;
    int down;
    double height;
    double width;
    double gapAcross;
    double gapDown;
};

std::span<const LabelSheet> labelSheets();

}  // namespace talvo
