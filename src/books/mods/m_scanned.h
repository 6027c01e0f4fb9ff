/*
 * Derives Scanned from b_Scanned, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/scanned.h"

namespace talvo {

class Scanned : public b_Scanned {
public:
    using b_Scanned::b_Scanned;
};

}  // namespace talvo
