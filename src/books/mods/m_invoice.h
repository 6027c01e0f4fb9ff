/*
 * Derives Invoice from b_Invoice, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/ledger/invoice.h"

namespace talvo {

class Invoice : public b_Invoice {
public:
    using b_Invoice::b_Invoice;
};

}  // namespace talvo
