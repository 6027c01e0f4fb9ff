/*
 * Derives Legal from b_Legal, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/legal.h"

namespace talvo {

class Legal : public b_Legal {
public:
    using b_Legal::b_Legal;
};

}  // namespace talvo
