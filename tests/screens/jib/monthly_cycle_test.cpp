/*
 * Runs the monthly cycle of operating statements through the screens: print or view a run, print
 * its checks, post it, restore it, and mail or reprint the statements. MonthlyCycleTest sets up
 * one well, three owners and three March postings, from which the expected amounts follow. A
 * printed or viewed run stays stored until it is posted or cleared, so the order of steps in a
 * test decides which warnings appear. DeliveryTest adds e-mail addresses and options to the same
 * books.
 */
#include "books/ledger/posting.h"
#include "books/statements/statement_files.h"
#include "books/statements/stored_run.h"
#include "catalogue/bank.h"
#include "catalogue/cust.h"
#include "catalogue/esetup.h"
#include "catalogue/install.h"
#include "catalogue/invnum.h"
#include "catalogue/repfmt.h"
#include "catalogue/statement_options.h"
#include "output/picture_file.h"
#include "screen_support/screen_test.h"
#include "support/files.h"
#include "support/pdf.h"
#include "support/smtp_server.h"

#include <QImage>
#include <QTemporaryDir>

#include <unistd.h>

namespace talvo {
namespace {

using testing::ElementsAre;

// One royalty owner and two working owners share WELL1. 10002 and 10003 have equal shares and
// differ in netout, so a difference between their checks comes from netting alone.
class MonthlyCycleTest : public ScreenTest {
public:
    MonthlyCycleTest()
    {
        addUnit("WELL1");
        addOwner("10001", {{cust::netout, netting::none}});
        addOwner("10002");
        addOwner("10003", {{cust::netout, netting::none}});
        // Revenue shares add up to one, 0.25 + 2 x 0.375, and so do the cost shares, 2 x 0.5.
        addInterest("10001", "WELL1", ownerType::royalty, 0.25_d);
        for (const char* owner : {"10002", "10003"}) addInterest(owner, "WELL1", ownerType::working, 0.375_d, 0.5_d);
        sumUnitShares();
        change(invnum::table, {{invnum::arcus, "100"}});
        // The cents are chosen so that shares need rounding: a quarter of 70.18 is 17.545 and half
        // of 300.01 is 150.005.
        addPosting("30100", side::credit, 1000.20_d);
        addPosting("50100", side::debit, 70.18_d);
        addPosting("74100", side::debit, 300.01_d);
    }

    // Writes the row straight into the table, without the entry screen and without a balancing
    // line. The row has no upd_stamp, so posted() does not count it.
    void addPosting(const QString& glnum, const QString& cd, const Decimal& amount)
    {
        // One key serves as both ids, so each posting is an invoice of its own.
        const int key = getKey(session, tran::table.name);
        addRow(tran::table, {{tran::tran_id, key},
                             {tran::inv_id, key},
                             {tran::tran_code, TranCode::GL},
                             {tran::comp, "01"},
                             {tran::lease, "WELL1"},
                             {tran::status, 1},
                             {tran::trandt, QDate(2021, 3, 15)},
                             {tran::glnum, glnum},
                             {tran::cd, cd},
                             {tran::gltranamt, amount}});
    }

    // Fills in the form and leaves it open; the caller chooses options and presses Print or View.
    // A stored run must not be waiting, or the warning opens in place of the form.
    void askForMarch()
    {
        menu("JIB > Operating Statements");
        type("Company", "01");
        type("Beginning Date", "03/01/2021");
        type("Ending Date", "03/31/2021");
        type("OPERATING MONTH to show on Statements", "032021");
    }

    // Leaves a stored run behind without printing anything, which is why a later update asks about
    // revenue checks that were not printed.
    void viewMarch()
    {
        askForMarch();
        press("View");
        shot("pages");
        press("Close");
    }

    // Kept apart from update() for the tests in which OK is refused. It needs the update form to
    // be open already.
    void fillInUpdate()
    {
        type("G/L Number to Debit for Prepayment", "11300");
        type("G/L Number to Credit for Checks", "10100");
        shot("update");
        // Moves the clock on, so that the update does not carry the same time as the steps before
        // it.
        clock.advance(60);
        press("OK");
    }

    /// Prints the update's listing.
    void update()
    {
        fillInUpdate();
        printToPdf();
        expectMessage("Update Successfully Completed!");
    }

    // The rows that an update has stamped, which leaves out the postings of the fixture. After a
    // restore it must be empty again.
    Cursor posted() { return session.select(tran::table, isLive() && tran::upd_stamp != QString()); }
    // Each check as its number and amount, such as "501 232.50".
    QStringList checks()
    {
        QStringList list;
        for (const Record& row : session.select(bank::table, bank::b_id > 0))
            list << row[bank::chknum] + " " + row[bank::gltranamt].toString();
        return list;
    }

    const StatementFiles files{dataPath()};
};

TEST_F(MonthlyCycleTest, TheRunsCopiesNeverReachAFileOfTheBooks)
{
    putFile(dataPath() + "/SCANS/SCAN_000000001.pdf", "%PDF a scanned lease");
    // The link's own name looks free to use, but writing LEDGER.HTM through it would change
    // TRAN.DBF. The second link does the same for the PDF copy and a scanned file.
    ASSERT_TRUE(QFile::link(dataPath() + "/TRAN.DBF", dataPath() + "/LEDGER.HTM"));
    ASSERT_TRUE(QFile::link(dataPath() + "/SCANS/SCAN_000000001.pdf", dataPath() + "/LEASE.pdf"));
    // Taken after the links are made, so that they do not count as changes.
    const std::map<QString, QByteArray> before = folderContents(dataPath());
    askForMarch();
    tick("Print to file too.");
    tick("and PDF.");
    // One name gives both copies, LEDGER.HTM and LEDGER.pdf. The first name is refused for its HTM
    // copy, the second for its PDF.
    type("File Name", "LEDGER");
    expectMessage("TRAN.DBF is a file of the books and cannot be written over.");
    type("File Name", "LEASE");
    expectMessage("whose files the books keep");
    EXPECT_THAT(changedFiles(dataPath(), before), testing::IsEmpty());
}

TEST_F(MonthlyCycleTest, MarchIsRunPaidPostedRestoredAndPostedAgain)
{
    askForMarch();
    tick("Print to file too.");
    type("File Name", "March");
    tick("and PDF.");
    shot("run");
    press("Print");
    // Owner 10002: revenue 375.08 less 26.32 is 348.76, and less half of 300.01, rounded to
    // 150.01, leaves 198.75.
    EXPECT_TRUE(pdfText(printToPdf()).contains("198.75"));
    expectMessage("Finished Printing to File.");
    EXPECT_TRUE(files.exists("March.HTM") && files.exists("March.pdf"));

    menu("JIB > Revenue Checks");
    EXPECT_EQ(text("Check Date"), "03/31/2021");
    shot("checks");
    press("Print");
    const QString paper = printToPdf();
    expectMessage("Print an Alignment Check?", No);
    expectMessage("Total Checks required = 3", Yes);
    type("Enter Beginning Check Number", "501");
    press("OK");
    expectMessage("Revenue Checks have been printed.", No);
    expectMessage("Check Register?", No);
    // Owner 10003 has the same shares as 10002 but netting::none, so the 150.01 of costs is not
    // taken off the check.
    EXPECT_TRUE(pdfText(paper).contains("348.76"));
    expectMessage("Do you want to UPDATE", Yes);
    update();
    // 10001 gets a quarter: 250.05 less 17.55 is 232.50. The numbers run on from the 501 typed
    // above.
    EXPECT_THAT(checks(), ElementsAre("501 232.50", "502 198.75", "503 348.76"));
    EXPECT_EQ(posted().size(), 12);
    // Equal to the owners' net revenue, 232.50 + 2 x 348.76 = 930.02, plus two cost shares of
    // 150.01.
    EXPECT_EQ(posted().where(tran::cd == side::debit).sum(tran::gltranamt), 1230.04_d);
    // No name was typed, so the stored statement is named after the day of the update. The restore
    // below needs it.
    EXPECT_TRUE(files.exists("OP2021-07-15.OPS"));

    menu("JIB > Restore Operating Statement Backup");
    EXPECT_EQ(text("Owner Type"), "W/R/O");
    shot("restore");
    press("OK");
    expectMessage("has been voided");
    expectMessage("Data files will now be indexed.");
    // The restore takes back both the ledger rows and the checks.
    EXPECT_TRUE(posted().empty() && checks().empty());

    menu("JIB > Update Statements & Checks");
    update();
    // The restored run still knows its checks: the same numbers and amounts return without
    // printing them again.
    EXPECT_THAT(checks(), ElementsAre("501 232.50", "502 198.75", "503 348.76"));
    // The same total as the debits of the first update, so the posting balances.
    EXPECT_EQ(posted().where(tran::cd == side::credit).sum(tran::gltranamt), 1230.04_d);
}

// The statements go to the owners: a logo outside the books that the user has not chosen on this workstation leaves
// its cell empty, and the operator is told once in the run, on the screen, though the run both saves a PDF and prints.
TEST_F(MonthlyCycleTest, ALogoLeftOutIsToldOnceOnTheScreenAndNeverOnTheStatements)
{
    const QTemporaryDir outside;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    // An empty settings folder stands for a workstation on which the user has not chosen the logo.
    // The old value is put back at the end, because the environment belongs to the whole process.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(outside.filePath("config")));
    QImage black(115, 110, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QString logo = outside.filePath("logo.png");
    ASSERT_TRUE(black.save(logo));
    change(repfmt::table, {{repfmt::picture, logo}}, repfmt::label == agreedLogo);

    askForMarch();
    tick("Print to file too.");
    type("File Name", "March");
    tick("and PDF.");
    press("Print");
    const QString told = expectMessage("These pages leave out a picture that they name.");
    EXPECT_TRUE(told.contains(logo) && told.contains("Operating Statement Setup")) << told.toStdString();
    const QString paper = printToPdf();
    // A second warning, for the PDF copy or for the paper, would turn up here in place of this
    // message.
    expectMessage("Finished Printing to File.");
    for (const QString& pdf : {paper, dataPath() + "/March.pdf"}) {
        const QString text = pdfText(pdf);
        // Shows that the page has its text, so the searches for unwanted words below are not
        // passed by a blank one.
        EXPECT_TRUE(text.contains("198.75")) << pdf.toStdString();
        for (const char* word : {"logo.png", "outside", "Setup", "empty"})
            EXPECT_FALSE(text.contains(word)) << word << " in " << pdf.toStdString();
    }
    // qgetenv gives an empty value for a variable that is not set, so empty is put back as unset.
    if (before.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", before);
}

TEST_F(MonthlyCycleTest, WarnsOfARunThatWaitsAndOfOneThatWasPosted)
{
    // This run is neither posted nor cleared, so the next visit to the menu has something to warn
    // about.
    viewMarch();
    menu("JIB > Operating Statements");
    EXPECT_EQ(caption(), "Operating Statement Warning");
    shot("waiting");
    // Its words say "Select '0' to Exit" and "Select '1' to Clear": the keys alone do so.
    key("0");
    EXPECT_FALSE(isOpen("Operating Statement Warning"));
    EXPECT_FALSE(isOpen("Print - Operating Statements"));
    // Leaving with 0 keeps the waiting run; 1 discards it and goes on to the form.
    EXPECT_TRUE(hasStoredRun(session));
    menu("JIB > Operating Statements");
    key("1");
    EXPECT_TRUE(isOpen("Print - Operating Statements"));
    press("Close");
    EXPECT_FALSE(hasStoredRun(session));
    viewMarch();

    menu("JIB > Update Statements & Checks");
    // No lets the update go on without checks.
    expectMessage("Revenue Checks not printed", No);
    update();
    menu("JIB > Update Statements & Checks");
    // The update has used up the stored run, so there is nothing left to post.
    expectMessage("No records found");

    askForMarch();
    press("Print");
    // March is already posted, and the paper itself says so before the screen asks.
    EXPECT_TRUE(pdfText(printToPdf()).contains("DOUBLE UPDATE"));
    expectMessage("Sanity Check has failed", Yes);
    shot("double");
    press("Yes I want to Double Update");
    expectMessage("Are you really sure", No);
    press("Close");
    // Backing out at the last question must not leave the second run where an update could post
    // it.
    EXPECT_FALSE(hasStoredRun(session));
}

TEST_F(MonthlyCycleTest, TheUpdateOffersTheOwnerReportForItsRun)
{
    const QString options = rows(install::table)[0][install::opsetup];
    // Adds the option to those already set, which must stay as they are.
    change(install::table, {{install::opsetup, withOption(options, StatementOption::OfferOwnerDetail, true)}});
    viewMarch();
    menu("JIB > Update Statements & Checks");
    expectMessage("Revenue Checks not printed", No);
    update();
    expectMessage("Owner Statement Report after JIB Update?", Yes);
    EXPECT_TRUE(caption().contains("after JIB Update"));
    // The report takes its date from the run just posted; nothing is typed here.
    EXPECT_TRUE(screenText().contains("03/31/2021"));
    press("Close");
    EXPECT_FALSE(isOpen("Operating Statement Update"));
}

TEST_F(MonthlyCycleTest, TheStoredStatementNeverTakesTheNameOfALinkOrOfAnotherFile)
{
    viewMarch();
    const QString tran = dataPath() + "/TRAN.DBF";
    ASSERT_TRUE(QFile::link(tran, dataPath() + "/LINKED.OPS"));
    // A stored statement has an OPC file beside its OPS file. Here MARKED.OPS is free and only the
    // companion is a link, so both names must be checked.
    ASSERT_TRUE(QFile::link(tran, dataPath() + "/MARKED.OPC"));
    // QFile::link makes a symbolic link on Unix, so a hard link needs the system call.
    ASSERT_EQ(::link(QFile::encodeName(tran).constData(), QFile::encodeName(dataPath() + "/HARD.OPS")), 0);
    putFile(dataPath() + "/march.ops", "an earlier statement");
    // Taken after the run is stored and the links are made, so that a difference can only come
    // from the update.
    const std::map<QString, QByteArray> before = folderContents(dataPath());
    menu("JIB > Update Statements & Checks");
    expectMessage("Revenue Checks not printed", No);
    const std::pair<const char*, const char*> refused[] = {
        {"LINKED", "LINKED.OPS is a link, and a stored statement is not written through one."},
        {"MARKED", "MARKED.OPC is a link, and a stored statement is not written through one."},
        {"HARD", "HARD.OPS is also another file's name and cannot be written over."},
    };
    for (const auto& [name, words] : refused) {
        type("Name of Stored Operating Statement", name);
        // A refusal leaves the form open, so the next name can be typed into it.
        fillInUpdate();
        expectMessage(words);
        EXPECT_THAT(changedFiles(dataPath(), before), testing::IsEmpty()) << name;
    }
    // The file on disk is march.ops: a name that differs only in case counts as the same
    // statement.
    type("Name of Stored Operating Statement", "MARCH");
    fillInUpdate();
    expectMessage("This file already exists.  Do you want to overwrite it?", No);
    EXPECT_THAT(changedFiles(dataPath(), before), testing::IsEmpty());
    press("Cancel");
}

TEST_F(MonthlyCycleTest, DeletesOnlyTheChosenStoredStatement)
{
    // Appending nothing still creates the files, and their names are enough here.
    for (const char* name : {"OP1.OPS", "OP1.OPC"}) files.append(name, {});
    menu("JIB > Past Statements > Delete Past Statements");
    EXPECT_THAT(column("File Name"), ElementsAre("OP1.OPS"));
    shot("delete");
    // No comes first, since Yes removes the file that both answers are about.
    for (const Answer answer : {No, Yes}) {
        press("OK");
        expectMessage("OP1.OPS", answer);
        EXPECT_EQ(files.exists("OP1.OPS"), answer == No);
    }
    press("OK");
    expectMessage("A report has not been selected");
    // The companion was never listed, and deleting the OPS file leaves it in place.
    EXPECT_TRUE(files.exists("OP1.OPC"));
}

/// The first two owners take their statements by e-mail.
class DeliveryTest : public MonthlyCycleTest {
public:
    DeliveryTest()
    {
        change(cust::table, {{cust::emailop, "Y"}, {cust::email, "refused@example.com"}}, cust::number == "10002");
        // The blank entry before the comma must be skipped, which leaves this owner two addresses.
        // 10003 gets none and so stays on paper.
        change(cust::table,
               {{cust::emailop, "Y"}, {cust::email, "ann@example.com"}, {cust::email_list, " ,cpa@example.com"}},
               cust::number == "10001");
        QString options = session.table(install::table).read(1)[install::opsetup];
        using enum StatementOption;
        // Each pass works on the result of the last, so all three options end up set together.
        for (const StatementOption option : {EmailStatements, AskToEmail, SkipEmailedOwners})
            options = withOption(options, option, true);
        change(install::table, {{install::opsetup, options}, {install::mxpgprfile, 2}});
    }

    void useServer(int port)
    {
        change(esetup::table, {{esetup::email, "office@example.com"},
                               {esetup::smtpserver, "127.0.0.1"},
                               {esetup::smtpport, port},
                               {esetup::smtpssl, 1}});
    }

    // Returns the text of the paper, which is read before the question is answered and so cannot
    // depend on emailNow.
    QString printMarch(Answer emailNow)
    {
        askForMarch();
        press("Print");
        const QString printed = pdfText(printToPdf());
        expectMessage("Would you like to email these statements now?", emailNow);
        return printed;
    }

    // The result is in the fixed order of the list, not in the order of the text.
    static QStringList ownersIn(const QString& text)
    {
        QStringList found{"10001", "10002", "10003"};
        found.removeIf([&](const QString& owner) { return !text.contains(owner); });
        return found;
    }
};

TEST_F(DeliveryTest, EachOwnerIsMailedTheirOwnPagesAndTheRestArePrinted)
{
    const SmtpServer server;
    useServer(server.settings().port);
    // Amounts from 100 to 159 add 7,770.00 of revenue and make the statement long.
    for (int count = 0; count < 60; ++count) addPosting("30100", side::credit, 100 + count);
    EXPECT_THAT(ownersIn(printMarch(Answer::Yes)), ElementsAre("10003"));

    EXPECT_FALSE(isEnabled("< Back"));
    press("Send");
    expectMessage("No emails have been sent.");
    tick("Select All");
    type("CC:", "boss@example.com");
    press("Send");
    // The counts are of addresses, not owners: two for 10001 are sent and the one for 10002 fails.
    expectMessage("2 email(s) have been sent.");
    EXPECT_TRUE(screenText().contains("1 email(s) could not be sent. Please check"));
    press("Close");
    shot("owners");
    press("Close");

    const std::vector<ReceivedMail> mails = server.received();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_THAT(mails[0].recipients, ElementsAre("ann@example.com", "boss@example.com"));
    EXPECT_THAT(mails[1].recipients, ElementsAre("cpa@example.com"));
    for (const QString& html : {mails[0].body, QString::fromLatin1(mails[0].attachments["Statement.html"])}) {
        EXPECT_THAT(ownersIn(html), ElementsAre("10001"));
        // The pages are cut from a run of several owners: the heading must come along once, and no
        // HTML comment may be left open.
        EXPECT_EQ(html.count("HEADING_END"), 1);
        EXPECT_EQ(html.count("<!--"), html.count("-->"));
        // 159.00 is the last posting added above. A quarter of 8,770.20 is 2,192.55, less 17.55 is
        // 2,175.00.
        EXPECT_TRUE(html.contains("159.00") && html.contains("2,175.00") && !html.contains("FILTER"));
    }

    menu("JIB > Email Statements");
    EXPECT_EQ(cell(0, "File Name"), "Current Operating Statement run");
    shot("runs");
    press("View Filter");
    EXPECT_TRUE(text("Filter").contains("03/31/2021"));
    press("OK");
    press("Next >");
    EXPECT_THAT(column("Status"), ElementsAre("Sent", "Error"));
}

TEST_F(DeliveryTest, AServerThatCannotBeReachedIsAnErrorForEachOwner)
{
    useServer(1);
    printMarch(Answer::Yes);
    tick("Select All");
    press("Send");
    expectMessage("No emails have been sent.");
    // Three addresses fail, but the list below has one row for each of the two owners.
    EXPECT_TRUE(screenText().contains("3 email(s) could not be sent. A connection could not be established"));
    press("Close");
    EXPECT_THAT(column("Status"), ElementsAre("Error", "Error"));
}

TEST_F(DeliveryTest, StoredRunsAreReprintedOwnerByOwner)
{
    printMarch(Answer::No);
    // Stores the same pending run under two names, so each owner has two statements to bring
    // together.
    for (const char* name : {"A.OPS", "B.OPS"}) files.append(name, {files.path(StatementFiles::pendingPages)});
    menu("JIB > Past Statements > Print Past Statements");
    selectRow(0);
    key("Shift+Down");
    shot("files");
    press("Next >");
    type("Beginning Owner", "10002");
    type("User Defined Title", "Copy <2>");
    shot("filter");
    press("OK");
    const QString whole = pdfText(printToPdf());
    EXPECT_THAT(ownersIn(whole), ElementsAre("10002", "10003"));
    // All pages of 10002 come before the first of 10003, so the runs are merged by owner and not
    // printed one after the other.
    EXPECT_LT(whole.lastIndexOf("10002"), whole.indexOf("10003"));
    // Two owners in two runs make four titles. The angle brackets must come out as text, not be
    // taken for HTML.
    EXPECT_EQ(whole.count("Copy <2>"), 4);
    EXPECT_TRUE(whole.contains("300.01"));

    tick("Summary Info Only");
    press("OK");
    const QString summaries = pdfText(printToPdf());
    // The amount due stays and the cost line behind it goes.
    EXPECT_TRUE(summaries.contains("198.75") && !summaries.contains("300.01")) << summaries.toStdString();

    type("Beginning Owner", "20000");
    press("OK");
    expectMessage("No Records Found for Specified conditions.");
}

TEST_F(DeliveryTest, StatementsInPlainTextAreReprinted)
{
    // Page 2 names no owner, so it can only be matched to one by following page 1.
    const auto statement = [](const QString& owner) -> QString {
        return "\n\n   PAGE 1\nAcme Oil\nS T A T E M E N T\n\n\n\nAnn Lee (" + owner +
               ")\n-----\nDESC\nOil\n\n   PAGE 2\n-----\nDESC\nPumping\n=====\nSUMMARY OF ALL UNITS\nDue 12.34\n";
    };
    QFile old(files.path("OLD.OPS"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(toCodePage(QString("FILTER\nFORMAT\n" + statement("10001") + statement("10002"))));
    // Closing writes the buffered text to disk before the screens read the file.
    old.close();

    menu("JIB > Past Statements > Print Past Statements");
    press("Next >");
    type("Ending Owner", "10001");
    press("OK");
    const QString whole = pdfText(printToPdf());
    EXPECT_THAT(ownersIn(whole), ElementsAre("10001"));
    // Pumping stands on page 2, which shows that the later page went with its owner. The FILTER
    // line heads the file and belongs to no statement.
    EXPECT_TRUE(whole.contains("Pumping") && !whole.contains("FILTER"));
    tick("Summary Info Only");
    press("OK");
    const QString summary = pdfText(printToPdf());
    // The summary keeps the heading of page 1 and the totals of page 2, without the detail between
    // them.
    EXPECT_TRUE(summary.contains("Acme Oil") && summary.contains("12.34") && !summary.contains("Pumping"));
}

}  // namespace
}  // namespace talvo
