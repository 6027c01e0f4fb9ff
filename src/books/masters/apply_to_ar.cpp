/*
 * Spreads one held sum over a list of invoices, posting one payment line per invoice inside a
 * single transaction and returning the amounts paid.
 */
#include "books/masters/apply_to_ar.h"

#include "books/mods/m_invoice_ar.h"

namespace talvo {

std::vector<Decimal> payOpenInvoices(DataSession& session, Cursor balances, const HeldMoney& money)
{
    Transaction paying{session};
    InvoiceAR receivables(session);
    std::vector<Decimal> payments;
    Decimal left = money.amount;
    for (const Record& invoice : balances.sortBy({tran::inv_id})) {
        // With 100 left and balances of 60 and 70, the payments are 60 and 40. Once nothing is
        // left, the minimum is 0 and the remaining rows are skipped.
        const Decimal payment = std::min(left, invoice[view::invbal]);
        if (payment <= 0 || receivables.isCreditInv(invoice[tran::docnum])) continue;
        Record row = receivables.getNewTran(DocType::Payment).assign(invoice);
        row.set(tran::gltranamt, payment).set(tran::glnum, money.glnum).set(tran::desc, money.desc);
        row.set(tran::tran_code1, money.tran_code1).set(tran::typ, money.typ).set(tran::trandt, money.trandt);
        if (!money.keepsInvoiceDate) row.set(tran::inv_date, money.trandt);
        receivables.addInvoiceJE(row);
        payments.push_back(payment);
        left -= payment;
    }
    paying.commit();
    return payments;
}

}  // namespace talvo
