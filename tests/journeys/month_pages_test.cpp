// The sample books' June, printed to PDF through the screens: every page of the statements and checks reads as the
// pages kept beside this test, which were printed before the pages were set faster. A change to what the owners get
// shows here page by page.
#include "catalogue/catalogue.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"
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

class MonthPages : public ScreenTest {
protected:
    MonthPages() : ScreenTest(Kind::None)
    {
        createMissingTables(Directory{programPath()}, Home::ProgramDirectory);
        makeSampleBooks(dataPath(), today);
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

}  // namespace
}  // namespace talvo
