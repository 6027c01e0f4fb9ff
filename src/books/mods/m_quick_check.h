/*
 * Derives QuickCheck from b_QuickCheck, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/ledger/quick_check.h"

namespace talvo {

class QuickCheck : public b_QuickCheck {
public:
    using b_QuickCheck::b_QuickCheck;
};

}  // namespace talvo
