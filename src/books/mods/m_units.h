/*
 * Derives Units from b_Units, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/units.h"

namespace talvo {

class Units : public b_Units {
public:
    using b_Units::b_Units;
};

}  // namespace talvo
