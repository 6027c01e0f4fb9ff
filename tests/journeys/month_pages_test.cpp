// The sample books' June, printed to PDF through the screens: every page of the statements and checks reads as the
// pages kept beside this test, which were printed before the pages were set faster. A change to what the owners get
// shows here page by page.
#include "base/dates.h"
#include "base/text.h"
#include "books/checks/revchk.h"
#include "books/mods/m_doi.h"
#include "books/statements/opstmthtml.h"
#include "books/statements/statement_files.h"
#include "catalogue/catalogue.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"
#include "catalogue/revtotal.h"
#include "output/html_pages.h"
#include "output/old_print.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"
#include "support/pdf_fonts.h"
#include "support/programs.h"
#include "support/recording_printers.h"
#include "tools/history/sample_history.h"
#include "tools/month_end/month_end.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace talvo {
namespace {

/// The text of each page as pdftotext lays it out, the pages parted by form feeds.
QStringList keptPages(const QString& name)
{
    QFile file(TALVO_SOURCE_DIR "/tests/journeys/month_pages/" + name + ".txt");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QStringList pages = QString::fromUtf8(file.readAll()).split('\f');
    pages.removeLast();
    return pages;
}

void expectSamePages(const QString& pdf, const QString& kept)
{
    const QStringList printed = pdfPages(pdf);
    const QStringList before = keptPages(kept);
    EXPECT_EQ(printed.size(), before.size()) << kept.toStdString();
    for (qsizetype page = 0; page < std::min(printed.size(), before.size()); ++page) {
        EXPECT_EQ(printed[page].toStdString(), before[page].toStdString())
            << kept.toStdString() << ", page " << page + 1;
    }
}

/// Has every job written twice: straight from what its pages draw, as the program writes them, and painted, as
/// every page was written before.
class BothWays : public RecordingPrinters {
public:
    void print(Pages& pages, int printer) override
    {
        RecordingPrinters::print(pages, printer);
        Painted painted(pages);
        painted_ << folder_.filePath(QString("painted-%1.pdf").arg(jobs.size()));
        writePdf(painted, painted_.last());
    }
    QStringList painted_;

private:
    class Painted : public Pages {
    public:
        explicit Painted(Pages& pages) : pages_(pages) {}
        QString title() const override { return pages_.title(); }
        QSizeF pageSize() const override { return pages_.pageSize(); }
        bool hasPage(int index) override { return pages_.hasPage(index); }
        void paint(int index, QPainter& painter) override { pages_.paint(index, painter); }

    private:
        Pages& pages_;
    };

    QTemporaryDir folder_;
};

class MonthPages : public ScreenTest {
protected:
    MonthPages() : ScreenTest(Kind::None)
    {
        createMissingTables(Directory{programPath()}, Home::ProgramDirectory);
        makeSampleBooks(dataPath(), today);
    }

    /// Runs the June statements of the sample's first company and answers their files.
    QStringList runJunesStatements()
    {
        const QDate june(2021, 6, 1);
        const RunParameters run{.mcompnum = firstCompany,
                                .begdate = june,
                                .enddate = getEndMonth(june),
                                .donetout = true,
                                .prodmonth = "06/2021",
                                .opmonth = "06/2021"};
        const JibValues values = DOI(session).calcJibValues({.comp = firstCompany, .date = today});
        return opstmthtml(session, ReportType::Statements, run, values).aprintfiles;
    }

    /// Prints the June checks of the sample's first company and answers their PDFs.
    QStringList printJunesChecks(RecordingPrinters& printers)
    {
        dialogs.willAnswer({No, Yes, No, No, No});
        OldPrint oprint(session, printers);
        Cursor totals = session.select(revtotal::table);
        const RevenueCheckRun checks{.company = firstCompany,
                                     .checkDate = getEndMonth(QDate(2021, 6, 1)),
                                     .prodMonth = "06/2021",
                                     .getCheckNumber = [] { return 1000; }};
        EXPECT_TRUE(revchk(oprint, checks, totals).isAccepted());
        return printers.jobs;
    }

    void renameOwner(const QString& number, const QString& name)
    {
        std::optional<Record> owner = session.table(cust::table).find(cust::tag::cust, {firstCompany, number});
        ASSERT_TRUE(owner) << number.toStdString();
        owner->set(cust::name, name);
        session.table(cust::table).update(*owner);
    }
};

TEST_F(MonthPages, JunesStatementsAndChecksReadAsTheyDidPageByPage)
{
    MonthEnd june(*this, QDate(2021, 6, 1), programPath());
    june.open();
    ASSERT_TRUE(june.printStatements());
    expectSamePages(QDir(programPath()).filePath("statements.pdf"), "statements");
    june.printChecks();
    expectSamePages(QDir(programPath()).filePath("checks.pdf"), "checks");
    june.update();
}

// The checks go into the PDF straight from what their pages draw: each page reads as the painted one, and looks as
// it but for the smoothing of the letters' edges.
TEST_F(MonthPages, JunesChecksWrittenStraightReadAndLookAsPainted)
{
    if (const QString missing = pdfToolsMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    ASSERT_FALSE(runJunesStatements().isEmpty());

    BothWays printers;
    ASSERT_FALSE(printJunesChecks(printers).isEmpty());
    for (qsizetype job = 0; job < printers.jobs.size(); ++job) {
        EXPECT_GE(pdfPages(printers.jobs[job]).size(), 1);
        EXPECT_TRUE(writtenStraight(printers.jobs[job]));
        EXPECT_EQ(pdfDifferences(printers.jobs[job], printers.painted_[job]), QStringList()) << "job " << job + 1;
    }
}

// The statements go into the PDF straight too, in every font they ask for, the courier of the page numbers among
// them, which this computer may give in a font of PostScript outlines.
TEST_F(MonthPages, JunesStatementsWrittenStraightReadAndLookAsPainted)
{
    if (const QString missing = pdfToolsMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    const QStringList files = runJunesStatements();
    ASSERT_FALSE(files.isEmpty());

    BothWays printers;
    HtmlPages pages(files, "Statements", dataPath());
    printers.print(pages, 1);
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_GT(pdfPages(printers.jobs[0]).size(), 30);
    EXPECT_TRUE(writtenStraight(printers.jobs[0]));
    EXPECT_EQ(pdfDifferences(printers.jobs[0], printers.painted_[0]), QStringList());
}

// The fonts are embedded without their hinting, as the pages are set: no glyph keeps instructions that call programs
// or values left out, and Ghostscript, which runs them where poppler does not, draws the month's pages exactly as
// it draws them with every instruction taken out.
TEST_F(MonthPages, JunesFontsAreEmbeddedWithoutHintingAndGhostscriptDrawsThemUnhinted)
{
    if (const QString missing = pdfToolsMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    if (QStandardPaths::findExecutable("gs").isEmpty()) GTEST_SKIP() << "Ghostscript is not installed.";
    RecordingPrinters printers;
    HtmlPages pages(runJunesStatements(), "Statements", dataPath());
    printers.print(pages, 1);
    ASSERT_GE(printJunesChecks(printers).size(), 2);

    const QTemporaryDir folder;
    for (const auto& [pdf, first, last] : {std::tuple{printers.jobs[0], 1, 3}, {printers.jobs[1], 1, 2}}) {
        const std::vector<EmbeddedFont> fonts = embeddedTrueTypeFonts(pdf);
        EXPECT_FALSE(fonts.empty()) << pdf.toStdString();
        for (const EmbeddedFont& font : fonts) {
            if (font.glyphsWithInstructions() == 0) continue;
            for (const char* table : {"fpgm", "prep", "cvt "})
                EXPECT_TRUE(font.has(table))
                    << font.name.toStdString() << " has glyphs with instructions but no " << table;
        }
        const QString unhinted = folder.filePath(QFileInfo(pdf).fileName());
        writeWithoutInstructions(pdf, unhinted);
        const std::vector<QImage> written = ghostscriptPictures(pdf, first, last);
        const std::vector<QImage> plain = ghostscriptPictures(unhinted, first, last);
        ASSERT_EQ(written.size(), size_t(last - first + 1));
        ASSERT_EQ(plain.size(), written.size());
        for (size_t page = 0; page < written.size(); ++page)
            EXPECT_EQ(pixelsApart(written[page], plain[page]), 0) << pdf.toStdString() << ", page " << first + page;
    }
}

// The pages are read in the code page of the books, as the checks read the owners: a name whose bytes, as a program
// other than this one may have written them, would read as UTF-8 too prints the same letters on the statement and
// on the check, in whichever file of a run cut into many its page lies, and in the stored statement that joins them.
TEST_F(MonthPages, AnOwnersNamePrintsAlikeOnHisStatementAndHisCheckInEveryFileOfTheRun)
{
    if (const QString missing = pdfToolsMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    const QString name = fromCodePage(QString("Ελληνικά Ostrander").toUtf8().toStdString());
    renameOwner("10002", name);
    renameOwner("10001", "Bluestem Énergy Partners, LP");
    Record settings = session.table(install::table).read(1);
    settings.set(install::mxpgprfile, 2);
    session.table(install::table).update(settings);

    const QStringList files = runJunesStatements();
    ASSERT_GT(files.size(), 3);
    const StatementFiles stored(dataPath());
    stored.append("JOINED.TXT", files);
    RecordingPrinters printers;
    HtmlPages pending(files, "Statements", dataPath());
    printers.print(pending, 1);
    HtmlPages joined({stored.path("JOINED.TXT")}, "Statements", dataPath());
    printers.print(joined, 1);
    ASSERT_EQ(printers.jobs.size(), 2);
    const QStringList statements = pdfPages(printers.jobs[0]);
    EXPECT_EQ(statements, pdfPages(printers.jobs[1]));
    EXPECT_EQ(statements.filter(name).size(), statements.filter("Ostrander").size());
    EXPECT_GE(statements.filter(name).size(), 1);
    EXPECT_GE(statements.filter("Bluestem Énergy Partners, LP").size(), 1);

    RecordingPrinters checks;
    const QString checksText = pdfText(printJunesChecks(checks).value(0));
    EXPECT_TRUE(checksText.contains(name)) << checksText.toStdString();
    EXPECT_EQ(checksText.count("Ostrander"), checksText.count(name));
}

}  // namespace
}  // namespace talvo
