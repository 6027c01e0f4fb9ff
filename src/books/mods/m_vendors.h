/*
 * Derives Vendors from b_Vendors, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/vendors.h"

namespace talvo {

class Vendors : public b_Vendors {
public:
    using b_Vendors::b_Vendors;
};

}  // namespace talvo
