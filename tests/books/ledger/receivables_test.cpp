/*
 * Enters small documents through the Documents fixture and compares balances, stored rows and
 * report columns with figures worked out by hand. The receivables tests follow invoices through
 * edits, payments, statements and printing; the listings test posts one entry and reads it through
 * several reports. Both suites are aliases of the same fixture, so a change to its defaults
 * reaches both.
 */
#include "documents.h"

#include "books/ledger/aging.h"
#include "books/ledger/listings.h"
#include "catalogue/accounts.h"
#include "catalogue/cust.h"

namespace talvo {
namespace {

using testing::ElementsAre;
using Receivables = Documents;

TEST_F(Receivables, TaxAndFreightAreInTheOffsetAndLeaveItSingly)
{
    receivables.nSTax = 12;
    receivables.nFTax = 5;
    const int invoice = enter(receivables, "501", {100, 50});
    // 100 + 50 + 12 tax + 5 freight = 167, negative because the receivable is debited.
    EXPECT_EQ(balanceOf(account::receivable), -167);

    receivables.getInvoice(invoice);
    // Tax follows the two entered lines as item 3. Without it the offset must be made anew as 167
    // - 12 = 155, and the new date must reach the offset as well as the lines.
    receivables.deleteInvoiceItem(receivables.getInvoiceItem(3));
    receivables.oHeading.trandt = today.addDays(-20);
    ASSERT_TRUE(receivables.saveInvoice());
    EXPECT_EQ(balanceOf(account::receivable), -155);
    for (const Record& row : receivables.rowsOf(invoice)) EXPECT_EQ(row[tran::trandt], today.addDays(-20));
}

TEST_F(Receivables, ALineAddedInAnEditKeepsItsProduction)
{
    const QDate produced{2021, 5, 31};
    receivables.getInvoice(enter(receivables, "1", {100}));
    Record line = receivables.newInvoiceItem().set(tran::glnum, sales).set(tran::gltranamt, 50);
    line.set(tran::proddt, produced).set(tran::prod, "O").set(tran::produnits, 20).set(tran::uprice, 2.5_d);
    receivables.addInvoiceItem(line);
    ASSERT_TRUE(receivables.saveInvoice());

    // The amount singles out the added line: the first line is 100 and the offset 150.
    const Record stored = session.locate(tran::table, tran::gltranamt == 50).value();
    EXPECT_EQ(std::tuple(stored[tran::proddt], stored[tran::prod], stored[tran::produnits], stored[tran::uprice]),
              std::tuple(produced, "O", 20, 2.5_d));
}

TEST_F(Receivables, APaymentDoesNotInheritTheSharesOfItsInvoicesLine)
{
    const int invoice = enter(receivables, "1", {100});
    // The marks go on the stored rows before paymentOf() runs; set afterwards, they could not have
    // slipped into the payment and the test would show nothing.
    change(tran::table, {{tran::opupd, 1}, {tran::co_amt, 25}, {tran::tran_code1, SubCode::StatementUpdate}});
    receivables.addInvoicePay(paymentOf(receivables, invoice, 40, 9));

    const Record payment = receivables.getViewJE({})[0];
    EXPECT_EQ(payment[tran::co_amt], 0);
    EXPECT_EQ(payment[tran::opupd], 0);
    EXPECT_EQ(payment[tran::tran_code1], SubCode::None);
}

TEST_F(Receivables, StatementsAreTotalledByCompanyAndCustomer)
{
    addCompany("02");
    // The same customer number in two companies: totalled by customer alone, 60 and -70 would
    // merge into -10.
    addOwner("10001", {{cust::comp, "02"}});
    receivables.addInvoicePay(paymentOf(receivables, enter(receivables, "1", {100}), 40, 9));
    begin(receivables, "2C");
    receivables.oHeading.comp = "02";
    addLine(receivables, sales, 70);
    receivables.addInvoice();

    const Cursor owing = receivables.getReport_MonthlyStatements({}, {});
    // Each row repeats the total of its customer, 100 - 40 = 60, once for the invoice and once for
    // the payment. The credit of company 02 is held back; asking for credits returns that one
    // alone.
    EXPECT_THAT(column(owing, view::totamtdue), ElementsAre(60, 60));
    EXPECT_EQ(owing[1][tran::desc], "Manual Payment CK0000000009");
    EXPECT_THAT(column(receivables.getReport_MonthlyStatements({}, {.includeCredit = true}), view::totamtdue),
                ElementsAre(-70));
}

TEST_F(Receivables, RemindersGoByTheBalanceOnTheEndDate)
{
    const QDate due = today.addDays(-45);
    receivables.addInvoicePay(paymentOf(receivables, enter(receivables, "1", {70, 30}, due), 40, 9));
    enter(receivables, "2C", {10}, due);

    // 45 days late, with 100 - 40 = 60 still open today. With the due date as end date the later
    // payment does not count yet, which gives 100. The credit of 10 gets no reminder.
    EXPECT_THAT(column(receivables.getReport_PastDue({}, today, PastDue::All, today), aging::pstd60), ElementsAre(60));
    EXPECT_THAT(column(receivables.getReport_PastDue({}, today, PastDue::Days30To59, due), aging::totbal),
                ElementsAre(100));
    EXPECT_TRUE(receivables.getReport_PastDue({}, today, PastDue::Days1To29, today).empty());
}

TEST_F(Receivables, APrintedInvoiceKeepsALineWhoseAccountIsNotInTheChart)
{
    begin(receivables, "1");
    addLine(receivables, sales, 100);
    addLine(receivables, "49876", 20);
    receivables.addInvoice();

    const Cursor printed = receivables.getReport_Invoices({}, false);
    // Both lines show the invoice total, 100 + 20, so a line dropped for want of an account would
    // be noticed. Dropping then counts one invoice, not two rows.
    EXPECT_THAT(column(printed, view::balance), ElementsAre(120, 120));
    EXPECT_EQ(receivables.dropPrintedInvoices(printed), 1);
    EXPECT_TRUE(receivables.getReport_Invoices(tran::misc != 1, false).empty());
}

using Listings = Documents;

TEST_F(Listings, UnitReportsSignAndShareThePostings)
{
    addUnit("W1");
    addInterest("10001", "W1", ownerType::royalty, 0.0625_d);
    Invoice entry(session);
    begin(entry, "RUN");
    entry.oHeading.chknum = "77";
    // The entry balances at 34: credits of 10 and 24 against debits of 4 and 30.
    addLine(entry, sales, 10, side::credit, "W1");
    addLine(entry, sales, 4, side::debit, "W1");
    addLine(entry, pumping, 30, side::debit, "W1");
    addLine(entry, cash, 24, side::credit);
    entry.addInvoice();
    // Only the rows of W1 are marked; the cash line has no unit and stays as it was posted.
    change(tran::table, {{tran::opupd, 1}, {tran::status, 1}}, tran::lease == "W1");

    const auto report = [&](MasterUnitReport kind) {
        return getReport_TranByMasterUnit(session, {}, {"01", today, "10001", {74, 76}}, kind);
    };
    // The owner's share is 0.0625: 10 gives 0.625, rounded to 0.63, and 4 gives 0.25. Revenue
    // turns the sign, so the credit comes out negative here but positive in the listing by unit.
    // The cost of 30 is shown whole.
    EXPECT_THAT(column(report(MasterUnitReport::Revenue), tran::gltranamt), ElementsAre(-0.63_d, 0.25_d));
    EXPECT_THAT(column(report(MasterUnitReport::Development), Column<Decimal>("masunitltd")), ElementsAre(30));
    EXPECT_THAT(column(report(MasterUnitReport::Operating), tran::gltranamt), ElementsAre(30));
    EXPECT_TRUE(report(MasterUnitReport::Admin).empty());
    EXPECT_THAT(column(getReport_TranByUnit(session, {}), tran::gltranamt), ElementsAre(10, -4, -30));
    EXPECT_THAT(column(getReport_CheckListing(session, {}, PayeeFile::Vendors), view::name), ElementsAre("Vendor V1"));
}

}  // namespace
}  // namespace talvo
