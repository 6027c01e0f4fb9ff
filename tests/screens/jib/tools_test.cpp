// The tools for statements, and the reports of the money that is held for owners.
#include "books/mods/m_customers.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_invoice.h"
#include "books/mods/m_invoice_ar.h"
#include "catalogue/afe.h"
#include "catalogue/cust.h"
#include "catalogue/gl.h"
#include "catalogue/jibhist.h"
#include "catalogue/unit.h"
#include "screen_support/screen_test.h"
#include "support/files.h"
#include "support/payables.h"
#include "support/pdf.h"
#include "ui/app/task_manager.h"

#include <QPlainTextEdit>

namespace talvo {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Gives each test two units with the same two owners, and helpers that reach the JIB screens, post
// money and read the tables back. The money helpers all work on WELL1.
class StatementTools : public ScreenTest {
protected:
    StatementTools()
    {
        for (const char* owner : {"10001", "10002"}) addOwner(owner);
        // The interests are added unit by unit, so rows 0 and 2 of the table belong to 10001 and
        // rows 1 and 3 to 10002; tests that compare whole columns rely on this order. Revenue
        // splits 0.75 to 0.25, so 400.00 gives the first owner 300.00.
        for (const char* unit : {"WELL1", "WELL2"}) {
            addUnit(unit);
            addInterest("10001", unit, ownerType::working, 0.75_d, 1);
            addInterest("10002", unit, ownerType::royalty, 0.25_d);
        }
    }

    void open(const QString& entry)
    {
        menu("JIB > " + entry);
        type("Company", "01");
    }
    void tool(const QString& entry) { open("Tools for Statements > " + entry); }
    // For lists that need no more than the company. A test that narrows the list first calls
    // tool(), types its condition and presses Get Data itself.
    void list(const QString& entry)
    {
        tool(entry);
        press("Get Data");
    }
    // Returns the lines of the PDF, so Contains() has to match a complete line, not just a part of
    // one.
    QStringList printed()
    {
        shot("request");
        press("Print");
        return pdfLines(printToPdf());
    }

    QStringList stored(const TableDef& table, const AnyColumn& column)
    {
        QStringList values;
        for (const Record& row : rows(table)) values << row.value(column).text();
        return values;
    }
    // Looks the row up anew on each call, so it shows what a screen has just saved. The result is
    // dereferenced unchecked, so the unit must be one in which 10001 has an interest.
    Record interest(const QString& unit) { return *DOI(session).getRecordObjectByKey({"01", "10001", unit}); }

    void prepay(const Decimal& amount)
    {
        DOI(session).addPrepay({"01", "10001", "WELL1", amount, "", "", today, "21015"}, "10100");
    }
    void bill(const Decimal& amount, const QString& docnum)
    {
        InvoiceAR sales{session};
        postInvoice(sales, amount, {.reference = "10001", .docnum = docnum});
        // The lease is put on the rows after posting and found by document number, so each bill()
        // in a test needs a number of its own.
        change(tran::table, {{tran::lease, "WELL1"}}, tran::docnum == docnum);
    }
    /// Revenue of 400.00 that was posted in March, of which the first owner's share is held.
    void suspend()
    {
        const QDate march(2021, 3, 31);
        // Suspense begins on January 1, before the March 31 posting, so the revenue falls within
        // the time the owner is held.
        change(doi::table, {{doi::suspense, "Y"}, {doi::begsusp, QDate(2021, 1, 1)}},
               doi::owner == "10001" && doi::lnumber == "WELL1");
        Invoice entry(session);
        entry.oHeading = {.comp = "01", .docnum = "RUN1", .trandt = march};
        Record sale = entry.newInvoiceItem();
        entry.addInvoiceItem(setValues(sale, {{tran::lease, "WELL1"},
                                              {tran::glnum, "30100"},
                                              {tran::status, 1},
                                              {tran::cd, side::credit},
                                              {tran::gltranamt, 400}}));
        entry.addInvoice();
        // No condition is given, so this marks every posting in the table. The tests therefore
        // call suspend() before prepay() and bill().
        change(tran::table, {{tran::opupd, 1}});
        // The history row carries the owner's part of the sale, 400 x 0.75 = 300, and is marked as
        // held; the suspense reports and the A/R tool show this 300.00.
        addRow(jibhist::table, {{jibhist::comp, "01"},
                                {jibhist::owner, "10001"},
                                {jibhist::lnumber, "WELL1"},
                                {jibhist::upd_date, march},
                                {jibhist::netrev, 300},
                                {jibhist::suspense, static_cast<int>(Suspense::Held)}});
    }
};

TEST_F(StatementTools, CommentsAreKeptApartWhateverIsTypedInThem)
{
    list("Comments For Statements > By Owner");
    press("Edit");
    type("Comment 1", "Up ^ 5%");
    type("Comment 2", "Thank you");
    shot("comments");
    press("OK");
    // The caret and the percent sign come back unchanged, and the second comment has not run into
    // the first. Edit changed one owner only, so the other row stays empty.
    EXPECT_THAT(stored(cust::table, cust::opcomment1), ElementsAre("Up ^ 5%", ""));
    EXPECT_THAT(column("Comment2"), ElementsAre("Thank you", ""));
    // Edit All followed by Cancel must write nothing, or the second owner would have a comment
    // too.
    press("Edit All");
    press("Cancel");
    EXPECT_THAT(stored(cust::table, cust::opcomment2), ElementsAre("Thank you", ""));
    press("Close");

    list("Comments For Statements > By Unit");
    // The unit's number is changed after the list was read, so the list still names WELL1, which
    // is no longer in the table. The message reports that one, and WELL2 must still be saved.
    change(unit::table, {{unit::number, "GONE"}}, unit::number == "WELL1");
    press("Edit All");
    type("Comment 2", "Shut in");
    press("OK");
    expectMessage("Record not found.");
    EXPECT_THAT(stored(unit::table, unit::comment2), ElementsAre("", "Shut in"));
}

TEST_F(StatementTools, TheListsChangeOneRowOrAllThatAreListed)
{
    // Blanks the stored value so that OK without any typing has something to settle: the blank
    // becomes N, while the row of the other owner keeps its C.
    change(cust::table, {{cust::netout, ""}}, cust::number == "10001");
    list("Owners To Netout");
    press("Edit");
    press("OK");
    EXPECT_THAT(stored(cust::table, cust::netout), ElementsAre("N", "C"));
    press("Close");

    list("Owner's Minimum Check Amount");
    // The second pass types a negative amount and expects the list to look as it did after the
    // first, so -1 must not replace the 25.00.
    for (const char* amount : {"25", "-1"}) {
        press("Edit All");
        type("New Minimum Check Amount", amount);
        press("OK");
        EXPECT_THAT(column("Min. Check Amount"), ElementsAre("25.00", "25.00"));
    }
    EXPECT_EQ(rows(cust::table)[1][cust::minckamt], 25);
    press("Close");

    tool("Owners On Suspense");
    type("Owner Number", "10002");
    press("Get Data");
    press("Edit All");
    tick("Suspense");
    type("Beginning Suspense Date", "03012021");
    press("OK");
    // Only the listed owner's interests change, one in each unit, which are the second and fourth
    // rows. Edit All covers what Get Data listed, not the whole table.
    EXPECT_THAT(stored(doi::table, doi::suspense), ElementsAre("N", "Y", "N", "Y"));
    EXPECT_EQ(rows(doi::table)[3][doi::begsusp], QDate(2021, 3, 1));
}

TEST_F(StatementTools, OnlyAChangedHeadingReachesTheUnitsCharts)
{
    // Gives account 71000 a description in both units that differs from the company heading. Its
    // heading is not edited below, so saving must leave these two rows alone.
    change(afe::table, {{afe::afedesc, "The unit's own"}}, afe::afenum == "71000");
    tool("Heading Descriptions");
    EXPECT_FALSE(isEnabled("OK"));
    press("Get Headings");
    type("Heading for JIB 74000 Group", "Workovers");
    press("OK");
    EXPECT_EQ(session.select(gl::table, gl::glnum == "74000")[0][gl::gldesc], "Workovers");
    // The edited heading goes to account 74000 of both units, hence two rows. OK is then disabled
    // again until something else is changed.
    EXPECT_EQ(session.select(afe::table, afe::afedesc == "Workovers").size(), 2);
    EXPECT_EQ(session.select(afe::table, afe::afedesc == "The unit's own").size(), 2);
    EXPECT_FALSE(isEnabled("OK"));
}

TEST_F(StatementTools, APrepaymentIsPostedRegisteredAndListed)
{
    change(unit::table, {{unit::inactive, true}}, unit::number == "WELL2");
    tool("Add Prepayment");
    type("Owner", "10001");
    type("Unit", "WELL2");
    // Answering No empties the Unit field, so an inactive unit cannot stay in the entry by
    // accident; WELL1 is typed in its place.
    expectMessage("Unit is marked Inactive", No);
    EXPECT_EQ(text("Unit"), "");
    type("Unit", "WELL1");
    type("Amount", "1000");
    type("Cash G/L to Debit", "10100");
    type("Prepay G/L to Credit", "21015");
    type("Description", "Drilling");
    tick("Print Register on Close");
    shot("add");
    press("OK");
    expectMessage("Prepay Amounts adjusted.");
    EXPECT_EQ(interest("WELL1")[doi::balpre], 1000);
    EXPECT_THAT(bankRegister(session), ElementsAre("Drilling D 1000.00"));

    press("Close");
    // The ticked box makes Close lead on to the register. Closing that without printing asks once
    // more, and Yes there prints it.
    expectMessage("View/Print the current Prepay Register", Yes);
    shot("register");
    press("Close");
    expectMessage("Prepay Register not printed.", Yes);
    // The register shows the credit to the prepay account as a negative amount, while the bank
    // register above lists the same 1,000.00 as a debit to cash.
    EXPECT_THAT(pdfText(printToPdf()).toStdString(), HasSubstr("Drilling 21015 -1,000.00"));

    open("Other Reports > Prepayment");
    EXPECT_THAT(printed(), Contains("WELL1 Unit WELL1 1,000.00 0.00 1,000.00"));
}

TEST_F(StatementTools, ATransferIsTestedAgainstTheBalanceAsItIsNow)
{
    prepay(500);
    tool("Transfer Prepayment");
    type("Owner", "10001");
    type("From Unit", "WELL1");
    type("To Unit", "WELL2");
    type("Amount to Transfer", "300");
    EXPECT_EQ(text("From Balance"), "500.00");
    // Lowers the stored balance to 200 while the window still shows 500. A transfer of 300 would
    // pass against the figure on the screen, so the refusal proves that OK reads the table again.
    change(doi::table, {{doi::orgpre, 200}}, doi::orgpre == 500);
    press("OK");
    expectMessage("Unit WELL1 doesn't have enough prepay to transfer.");

    // The full balance may be moved: 200 - 200 leaves 0 on WELL1, and WELL2 goes from 0 to 200.
    type("Amount to Transfer", "200");
    press("OK");
    expectMessage("Transfer $200.00 for Owner 10001", Yes);
    expectMessage("Prepay amounts adjusted");
    EXPECT_EQ(text("From Balance"), "0.00");
    EXPECT_EQ(interest("WELL1")[doi::orgpre], 0);
    EXPECT_EQ(interest("WELL2")[doi::orgpre], 200);
}

TEST_F(StatementTools, HeldMoneyPaysTheOwnersInvoices)
{
    suspend();
    prepay(500);
    tool("Apply to A/R > Apply Suspense Revenue to A/R");
    type("Owner", "10001");
    type("Unit", "WELL1");
    press("OK");
    // Held money alone is not enough; without an open invoice the tool stops and applies nothing,
    // so the 300.00 is still there for the next OK.
    expectMessage("No A/R Invoices found.");
    bill(700, "A1");
    press("OK");
    expectMessage("Apply A/R is complete.");
    EXPECT_EQ(text("Unit"), "");
    press("Close");

    tool("Apply to A/R > Apply Prepayment to A/R");
    type("Owner", "10001");
    type("Unit", "WELL1");
    type("Prepay G/L to Debit", "21015");
    press("OK");
    expectMessage("Apply A/R is complete.");
    // The invoice of 700.00 first takes the 300.00 held in suspense, which leaves 400.00. The
    // prepayment of 500.00 pays just that rest and not its full amount.
    EXPECT_THAT(applications(session), ElementsAre("A1 21010 D 300.00", "A1 21015 D 400.00"));
}

TEST_F(StatementTools, SuspenseIsSummedUpAndItsDetailSaved)
{
    suspend();
    const QString report = "Other Reports > Non-Released Suspense";
    open(report);
    EXPECT_THAT(printed(), Contains("10001 Owner 10001 WELL1 W Y 01/01/2021 0.00 300.00 300.00"));
    open(report);
    choose("Report Type", "Company Totals");
    EXPECT_THAT(printed().filter("0.00 300.00 300.00"), testing::SizeIs(1));

    open(report);
    choose("Report Type", "Detail");
    // The file name is asked for only once Save As PDF is ticked. View without a name is then
    // refused, and the window stays open for one to be typed.
    EXPECT_FALSE(isShown("File"));
    tick("Save As PDF");
    press("View");
    expectMessage("No file name.");
    type("File Name", "Held");
    shot("detail");
    press("View");
    // The message that the file is finished comes after the preview is closed, so the PDF is
    // looked for only then. The typed name has no extension; .pdf is added to it.
    press("Close");
    expectMessage("Finished Printing to File.");
    EXPECT_THAT(pdfText(dataPath() + "/Held.pdf").toStdString(), HasSubstr("300.00"));
    // No temporary file may be left in the program folder once the PDF is in place.
    EXPECT_THAT(QDir(programPath()).entryList({"*.tmp"}), testing::IsEmpty());

    // The summary makes no PDF, and does not say that it did.
    open(report);
    // The box is ticked under Detail and the type changed afterwards, so the tick is still set
    // from before when the summary is printed.
    choose("Report Type", "Detail");
    tick("Save As PDF");
    choose("Report Type", "Summary");
    printed();
    EXPECT_EQ(message(), "");
}

TEST_F(StatementTools, TheSuspenseDetailsPdfNeverReachesAFileOfTheBooks)
{
    suspend();
    putFile(dataPath() + "/SCANS/SCAN_000000001.pdf", "%PDF a scanned lease");
    // Both links end in .pdf but lead to files of the books, one to a table and one to a scan.
    // Writing by the typed name would go through the link, so the screen has to look at the
    // target.
    ASSERT_TRUE(QFile::link(dataPath() + "/TRAN.DBF", dataPath() + "/LEDGER.pdf"));
    ASSERT_TRUE(QFile::link(dataPath() + "/SCANS/SCAN_000000001.pdf", dataPath() + "/LEASE.pdf"));
    // Taken after the links are made, so that they do not count as changes themselves.
    const std::map<QString, QByteArray> before = folderContents(dataPath());
    open("Other Reports > Non-Released Suspense");
    choose("Report Type", "Detail");
    tick("Save As PDF");
    type("File Name", "LEDGER");
    expectMessage("TRAN.DBF is a file of the books and cannot be written over.");
    type("File Name", "LEASE");
    expectMessage("whose files the books keep");
    EXPECT_THAT(changedFiles(dataPath(), before), testing::IsEmpty());
}

// The question is asked when the name is typed, long before the detail is written, if it is at all.
TEST_F(StatementTools, AnEarlierDetailIsKeptUntilTheNewOneTakesItsPlace)
{
    suspend();
    putFile(dataPath() + "/Held.pdf", "%PDF my earlier detail");
    const QString report = "Other Reports > Non-Released Suspense";
    open(report);
    choose("Report Type", "Detail");
    tick("Save As PDF");
    // Typed in lower case on purpose: the name has to be recognised as the existing Held.pdf even
    // where the file system tells the two apart.
    type("File Name", "held");
    expectMessage("This file already exists, do you want to overwrite it.", Yes);
    choose("Report Type", "Summary");
    printed();
    // Yes only allowed the overwriting. As the summary was printed instead, the earlier file must
    // still have its content.
    EXPECT_EQ(fileContent(dataPath() + "/Held.pdf"), "%PDF my earlier detail");

    open(report);
    choose("Report Type", "Detail");
    tick("Save As PDF");
    type("File Name", "held");
    expectMessage("This file already exists, do you want to overwrite it.", Yes);
    press("View");
    press("Close");
    expectMessage("Finished Printing to File.");
    EXPECT_THAT(pdfText(dataPath() + "/Held.pdf").toStdString(), HasSubstr("300.00"));
    // QDir matches name filters without regard to case, so this would list held.pdf beside
    // Held.pdf. One entry means that the old file was replaced under its existing spelling.
    EXPECT_EQ(QDir(dataPath()).entryList({"held.pdf"}, QDir::Files, QDir::Name), QStringList{"Held.pdf"});
}

TEST_F(StatementTools, ReleasedSuspenseIsPrintedOnceTheSanityCheckIsPassed)
{
    suspend();
    // Turns the held interest into a released one: no longer on suspense, with an end date that
    // the report can pick up.
    change(doi::table, {{doi::suspense, "N"}, {doi::endsusp, today}}, doi::suspense == "Y");
    change(doi::table, {{doi::suspense, "Y"}}, doi::owner == "10002" && doi::lnumber == "WELL2");
    open("Other Reports > Released Suspense Report");
    press("View");
    press("Close");
    expectMessage("Sanity check failed.", No);

    // Ends the range at the first owner, which leaves out the interest of 10002 that was put on
    // suspense above.
    type("Ending Owner", "10001");
    press("Print");
    expectMessage("", Yes);
    EXPECT_THAT(pdfText(printToPdf()).toStdString(), HasSubstr("300.00"));
    // Printing clears the end date, so the same release is not reported a second time. The earlier
    // No had to leave the date alone, or there would be no 300.00 to print here.
    EXPECT_FALSE(interest("WELL1")[doi::endsusp].isValid());
    EXPECT_FALSE(isOpen("Print - Released Suspense"));
}

TEST_F(StatementTools, PostingsAndHeldChecksAreListed)
{
    suspend();
    prepay(500);
    open("Preliminary Reports > Transaction by Unit");
    const QStringList postings = printed();
    EXPECT_THAT(postings, Contains("Total for WELL1 400.00"));
    // The prepayment was posted to the same unit, but its account must not show in this report,
    // and the unit's total stays at the 400.00 of revenue.
    EXPECT_THAT(postings.join(' ').toStdString(), Not(HasSubstr("21015")));
    tick("Print One Unit Per Page");
    EXPECT_THAT(printed(), Contains("Total for WELL1 400.00"));
    press("Close");

    // Takes the customer row as it was and as it should become; the 12.00 by which they differ is
    // what the summary then lists as withheld.
    DOI(session).oCustomer->adjustMinCheck(today, rows(cust::table)[1], rows(cust::table)[1].set(cust::minwthytd, 12));
    open("Other Reports > Min Check Withhold Summary");
    EXPECT_THAT(printed(), Contains("10002 Owner 10002 0.00 12.00 12.00"));
    tick("Company Totals Only");
    EXPECT_THAT(printed(), Contains("Report total 12.00 12.00"));
}

TEST_F(StatementTools, AStoredRunShowsItsConditionsAndNotItsFormat)
{
    // The text mixes CRLF, a lone CR and a lone LF, and holds an HTML entity. The window should
    // begin at the FILTER FOR line, stop before FORMAT OF, turn &amp; into & and keep the blank
    // line between.
    const QString path =
        putFile(dataPath() + "/RUN.OPS", "<PRE>\r\nA Filter\r\nFILTER FOR RUN\r\n\r\nUnit... A&amp;B\rDate\n"
                                         "  FORMAT OF\r\nUnit Name\r\n");
    run([&] { oTaskManager().loadForm("Jib_OpPast_Filter", FormType::Modal, {path}); });
    EXPECT_EQ(dynamic_cast<QPlainTextEdit&>(widget("Filter")).toPlainText(), "FILTER FOR RUN\n\nUnit... A&B\nDate");
    shot("filter");
    press("OK");
}

}  // namespace
}  // namespace talvo
