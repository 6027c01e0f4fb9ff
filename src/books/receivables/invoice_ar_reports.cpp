/*
 * Builds the receivable reports as cursors of rows that are ready to print. Each report takes its
 * rows from the base class, adds the figures it needs, such as amounts due or aging, and then
 * sorts them while joining names and addresses. Filters on customer totals run only after the
 * totals are worked out, and those on customer fields only after the join that brings the fields
 * in. The past due report is the inquiry narrowed to one age group.
 */
#include "books/receivables/invoice_ar.h"

#include "base/codes.h"
#include "books/ledger/aging.h"
#include "books/masters/on_file.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"

#include <QHash>
#include <QSet>

namespace talvo {
namespace {

constexpr int linesByAmount = 1;

enum class Reader { Customer, Bookkeeper };

// The sub code tells where the money came from, and the reader decides the wording. Check 123
// without a sub code reads "Manual Payment CK" and the padded number for a customer, but just "CK"
// and the number for the bookkeeper.
QString paymentText(const Record& payment, Reader reader)
{
    const QString number = padCheckNum(payment[tran::chknum]);
    const QString manual = reader == Reader::Customer ? "Manual Payment " : "";
    const QString netted = reader == Reader::Customer ? "Net Out From Rev RV" : "RV";
    switch (payment[tran::tran_code1]) {
    case SubCode::PaidFromMinimumCheck: return "MW" + number;
    case SubCode::PaidFromPrepayment: return manual + "PREPAY" + number;
    case SubCode::PaidFromSuspense: return "SUS" + number;
    case SubCode::PaidFromRevenue: return netted;
    case SubCode::StatementUpdate:
        // A customer sees the netting text whatever the number. For the bookkeeper, a number that
        // is zero, blank or not numeric gives 0 here and reads "RV"; another one is shown as a
        // check.
        return reader == Reader::Customer || number.toLongLong() == 0 ? netted : "CK" + number;
    case SubCode::None: return manual + "CK" + number;
    default: return "CK" + number;
    }
}

void describeApplications(Cursor& rows, Reader reader)
{
    for (Record& row : rows) {
        if (row[tran::doctype] == DocType::Payment) row.set(tran::desc, paymentText(row, reader));
        if (row[tran::doctype] == DocType::JED && row[tran::tran_code1] == SubCode::ServiceCharge)
            row.set(tran::desc, "Service Charge");
    }
}

/// Gives every row its invoice's `view::balance` and its customer's `view::totamtdue`.
void addAmountsDue(Cursor& rows)
{
    const auto customerOf = [](const Record& row) { return std::pair(row[tran::comp], row[tran::reference]); };
    QHash<std::pair<QString, QString>, Decimal> due;
    // Two passes are needed, because a customer's first row must already show the sum of the last.
    // Rows of 100, -30 and 50 for one customer give 120 on each of the three.
    for (const Record& row : rows) due[customerOf(row)] += row[tran::gltranamt];
    for (Record& row : rows.widen({view::balance, view::totamtdue}))
        row.set(view::balance, row[view::invbal]).set(view::totamtdue, due[customerOf(row)]);
}

void dropSettledBefore(Cursor& rows, QDate date)
{
    // The comparison is strict: an invoice dated on the day itself stays.
    const Condition old = view::balance == 0 && tran::inv_date < date;
    QSet<int> dropped;
    // The invoice numbers are collected before anything is removed, because a payment goes by its
    // invoice's lines and not just by its own date. Otherwise payments could stay behind without
    // the invoice they settled.
    for (const Record& line : rows.where(old && tran::doctype == DocType::Invoice)) dropped.insert(line[tran::inv_id]);
    rows.removeIf([&](const Record& row) {
        return old.matches(row) || (row[tran::doctype] == DocType::Payment && dropped.contains(row[tran::inv_id]));
    });
}

Condition isPastDue(PastDue choice)
{
    switch (choice) {
    case PastDue::Days1To29: return aging::pstd30 > 0;
    case PastDue::Days30To59: return aging::pstd60 > 0;
    case PastDue::Days60To89: return aging::pstd90 > 0;
    case PastDue::Days90AndOver: return aging::pstdbr > 0;
    // Here the invoice must owe something and have nothing in the current column; the age of the
    // debt does not matter.
    default: return aging::totbal > 0 && aging::curtot == 0;
    }
}

}  // namespace

Cursor b_InvoiceAR::withAddresses(const Cursor& rows)
{
    // These are inner joins, so a row whose customer or company is not on file drops out. Sorting
    // by `_recno` keeps the order that the caller's rows came in, which is why reports sort first
    // and add addresses afterwards.
    Cursor addressed = session().query(Sql{R"(select t.*, c.add1, c.add2, c.city, c.st, c.zip, c.email, c.emailop,
                                                     c.province1, c.postcode1, c.coucode1, c.foreign1, c.inactive,
                                                     h.compadd1, h.compadd2, h.compcity, h.compstate, h.compzip, h.compph,
                                                     h.compfax, '' as country
                                              from ? t
                                              join cust c on c.comp = t.comp and c.number = t.reference
                                              join glmhed h on h.compnum = t.comp
                                              order by t._recno)",
                                           rows}
                                           .typed({view::country}));
    for (Record& row : addressed) {
        if (row[cust::foreign1]) row.set(view::country, getCountry(session(), row[cust::coucode1]).toUpper());
    }
    return addressed;
}

Cursor b_InvoiceAR::getReport_Register(const Condition& where)
{
    // Balances converted from earlier books are kept out of the register by their sub code.
    return withNames(registerRows("ARREG_D", tran::tran_code1 != SubCode::ConvertedOpenAR && where),
                     "t.comp, t.reference, t.docnum, t.inv_id, t.doctype");
}

Cursor b_InvoiceAR::getReport_Invoices(const Condition& where, bool includeZeroBalance)
{
    Cursor rows(table().schema().with({view::balance}));
    scanDocuments(tran::doctype <= DocType::Freight && where, includeZeroBalance,
                  [&](const Record& row, const Totals& totals) {
                      // The balance belongs to the whole document and is repeated on each of its
                      // rows.
                      rows.append(row).set(tran::gltranamt, balanceAmount(row)).set(view::balance, totals.balance);
                  });
    // The left join keeps lines whose account is not in the chart; their description is then null.
    rows = session().query(
        {"select t.*, g.gldesc from ? t left join gl g on g.comp = t.comp and g.glnum = t.glnum", rows});

    // The setting counts as on when an install row holds this value. Without such a row the lines
    // keep the order of their `tran_id`.
    const bool byAmount = session().locate(install::table, install::invrecord == linesByAmount).has_value();
    const Sql lineOrder = byAmount ? Sql("t.doctype, t.gltranamt desc") : Sql("t.tran_id");
    return withAddresses(withNames(rows, {"t.comp, t.reference, t.docnum, t.inv_id, ?", lineOrder}));
}

Cursor b_InvoiceAR::getReport_MonthlyStatements(const Condition& where, const MonthlyStatementOptions& options)
{
    Cursor rows = documentRows(where, options.includeZero);
    // This must come before both filters below, which read the `balance` and `totamtdue` that it
    // sets.
    addAmountsDue(rows);
    if (options.includeZero)
        dropSettledBefore(rows, options.zeroBalanceInvoiceDate);
    else
        rows = rows.where(options.includeCredit ? view::totamtdue < 0 : view::totamtdue > options.minBalance.round(2));
    describeApplications(rows, Reader::Customer);

    rows = withAddresses(withNames(rows, "t.comp, t.reference, t.inv_id, t.doctype, t.inv_date"));
    // `inactive` comes from the customer join, so this cannot move above withAddresses().
    if (options.excludeInactive) rows.removeIf([](const Record& row) { return row[cust::inactive]; });
    return rows;
}

Cursor b_InvoiceAR::getReport_Inquiry(const Condition& where, bool includeZero, QDate ageDate, QDate endDate,
                                      InquiryOrder order)
{
    Cursor rows = documentRows(tran::trandt <= endDate && where, includeZero);
    ageInvoices(rows, ageDate);
    describeApplications(rows, Reader::Bookkeeper);

    QHash<int, QDate> invoiceDates;
    for (const Record& invoice : rows.where(tran::doctype == DocType::Invoice))
        invoiceDates[invoice[tran::inv_id]] = invoice[tran::inv_date];
    // Payments and adjustments take their invoice's date, so that they sort right beneath it. Rows
    // without an invoice line among them get a null date.
    for (Record& row : rows.widen({view::invorder})) row.set(view::invorder, invoiceDates[row[tran::inv_id]]);

    // A row without a unit sorts as one with an empty number.
    const Sql within = order == InquiryOrder::ByInvoiceDate ? Sql("t.invorder") : Sql("coalesce(u.number, '')");
    return withNames(rows, {"t.comp, t.reference, ?, t.docnum, t.inv_id, t.doctype, t.inv_date", within});
}

Cursor b_InvoiceAR::getReport_PastDue(const Condition& where, QDate ageDate, PastDue choice, QDate endDate)
{
    const Cursor inquiry = getReport_Inquiry(where, false, ageDate, endDate, InquiryOrder::ByInvoiceDate);
    return withAddresses(inquiry.where(isPastDue(choice)));
}

}  // namespace talvo
