// A pie chart seen at a slant, with its legend at the right, as a picture for a report.
#pragma once

#include "base/decimal.h"

#include <QImage>

#include <vector>

namespace talvo {

struct PieSlice {
    QString label;
    Decimal amount;  ///< Its size counts, not its sign.
};

/// Seven inches by three, at 200 dots to the inch.
QImage drawChart(const std::vector<PieSlice>& slices);

}  // namespace talvo
