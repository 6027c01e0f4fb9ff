// The sample books' June, printed to PDF through the screens: every page of the statements and checks reads as the
// pages kept beside this test, which were printed before the pages were set faster. A change to what the owners get
// shows here page by page.
#include "base/dates.h"
#include "books/checks/revchk.h"
#include "books/mods/m_doi.h"
#include "books/statements/opstmthtml.h"
#include "catalogue/catalogue.h"
#include "catalogue/revtotal.h"
#include "output/html_pages.h"
#include "output/old_print.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"
#include "support/programs.h"
#include "support/recording_printers.h"
#include "tools/history/sample_history.h"
#include "tools/month_end/month_end.h"

#include <QDir>
#include <QFile>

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
    dialogs.willAnswer({No, Yes, No, No, No});
    OldPrint oprint(session, printers);
    Cursor totals = session.select(revtotal::table);
    const RevenueCheckRun checks{.company = firstCompany,
                                 .checkDate = getEndMonth(QDate(2021, 6, 1)),
                                 .prodMonth = "06/2021",
                                 .getCheckNumber = [] { return 1000; }};
    ASSERT_TRUE(revchk(oprint, checks, totals).isAccepted());
    ASSERT_FALSE(printers.jobs.isEmpty());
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

}  // namespace
}  // namespace talvo
