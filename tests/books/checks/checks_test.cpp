/*
 * Prints vendor, revenue and quick checks on a test database with recording printers, then reads
 * the jobs back by page, line and column. A test first shapes the layout rows, then puts in place
 * what is to be paid, queues the answers to the dialogs and starts the run, because the run reads
 * the layout and asks its questions on the way. Vendor and revenue runs begin at check number 100,
 * and the fixture stores the numbers only when a run is accepted, so tests can compare the paper
 * with the tables. The quick check test builds its check in memory and calls the printing routines
 * directly.
 */
#include "books/checks/apwrtchk.h"
#include "books/checks/quickchk.h"
#include "books/checks/revchk.h"
#include "catalogue/apcheck.h"
#include "catalogue/chksetup.h"
#include "catalogue/codes.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/payregap.h"
#include "catalogue/revstub.h"
#include "catalogue/revtotal.h"
#include "catalogue/vendor.h"
#include "output/old_print.h"
#include "support/pdf.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using enum Answer;

/// "page:line:column" of each word of `pdf` that reads `text`.
QString placesOf(const QString& pdf, const QString& text)
{
    QStringList places;
    for (const PdfWord& word : pdfWords(pdf)) {
        // The grid starts 18 points from the left with 6.6 points to a column, counted from 1: a
        // word at 440.4 points is in column 65, as 422.4 / 6.6 + 1. Lines are 12 points high and
        // are taken from the middle of the word, because a top edge close to a boundary could be
        // cut to the line before.
        const double column = (word.box.left() - 18) / 6.6 + 1;
        if (word.text != text) continue;
        // Without this check, rounding would hide a word that had drifted by up to almost half a
        // column. It comes after the filter, so other words on the page may sit off the grid.
        EXPECT_NEAR(column, qRound(column), 0.1);
        places << QString("%1:%2:%3").arg(word.page).arg(int(word.box.center().y() / 12)).arg(qRound(column));
    }
    return places.join(' ');
}

struct ChecksTest : BooksTest {
    ChecksTest()
    {
        setItem("STUBLINE", 21);
        setItem("CHEKAMOUNT", 8, 65);
        setItem("CHEKIDNUM", 2, 50);
    }

    // Writes all four fields of the rows for the item, so an argument left out resets its field:
    // the column goes to 0 and the content to empty. The condition is the item's name alone, so
    // rows of that name change together whatever their printer or check type, and an item without
    // a row needs addRow instead.
    void setItem(const QString& item, int row, int column = 0, const QString& active = "Y", const QString& content = {})
    {
        change(chksetup::table,
               {{chksetup::itemrow, row},
                {chksetup::itemcol, column},
                {chksetup::active, active},
                {chksetup::content, content}},
               chksetup::chkitem == item);
    }
    // Both items have to move together: with STUB2 at 23 and STUBLINE still at 21 the run is
    // refused for want of room.
    void useTwoStubs()
    {
        setItem("STUBLINE", 42);
        setItem("STUB2", 23);
    }
    QStringList column(const TableDef& table, const Column<QString>& column)
    {
        QStringList texts;
        for (const Record& row : rows(table)) texts << row[column];
        return texts;
    }

    // May be called for several vendors before one run. The key goes on counting across calls, so
    // ids and invoice numbers stay unique: the first invoice is INV101, and a second vendor
    // continues where the first stopped.
    void prepare(const QString& number, int invoices, const Decimal& each, bool byDeposit = false)
    {
        addVendor(number, {{vendor::directdep, byDeposit},
                           {vendor::add1, "12 Main St"},
                           {vendor::city, "Tulsa"},
                           {vendor::st, "OK"}});
        ready.append().set(printit, true).set(apcheck::ckvend, number).set(vendor::directdep, byDeposit);
        for (int invoice = 0; invoice < invoices; ++invoice) {
            // Braced lists are evaluated from left to right, so the key is raised for ck_id first
            // and the invoice key and number below use the same new value.
            addRow(apcheck::table, {{apcheck::ck_id, ++key},
                                    {apcheck::ck_fk_inv, key},
                                    {apcheck::ckcomp, "01"},
                                    {apcheck::ckvend, number},
                                    {apcheck::ckinv, QString("INV%1").arg(100 + key)},
                                    {apcheck::ckamt, each}});
        }
    }
    // Selects the prepared rows afresh for each run, so a test can change amounts or layout and
    // pay again. The run fills in numbers on the cursor, and saveCheckNumbers carries them to the
    // table; skipping it would leave the column that the tests read without them.
    CheckRunResult payVendors(CheckStock stock = CheckStock::Laser, OutputKind kind = OutputKind::Printer)
    {
        OldPrint oprint(session, printers, kind);
        Cursor prepared = session.select(apcheck::table);
        const ApCheckRun run{stock, "01", today, ready, [](const Record&) { return QString(); }, [] { return 100; }};
        const CheckRunResult result = apwrtchk(oprint, run, prepared, session.table(payregap::table));
        if (result.isAccepted()) saveCheckNumbers(session, apcheck::table, prepared);
        return result;
    }

    /// Each of the owner's stub lines is of another unit.
    void owe(const QString& owner, const Decimal& amount, int lines, bool byDeposit = false)
    {
        // The check amount is given separately and need not match the stub lines, which are 1000 x
        // 0.125 = 125 each. Ten lines show 1,250.00 while the check may say 1,234.56, so a test
        // can tell which figure was printed.
        addOwner(owner, {{cust::directdep, byDeposit}});
        addRow(revtotal::table, {{revtotal::rcomp, "01"},
                                 {revtotal::rowner, owner},
                                 {revtotal::rlname, "OWNER TOTALS"},
                                 {revtotal::rcheckamt, amount}});
        for (int line = 0; line < lines; ++line) {
            addRow(revstub::table, {{revstub::scomp, "01"},
                                    {revstub::sowner, owner},
                                    {revstub::sunit, QString("W%1").arg(line)},
                                    {revstub::sproddate, "06/30/2021"},
                                    {revstub::sgldesc, "Oil Sales"},
                                    {revstub::samount, 1000},
                                    {revstub::spercent, 0.125_d},
                                    {revstub::sosamount, 125}});
        }
    }
    CheckRunResult payOwners()
    {
        OldPrint oprint(session, printers);
        Cursor totals = session.select(revtotal::table);
        const CheckRunResult result = revchk(
            oprint, {.company = "01", .checkDate = today, .prodMonth = "06/2021", .getCheckNumber = [] { return 100; }},
            totals);
        if (result.isAccepted()) saveCheckNumbers(session, revtotal::table, totals);
        return result;
    }

    static constexpr Column<bool> printit{"printit"};
    RecordingPrinters printers;
    Cursor ready{Schema({printit, apcheck::ckvend, vendor::directdep})};
    int key = 0;
};

TEST_F(ChecksTest, TheFaceAndStubsLandOnTheirLinesInEveryLayout)
{
    struct Case {
        const char* stubPlace;
        bool twoStubs;
        const char* amount;
        const char* invoice;
        int lineFeeds;
    };
    prepare("V1", 1, 1234.56_d);
    for (const Case& c :
         {Case{"B", false, "1:8:65", "1:27:6", 42}, Case{"T", false, "1:29:65", "1:6:6", 42},
          Case{"B", true, "1:8:65", "1:27:6 1:47:6", 47}, Case{"T", true, "1:50:65", "1:6:6 1:26:6", 63}}) {
        setItem("TOPBOTTOM", 0, 0, c.stubPlace);
        // Nothing turns the second stub off again, so the cases with one stub have to come first
        // in the table.
        if (c.twoStubs) useTwoStubs();
        for (const CheckStock stock : {CheckStock::Laser, CheckStock::DotMatrix}) {
            dialogs.willAnswer({No, Yes, Yes, Yes});
            EXPECT_TRUE(payVendors(stock).bPrintAgain);
        }
        // Read after both stocks have printed: places come from the last PDF job, line and form
        // feeds from the last raw job. With one stub the page ends by line feeds alone, 42 of
        // them; with two it ends in a form feed.
        EXPECT_EQ(placesOf(printers.jobs.last(), "$****1,234.56"), c.amount);
        EXPECT_EQ(placesOf(printers.jobs.last(), "INV101"), c.invoice);
        EXPECT_EQ(printers.rawJobs.last().count('\n'), c.lineFeeds);
        EXPECT_EQ(printers.rawJobs.last().count('\f'), c.twoStubs ? 1 : 0);
    }
    // Four layouts on two stocks make eight runs of the same check, yet one register row is left.
    EXPECT_EQ(rows(payregap::table).size(), 1U) << "a reprint takes over its row";
}

// A stub holds 14 invoices, so V1 with 15 needs two checks, V3 with 14 needs one, and V2 is paid
// by deposit: three checks and one deposit in the question.
TEST_F(ChecksTest, VendorsGetVoidContinuationsDepositsAndRegisters)
{
    setItem("UPDOWN", 0, 0, "Y", "D");
    prepare("V1", 15, 10);
    prepare("V2", 1, 7, true);
    prepare("V3", 14, 1);
    dialogs.willAnswer({Yes, No, Yes, Yes, Yes, No, Yes, No, No});
    ASSERT_TRUE(payVendors().isAccepted());
    EXPECT_THAT(dialogs.takeShown(), testing::Contains("Total Checks required = 3\nTotal Direct Deposits required = 1\n"
                                                       "Do you want to continue?"));
    // Content D in UPDOWN makes the numbers run down to the 100 entered: 102 and 101 for V1, then
    // 100 for V3. The fifteenth invoice carries the number of the continuation, and the deposit
    // takes a DD number without using up a check.
    EXPECT_EQ(column(apcheck::table, apcheck::chkno),
              QStringList(14, "102") + QStringList({"101", "DD00000000"}) + QStringList(14, "100"));
    // Asserted, because the lines below index the jobs up to 3.
    ASSERT_EQ(printers.jobs.size(), 4);
    EXPECT_EQ(placesOf(printers.jobs[1], "***VOID***"), "2:2:50");
    EXPECT_EQ(placesOf(printers.jobs[1], "Continued"), "1:41:8");
    // The first check bears the whole 15 x 10 = 150, and the continuation is void at 0.00. The
    // register's total is 150 + 14 = 164, without the deposit of 7.
    EXPECT_TRUE(pdfText(printers.jobs[1]).contains("***150*Dollars*And*00*Cents***"));
    EXPECT_TRUE(pdfText(printers.jobs[2]).contains("Vendor Direct Deposit"));
    EXPECT_THAT(pdfLines(printers.jobs[3]), testing::IsSupersetOf({"01 0000000101 V1 Vendor V1 0.00 VOID __________",
                                                                   "TOTAL --> 164.00 __________"}));
}

TEST_F(ChecksTest, WhatCannotBePrintedIsRefusedBeforeThePrinterIsAskedFor)
{
    prepare("V1", 2, 1);
    // Changes both invoices of V1, so the check comes to twice the amount given: 50,000,000
    // becomes 100,000,000.
    const auto expectRefusal = [&](const Decimal& each, const char* words) {
        change(apcheck::table, {{apcheck::ckamt, each}});
        EXPECT_FALSE(payVendors().bDidPrint);
        EXPECT_THAT(dialogs.takeShown().last().toStdString(), testing::HasSubstr(words));
    };
    expectRefusal(-5, "is negative!");
    expectRefusal(50'000'000, "does not fit");
    // Only STUB2 is moved here, and the amount that follows is an ordinary one, so that the layout
    // alone causes the refusal.
    setItem("STUB2", 23);
    expectRefusal(5, "no room");
    EXPECT_EQ(printers.timesAsked, 0);
}

// The ten lines of 10001 are of ten units and need ten headings besides, which is more than one
// stub holds. That makes two checks for this owner and one for 10004, who has no stub lines at
// all.
TEST_F(ChecksTest, RevenueChecksCountUnitHeadingsAndEndOnTheNumberEntered)
{
    setItem("UPDOWN", 0, 0, "Y", "D");
    owe("10001", 1234.56_d, 10);
    owe("10002", 50, 1, true);
    owe("10003", 0, 1);
    owe("10004", 20, 0);
    owe("99991", 70, 1);
    dialogs.willAnswer({No, Yes, No, Yes, No, No});
    ASSERT_TRUE(payOwners().isAccepted());
    // Three checks from 100 run downwards: 102 and 101 for 10001, who keeps the first, and 100 for
    // 10004. The deposit gets zeros, while 10003 with nothing to pay and 99991 get no number.
    // Unlike vendor checks, the numbers are stored with ten digits.
    EXPECT_EQ(column(revtotal::table, revtotal::rchecknum),
              (QStringList{"0000000102", "0000000000", "", "0000000100", ""}));
    EXPECT_EQ(column(revtotal::table, revtotal::dirdep), (QStringList{"N", "Y", "", "N", ""}));
    EXPECT_EQ(placesOf(printers.jobs[0], "$****1,234.56"), "1:8:65 1:24:37 2:24:37");
    EXPECT_EQ(placesOf(printers.jobs[0], "CONTINUED"), "1:42:6");
    EXPECT_TRUE(placesOf(printers.jobs[0], "$*******20.00").startsWith("3:8:65"));
    EXPECT_TRUE(pdfText(printers.jobs[0]).contains("06/2021 Oil Sales 0.00 1000.00 0.125000000 125.00"));
    // 1,234.56 + 20.00: neither the deposit of 50 nor the 70 of 99991 is in the total.
    EXPECT_TRUE(pdfText(printers.jobs[1]).contains("TOTAL --> 1,254.56"));
}

TEST_F(ChecksTest, RevenueStubsAboveTheCheckNeverPushItOffItsPlace)
{
    setItem("TOPBOTTOM", 0, 0, "T");
    owe("10001", 900, 10);
    dialogs.willAnswer({No, Yes, No, No});
    payOwners();
    // With one stub above the check, the continued stub comes first and the amount is written on
    // the second page, so the owner keeps the second number, 101.
    EXPECT_EQ(placesOf(printers.jobs[0], "***900*DOLLARS*AND*00*CENTS***").left(2), "2:");
    EXPECT_EQ(rows(revtotal::table)[0][revtotal::rchecknum], "0000000101");

    useTwoStubs();
    dialogs.willAnswer({No, Yes, No, No});
    payOwners();
    EXPECT_EQ(placesOf(printers.jobs[1], "$******900.00"), "1:3:37 1:23:37 1:50:65 2:3:37 2:23:37");
    EXPECT_EQ(placesOf(printers.jobs[1], "$********0.00"), "2:50:65");
    EXPECT_EQ(rows(revtotal::table)[0][revtotal::rchecknum], "0000000100");
}

TEST_F(ChecksTest, RevenueStubsNameEachInterestsTypeAndWithoutDetailTheOwnersFirst)
{
    owe("10001", 100, 2);
    // Entered in another order than the index's, which decides the owner's first interest; another company's sorts
    // first.
    const auto interest = [&](const char* company, const char* unit, const QString& type) {
        addRow(doi::table, {{doi::comp, company}, {doi::owner, "10001"}, {doi::lnumber, unit}, {doi::owntype, type}});
    };
    interest("01", "W1", ownerType::working);
    interest("01", "W0", ownerType::royalty);
    interest("00", "W0", ownerType::overriding);
    dialogs.willAnswer({No, Yes, No, No});
    payOwners();
    EXPECT_THAT(pdfLines(printers.jobs[0]), testing::IsSupersetOf({"W0 (Royalty)", "W1 (Working Int)"}));

    setItem("PRTDETAIL", 0, 0, "N", "See your statement.");
    // setItem can only change rows that are there, so this item is added with its printer and
    // check type.
    addRow(chksetup::table, {{chksetup::prntype, printerType::laser},
                             {chksetup::chktype, checkType::revenue},
                             {chksetup::chkitem, "STUBOWNTYP"},
                             {chksetup::active, "Y"}});
    dialogs.willAnswer({No, Yes, No, No});
    payOwners();
    // Without detail a single type stands for the owner: that of W0, although W1 was entered
    // first.
    EXPECT_THAT(pdfLines(printers.jobs[1]), testing::IsSupersetOf({"(Royalty)", "See your statement."}));
}

TEST_F(ChecksTest, AnOwnerOnFileOnlyInAnotherCompanyStopsTheRevenueChecksBeforeAny)
{
    owe("10001", 100, 1);
    owe("10002", 50, 1);
    change(cust::table, {{cust::comp, "02"}}, cust::number == "10002");
    EXPECT_FALSE(payOwners().isAccepted());
    EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(),
                testing::HasSubstr("OWNER not found in CUST file for this company!!\nCo.=01   Owner=10002"));
    EXPECT_EQ(printers.timesAsked, 0);
    // 10001 is on file and comes first but has no number either, so the whole run is refused, not
    // just the owner who is missing.
    EXPECT_EQ(column(revtotal::table, revtotal::rchecknum), QStringList(2, ""));
}

TEST_F(ChecksTest, QuickChecksContinueAndABatchKeepsItsPrinter)
{
    setItem("CHEKNUMBER", 1, 68);
    addVendor("V1");
    // The amount agrees with the lines: 13 x (100 - 10 - 5) = 1,105. Thirteen lines are more than
    // one check holds, so each print has a second page.
    QuickCheckPrint check{.company = "01",
                          .payeeType = source::vendor,
                          .payee = {"V1"},
                          .date = today,
                          .amount = 1105,
                          .number = "0000000500",
                          .lines = {13, {"71000", "Pumping", "W1", 100, 10, 5}}};
    OldPrint oprint(session, printers);
    dialogs.willAnswer({No, Yes, Yes, No, No, Yes});
    EXPECT_EQ(quickchk(oprint, check), QuickCheckResult::Printed);
    EXPECT_EQ(quickchk(oprint, check), QuickCheckResult::Printed);
    EXPECT_EQ(quickchk(oprint, check), QuickCheckResult::Declined);
    EXPECT_EQ(printers.printersUsed, (QList<int>{1, 1}));
    // quickchk repeats the number on the continuation, whereas apquickchk below gives its second
    // page the next one, 501.
    EXPECT_EQ(placesOf(printers.jobs[0], "0000000500"), "1:1:68 1:24:68 2:1:68 2:24:68");

    EXPECT_EQ(apquickchk(oprint, check), QuickCheckResult::Printed);
    // The declined check left no job, so this one is the third.
    EXPECT_EQ(placesOf(printers.jobs[2], "0000000501"), "2:1:68 2:24:68");
    EXPECT_TRUE(pdfText(printers.jobs[2]).contains("71000-01 Pumping W1 85.00 10.00 5.00"));
    printers.cancels = true;
    EXPECT_EQ(apquickchk(oprint, check), QuickCheckResult::NoPrinter);
}

}  // namespace
}  // namespace talvo
