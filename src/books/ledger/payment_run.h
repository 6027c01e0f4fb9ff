// One check, written or received, that settles several listed invoices in full.
#pragma once

#include "books/ledger/trade_invoice.h"

namespace talvo {

/// Money for the invoice of `row`, less the taxes that are withheld from its vendor, if any.
Payment paymentOf(const Record& row);

class PaymentRun {
public:
    /// Takes those of the rows of an invoice list that a payment would bring to zero.
    PaymentRun(TradeInvoice& books, Cursor listed);

    const Cursor& invoices() const { return invoices_; }
    Decimal total() const { return invoices_.sum(view::invbal); }
    /// A check has one bank row, and so one company.
    bool isOfOneCompany() const;
    /// The payment of the first invoice, to be given the check's account, description, date and number.
    Record firstItem() const { return itemFor(invoices_[0]); }

    /// Posts all of it in one transaction. False, with nothing posted, when a balance is no longer the listed one.
    [[nodiscard]] bool post(const Record& check);

private:
    Record itemFor(const Record& invoice) const;

    TradeInvoice& books_;
    Cursor invoices_;
};

}  // namespace talvo
