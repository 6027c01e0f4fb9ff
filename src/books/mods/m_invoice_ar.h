/*
 * Derives InvoiceAR from b_InvoiceAR, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/receivables/invoice_ar.h"

namespace talvo {

class InvoiceAR : public b_InvoiceAR {
public:
    using b_InvoiceAR::b_InvoiceAR;
};

}  // namespace talvo
