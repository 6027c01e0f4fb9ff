/*
 * Tests how revenue and expenses are divided among owners, first on the share arithmetic alone and
 * then through whole statement runs. A run reads the postings, interests and owners, writes its
 * results to revtotal and revstub, and returns the statement as HTML, so tests look at both the
 * tables and the text. The fixture gives one well to one owner, and a test adds its options and
 * postings before it runs, as a run sees only what is stored by then. Where a later month matters,
 * the update has to follow the run before the month is turned.
 */
#include "books/statements/prt.h"
#include "books/statements/shares.h"
#include "catalogue/repfmt.h"
#include "catalogue/revstub.h"
#include "catalogue/unit.h"
#include "months.h"

#include <QDir>

namespace talvo {
namespace {

using namespace revtotal;
using testing::ElementsAre, testing::IsEmpty;

TEST(Shares, RoundHalfCentsAwayFromZero)
{
    // 20.08 x 0.0625 is exactly 1.255. Rounding half up would make the negative share -1.25, and a
    // binary fraction could fall just below the half.
    EXPECT_EQ(shareOf(20.08_d, 0.0625_d), 1.26_d);
    EXPECT_EQ(shareOf(-20.08_d, 0.0625_d), -1.26_d);
    EXPECT_EQ(shareOf(-50, 0.1_d), -5);
}

// Each row gives revenue, expenses and the earlier balance, then what is to be paid, owed and kept
// as credit. In the first, 500 - 200 - 100 = 200 is paid. Method E stops at zero when expenses
// win, so 100 - 300 pays nothing and 200 is owed, while C leaves the shortfall in the check: 100 +
// 50 - 400 = -250. N keeps the two sides apart, and an empty method gives the same result as N.
TEST(Shares, AreNettedByTheOwnersMethod)
{
    const struct {
        QString method;
        bool donetout, cannetout;
        int revenue, expenses, balance;
        int check, owed, credit;
    } cases[] = {
        {"E", true, true, 500, -200, 100, 200, 0, 0},    {"E", true, true, 100, -300, 0, 0, 200, 0},
        {"E", true, false, 500, -200, 100, 500, 200, 0}, {"E", true, true, -30, 0, -100, 70, 0, 0},
        {"C", true, false, 500, -200, 100, 200, 0, 0},   {"C", true, true, 100, 50, 400, -250, 250, 0},
        {"C", false, true, 500, 50, 100, 500, 0, 50},    {"N", true, true, 500, -200, 100, 500, 200, 0},
        {"N", true, true, -30, -100, 0, -30, 130, 0},    {"", true, true, 500, -200, 100, 500, 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        const RunParameters run{.donetout = c.donetout, .subtneg = true};
        const QString code = nettingCode(run, c.method, c.cannetout);
        Shares unit{.ostotrev = c.revenue};
        unit.ostot[74] = c.expenses;
        // The unit is netted before it is added to the owner, and the owner is netted last. The
        // balance goes to both calls but must count only once, as the expected figures show.
        netUnit(unit, c.method, code, c.balance);
        Shares owner;
        owner.add(unit);
        netOwner(owner, run, c.method, c.balance);
        EXPECT_EQ(owner.tochk, c.check);
        // amtdue is negative when the owner owes, hence the sign.
        EXPECT_EQ(-owner.amtdue, c.owed);
        EXPECT_EQ(owner.creditexp, c.credit);
    }
}

TEST(Shares, AReleasedBalanceCoversAShortfall)
{
    Shares owner{.tochk = -10, .amtdue = -10};
    // The 80 released first covers the 10 owed and leaves -10 + 80 = 70 to pay. minCheck changes
    // the owner it is given and returns the amounts it moved.
    EXPECT_EQ(minCheck(owner, 80, 50).amtrelwhd, 80);
    EXPECT_EQ(owner.tochk, 70);
    EXPECT_EQ(owner.amtdue, 0);
}

TEST(InvoiceNumbers, ShareOneSequenceThatStartsOver)
{
    InvoiceNumbers numbers("99998", "03/2021");
    // The number after 99998 is 99999, preceded by 103 for the year's last digit and the month.
    // The sequence then starts over at 1, and both kinds of invoice draw on it. The sign of the
    // expenses picks the form: a charge gives JIB1031, a credit puts the number first.
    EXPECT_EQ(numbers.forNegativeRevenue(), "NEG10399999");
    EXPECT_EQ(numbers.forExpenses(-1), "JIB1031");
    EXPECT_EQ(numbers.forExpenses(1), "2JIBC");
}

struct EngineTest : MonthsTest {
    EngineTest()
    {
        addUnit("WELL1", {{unit::st, "TX"}});
        addOwner("10001");
        addInterest("10001", "WELL1", ownerType::working, 1, 1);
    }
    // Lists the print files still in the program's folder, so a test can show that an abandoned
    // run leaves none.
    QStringList printFiles() const { return QDir(programPath()).entryList({"*.TMP"}); }
};

TEST_F(EngineTest, WithholdsByStateAndKindOfInterest)
{
    addUnit("OKLA", {{unit::st, "OK"}});
    addUnit("NEWMEX", {{unit::st, "NM"}});
    addOwner("10002");
    // No condition is given, so both owners live in TX and have the same withholding flags.
    change(cust::table, {{cust::st, "TX"},
                         {cust::bwhdrate, 10},
                         {cust::taxwhd, "Y"},
                         {cust::nonrsttaxg, "Y"},
                         {cust::nonrsttaxn, "Y"},
                         {cust::pasthsttax, "Y"}});
    addInterest("10001", "OKLA", ownerType::working, 1);
    addInterest("10002", "OKLA", ownerType::royalty, 1);
    addInterest("10002", "NEWMEX", ownerType::royalty, 1);
    addInterest("10002", "WELL1", ownerType::royalty, 1, 0, {{doi::suspense, "Y"}});
    for (const char* unit : {"WELL1", "OKLA", "NEWMEX"}) {
        post(unit, oil, 1000);
        post(unit, severance, -100);
    }
    runStatements();
    // The working interest's 10% is taken from the gross 1000, the royalty's from 1000 - 100 =
    // 900. Outside TX the royalty also loses 67.50, which is 7.5% of 900, and the pass-through tax
    // in OK is 50 for either owner. The suspended interest in WELL1 has no line here.
    EXPECT_THAT(show(revstub::table, {revstub::sowner, revstub::sunit, revstub::sgldesc, revstub::sosamount},
                     revstub::stype >= lineKind::federalWithholding),
                ElementsAre("10001 OKLA Federal Backup W/H -100.00", "10001 OKLA OK Pass Through State Tax W/H -50.00",
                            "10001 WELL1 Federal Backup W/H -100.00", "10001 WELL1 State Tax W/H -50.00",
                            "10002 NEWMEX Federal Backup W/H -90.00",
                            "10002 NEWMEX NM Non-Resident State Tax W/H -67.50", "10002 OKLA Federal Backup W/H -90.00",
                            "10002 OKLA OK Non-Resident State Tax W/H -67.50",
                            "10002 OKLA OK Pass Through State Tax W/H -50.00"));
    // A suspended interest is still withheld on: 900 - 90 = 810 goes to suspense. The state column
    // is empty, and show leaves empty values out.
    EXPECT_THAT(show(revtotal::table, {rbwhdamt, rtwhdamt, rnettosus}, rowner == "10002" && runit == "WELL1"),
                ElementsAre("-90.00 810.00"));
}

TEST_F(EngineTest, LeavesOutWhatIsNotToBeDivided)
{
    addInterest("10009", "WELL1", ownerType::royalty, 1);
    // The amounts are powers of two, so the total tells which postings got in: 32 means the last
    // live one alone.
    post("WELL1", oil, 1, {{tran::status, 0}});
    post("WELL1", oil, 2, {{tran::trandt, QDate(2021, 4, 1)}});
    post("WELL1", oil, 4, {{tran::status, 2}});
    post("WELL1", "76100", -8);
    post("WELL1", "71100", -16);
    post("WELL1", oil, 32);
    post("WELL1", oil, 64);
    session.update(tran::table, tran::gltranamt == 64, [](Record& row) { row.setDeleted(true); });
    run.begcat = "72";
    run.endcat = "79";
    runStatements();
    EXPECT_THAT(show(revtotal::table, {rowner, rostotrev, rostotexp}, runit == "WELL1"), ElementsAre("10001 32.00"));
    // value(0) gives an empty string when no dialog was shown, so the test fails instead of
    // reading past the list.
    EXPECT_TRUE(dialogs.takeShown().value(0).startsWith("Owner 10009, for Company 01 not found in Owner file."));
}

TEST_F(EngineTest, AnOwnerWhoIsNotPrintedIsStillPaid)
{
    post("WELL1", oil, 100);
    change(cust::table, {{cust::hasminchk, true}});
    setOption(StatementOption::MinimumCheckOwners, false);
    EXPECT_FALSE(runStatements().contains(marker::page));
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("No Statements to print."));
    // One row for the unit, one for the owner's total and two closing rows that belong to no
    // owner.
    EXPECT_EQ(rows(revtotal::table).size(), 4u);
}

TEST_F(EngineTest, TypedTextCannotBecomeAMarkerOrOverrunALine)
{
    // Escaping turns each of the 45 ampersands into five characters, 225 in all, so the comment
    // must be cut to keep within 150 to a line. The marker typed in front of them names another
    // owner and must come out as text.
    const QString comment = "<!--^OWNERID=10002^--> " + QString(45, '&');
    change(cust::table, {{cust::opcomment1, comment}, {cust::opcomment2, comment}, {cust::name, "<page> & Sons"}});
    post("WELL1", oil, 100, {{tran::desc, QString(37, '<')}});
    const QString html = runStatements();
    EXPECT_EQ(html.count(marker::page), 1);
    EXPECT_EQ(html.count("<!--^OWNERID="), 1);
    EXPECT_EQ(plain(html).count(comment.toHtmlEscaped()), 2);
    for (const QString& line : html.split("\r\n")) EXPECT_LE(line.size(), 150) << line.toStdString();
}

TEST_F(EngineTest, TheOtherLayoutListsRevenueWithoutAShareAndKnowsDekatherms)
{
    change(doi::table, {{doi::rev[1], 0.0004_d}});
    setOption(StatementOption::OwnerVolume);
    post("WELL1", oil, 10, {{tran::desc, "Plant DTH"}, {tran::prod, product::gas}, {tran::produnits, 5000}});
    // 10 x 0.0004 = 0.004 rounds to 0.00, and the usual layout drops a line without a share.
    EXPECT_FALSE(plain(runStatements()).contains("Plant DTH"));

    change(repfmt::table, {{repfmt::value, 1}}, repfmt::label == "AltDetailLayout");
    // The owner's volume is 5000 x 0.0004 = 2.00, and the unit DTH is taken from the description.
    EXPECT_TRUE(plain(runStatements())
                    .contains("Plant DTH 5000.00 0.0004000000 10.00 0.00 5,000.00 DTH x Int. -&gt; 2.00 DTH"));
    // The stub line is stored even though its share is zero, and the second run replaces the first
    // one's rows instead of adding to them.
    EXPECT_EQ(rows(revstub::table).size(), 1u);
}

// The detail keeps its columns: a long description puts its volume on a line below, padded like the others; an
// expense keeps the room of the vendor's name that it does not show; a NEG invoice's number stands on a line above.
TEST_F(EngineTest, TheDetailKeepsItsColumnsAndTheNegInvoiceItsLines)
{
    setOption(StatementOption::UserDescription);
    setOption(StatementOption::VendorName, false);
    setOption(StatementOption::RevenueSubtotals);
    // A negative sale is what calls for a NEG invoice.
    post("WELL1", oil, -60, {{tran::desc, "Crude oil from the north tank"}, {tran::produnits, 12.5_d}});
    post("WELL1", pumping, -100, {{tran::desc, "Pumper"}});
    // Long lines of the file are cut inside comments.
    const QString html = runStatements().remove(QRegularExpression("<!--\r?\n-->"));
    EXPECT_TRUE(html.contains("<TD COLSPAN=\"5\">&nbsp;Crude oil from the north tank</TD>"));
    EXPECT_TRUE(html.contains("<TD WIDTH=\"18%\">" + QString(9, ' ') + "12.50" + QString(7, ' ') + "</TD>"));
    EXPECT_TRUE(
        html.contains("<TD WIDTH=\"35%\">&nbsp;Pumper</TD>\r\n<TD WIDTH=\"18%\">" + QString(17, ' ') + "</TD>"));
    EXPECT_TRUE(html.contains(
        QRegularExpression("Invoice: NEG\\d+(&nbsp;){40}\r\n&nbsp;&nbsp;&nbsp;\r\nNet Revenue This Unit")));
}

TEST_F(EngineTest, ShowsWhatWasReceivedInTheThirtyDaysBefore)
{
    setOption(StatementOption::ReceivedInLast30Days);
    post("WELL1", pumping, -100);
    // Each amount tells its day: -131, -130, -100 and -99. The 230.00 expected is 130 + 100, so
    // both ends of the window count, the thirtieth day before the start and the start itself, but
    // not the day on either side.
    for (const int daysBefore : {31, 30, 0, -1}) {
        const QDate date = run.begdate.addDays(-daysBefore);
        post("WELL1", cash, -100 - daysBefore,
             {{tran::tran_code, TranCode::AR},
              {tran::doctype, DocType::Payment},
              {tran::typ, source::owner},
              {tran::reference, "10001"},
              {tran::trandt, date},
              {tran::inv_date, date}});
    }
    EXPECT_TRUE(plain(runStatements()).contains("Total Amount Received in Last 30 Days 230.00"));
}

TEST_F(EngineTest, BreaksIntoPagesAndFiles)
{
    change(install::table, {{install::mxpgprfile, 3}});
    setOption(StatementOption::HeadingOnFirstPageOnly);
    for (int i = 0; i < 200; ++i) post("WELL1", pumping, -1);
    const QString html = runStatements();

    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[1].endsWith("__1.TMP"));
    // Two breaks make three pages, the limit set above, so the second file begins with page 4:
    // page numbers run on across files.
    EXPECT_EQ(fileContent(files[0]).count("<page>"), 2);
    EXPECT_TRUE(fileContent(files[1]).startsWith("\r\n<HTML>"));
    EXPECT_TRUE(html.contains("<!--^OWNERID=10001^--><!--^NO_E--><!--^PG=4^/PG-->"));
    EXPECT_EQ(html.count(marker::detailStart), 1);
    EXPECT_EQ(html.count(marker::headingEnd), html.count(marker::page));
    // The files are read as one document, which is closed once at its very end, but tables must
    // open and close within a page.
    EXPECT_EQ(html.count("</BODY></HTML>"), 1);
    for (const QString& page : html.split(marker::page)) EXPECT_EQ(page.count("<TABLE"), page.count("</TABLE>"));
}

TEST_F(EngineTest, EscapeAbandonsTheRunOnlyWhenConfirmed)
{
    // Stands in for the escape key by throwing from the progress display.
    struct Escaping : SilentProgress {
        void progBar(qint64, qint64, const QString&, const QString&) override { throw Halted(); }
    } escaping;
    Workplace impatient{dialogs, escaping, clock, dataPath(), programPath(), today};
    DataSession other(impatient);
    post("WELL1", oil, 100);

    dialogs.willAnswer({Answer::No, Answer::Yes});
    // Answering No lets the run finish and fill the tables. Its print file is removed here, so
    // that a file found at the end could only come from the second run.
    QFile::remove(opstmthtml(other, ReportType::Statements, run, figures()).aprintfiles.at(0));
    EXPECT_EQ(rows(revtotal::table).size(), 4u);
    EXPECT_THROW(opstmthtml(other, ReportType::Statements, run, figures()), OpHalt);
    // Abandoning also clears the four rows that the first run had stored, not just its own.
    EXPECT_THAT(rows(revtotal::table), IsEmpty());
    EXPECT_THAT(rows(revstub::table), IsEmpty());
    EXPECT_THAT(printFiles(), IsEmpty());
}

TEST_F(EngineTest, SuspenseIsHeldReportedReleasedAndReportedOnce)
{
    change(doi::table, {{doi::suspense, "Y"}, {doi::begsusp, run.begdate}});
    change(cust::table, {{cust::taxwhd, "Y"}});
    post("WELL1", oil, 1000);
    post("WELL1", severance, -100);
    runStatements();
    // Puts the held 1000 - 100 = 900 on the books, from where the report, and next month's
    // release, can take it.
    update();
    EXPECT_TRUE(
        plain(runStatements(ReportType::HeldSuspense)).contains("Net Revenue Suspense This Unit 900.00 900.00"));
    EXPECT_THAT(rows(revtotal::table), IsEmpty());

    turnTo({2021, 4, 1});
    change(doi::table, {{doi::suspense, "N"}});
    runStatements();
    EXPECT_THAT(show(revstub::table, {revstub::sgldesc, revstub::sosamount}),
                ElementsAre("Suspense Release 1000.00", "Suspense Rel-Tax -100.00", "State Tax W/H -50.00"));
    // The release pays 1000 - 100 - 50 = 850: state tax is withheld on release, not while the
    // money was held.
    EXPECT_THAT(show(revtotal::table, {rpayfund, rcheckamt}, runit == "WELL1"), ElementsAre("850.00 850.00"));
    update();

    // The Yes settles these releases as reported, so the same report finds nothing to print the
    // second time. Its total of 900.00 is before the state tax.
    dialogs.willAnswer({Answer::Yes});
    const QString released = plain(runStatements(ReportType::ReleasedSuspense));
    EXPECT_TRUE(released.contains("Total Suspense Released 900.00"));
    EXPECT_TRUE(released.contains("10001 Owner 10001 W WELL1 03/01/2021 04/29/2021"));
    EXPECT_FALSE(runStatements(ReportType::ReleasedSuspense).contains(marker::page));
}

}  // namespace
}  // namespace talvo
