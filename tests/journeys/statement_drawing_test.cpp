// The sample books' June statements, set by the pages' own typesetter into the drawings that a PDF is written from,
// look as the rich text paints them: on paper at 100 dpi, no pixel differs but where both pages have ink close by, as
// the edges of letters may differ when a run of glyphs is drawn in place of the laid-out line, and those few.
#include "books/mods/m_doi.h"
#include "books/statements/opstmthtml.h"
#include "catalogue/catalogue.h"
#include "output/drawing/page_drawing.h"
#include "output/html_pages.h"
#include "support/test_books.h"
#include "tools/history/sample_history.h"

#include <QPainter>

namespace talvo {
namespace {

constexpr double dotsPerInch = 100;

QImage sheet(const std::function<void(QPainter&)>& paint)
{
    QImage image((letterPaper * (dotsPerInch / pointsPerInch)).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(dotsPerInch / pointsPerInch, dotsPerInch / pointsPerInch);
    paint(painter);
    return image;
}

bool inked(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 250;
}

/// Whether both pages have ink within one pixel of (x, y).
bool inkNearInBoth(const QImage& one, const QImage& other, int x, int y)
{
    const auto near = [&](const QImage& image) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < image.width() && ny < image.height() && inked(image, nx, ny))
                    return true;
            }
        return false;
    };
    return near(one) && near(other);
}

struct Difference {
    int pixels = 0;       ///< That differ at all.
    int unexplained = 0;  ///< That differ where one of the pages has no ink near.
};

Difference compare(const QImage& one, const QImage& other)
{
    Difference found;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) == other.pixel(x, y)) continue;
            ++found.pixels;
            found.unexplained += !inkNearInBoth(one, other, x, y);
        }
    return found;
}

class StatementDrawing : public BooksTest {
protected:
    StatementDrawing() : BooksTest(Kind::None)
    {
        createMissingTables(Directory{programPath()}, Home::ProgramDirectory);
        makeSampleBooks(dataPath(), today);
    }

    QStringList june()
    {
        const RunParameters run{.mcompnum = "01",
                                .begdate = {2021, 6, 1},
                                .enddate = {2021, 6, 30},
                                .donetout = true,
                                .prodmonth = "06/2021",
                                .opmonth = "06/2021"};
        const JibValues values = DOI(session).calcJibValues({.comp = "01", .date = today});
        return opstmthtml(session, ReportType::Statements, run, values).aprintfiles;
    }
};

TEST_F(StatementDrawing, EachPageIsDrawnAsItsDocumentPaintsIt)
{
    HtmlPages pages(june(), "Statements", dataPath());
    int count = 0, kept = 0, worstPage = 0;
    Difference worst;
    for (; pages.hasPage(count); ++count) {
        PageDrawing drawing;
        kept += pages.draw(count, drawing);
        const QImage laidOut = sheet([&](QPainter& painter) { pages.paintAsLaidOut(count, painter); });
        const QImage drawn = sheet([&](QPainter& painter) { paint(drawing, painter); });
        const Difference difference = compare(laidOut, drawn);
        int ink = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) ink += inked(drawn, x, y);
        EXPECT_GT(ink, 2'000) << "page " << count + 1;
        // Letters' edges, not letters out of place.
        EXPECT_LE(difference.pixels, ink / 50) << "page " << count + 1;
        EXPECT_EQ(difference.unexplained, 0) << "page " << count + 1;
        if (difference.pixels > worst.pixels) std::tie(worst, worstPage) = std::tuple(difference, count + 1);
    }
    EXPECT_GT(count, 30);
    EXPECT_EQ(kept, count) << "pages that must be painted as laid out";
    // All but the run's conditions, which stand in preformatted text at the head of the first file.
    EXPECT_EQ(pages.laidOutByRichText(), 1);
    std::printf("%d pages; the most that differ: %d pixels of page %d\n", count, worst.pixels, worstPage);
}

}  // namespace
}  // namespace talvo
