/*
 * Derives InvoiceAP from b_InvoiceAP unchanged; b_ApQuickCheck inherits whatever is added here.
 */
#pragma once

#include "books/payables/invoice_ap.h"

namespace talvo {

class InvoiceAP : public b_InvoiceAP {
public:
    using b_InvoiceAP::b_InvoiceAP;
};

}  // namespace talvo
