/*
 * Derives Land from b_Land, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/land.h"

namespace talvo {

class Land : public b_Land {
public:
    using b_Land::b_Land;
};

}  // namespace talvo
