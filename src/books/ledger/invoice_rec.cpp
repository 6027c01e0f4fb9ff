/*
 * Lists recurrent entries and posts them to the ledger as ordinary documents. To append one, its
 * rows are loaded into this object, its items are copied to the child `oInvoice`, and that child
 * posts them under a new heading. The posted rows carry SubCode::RecurrentGL, the mark by which
 * isDoubleAppend() looks for an earlier append. The pattern itself stays and only takes over the
 * new date.
 */
#include "books/ledger/invoice_rec.h"

#include "books/ledger/trade_invoice.h"
#include "catalogue/rtran.h"

namespace talvo {

b_InvoiceREC::b_InvoiceREC(DataSession& session)
    : Invoice(session, {.name = "InvoiceREC", .nInvType = TranCode::GL, .isRecurrentInvoice = true})
{
}

Cursor b_InvoiceREC::getViewInvoiceItems() const
{
    Cursor items = Invoice::getViewInvoiceItems();
    if (isUnitOrder) items.sortBy({tran::lease});
    return items;
}

Cursor b_InvoiceREC::getViewSummary(Cursor& detail, bool /*includeZero*/)
{
    // The caller's choice is overridden, because the debits and credits of a G/L entry normally
    // cancel out and a balanced entry would otherwise be missing from the list.
    Cursor entries = Invoice::getViewSummary(detail, true);
    for (Record& entry : entries.widen({view::invtot, view::appendit})) entry.set(view::invtot, entry[view::totamt]);
    return entries;
}

Cursor b_InvoiceREC::getReport_RecurrentListing(const Cursor& summary)
{
    return session().query({R"(select t.*, h.compname from rtran t join glmhed h on h.compnum = t.comp
                               where t.inv_id in (select inv_id from ?) order by t.inv_id)",
                            summary});
}

bool b_InvoiceREC::isDoubleAppend(int invId, QDate date) const
{
    return wasAppended(tran::inv_id > 0 && tran::tran_code1 == SubCode::RecurrentGL, invId, date);
}

void b_InvoiceREC::appendIt(int invId, QDate date)
{
    Transaction appending{session()};
    // Loads the pattern into this object's own heading and items, replacing what was there before.
    getInvoice(invId);
    if (isInvoiceEmpty()) throw Error("The recurrent transaction has been deleted.");
    copyItemsTo(*oInvoice);
    // Fields that are not named here get their defaults, so the pattern's inv_id and its due and
    // discount dates do not reach the new document.
    oInvoice->oHeading = {.comp = oHeading.comp,
                          .typ = oHeading.typ,
                          .reference = oHeading.reference,
                          .docnum = oHeading.docnum,
                          .chknum = oHeading.chknum,
                          .trandt = date,
                          .tran_code1 = SubCode::RecurrentGL};
    oInvoice->addInvoice();
    // Done in the same transaction as the posting, so that the remembered date and the document
    // are committed together.
    session().update(rtran::table, tran::inv_id == invId, [&](Record& row) { row.set(tran::trandt, date); });
    appending.commit();
}

}  // namespace talvo
