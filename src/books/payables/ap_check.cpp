/*
 * Keeps the payment prepared for each vendor invoice, and lists these rows for choosing, printing
 * and posting. Amounts go in through changePay, which finds or creates the invoice's row and lets
 * the caller change it within one transaction. Once a row has a check number, isPrinted selects it
 * until the number is cleared or the row is withdrawn or deleted. A withdrawn row stays in the
 * table with negated keys, which keeps it out of the lists. sanity tests a row against its invoice
 * and its vendor before it is posted.
 */
#include "books/payables/ap_check.h"

#include "books/masters/vendor_withholding.h"
#include "books/mods/m_invoice_ap.h"
#include "catalogue/vendor.h"

namespace talvo {
namespace {

void setAmounts(Record& row, const PreparedAmounts& amounts)
{
    row.set(apcheck::ckamt, amounts.ckamt)
        .set(apcheck::ckdsc, amounts.ckdsc)
        .set(apcheck::ckbwhdamt, amounts.ckbwhdamt)
        .set(apcheck::cktwhdamt, amounts.cktwhdamt);
}

// The discount is left out, since it is not paid to anyone; a caller that wants all that is
// settled adds it.
Decimal withTaxes(const Record& row)
{
    return row[apcheck::ckamt] + row[apcheck::ckbwhdamt] + row[apcheck::cktwhdamt];
}

}  // namespace

b_ApCheck::b_ApCheck(DataSession& session)
    : bo(session, {.name = "ApCheck",
                   .table = apcheck::table,
                   .cPKey = {apcheck::ck_id},
                   .cDefaultTag = apcheck::tag::apcheck,
                   .bAutoGeneratePK = true})
{
}

// `change` gets the invoice's live row, or a new one that holds just its keys and the invoice's
// company, vendor and number. So clearPay, too, leaves a row with zero amounts where there was
// none.
void b_ApCheck::changePay(const Record& invoice, const std::function<void(Record&)>& change)
{
    Transaction preparing{session()};
    std::optional<Record> row = table().find(apcheck::tag::inv_id, {invoice[tran::inv_id]});
    if (!row || row->isDeleted()) {
        // A row that a check update has marked but not yet packed away must not be found again.
        deletePay(invoice[tran::inv_id]);
        row = table().append(table()
                                 .blank()
                                 .set(apcheck::ck_id, getKey(session(), apcheck::table.name))
                                 .set(apcheck::ck_fk_inv, invoice[tran::inv_id])
                                 .set(apcheck::ckcomp, invoice[tran::comp])
                                 .set(apcheck::ckvend, invoice[tran::reference])
                                 .set(apcheck::ckinv, invoice[tran::docnum]));
    }
    change(*row);
    table().update(*row);
    preparing.commit();
}

PreparedAmounts b_ApCheck::addPayFull(const Record& invoice, const Decimal& balance, const Decimal& discount)
{
    // The withholding is figured on what the discount leaves. With a balance of 1000, a discount
    // of 20 and taxes of 200 and 50, the base is 980 and the check pays 730; the four amounts add
    // up to 1000 again.
    const Decimal base = balance - discount;
    const VendorWithholding held = vendorWithholding(session(), invoice[tran::comp], invoice[tran::reference], base);
    const PreparedAmounts amounts{base - held.federal - held.state, discount, held.federal, held.state};
    addPay(invoice, amounts);
    return amounts;
}

void b_ApCheck::addPay(const Record& invoice, const PreparedAmounts& amounts)
{
    changePay(invoice, [&](Record& row) { setAmounts(row, amounts); });
}

void b_ApCheck::clearPay(const Record& invoice)
{
    // The number goes together with the amounts, so that isPrinted no longer picks the row.
    changePay(invoice, [](Record& row) { setAmounts(row.set(apcheck::chkno, ""), {}); });
}

bool b_ApCheck::deletePay(int invId)
{
    // Negating both keys hides the row without removing it: row 12 for invoice 345 becomes -12 for
    // -345. The invoice is then free for a new row, and the next apupd that posts removes the old
    // one.
    return session().update(apcheck::table, apcheck::ck_fk_inv == invId, [&](Record& row) {
        row.set(apcheck::ck_id, -row[apcheck::ck_id]).set(apcheck::ck_fk_inv, -invId).set(apcheck::chkno, "");
    }) > 0;
}

Condition b_ApCheck::isPrinted()
{
    return apcheck::chkno != "" && apcheck::ck_fk_inv > 0 && !Condition::deleted();
}

void b_ApCheck::clearCheckNumbers()
{
    session().update(apcheck::table, isPrinted(), [](Record& row) { row.set(apcheck::chkno, ""); });
}

Cursor b_ApCheck::getViewSummary(const Cursor& invoices, const std::vector<SortKey>& order)
{
    // The test for deleted rows belongs to the join, not to the where clause, so an open invoice
    // without a live row is still listed.
    Cursor rows = session().query({R"(select t.selectit, t.docnum, t.reference, t.name as vname, t.inv_date, t.due_date,
                                             t.dis_date, t.dis_amt, t.invbal, c.ckamt, c.ckbwhdamt, c.cktwhdamt, c.ckdsc,
                                             c.ckcomp, c.ckvend, c.ckinv, t.inv_id, t.comp, h.compname
                                      from ? t
                                      left join apcheck c on c.ck_fk_inv = t.inv_id and not c._deleted
                                      left join glmhed h on h.compnum = t.comp
                                      where t.invbal <> 0)",
                                   invoices});
    for (Record& row : rows.widen({view::totckamt}).sortBy(order)) row.set(view::totckamt, withTaxes(row));
    return rows;
}

Cursor b_ApCheck::getViewDetail(const Condition& where)
{
    cSaveWhere = where;
    return session().query(
        {R"(select t.*, v.name from apcheck t join vendor v on v.comp = t.ckcomp and v.number = t.ckvend
                               where t.ck_id > 0 and not t._deleted and ? order by t.ckcomp, t.ckvend, t.ckinv)",
         where.on("t")});
}

Cursor b_ApCheck::getReport_CheckListing(const Cursor& rows, std::vector<SortKey> order)
{
    // The column docnum tells the two lists apart, as getViewSummary selects it.
    const bool listsInvoices = rows.schema().find(tran::docnum) != nullptr;
    if (order.empty() && listsInvoices) order = {tran::due_date, tran::reference};
    if (order.empty()) order = {apcheck::ckcomp, apcheck::ckvend};
    // Invoices settle ties, also within an order that the caller gave.
    order.emplace_back(apcheck::ckinv);

    // Negative amounts stay in the listing.
    Cursor paying = rows.where(apcheck::ckamt != 0);
    if (listsInvoices) {
        // getViewSummary calls the vendor's name vname and getViewDetail calls it name; the
        // listing offers it as name for both.
        for (Record& row : paying.widen({view::name})) row.set(view::name, row[view::vname]);
    }
    paying.sortBy(order);
    return paying;
}

Cursor b_ApCheck::getViewReadyChecks(const QString& comp)
{
    // Rows not yet printed share the empty number, and so make up one check for each vendor.
    // Amounts of 300 and -100 give a line of 200, while a vendor with nothing but -100 gets none.
    return session().query(Sql{R"(select 0 as printit, t.chkno <> '' as aprinted, t.ckvend, v.name,
                                         sum(t.ckamt) as sum_ckamt, t.chkno, v.directdep
                                  from apcheck t join vendor v on v.comp = t.ckcomp and v.number = t.ckvend
                                  where t.ck_id > 0 and not t._deleted and t.ckcomp = ? and t.ckamt <> 0
                                  group by t.ckvend, t.chkno having sum(t.ckamt) > 0 order by t.ckvend, t.chkno)",
                               comp}
                               .typed({view::printit, view::aprinted, view::sum_ckamt}));
}

Cursor b_ApCheck::getViewNotUpdated()
{
    return session().query(Sql{R"(select h.compname, v.name, t.chkno, sum(t.ckamt) as sum_ckamt from apcheck t
                                  join glmhed h on h.compnum = t.ckcomp
                                  join vendor v on v.comp = t.ckcomp and v.number = t.ckvend
                                  where t.ck_id > 0 and not t._deleted and t.chkno <> ''
                                  group by 1, 2, 3 order by 1, 2, 3)"}
                               .typed({view::sum_ckamt}));
}

QString b_ApCheck::sanity(const Record& row)
{
    const int invoice = row[apcheck::ck_fk_inv];
    // Withdrawn rows have a negative invoice key and pass untested.
    if (invoice <= 0) return {};

    // The tests do not stop at the first fault, so one answer can hold several lines.
    QString faults;
    if (row[apcheck::ckdsc] > row[apcheck::ckamt].abs() && !row[apcheck::ckinv].toUpper().endsWith('C'))
        faults += "Discount greater than Amount Paid!\n";
    if (!oAP->findInvoice(invoice)) faults += "No Invoice found to pay in Transaction file!\n";
    // Taxes and discount settle the invoice as well: 730 + 200 + 50 + 20 just meets a balance of
    // 1000, and a cent more is a fault.
    if (withTaxes(row) + row[apcheck::ckdsc] > oAP->getInvoiceBal(invoice))
        faults += "Payment is greater than the Invoice Balance!\n";
    if (!session().table(vendor::table).find(vendor::tag::vendor, {row[apcheck::ckcomp], row[apcheck::ckvend]}))
        faults += "Vendor not found in VENDOR file!\n";
    return faults;
}

}  // namespace talvo
