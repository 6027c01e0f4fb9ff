/*
 * Enters a vendor's invoice and pays it within the same transaction. addInvoice posts the lines
 * and their offset, then splits the total into the net check and the taxes withheld, and posts
 * each part through postPaidOut. onAutoAssignValues tells invoice rows from paying rows by their
 * doctype. quickCheckCashGl must be set before addInvoice runs.
 */
#include "books/payables/ap_quick_check.h"

#include "books/ledger/posting.h"
#include "books/masters/vendor_withholding.h"
#include "books/mods/m_bank.h"
#include "catalogue/accounts.h"

namespace talvo {

b_ApQuickCheck::b_ApQuickCheck(DataSession& session)
    : InvoiceAP(session, {.name = "ApQuickCheck", .nInvType = TranCode::AP, .bAutoAddOffset = true})
{
}

int b_ApQuickCheck::addInvoice()
{
    Transaction posting{session()};
    const Decimal total = postLines();
    postRow(invSaveHeading().set(tran::gltranamt, total), RowRole::Offset);

    const VendorWithholding held = vendorWithholding(session(), oHeading.comp, oHeading.reference, total);
    // Of a total of 1000 with taxes of 200 and 50, the check pays 750, so the parts paid out add
    // up to the total.
    const Decimal net = total - held.federal - held.state;
    if (net < 0) throw Error("The withholding is more than the check.");
    const Record payment = postPaidOut(DocType::Payment, quickCheckCashGl, net);
    // The bank gets the payment as it was stored, and nothing when the account is not a cash
    // account.
    if (account::isCash(quickCheckCashGl)) oBank->addPay(payment);
    if (held.federal != 0) postPaidOut(DocType::FedTaxWithheld, account::federalWithholding, held.federal);
    if (held.state != 0) postPaidOut(DocType::StateTaxWithheld, account::stateWithholding, held.state);
    posting.commit();
    return documentKey();
}

Record b_ApQuickCheck::postPaidOut(DocType type, const QString& glnum, const Decimal& amount)
{
    // The paying rows take the lease of the last invoice line, or a blank one when there are no
    // lines.
    const Cursor items = getViewInvoiceItems();
    Record row = invSaveHeading(type);
    row.set(tran::glnum, glnum)
        .set(tran::gltranamt, amount)
        .set(tran::lease, items.empty() ? "" : items[items.size() - 1][tran::lease])
        .set(tran::chknum, oHeading.chknum)
        .set(tran::desc, checkDescription(oHeading.chknum, "AP QC", oHeading.reference));
    Record stored = postRow(row);
    postRow(row, RowRole::Offset);
    return stored;
}

void b_ApQuickCheck::onAutoAssignValues(Record& row, RowRole role)
{
    const bool isInvoice = row[tran::doctype] == DocType::Invoice;
    clearProduction(row);
    setSides(row, role, account::payable, isInvoice);
    row.set(tran::dis_date, isInvoice ? noDiscountDate : QDate());
    if (isInvoice && role == RowRole::Plain) row.set(tran::proddt, oHeading.trandt);
    if (isInvoice && role == RowRole::Offset) row.set(tran::desc, "A/P QC Inv Tot " + row[tran::docnum]);
}

}  // namespace talvo
