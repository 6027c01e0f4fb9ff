/*
 * Voids vendors' payments by posting reversals beside them. Both ways in read the chosen rows
 * afresh, drop those already voided, ask the user once and then post everything in one
 * transaction. No mark on the payment is consulted: it counts as voided when its invoice has a
 * voided-check row with the same check number, so a reversal must carry that number.
 */
#include "books/payables/invoice_ap.h"

#include "base/codes.h"
#include "books/mods/m_bank.h"
#include "catalogue/accounts.h"

#include <algorithm>

namespace talvo {
namespace {

bool sameCheck(const Record& a, const Record& b)
{
    // Both numbers are padded first, so that a difference in padding alone does not keep them
    // apart.
    return padCheckNum(a[tran::chknum]) == padCheckNum(b[tran::chknum]);
}

}  // namespace

Cursor b_InvoiceAP::getView_ChecksToVoid(const Condition& where)
{
    // Rows with these sub-codes are of the payment type too, but they adjust 1099 figures and have
    // no check to void.
    const Condition adjusts1099 =
        oneOf(tran::tran_code1, {SubCode::RentalAdjustment, SubCode::ServiceAdjustment, SubCode::OtherAdjustment,
                                 SubCode::AttorneyAdjustment, SubCode::SubstituteAdjustment});
    return getViewDetail(tran::doctype == DocType::Payment && !adjusts1099 && where);
}

bool b_InvoiceAP::isVoided(const Record& payment) const
{
    // Looks only at the payment's own invoice. A check that paid two invoices is two payments, and
    // voiding one leaves the other standing.
    return std::ranges::any_of(rowsOf(payment[tran::inv_id]), [&](const Record& row) {
        return row[tran::doctype] == DocType::VoidedCheck && sameCheck(row, payment);
    });
}

std::vector<Record> b_InvoiceAP::unvoided(const std::vector<Record>& checks) const
{
    std::vector<Record> payments;
    for (const Record& check : checks) {
        // The caller's list may be stale, so the row is read again by its key; one deleted since
        // is passed over.
        const std::optional<Record> payment = findRow(check[tran::tran_id]);
        if (payment && !isVoided(*payment)) payments.push_back(*payment);
    }
    return payments;
}

/// The discount or withholding row that `payment` wrote.
std::optional<Record> b_InvoiceAP::postedWith(const Record& payment, DocType type) const
{
    // Where there is no real check number, the date must tell one payment from another.
    const bool hasNumber = payment[tran::chknum].toLongLong() > 0;
    // The offset carries the same type as its line and must be skipped, or the amount could be
    // taken from the wrong row. A blank or non-numeric check number converts to 0 and so makes the
    // date count.
    for (const Record& row : rowsOf(payment[tran::inv_id])) {
        if (row[tran::doctype] == type && !row[tran::is_offset] && sameCheck(row, payment) &&
            (hasNumber || row[tran::trandt] == payment[tran::trandt]))
            return row;
    }
    return std::nullopt;
}

bool b_InvoiceAP::voidCheck(const Record& check, const AskVoidDetails& ask)
{
    const std::vector<Record> payments = unvoided({check});
    if (payments.empty()) dialogs().warn("This check has already been voided.");
    // The user is not asked for details when nothing is left to void.
    return !payments.empty() && voidPayments(payments, ask);
}

bool b_InvoiceAP::voidAll(const Cursor& checks, const AskVoidDetails& ask)
{
    const std::vector<Record> payments = unvoided({checks.begin(), checks.end()});
    if (payments.empty()) dialogs().warn("All checks have already been voided.");
    return !payments.empty() && voidPayments(payments, ask);
}

bool b_InvoiceAP::voidPayments(const std::vector<Record>& payments, const AskVoidDetails& ask)
{
    // The list must not be empty, which both callers check. The question describes the first
    // payment only, but the answer applies to all of them.
    const Record& first = payments.front();
    const std::optional<VoidDetails> details =
        ask({.payment = first,
             .count = static_cast<int>(payments.size()),
             .hasFederal = postedWith(first, DocType::FedTaxWithheld).has_value(),
             .hasState = postedWith(first, DocType::StateTaxWithheld).has_value()});
    // Stays 0 when the user cancels and also when others voided every check meanwhile; both end in
    // the same message and in false.
    int voided = 0;
    if (details) {
        Transaction voiding{session()};
        // Another workstation may have got there while the question was open.
        const std::vector<Record> current = unvoided(payments);
        // An error in any payment leaves before the commit, so the run is voided whole or not at
        // all.
        for (const Record& payment : current) voidPayment(payment, *details);
        voiding.commit();
        voided = static_cast<int>(current.size());
    }
    if (voided == 0) dialogs().inform("No payments were voided.");
    return voided > 0;
}

void b_InvoiceAP::voidPayment(const Record& payment, const VoidDetails& details)
{
    Record reversal = newInvoiceJE(payment[tran::inv_id], DocType::VoidedCheck);
    // Key 0 on the new row tells that the invoice was not found; going on would post a reversal
    // that belongs to no invoice.
    if (reversal[tran::inv_id] == 0) throw Error("The invoice that this check paid has no lines left.");
    reversal.set(tran::chknum, payment[tran::chknum]).set(tran::trandt, details.trandt);

    // Each reversal is a document of its own, a line and its offset. They share one record, so
    // whatever differs between them must be set anew each time.
    const auto voidCheckItem = [&](const Record& reversed, const QString& glnum) {
        startDocument();
        reversal.set(tran::gltranamt, reversed[tran::gltranamt]).set(tran::glnum, glnum);
        postRow(reversal.set(tran::desc, "CK#" + padCheckNum(payment[tran::chknum]) + " Voided"));
        postRow(reversal.set(tran::desc, details.desc), RowRole::Offset);
    };
    voidCheckItem(payment, details.glnum);
    // Runs inside the transaction of `voidPayments`, so that bank and ledger change together.
    oBank->voidPay(payment);

    const std::pair<DocType, QString> heldBack[]{{DocType::FedTaxWithheld, account::federalWithholding},
                                                 {DocType::StateTaxWithheld, account::stateWithholding},
                                                 {DocType::Discount, account::discountIncome}};
    // What the payment held back must be reversed too. If a check of 882 went with 98 of tax and a
    // discount of 20, the three reversals open the full 1000 again.
    for (const auto& [type, glnum] : heldBack) {
        if (const std::optional<Record> row = postedWith(payment, type)) voidCheckItem(*row, glnum);
    }
}

}  // namespace talvo
