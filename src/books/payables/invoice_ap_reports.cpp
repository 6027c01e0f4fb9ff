/*
 * Builds the payables reports as cursors. The registers take ledger rows and add names to them in
 * one shared query, while cash requirements and the inquiry start from document rows. The inquiry
 * works in a fixed order: aging supplies the balances that the vendors' totals add up, and the
 * filters that drop rows come last, so that those totals are complete.
 */
#include "books/payables/invoice_ap.h"

#include "base/codes.h"
#include "books/ledger/aging.h"

#include <QHash>

namespace talvo {
namespace {

/// An invoice for several units shows none. Its row will be its last line, so earlier lines need no blanking.
void removeMultiUnitsFromInquiryReport(Cursor& rows)
{
    // Keeps each invoice's first unit and whether another has turned up. With units A, A, B, A the
    // third and fourth lines are blanked, so the last line is right even when it names the first
    // unit again.
    QHash<int, std::pair<QString, bool>> firstUnitAndMixed;
    for (Record& row : rows) {
        if (row[tran::doctype] != DocType::Invoice) continue;
        const int invoice = row[tran::inv_id];
        if (!firstUnitAndMixed.contains(invoice)) firstUnitAndMixed[invoice] = {row[tran::lease], false};
        auto& [first, mixed] = firstUnitAndMixed[invoice];
        mixed |= row[tran::lease] != first;
        if (mixed) row.set(view::unumber, "").set(view::uname, "");
    }
}

void addVendorTotals(Cursor& rows)
{
    // The company is part of the key, because two companies may use the same vendor number.
    const auto vendorOf = [](const Record& row) { return std::pair(row[tran::comp], row[tran::reference]); };
    QHash<std::pair<QString, QString>, Decimal> owed;
    // The sums need a pass of their own, as each row shows the finished total: balances of 300 and
    // -50 put 250 on both rows.
    for (const Record& row : rows) owed[vendorOf(row)] += row[aging::totbal];
    for (Record& row : rows.widen({view::refbal})) row.set(view::refbal, owed[vendorOf(row)]);
}

bool comesFromACheck(DocType type)
{
    return type == DocType::Payment || type == DocType::VoidedCheck || type == DocType::FedTaxWithheld ||
           type == DocType::StateTaxWithheld;
}

}  // namespace

Cursor b_InvoiceAP::vendorRegister(const Condition& where)
{
    const Cursor rows = registerRows("APREG_D", tran::tran_code1 != SubCode::ConvertedAPAdjustment && where);
    // The left joins keep a row whose vendor or unit is gone and say so in the name, while a row
    // without a known type or company drops out. A blank unit is no error and gets a blank name.
    return session().query({R"(select t.*, coalesce(v.name, 'Vendor Not Found') as name, i.i_type, h.compname,
                                      case when t.lease = '' then '' else coalesce(u.name, 'Not Found') end as uname
                               from ? t
                               join itypes i on i.i_id = t.doctype
                               join glmhed h on h.compnum = t.comp
                               left join vendor v on v.comp = t.comp and v.number = t.reference
                               left join unit u on u.comp = t.comp and u.number = t.lease
                               order by t.comp, t.reference, t.docnum, t.inv_id, t.doctype)",
                            rows});
}

Cursor b_InvoiceAP::getReport_Register(const Condition& where)
{
    return vendorRegister(
        !oneOf(tran::tran_code1, {SubCode::RentalAdjustment, SubCode::ServiceAdjustment, SubCode::OtherAdjustment}) &&
        where);
}

Cursor b_InvoiceAP::getTran_Listing_1099(const Condition& where, bool isAdjListingOnly)
{
    // Every box that the vendor adjustment posts to; the withholding pairs are no 1099 income.
    const Condition adjustments =
        oneOf(tran::tran_code1, {SubCode::RentalAdjustment, SubCode::ServiceAdjustment, SubCode::OtherAdjustment,
                                 SubCode::AttorneyAdjustment, SubCode::SubstituteAdjustment});
    return vendorRegister(isAdjListingOnly ? adjustments && where : where);
}

Cursor b_InvoiceAP::getReport_CashReq(const Condition& where)
{
    // `distinct` folds the lines of an invoice into one row, as long as they agree in every column
    // selected. A column that differs from line to line would list the invoice several times.
    const Cursor lines = withNames(documentRows(where, false).where(tran::doctype == DocType::Invoice), "t.inv_id");
    return session().query({R"(select distinct comp, reference, docnum, due_date, dis_date, dis_amt, compname, name,
                                               inv_id, invbal as balance
                               from ? order by comp, reference, docnum, inv_id desc)",
                            lines});
}

Cursor b_InvoiceAP::getReport_Inquiry_FilterUnitLikeOE(const Condition& where, bool includeZero, QDate ageDate,
                                                       const QString& unit, QDate endDate)
{
    // The end date limits the rows that are read, so with March 31 a payment of April 5 is not
    // counted. The order keeps an invoice's rows together.
    Cursor rows = withNames(documentRows(tran::trandt <= endDate && where, includeZero),
                            "t.comp, t.reference, t.docnum, t.inv_id, t.doctype, t.tran_id");
    // When a unit is asked for, the unit must stay on the row, or the filter at the end would not
    // find it.
    if (isBlank(unit)) removeMultiUnitsFromInquiryReport(rows);
    // Must come before `addVendorTotals`, which adds up the balances that aging puts on the rows.
    ageInvoices(rows, ageDate);
    addVendorTotals(rows);
    for (Record& row : rows) {
        if (comesFromACheck(row[tran::doctype])) row.set(tran::desc, "CK#" + padCheckNum(row[tran::chknum]));
    }

    // This drops whole vendors: an open invoice of 100 and an open credit of 100 cancel out, and
    // both go. It precedes the unit filter, so the total still covers all of the vendor's units.
    if (!includeZero) rows.removeIf([](const Record& row) { return row[view::refbal].isZero(); });
    // An invoice's row is its last line, so one for several units counts as that line's unit's.
    return rows.where(equalIfGiven(view::unumber, unit));
}

}  // namespace talvo
