/*
 * Derives Customers from b_Customers, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/masters/customers.h"

namespace talvo {

class Customers : public b_Customers {
public:
    using b_Customers::b_Customers;
};

}  // namespace talvo
