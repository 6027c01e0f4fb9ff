/*
 * Keeps the patterns of recurrent invoices and posts dated copies of them. `appendIt` loads a
 * pattern into this object, hands its lines to `oAP` with a new heading and lets that object post,
 * so the pattern remains for the next time.
 */
#include "books/payables/invoice_apr.h"

#include "catalogue/rtran.h"
#include "catalogue/vendor.h"

namespace talvo {
namespace {

QString letterOf(SubCode type)
{
    switch (type) {
    case SubCode::Rental: return "R";
    case SubCode::Service: return "S";
    case SubCode::RecurrentCredit: return "C";
    default: return {};
    }
}

}  // namespace

b_InvoiceAPR::b_InvoiceAPR(DataSession& session)
    : InvoiceAP(session, {.name = "InvoiceAPR", .nInvType = TranCode::AP, .isRecurrentInvoice = true})
{
}

SubCode b_InvoiceAPR::typeOf(const QString& letter)
{
    // Searches through `letterOf`, so that both directions agree. An empty or unknown letter gives
    // the plain recurrent sub-code.
    for (const SubCode type : {SubCode::Rental, SubCode::Service, SubCode::RecurrentCredit}) {
        if (letterOf(type) == letter) return type;
    }
    return SubCode::RecurrentAP;
}

QString b_InvoiceAPR::autoNumber(const Record& pattern, QDate date)
{
    // Pattern 57 on November 5, 2021 gives the padded vendor number followed by "57-11521". The
    // padding makes the key start at the same place for every vendor.
    return pattern[tran::reference].leftJustified(vendor::number.width) + QString::number(pattern[tran::inv_id]) + '-' +
           date.toString("Mdyy");
}

Decimal b_InvoiceAPR::balanceAmount(const Record& row) const
{
    return row[tran::tran_code1] == SubCode::RecurrentCredit ? -row[tran::gltranamt] : row[tran::gltranamt];
}

std::vector<Field> b_InvoiceAPR::summaryColumns() const
{
    return {view::appendit, tran::inv_id,    tran::comp,    tran::reference, tran::docnum,
            tran::trandt,   rtran::dis_days, tran::dis_amt, tran::tran_code1};
}

Cursor b_InvoiceAPR::getViewDocuments(const Condition& where, bool /*includeZero*/)
{
    // The caller's wish about zero balances is overruled, so that no pattern is left out for its
    // balance.
    return InvoiceAP::getViewDocuments(where, true).sortBy({tran::trandt, tran::reference});
}

Cursor b_InvoiceAPR::getReport_RecurrentListing()
{
    // Relies on the condition of an earlier listing, and passes a copy because a listing may
    // itself set `cSaveWhere`.
    Cursor lines = getViewDetail(Condition(cSaveWhere));
    makeNegative(lines);
    return getReport_TranListing(std::move(lines), {tran::inv_id});
}

bool b_InvoiceAPR::isDoubleAppend(int invId, QDate date) const
{
    return wasAppended(tran::tran_code == TranCode::AP, invId, date);
}

void b_InvoiceAPR::appendIt(int invId, const QString& docnum, QDate date)
{
    // Must come first, as the lines and heading used below are the ones it loads. A pattern that
    // has gone stops here, before anything is posted.
    getInvoice(invId);
    if (isInvoiceEmpty()) throw Error("The recurrent invoice has been deleted.");
    copyItemsTo(*oAP);
    oAP->isAppending = true;
    // The number "1234" becomes "1234R" for a rental pattern and "1234C" for a credit, the ending
    // that `isCreditInv` looks for. Without discount days the discount date is the invoice date.
    oAP->oHeading = {.comp = oHeading.comp,
                     .typ = oHeading.typ,
                     .reference = oHeading.reference,
                     .docnum = docnum.trimmed() + letterOf(oHeading.tran_code1),
                     .trandt = date,
                     .inv_date = date,
                     .due_date = getDueDate(oHeading.comp, oHeading.reference, date),
                     .dis_date = date.addDays(oHeading.dis_days.value_or(0)),
                     .dis_amt = oHeading.dis_amt};
    oAP->addInvoice();
}

}  // namespace talvo
