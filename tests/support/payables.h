// Vendors' invoices as a colleague would have entered them, and the books read back as text.
#pragma once

#include "books/mods/m_invoice_ap.h"
#include "catalogue/bank.h"

namespace talvo {

/// One line of office supplies. Left blank, the company is "01", the party vendor "00042" and the dates today's.
inline int postInvoice(TradeInvoice& books, const Decimal& amount, Heading heading)
{
    const QDate today = books.session().today();
    heading.typ = books.nInvType() == TranCode::AP ? source::vendor : source::owner;
    if (heading.comp.isEmpty()) heading.comp = "01";
    if (heading.reference.isEmpty()) heading.reference = "00042";
    for (QDate* date : {&heading.trandt, &heading.inv_date, &heading.due_date}) {
        if (date->isNull()) *date = today;
    }
    if (heading.dis_date.isNull()) heading.dis_date = noDiscountDate;
    books.newInvoice();
    books.oHeading = heading;
    books.addInvoiceItem(
        books.newInvoiceItem().set(tran::glnum, "76110").set(tran::desc, "Paper").set(tran::gltranamt, amount));
    return books.addInvoice();
}

/// What was applied to invoices, without the offsets: "1234 10100 C 882.00".
inline QStringList applications(DataSession& session)
{
    QStringList lines;
    for (const Record& row :
         session.select(tran::table, tran::tran_id > 0 && tran::doctype > DocType::Freight && tran::is_offset == false))
        lines << QStringList{row[tran::docnum], row[tran::glnum], row[tran::cd], row[tran::gltranamt].toString(2)}.join(
            ' ');
    return lines;
}

/// "CK#0000001001 AP 00042 O 882.00"
inline QStringList bankRegister(DataSession& session)
{
    QStringList lines;
    for (const Record& row : session.select(bank::table, bank::b_id > 0))
        lines << QStringList{row[bank::desc], row[bank::chktype], row[bank::gltranamt].toString(2)}.join(' ');
    return lines;
}

}  // namespace talvo
