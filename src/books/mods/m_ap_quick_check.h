/*
 * Derives ApQuickCheck from b_ApQuickCheck, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/payables/ap_quick_check.h"

namespace talvo {

class ApQuickCheck : public b_ApQuickCheck {
public:
    using b_ApQuickCheck::b_ApQuickCheck;
};

}  // namespace talvo
