// Payments, adjustments and prepayments.
#include "books/ledger/invoice.h"

#include "books/ledger/op_stamp.h"
#include "books/ledger/posting.h"
#include "books/mods/m_bank.h"

namespace talvo {
namespace {

/// A copy of an invoice's line for another purpose. The shares that a statement gave the line are not the copy's.
Record copyAs(Record line, DocType type)
{
    return line.set(tran::doctype, type).set(tran::opupd, 0).set(tran::co_amt, 0).set(tran::wi_amt, 0);
}

/// The sub-codes that say where an invoice came from, and would be untrue of its payment.
bool marksOnlyInvoices(SubCode subCode)
{
    constexpr int firstConversionMark = 999910;
    constexpr int lastConversionMark = 999940;
    const int code = static_cast<int>(subCode);
    // Both ends belong to the range: 999910 and 999940 are marks too.
    return subCode == SubCode::StatementUpdate || (code >= firstConversionMark && code <= lastConversionMark);
}

// Expects a discount or a withholding. Whatever is neither Discount nor FedTaxWithheld comes out
// as "SWH".
QString deductionWord(DocType type)
{
    if (type == DocType::Discount) return "DSC";
    return type == DocType::FedTaxWithheld ? "FWH" : "SWH";
}

}  // namespace

Record b_Invoice::newInvoiceJE(int invId, DocType type) const
{
    return copyAs(findInvoice(invId).value_or(getNewTran()), type);
}

// The last invoice line in the order of rowsOf() is the model, and offsets are passed over. A
// document without such a line yields a copy of a blank new row.
Record b_Invoice::newInvoiceJE_ApPayAll(int invId, DocType type) const
{
    Record last = getNewTran();
    for (const Record& row : rowsOf(invId)) {
        if (row[tran::doctype] == DocType::Invoice && !row[tran::is_offset]) last = row;
    }
    return copyAs(last, type);
}

// Posts the row and its offset as a document of their own. The amount is stored without a sign,
// and the offset is built from the stored row, not from the caller's. The returned row carries the
// offset's tran_id in offset_id.
Record b_Invoice::postWithOffset(Record row)
{
    Transaction posting{session()};
    startDocument();
    row.set(tran::gltranamt, row[tran::gltranamt].abs());
    Record stored = postRow(row);
    stored.set(tran::offset_id, postRow(stored, RowRole::Offset)[tran::tran_id]);
    posting.commit();
    return stored;
}

Record b_Invoice::addInvoiceJE(const Record& row)
{
    if (kind_.nInvType != TranCode::AR) return postWithOffset(row);
    return postWithOffset(Record(row).set(tran::upd_stamp, getCurrentOpStamp(session())));
}

// Splits a payment into one document for each deduction and one for what remains. A payment of
// 1000 with a discount of 20 and a withholding of 50 posts 20 and 50, then 930. Deductions of zero
// or less are left out.
Record b_Invoice::postPayment(const Payment& payment)
{
    Decimal net = payment.row[tran::gltranamt].abs();
    for (const Deduction& deduction : deductionsFrom(payment)) {
        if (deduction.amount <= 0) continue;
        Record row = payment.row;
        row.set(tran::doctype, deduction.type)
            .set(tran::glnum, deduction.glnum)
            .set(tran::gltranamt, deduction.amount)
            .set(tran::desc, "A/P, " + deductionWord(deduction.type) + " INV " + row[tran::docnum]);
        // A discount drops the sub-code of the payment, while a withholding keeps it.
        if (deduction.type == DocType::Discount) row.set(tran::tran_code1, SubCode::None);
        net -= postWithOffset(row)[tran::gltranamt];
    }
    // By now the deductions are posted already. Callers must therefore hold an open transaction
    // that they commit only after this method returns, as addInvoicePay() and payAll() do.
    if (net < 0) throw Error("The discount and withholding are more than the payment.");

    Record row = Record(payment.row).set(tran::gltranamt, net);
    if (marksOnlyInvoices(row[tran::tran_code1])) row.set(tran::tran_code1, SubCode::None);
    return addInvoiceJE(row);
}

void b_Invoice::addInvoicePay(const Payment& payment)
{
    Transaction paying{session()};
    oBank->addPay(postPayment(payment));
    paying.commit();
}

// Posts each payment by itself but gives the bank a single row with their total. The last posted
// row is the model for it, so its company, check number and other columns stand for the whole run.
void b_Invoice::payAll(const std::vector<Payment>& payments)
{
    if (payments.empty()) return;
    Transaction paying{session()};
    Decimal total;
    Record last;
    for (const Payment& payment : payments) {
        last = postPayment(payment);
        // Credit invoices reduce the total: payments of 300 and 200 with a credit of 100 come to
        // 400.
        total += isCreditInv(last[tran::docnum]) ? -last[tran::gltranamt] : last[tran::gltranamt];
    }
    // A/P with a positive total credits the bank row, and with a negative one debits it. For the
    // other kinds it is the reverse. The sign then lives in `cd` alone, since the amount is stored
    // as absolute.
    const bool moneyGoesOut = (kind_.nInvType == TranCode::AP) == (total > 0);
    oBank->addPay(last.set(tran::gltranamt, total.abs()).set(tran::cd, moneyGoesOut ? side::credit : side::debit));
    paying.commit();
}

Record b_Invoice::prepayRow(const Prepayment& prepayment, const QString& cd) const
{
    return getNewTran()
        .set(tran::tran_code, TranCode::GL)
        .set(tran::tran_code1, SubCode::Prepayment)
        .set(tran::upd_stamp, getCurrentOpStamp(session()))
        .set(tran::comp, prepayment.comp)
        .set(tran::typ, source::owner)
        .set(tran::reference, prepayment.reference)
        .set(tran::lease, prepayment.lease)
        .set(tran::glnum, prepayment.glPrepay)
        .set(tran::cd, cd)
        .set(tran::gltranamt, prepayment.gltranamt)
        .set(tran::desc, prepayment.desc)
        .set(tran::chknum, prepayment.chknum)
        .set(tran::trandt, prepayment.trandt);
}

// The two lines balance each other, a credit to glPrepay and a debit to `glCash`, so no offset row
// is posted. Only the cash line goes to the bank.
void b_Invoice::addPrepay(const Prepayment& received, const QString& glCash)
{
    Transaction posting{session()};
    startDocument();
    postRow(prepayRow(received, side::credit));
    oBank->addPay(postRow(prepayRow(received, side::debit).set(tran::glnum, glCash)));
    posting.commit();
}

// Both lines stay on the glPrepay account and only the unit differs: `unitTo` is credited and the
// old unit debited. No cash moves, so the bank is not told.
void b_Invoice::transferPrepay(const Prepayment& moved, const QString& unitTo)
{
    Transaction posting{session()};
    startDocument();
    postRow(prepayRow(moved, side::credit).set(tran::lease, unitTo).set(tran::desc, "Prepay xfer to " + unitTo));
    postRow(prepayRow(moved, side::debit).set(tran::desc, "Prepay xfer from " + moved.lease));
    posting.commit();
}

}  // namespace talvo
