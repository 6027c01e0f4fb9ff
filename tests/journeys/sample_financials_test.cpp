// The printed reports of the sample books agree with each other and with the owners' statements.
#include "books/jib/opsummry.h"
#include "books/mods/m_doi.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/opupd.h"
#include "catalogue/catalogue.h"
#include "catalogue/install.h"
#include "catalogue/tran.h"
#include "output/html_pages.h"
#include "output/old_print.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"
#include "support/recording_printers.h"
#include "tools/history/sample_history.h"

#include <QRegularExpression>

namespace talvo {
namespace {

// Each test gets a fixture of its own, so the books are made anew and one test's updates and
// postings never reach another. The tests print through the screens, read the text back from the
// PDF and compare figures found by their labels.
class SampleFinancials : public ScreenTest {
protected:
    SampleFinancials() : ScreenTest(Kind::None)
    {
        createMissingTables(Directory{programPath()}, Home::ProgramDirectory);
        makeSampleBooks(dataPath(), today);
    }

    // Drives a report as a user would: the menu, company 01, then the label and text pairs in the
    // order given. The lines come from the printed PDF, so a test sees what lands on paper and not
    // the values behind it.
    QStringList print(const QString& report, const std::vector<std::pair<QString, QString>>& fields = {})
    {
        menu(report);
        type("Company", "01");
        for (const auto& [label, text] : fields) type(label, text);
        press("Print");
        const QStringList lines = pdfLines(printToPdf());
        press("Close");
        return lines;
    }

    /// The numbers on the last line that begins with `label`. One in brackets is negative.
    static QList<Decimal> figures(const QStringList& lines, const QString& label)
    {
        // A number needs a point and two decimals, so dates and counts on the same line are passed
        // over. From "(1,234.56)" the first group takes the bracket and the second "1,234.56",
        // which gives -1234.56.
        static const QRegularExpression number(R"(([-(]?)([\d,]+\.\d\d))");
        // The label is escaped because some hold characters with a meaning in patterns, such as
        // the point in "TOTAL LIAB. AND EQUITY".
        const QStringList found = lines.filter(QRegularExpression('^' + QRegularExpression::escape(label)));
        // An ASSERT cannot stand in a function that returns a value. With no line found, value(-1)
        // below gives an empty string and the result is an empty list, so callers read it with
        // value() or check its size first.
        EXPECT_FALSE(found.empty()) << label.toStdString() << " in\n" << lines.join('\n').toStdString();
        QList<Decimal> amounts;
        for (const QRegularExpressionMatch& match : number.globalMatch(found.value(found.size() - 1)))
            amounts << *Decimal::parseTyped(match.captured(2)) * (match.captured(1).isEmpty() ? 1 : -1);
        return amounts;
    }
};

TEST_F(SampleFinancials, TheCompanysReportsAgree)
{
    const QList<Decimal> total =
        figures(print("Financials > Trial Balance", {{"Beginning Date", "01012021"}}), "Total");
    // Stops the test before total[1] is read from a shorter list.
    ASSERT_EQ(total.size(), 4);
    EXPECT_GT(total[1], 0);
    // The first and last totals must be zero and the middle two equal. The check above that they
    // exceed zero keeps empty books from passing.
    EXPECT_EQ(total, QList<Decimal>({0, total[1], total[1], 0}));

    const QStringList sheet = print("Financials > Balance Sheet");
    EXPECT_EQ(figures(sheet, "TOTAL ASSETS"), figures(sheet, "TOTAL LIAB. AND EQUITY"));
    const Decimal income = figures(sheet, "Current Income").value(0);
    EXPECT_GT(income, 0);
    // The income line may carry several amounts, and one of them has to be the balance sheet's.
    EXPECT_THAT(figures(print("Financials > Company P&L"), "NET INCOME"), testing::Contains(income));
}

TEST_F(SampleFinancials, AnOwnersProfitAndLossHasTheSharesOfTheStatement)
{
    const QString owner = "10005";  // Has tax withheld, which is no part of the profit.
    const RunParameters june{.mcompnum = "01",
                             .begown = owner,
                             .endown = owner,
                             .begdate = {2021, 6, 1},
                             .enddate = {2021, 6, 30},
                             .opmonth = "06/2021"};
    // The values are worked out before the update below posts anything, and the statement is
    // printed from them.
    const JibValues values = DOI(session).calcJibValues({.comp = "01", .date = today});
    RecordingPrinters printers;
    printIt(printers, opstmthtml(session, ReportType::Statements, june, values).aprintfiles);
    const QStringList statement = pdfLines(printers.jobs.at(0));
    ASSERT_TRUE(opupd(session, printers, {.trandate = june.enddate, .glcash = "10100", .mopbak = false}));
    session.closeTables();

    const QStringList report = print("Add-Ons > Owner P&L", {{"Beginning Owner", owner},
                                                             {"Ending Owner", owner},
                                                             {"Beginning Date", "06012021"},
                                                             {"Ending Date", "06302021"}});
    Decimal net;
    for (const QString category : {"REVENUE", "PRODUCTION TAXES", "LEASE OPERATING"}) {
        // A share of zero would let two empty figures agree, so it is ruled out first.
        const Decimal share = figures(statement, category).value(0);
        EXPECT_NE(share, 0);
        // Cuts the report at the line that is exactly the category's name. Since figures() reads
        // the last matching line, the first "Total" after that heading is picked out here, or the
        // total of a later category would be compared.
        const QStringList group = report.mid(report.indexOf(category));
        EXPECT_EQ(figures(group.filter("Total").mid(0, 1), "Total").value(1), share);
        net += share;
    }
    // The shares were added with the signs they are printed with, so one in brackets lowers the
    // net.
    EXPECT_EQ(figures(report, "NET PROFIT").value(1), net);
}

TEST_F(SampleFinancials, ThePreliminarySummaryForetellsEveryCheck)
{
    const RunParameters june{
        .mcompnum = "01", .begdate = {2021, 6, 1}, .enddate = {2021, 6, 30}, .donetout = true, .subtneg = true};
    const JibValues values = DOI(session).calcJibValues({.comp = "01", .date = today});
    RecordingPrinters printers;
    OldPrint oprint(session, printers);
    // The summary is made before the statements run, so it cannot draw on the owner totals which
    // that run leaves.
    opsummry(oprint, june, values, false);
    const QString summary = oprint.out().text();

    // The pages are dropped: the run is made for the owner totals that are read next.
    opstmthtml(session, ReportType::Statements, june, values);
    const Cursor totals = session.select(revtotal::table, startsWith(revtotal::rlname, "OWNER TOTALS"));
    EXPECT_GT(totals.size(), 15);
    for (const Record& total : totals) {
        const QString owner = total[revtotal::rowner];
        if (isOperatorAccount(owner)) continue;
        // Takes the text after the owner's heading, then what follows the first CHECK_AMT, up to
        // the end of that line. An owner missing from the summary gives an empty text, which
        // matches no amount.
        const QString check = summary.section("*** OWNER " + owner, 1).section("CHECK_AMT", 1).section('\n', 0, 0);
        // An owner whose total is below zero gets no check: for -35.20 the summary has to say
        // zero.
        EXPECT_EQ(check.trimmed(), std::max<Decimal>(total[revtotal::rcheckamt], 0).grouped()) << owner.toStdString();
    }
}

TEST_F(SampleFinancials, EachPaydaysWorksheetHasTheFederalTaxThatItsUpdatePosted)
{
    const QStringList sheets = QDir(dataPath()).entryList({"eft_01_*.eft"});
    // The last payday is 168 days after the first, which is twelve fortnights, and the first
    // itself makes thirteen.
    EXPECT_EQ(sheets.size(), 13);  // Every other Friday from 8 January to 25 June.
    QFile sheet(QDir(dataPath()).filePath("eft_01_06252021.eft"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(sheet.readAll());
    const QString fedTaxAccount = session.table(install::table).read(1)[install::fedtaxgl];
    const Decimal posted =
        session.select(tran::table, tran::glnum == fedTaxAccount && tran::trandt == QDate(2021, 6, 25))
            .sum(tran::gltranamt);
    EXPECT_GT(posted, 0);
    // Of the line after the label the last word counts, so "900.00   1,250.00" gives "1,250.00".
    EXPECT_EQ(text.section("Federal W/H Amount ", 1).section('\n', 0, 0).trimmed().section(' ', -1), posted.grouped());
}

}  // namespace
}  // namespace talvo
