/*
 * Derives InvoiceREC from b_InvoiceREC, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/ledger/invoice_rec.h"

namespace talvo {

class InvoiceREC : public b_InvoiceREC {
public:
    using b_InvoiceREC::b_InvoiceREC;
};

}  // namespace talvo
