/*
 * Settles a list of invoices with one check. The constructor thins the list down to payable rows,
 * itemFor turns a row into a payment item for its full balance, and post compares the balances
 * again before it hands all the items to payAll. The listed balances are thus both the amounts
 * paid and the proof that nothing changed meanwhile.
 */
#include "books/ledger/payment_run.h"

#include "catalogue/accounts.h"

#include <QSet>

#include <algorithm>

namespace talvo {
namespace {

/// An invoice that offers a discount gets it whatever the date of the check, if that much of it is left.
Decimal discountOn(const Record& invoice)
{
    if (!invoice.has(tran::dis_amt) || invoice[tran::dis_date] < invoice[tran::inv_date]) return 0;
    // A discount of 30 on a balance of 25 is dropped altogether, not cut to 25.
    return invoice[tran::dis_amt] > invoice[view::invbal].abs() ? Decimal() : invoice[tran::dis_amt];
}

}  // namespace

Payment paymentOf(const Record& row)
{
    return {.row = row,
            .disgl = account::discountIncome,
            .fedgl = account::federalWithholding,
            .stgl = account::stateWithholding};
}

PaymentRun::PaymentRun(TradeInvoice& books, Cursor listed) : books_(books), invoices_(std::move(listed))
{
    QSet<int> taken;
    invoices_.removeIf([&](const Record& invoice) {
        // An invoice whose lines differ in their unit or dates is listed more than once.
        if (taken.contains(invoice[tran::inv_id])) return true;
        taken.insert(invoice[tran::inv_id]);
        // Ordinary invoices stay with a balance above zero and credit invoices with one below it.
        // A settled invoice has sign 0, which matches neither.
        return invoice[view::invbal].sign() != (books.isCreditInv(invoice[tran::docnum]) ? -1 : 1);
    });
}

bool PaymentRun::isOfOneCompany() const
{
    // With an empty list the test is not called, so the first row is not touched and the answer is
    // true.
    return std::ranges::all_of(invoices_,
                               [&](const Record& invoice) { return invoice[tran::comp] == invoices_[0][tran::comp]; });
}

Record PaymentRun::itemFor(const Record& invoice) const
{
    const int invId = invoice[tran::inv_id];
    Record item = books_.nInvType() == TranCode::AP ? books_.newInvoiceJE_ApPayAll(invId, DocType::Payment)
                                                    : books_.newInvoiceJE(invId, DocType::Payment);
    return item.set(tran::gltranamt, invoice[view::invbal].abs());
}

bool PaymentRun::post(const Record& check)
{
    Transaction paying{books_.session()};
    std::vector<Payment> payments;
    for (const Record& invoice : invoices_) {
        // The balance is read again inside the transaction, and leaving here skips the commit.
        if (books_.getInvoiceBal(invoice[tran::inv_id]) != invoice[view::invbal]) return false;
        Record item = itemFor(invoice);
        item.set(tran::glnum, check[tran::glnum])
            .set(tran::desc, check[tran::desc])
            .set(tran::trandt, check[tran::trandt])
            .set(tran::chknum, check[tran::chknum])
            .set(tran::status, check[tran::status]);
        if (!payments.empty()) item.set(tran::inv_date, check[tran::trandt]);
        payments.emplace_back(paymentOf(item)).disamt = discountOn(invoice);
    }
    // Payment waits until the loop has checked the last invoice.
    books_.payAll(payments);
    paying.commit();
    return true;
}

}  // namespace talvo
