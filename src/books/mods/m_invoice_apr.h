/*
 * Derives InvoiceAPR from b_InvoiceAPR, adding nothing beyond the inherited constructors.
 */
#pragma once

#include "books/payables/invoice_apr.h"

namespace talvo {

class InvoiceAPR : public b_InvoiceAPR {
public:
    using b_InvoiceAPR::b_InvoiceAPR;
};

}  // namespace talvo
