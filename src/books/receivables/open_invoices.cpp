/*
 * Works out and posts two kinds of run over open invoices: a check spread from the oldest on, and
 * service charges by percentage. Both begin with a list that has one row for each invoice, write
 * their amounts into that list, and post from it later. As balances may change in between, posting
 * first compares them again inside its transaction and gives up if one differs.
 */
#include "books/receivables/open_invoices.h"

#include "books/ledger/posting.h"
#include "data/session.h"

#include <QSet>

namespace talvo {
namespace {

/// One row for each, even where an invoice's lines differ in their unit or dates.
Cursor openInvoices(b_InvoiceAR& invoices, const Condition& where)
{
    // The listing may repeat an invoice, and a repeated balance would be paid or charged twice.
    // The first row stands for the invoice.
    const Cursor listed = invoices.getViewDocuments(where, false);
    Cursor once(listed.schema());
    QSet<int> seen;
    for (const Record& invoice : listed) {
        if (seen.contains(invoice[tran::inv_id])) continue;
        seen.insert(invoice[tran::inv_id]);
        once.append(invoice);
    }
    return once;
}

bool balancesStand(const b_InvoiceAR& invoices, const Cursor& list)
{
    return std::ranges::all_of(list, [&](const Record& invoice) {
        return invoices.getInvoiceBal(invoice[tran::inv_id]) == invoice[view::invbal];
    });
}

/// The row that applies the invoice's `view::chrgamt`.
Record applicationTo(const b_InvoiceAR& invoices, const Record& invoice, DocType type, const QString& glnum, QDate date)
{
    // newInvoiceJE() supplies a row for the invoice; production figures, due date and discount are
    // then cleared, as they do not belong to a payment or a charge.
    Record row = invoices.newInvoiceJE(invoice[tran::inv_id], type);
    clearProduction(row);
    row.set(tran::gltranamt, invoice[view::chrgamt]).set(tran::glnum, glnum).set(tran::trandt, date);
    return row.set(tran::due_date, QDate()).set(tran::dis_date, QDate()).set(tran::dis_amt, 0);
}

}  // namespace

Cursor invoicesToPay(b_InvoiceAR& invoices, const Condition& where)
{
    Cursor list = b_InvoiceAR::getViewPayOldest(openInvoices(invoices, where));
    // A credit invoice stays only with a negative balance, and an ordinary one only with a balance
    // above zero.
    list.removeIf(
        [&](const Record& row) { return invoices.isCreditInv(row[tran::docnum]) != (row[view::invbal] < 0); });
    return list;
}

OpenTotals totalsOf(const Cursor& list)
{
    OpenTotals totals;
    for (const Record& invoice : list)
        (invoice[view::invbal] > 0 ? totals.debits : totals.credits) += invoice[view::invbal];
    return totals;
}

bool spreadCheck(Cursor& list, const Decimal& amount)
{
    // Credits are negative, so subtracting them adds to the money. A check of 100 with invoices of
    // -20, 70 and 80 makes 120 available: the credit is used up, 70 is paid in full, and 80 gets
    // the last 50, which leaves 30.
    Decimal available = amount - totalsOf(list).credits;
    bool paid = false;
    for (Record& invoice : list) {
        const Decimal balance = invoice[view::invbal];
        const Decimal payment = std::min(balance, available);
        // A credit's amount is stored without its sign, so it too passes the `chrgamt > 0` test
        // when posting.
        invoice.set(view::chrgamt, payment.abs()).set(view::after_chrg, balance - payment);
        // Credits were counted in `available` at the start, so they must not change it again here.
        if (payment <= 0) continue;
        available -= payment;
        paid = true;
    }
    return paid;
}

bool postOldestFirst(b_InvoiceAR& invoices, const Cursor& list, const CheckReceived& check)
{
    Transaction paying{invoices.session()};
    // The whole list is compared, not just the rows to be paid, because each balance had a part in
    // the spread.
    if (!balancesStand(invoices, list)) return false;
    std::vector<Payment> payments;
    for (const Record& invoice : list.where(view::chrgamt > 0)) {
        Record row = applicationTo(invoices, invoice, DocType::Payment, check.glnum, check.date);
        row.set(tran::tran_code1, SubCode::OldestFirstPayment).set(tran::chknum, check.number);
        payments.push_back({row.set(tran::desc, checkDescription(check.number, "AR", invoice[tran::reference]))});
    }
    // The payments are handed over together, so that they make one deposit.
    invoices.payAll(payments);
    paying.commit();
    return true;
}

Cursor invoicesToCharge(b_InvoiceAR& invoices, const Condition& where)
{
    Cursor list = b_InvoiceAR::getViewServiceCharge(openInvoices(invoices, where));
    // A charge on a credit invoice would be posted with its sides reversed.
    list.removeIf([&](const Record& row) { return invoices.isCreditInv(row[tran::docnum]); });
    return list;
}

int chargeTicked(Cursor& list, const Decimal& percent)
{
    int count = 0;
    for (Record& invoice : list) {
        // A charge that is already there is kept, so a second call with another percentage changes
        // only newly ticked rows.
        if (!invoice[view::chrg] || !invoice[view::chrgamt].isZero()) continue;
        // A balance of 200 at 1.5 percent is charged 3.00 and comes to 203.00.
        const Decimal charge = divide(invoice[view::invbal] * percent, 100, 2);
        invoice.set(view::chrgamt, charge).set(view::after_chrg, invoice[view::invbal] + charge);
        ++count;
    }
    return count;
}

bool postServiceCharges(b_InvoiceAR& invoices, const Cursor& list, const QString& glnum)
{
    const Cursor charged = list.where(view::chrgamt > 0);
    Transaction charging{invoices.session()};
    // Only charged invoices are compared; a change in another one does not stop the run.
    if (!balancesStand(invoices, charged)) return false;
    for (const Record& invoice : charged) {
        Record row = applicationTo(invoices, invoice, DocType::JED, glnum, invoices.session().today());
        row.set(tran::tran_code1, SubCode::ServiceCharge).set(tran::desc, "A/R SERV CHG " + invoice[tran::docnum]);
        invoices.addInvoiceJE(row.set(tran::co_amt, 0).set(tran::wi_amt, 0));
    }
    charging.commit();
    return true;
}

}  // namespace talvo
