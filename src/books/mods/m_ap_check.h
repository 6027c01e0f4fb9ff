/*
 * Derives ApCheck from b_ApCheck, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/payables/ap_check.h"

namespace talvo {

class ApCheck : public b_ApCheck {
public:
    using b_ApCheck::b_ApCheck;
};

}  // namespace talvo
