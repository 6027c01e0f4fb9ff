/*
 * Derives Bank from b_Bank, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/bank/bank.h"

namespace talvo {

class Bank : public b_Bank {
public:
    using b_Bank::b_Bank;
};

}  // namespace talvo
