// Runs over a list of open invoices: paying the oldest first, and adding service charges.
//
// A run is worked out in its list, in `view::chrgamt` and `view::after_chrg`, and then posted in one transaction.
// Posting answers false, and writes nothing, when an invoice's balance is no longer the listed one.
#pragma once

#include "books/receivables/invoice_ar.h"

namespace talvo {

// ---- Paying the oldest first

/// The oldest first. Invoices that were overpaid are left out: a payment would only take them further from zero.
Cursor invoicesToPay(b_InvoiceAR& invoices, const Condition& where);

struct OpenTotals {
    Decimal debits;
    Decimal credits;  ///< Negative.
};
OpenTotals totalsOf(const Cursor& list);

/// Uses up the credit invoices, and pays the others in order with those and the check. False when none is paid.
bool spreadCheck(Cursor& list, const Decimal& amount);

struct CheckReceived {
    QString number;
    QString glnum;
    QDate date;
};
/// A payment for each invoice that has one, and one deposit.
[[nodiscard]] bool postOldestFirst(b_InvoiceAR& invoices, const Cursor& list, const CheckReceived& check);

// ---- Service charges

Cursor invoicesToCharge(b_InvoiceAR& invoices, const Condition& where);
/// Charges the ticked invoices that have no charge yet, and answers how many they are.
int chargeTicked(Cursor& list, const Decimal& percent);
[[nodiscard]] bool postServiceCharges(b_InvoiceAR& invoices, const Cursor& list, const QString& glnum);

}  // namespace talvo
