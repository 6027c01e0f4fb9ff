/*
 * Posts invoices to receivables, marks printed ones as dropped and prepares working lists of open
 * invoices. Adding an invoice runs in one transaction: the lines go first, then sales tax and
 * freight, and the offset last because it carries their sum. The overridden hooks fill in
 * accounts, texts and sides from a row's document type and role, and pass cash lines to the bank.
 */
#include "books/receivables/invoice_ar.h"

#include "books/mods/m_bank.h"
#include "catalogue/accounts.h"
#include "catalogue/cust.h"

#include <QSet>

namespace talvo {
namespace {

// The amounts start at zero, so that a row nobody has worked on can be told by its `chrgamt` of 0.
Cursor workingList(Cursor invoices)
{
    for (Record& invoice : invoices.widen({view::chrg, view::chrgamt, view::after_chrg}))
        invoice.set(view::chrgamt, 0).set(view::after_chrg, 0);
    invoices.sortBy({tran::inv_date});
    return invoices;
}

}  // namespace

b_InvoiceAR::b_InvoiceAR(DataSession& session)
    : TradeInvoice(session, {.name = "InvoiceAR", .nInvType = TranCode::AR, .bAutoAddOffset = true}, cust::table)
{
}

int b_InvoiceAR::addInvoice()
{
    Transaction posting{session()};
    Decimal total = postLines();
    for (const auto& [type, amount] : {std::pair(DocType::SalesTax, nSTax), std::pair(DocType::Freight, nFTax)}) {
        // The sum takes the amount from the row that postRow() gives back, not the one passed in.
        // Zero or negative tax or freight gets no row.
        if (amount > 0) total += postRow(invSaveHeading(type).set(tran::gltranamt, amount))[tran::gltranamt];
    }
    postRow(invSaveHeading().set(tran::gltranamt, total), RowRole::Offset);
    posting.commit();
    return documentKey();
}

void b_InvoiceAR::afterLinePosted(const Record& line)
{
    if (bUserAddedInvoice && account::isCash(line[tran::glnum])) oBank->addPay(line, true);
}

void b_InvoiceAR::onAutoAssignValues(Record& row, RowRole role)
{
    const DocType type = row[tran::doctype];
    row.set(tran::tran_code, TranCode::AR).set(tran::btu_factor, 0).set(tran::btu_volume, 0);
    if (type == DocType::SalesTax) row.set(tran::glnum, account::salesTax).set(tran::desc, "A/R Sales Tax");
    if (type == DocType::Freight) row.set(tran::glnum, account::freight).set(tran::desc, "A/R Freight");
    if (role == RowRole::Offset && isBlank(row[tran::desc])) row.set(tran::desc, "A/R Inv Tot " + row[tran::docnum]);
    setSides(row, role, account::receivable, type <= DocType::Freight || type == DocType::JED);
}

std::vector<Field> b_InvoiceAR::summaryColumns() const
{
    return {tran::inv_id, tran::comp,     tran::typ,      tran::reference, tran::docnum,
            tran::trandt, tran::due_date, tran::inv_date, tran::lease};
}

int b_InvoiceAR::dropPrintedInvoices(const Cursor& printed)
{
    StatusScope status(session().progress());
    Transaction dropping{session()};
    QSet<int> seen;
    int count = 0;
    for (const Record& row : printed) {
        const int invoice = row[tran::inv_id];
        if (seen.contains(invoice)) continue;
        seen.insert(invoice);
        // An invoice's first row decides for it. With rows of invoices 7, 7 and 9, where 9 is
        // already marked, the answer is 1.
        if (row[tran::misc] != 0) continue;
        status.say("Dropping " + row[tran::docnum]);
        for (Record& stored : rowsOf(invoice)) table().update(stored.set(tran::misc, droppedMark));
        ++count;
    }
    status.say("Saving...");
    dropping.commit();
    return count;
}

Cursor b_InvoiceAR::getViewServiceCharge(const Cursor& summary)
{
    return workingList(summary.where(view::invbal > 0));
}

Cursor b_InvoiceAR::getViewPayOldest(const Cursor& summary)
{
    // Negative balances stay in, because credits help to pay the other invoices.
    return workingList(summary.where(view::invbal != 0));
}

}  // namespace talvo
