/*
 * Holds the PDF writer to the painter: the same pages are written once from their drawings and
 * once painted, and the two files must read and look alike. Drawn hands out ready drawings, while
 * Painted wraps other pages and offers only their painting. The fixture's differences() writes
 * both files into a temporary folder and compares them, and later checks read the written.pdf it
 * leaves there, so it has to be called first. The tests cover embedded fonts, shared pictures,
 * pages that force painting, the progress bar and line printer text.
 */
#include "output/drawing/pdf_writer.h"

#include "base/error.h"
#include "base/progress.h"
#include "output/line_text.h"
#include "output/pages.h"
#include "support/pdf.h"
#include "support/programs.h"

#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

#include <functional>

#include <gtest/gtest.h>

namespace talvo {
namespace {

/// The same pages, but painted: through the painter's own PDF writer, as every page was before.
class Painted : public Pages {
public:
    // Passes on everything but draw(), which is left to the base class, so the drawings of the
    // wrapped pages stay out of the writer's reach.
    explicit Painted(Pages& pages) : pages_(pages) {}
    QString title() const override { return pages_.title(); }
    QSizeF pageSize() const override { return pages_.pageSize(); }
    bool hasPage(int index) override { return pages_.hasPage(index); }
    void paint(int index, QPainter& painter) override { pages_.paint(index, painter); }

private:
    // Only a reference is held, so the wrapped pages must outlive this object.
    Pages& pages_;
};

/// Pages kept as drawings.
class Drawn : public Pages {
public:
    explicit Drawn(std::vector<PageDrawing> drawings) : drawings_(std::move(drawings)) {}
    // Parentheses delimit strings in a PDF and the accented letters lie outside ASCII, so the
    // title comes back whole from pdfinfo only if it is encoded properly.
    QString title() const override { return "Drawn Ünïcode (pages)"; }
    QSizeF pageSize() const override { return letterPaper; }
    bool hasPage(int index) override { return index < std::ssize(drawings_); }
    // The namespace is named because the member paint() hides the free function of that name.
    void paint(int index, QPainter& painter) override { talvo::paint(drawings_.at(index), painter); }
    // True tells the caller that the page has been given as a drawing. The caller gets a copy, so
    // the kept pages can be written again.
    bool draw(int index, PageDrawing& drawing) override
    {
        drawing = drawings_.at(index);
        return true;
    }

private:
    std::vector<PageDrawing> drawings_;
};

class PdfWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test's body from running, so tests of this fixture need no
        // check of their own for the outside tools.
        if (const QString missing = pdfToolsMissing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    }

    // A file of the same name is overwritten. It is closed on return, so the bytes are on disk
    // before another program opens the path.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
        return path;
    }
    /// The differences between the pages written straight and painted.
    QStringList differences(Pages& pages)
    {
        Painted painted(pages);
        // Both names are fixed, so each call replaces the files of the one before. In a loop,
        // written.pdf is that of the latest case.
        return pdfDifferences(file("written.pdf", pdfOf(pages)), file("painted.pdf", pdfOf(painted)));
    }

    QTemporaryDir folder;
};

// Lays the text out as one line whose top left corner, not its baseline, is at the point given.
// Characters that the font lacks may come from another font, which makes more than one run.
QList<QGlyphRun> runsOf(const QString& text, const QFont& font, QPointF at)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    line.setPosition(at);
    return layout.glyphRuns();
}

void add(PageDrawing& drawing, const QString& text, const QFont& font, QPointF at, QColor color = Qt::black)
{
    for (const QGlyphRun& run : runsOf(text, font, at)) drawing.items.emplace_back(PageDrawing::Glyphs{run, color});
}

TEST_F(PdfWriterTest, ADrawingOfTwoFontsLinesFillsAndAPictureReadsAndLooksAsPainted)
{
    // The logo has clear, solid and half-clear parts, so its colours alone don't describe it and
    // the file has to carry a mask too.
    QImage logo(40, 24, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
        // The block ends the painter before the image is used.
        QPainter painter(&logo);
        painter.fillRect(2, 2, 30, 10, QColor(200, 30, 40));
        painter.fillRect(10, 12, 28, 10, QColor(20, 90, 160, 128));
    }
    QImage photo(30, 30, QImage::Format_RGB32);
    // The highest value is 29 * 8 = 232, so no colour runs past 255.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) photo.setPixel(x, y, qRgb(x * 8, y * 8, 128));

    std::vector<PageDrawing> pages(2);
    PageDrawing& first = pages[0];
    // Coordinates of this page shrink to three quarters: the bar from 40 to 540 reaches from 30 to
    // 405 on the paper.
    first.transform = QTransform::fromScale(0.75, 0.75);
    // Items are drawn in the order they are added. The bar must come before its white text, which
    // it would otherwise cover.
    first.items.emplace_back(PageDrawing::Fill{QRectF(40, 40, 500, 30), QColor(0, 0, 0)});
    add(first, "Owner's Statement", pageFont("Liberation Sans", 14, true), QPointF(50, 45), Qt::white);
    add(first, "Oil Sales   1,200.00   Peña (½) – “net” ×3", pageFont("Liberation Serif", 12), QPointF(50, 90));
    add(first, "Total You Receive 9.50", pageFont("Liberation Sans", 12, true), QPointF(50, 120));
    add(first, QString::fromUtf8("No\u00a0break\u00a0\u00a0spaces"), pageFont("Liberation Sans", 10), QPointF(50, 135));
    add(first, "italic and mono", pageFont("Liberation Mono", 10, false, true), QPointF(300, 120));
    first.items.emplace_back(PageDrawing::Line{QLineF(40, 150, 540, 150), 1.5, QColor(80, 80, 80)});
    first.items.emplace_back(PageDrawing::Line{QLineF(300, 160, 300, 260), 0.5});
    first.items.emplace_back(PageDrawing::Line{QLineF(320, 160, 420, 260), 0});  // As thin as the device draws.
    first.items.emplace_back(PageDrawing::Fill{QRectF(40, 270, 200, 20), QColor(230, 230, 230)});
    first.items.emplace_back(PageDrawing::Picture{QRectF(600, 40, 115, 69), logo, 7});
    first.items.emplace_back(PageDrawing::Picture{QRectF(50, 300, 60, 60), photo, 8});
    PageDrawing& second = pages[1];
    // The same logo with the same number 7 as on the first page, where the scale brings it to the
    // same corner, 450 and 30, but three quarters as large. Held once for each drawing, it would
    // make four image entries instead of the two counted below.
    second.items.emplace_back(PageDrawing::Picture{QRectF(450, 30, 115, 69), logo, 7});
    add(second, "Page 2 of 2", pageFont("Liberation Sans", 9), QPointF(60, 700));

    Drawn drawn(pages);
    const QByteArray pdf = pdfOf(drawn);
    EXPECT_EQ(differences(drawn), QStringList());
    EXPECT_TRUE(writtenStraight(folder.filePath("written.pdf")));
    // The picture drawn twice is held once.
    EXPECT_EQ(pdf.count("/Subtype /Image /Width 40 "), 2);  // Its colours and its mask.
    const QString path = file("drawn.pdf", pdf);
    const QString info = outputOf("pdfinfo", {path});
    EXPECT_TRUE(info.contains("Drawn Ünïcode (pages)")) << info.toStdString();
    EXPECT_TRUE(info.contains("Talvo 2021")) << info.toStdString();
    const QString fonts = outputOf("pdffonts", {path});
    // Six texts use four faces: bold, plain and slanted monospaced, and the serif. The sizes don't
    // count, so the bold of 14 and of 12 points share one font.
    EXPECT_EQ(fonts.count("CID TrueType"), 4) << fonts.toStdString();
}

// Fonts of PostScript outlines, as the monospaced face this computer gives a page's Courier, are embedded with the
// glyphs used alone.
TEST_F(PdfWriterTest, AFontOfPostScriptOutlinesIsEmbeddedAndReadsAndLooksAsPainted)
{
    const QStringList families = QFontDatabase::families();
    const auto compact = std::ranges::find_if(families, [](const QString& family) {
        const QRawFont raw = QRawFont::fromFont(pageFont(family, 12));
        // A TrueType font keeps its outlines in "glyf" and a PostScript one in "CFF ", whose blank
        // belongs to the four-letter tag.
        return raw.fontTable("glyf").isEmpty() && !raw.fontTable("CFF ").isEmpty();
    });
    if (compact == families.end()) GTEST_SKIP() << "No font of PostScript outlines here.";
    std::vector<PageDrawing> pages(1);
    add(pages[0], "Owner 000123   Net   1,234.56", pageFont(*compact, 12), QPointF(50, 50));
    // Puts both kinds of font into one file.
    add(pages[0], "Beside a TrueType face", pageFont("Liberation Sans", 12), QPointF(50, 80));
    Drawn drawn(pages);
    EXPECT_EQ(differences(drawn), QStringList()) << compact->toStdString();
    EXPECT_TRUE(writtenStraight(folder.filePath("written.pdf")));
    const QString fonts = outputOf("pdffonts", {folder.filePath("written.pdf")});
    EXPECT_TRUE(fonts.contains("CID Type 0C")) << fonts.toStdString();
    // The whole file, the second font included, must stay under a quarter of the font's outline
    // table alone, which it could not if all glyphs were embedded.
    EXPECT_LT(QFileInfo(folder.filePath("written.pdf")).size(),
              QRawFont::fromFont(pageFont(*compact, 12)).fontTable("CFF ").size() / 4);
}

/// Whether the font has outlines but none of an OpenType font's tables, as a font of the older PostScript kind.
bool olderPostScript(const QFont& font)
{
    // The letter's path tells a font with outlines from one of bitmaps. The list of glyphs is
    // checked before its first entry is read.
    const QRawFont raw = QRawFont::fromFont(font);
    const QList<quint32> letter = raw.glyphIndexesForString("A");
    return raw.isValid() && raw.fontTable("head").isEmpty() && !letter.isEmpty() &&
           !raw.pathForGlyph(letter[0]).isEmpty();
}

// The courier that this computer gives a statement's page numbers may be of the older PostScript kind, with none of
// the tables a PDF embeds: it is embedded with outlines made from its paths, and a line that begins with a
// no-break space keeps it.
TEST_F(PdfWriterTest, AFontOfTheOlderPostScriptKindIsEmbeddedAndReadsAndLooksAsPainted)
{
    QStringList families = QFontDatabase::families();
    // Courier is tried first, even where the system doesn't list it, as a request for that name
    // may be answered with another font.
    families.prepend("Courier");
    const auto older = std::ranges::find_if(families, [](const QString& family) {
        // The upright and the slanted face must both be of this kind, since the second page is set
        // in the slanted one.
        return olderPostScript(pageFont(family, 11)) && olderPostScript(pageFont(family, 11, false, true));
    });
    if (older == families.end()) GTEST_SKIP() << "This computer has no font of the older PostScript kind.";
    const QString family = *older;

    std::vector<PageDrawing> pages(2);
    // The shift is applied before the scale, so the origin lands at 49.6 * 0.72580645 = 36 points,
    // half an inch, and x = 3.3 at about 38.4.
    pages[0].transform = QTransform::fromScale(0.72580645, 0.72580645).translate(49.6, 49.6);
    add(pages[0], "Page 1 of 2   Oil Sales   1,200.00   Peña (½) “net”", pageFont(family, 11), QPointF(3.3, 60.2));
    // Lines of the statements' detail, some set in by a no-break space, in the body's courier or the text's own.
    const QFont sans = pageFont("Liberation Sans", 12);
    add(pages[0], "WELL EQUIPMENT", sans, QPointF(0, 90));
    add(pages[0], QString::fromUtf8("\u00a0"), sans, QPointF(0, 104));
    add(pages[0], "Llano Crude Purchasing", sans, QPointF(3.328125, 104));
    add(pages[0], QString::fromUtf8("\u00a0"), pageFont(family, 12), QPointF(0, 118));
    add(pages[0], "Rods & Pump", sans, QPointF(7.2, 118));
    add(pages[0], "Total WELL EQUIPMENT", sans, QPointF(0, 132));
    add(pages[0], "Total You Receive $9.50 @#%&*()[]{}", pageFont(family, 16), QPointF(50, 170.7));
    add(pages[1], "Page 2 of 2", pageFont(family, 11, false, true), QPointF(704.437, 11));
    add(pages[1], "gjpqy \u00d8\u00c6 \u00a7\u00b6 0123456789", pageFont(family, 24, false, true), QPointF(50, 300));
    Drawn drawn(pages);
    EXPECT_EQ(differences(drawn), QStringList()) << family.toStdString();
    EXPECT_TRUE(writtenStraight(folder.filePath("written.pdf"))) << family.toStdString();
    const QString fonts = outputOf("pdffonts", {folder.filePath("written.pdf")});
    // The sans face and the upright and slanted faces of the older font make three. The older ones
    // count as TrueType here because of the outlines made for them.
    EXPECT_EQ(fonts.count("CID TrueType"), 3) << fonts.toStdString();
}

// A page that must be painted has the whole file painted, so that no page is left out or drawn otherwise.
TEST_F(PdfWriterTest, APageThatCannotBeWrittenStraightHasAllPainted)
{
    QFont underlined = pageFont("Liberation Sans", 12);
    underlined.setUnderline(true);
    // A family of this computer with neither a slanted nor a bold face, which the font engine makes up.
    const QStringList families = QFontDatabase::families();
    const auto plain = std::ranges::find_if(families, [](const QString& family) {
        const QStringList styles = QFontDatabase::styles(family);
        return family.startsWith("DejaVu") && std::ranges::none_of(styles, [](const QString& style) {
                   return style.contains("Italic") || style.contains("Oblique") || style.contains("Bold");
               });
    });
    // Where each DejaVu family has such a face, or none is installed, the test goes on with DejaVu
    // Sans.
    const QString plainFamily = plain != families.end() ? *plain : "DejaVu Sans";
    const QFont madeUpSlant = pageFont(plainFamily, 12, false, true);
    const QFont madeUpBold = pageFont(plainFamily, 12, true);
    struct Case {
        const char* name;
        std::function<void(PageDrawing&)> draw;
    };
    // The lambdas hold the fonts by reference, so the cases must not outlive this test's body.
    const std::vector<Case> cases{
        {"underlined", [&](PageDrawing& page) { add(page, "Underlined", underlined, QPointF(50, 50)); }},
        {"see-through",
         [&](PageDrawing& page) {
             page.items.emplace_back(PageDrawing::Fill{QRectF(50, 80, 100, 20), QColor(0, 0, 255, 100)});
         }},
        {"slanted by the engine", [&](PageDrawing& page) { add(page, "Slanted", madeUpSlant, QPointF(50, 50)); }},
        {"made bold by the engine", [&](PageDrawing& page) { add(page, "Bold", madeUpBold, QPointF(50, 50)); }},
    };
    for (const Case& each : cases) {
        // The first page is plain and could be written straight, so it is the second alone that
        // turns the whole file over to painting.
        std::vector<PageDrawing> pages(2);
        add(pages[0], "First page", pageFont("Liberation Sans", 12), QPointF(50, 50));
        each.draw(pages[1]);
        Drawn drawn(pages);
        EXPECT_EQ(differences(drawn), QStringList()) << each.name;
        EXPECT_FALSE(writtenStraight(folder.filePath("written.pdf"))) << each.name;
    }
}

// Records each step of the bar as text and can stop the run at a chosen count, as a user pressing
// Escape would.
struct CountedPages : Progress {
    void progBar(qint64 count, qint64 total, const QString&, const QString& message) override
    {
        // The step is recorded before the throw, so the one that stops the run is in the list too.
        steps << QString("%1/%2 %3").arg(count).arg(total).arg(message);
        if (count == haltAt) throw Halted();
    }
    void progBarRemove() override { steps << "done"; }
    void say(const QString&, const QString&) override {}
    void closeStatus() override {}

    QStringList steps;
    // At zero no page counted from one upwards stops the run.
    qint64 haltAt = 0;
};

// Needs none of the fixture's outside tools, so it runs where the other tests are skipped.
TEST(PdfWriter, TheBarCountsThePagesOfTheRangeAndEscapeStopsTheFile)
{
    std::vector<PageDrawing> pages(4);
    for (PageDrawing& page : pages) add(page, "Page", pageFont("Liberation Sans", 12), QPointF(50, 50));
    Drawn drawn(pages);
    Painted painted(drawn);
    CountedPages written, before;
    pdfOf(drawn, &written, {.first = 1, .last = 2});
    pdfOf(painted, &before, {.first = 1, .last = 2});
    // Two steps for the two pages of the range and one for the bar's removal.
    EXPECT_EQ(written.steps.size(), 3);
    EXPECT_EQ(written.steps, before.steps);

    CountedPages stopped;
    stopped.haltAt = 2;
    EXPECT_THROW(pdfOf(drawn, &stopped), Halted);
    // The bar is taken away even when the exception ends the writing at the second of four pages.
    EXPECT_EQ(stopped.steps.last(), "done");
}

TEST_F(PdfWriterTest, LinePrinterPagesAreWrittenStraightAndReadAndLookAsPainted)
{
    LineText text;
    text.line("ACME OIL & GAS").at(70, "PAGE 1");
    text.blankLines(3);
    text.line("   1000  JOHN Q. PEÑA").at(40, "07/31/2021").at(60, "$****1,234.56");
    text.line("   ONE THOUSAND TWO HUNDRED THIRTY-FOUR AND 56/100 DOLLARS");
    // Mixes Chinese, a fraction and the signs with a meaning in PDF syntax, such as the brackets
    // and the backslash.
    text.line("   Owner 李明 (¼ interest) ~{}[]|\\^`@#%");
    // Hebrew runs from right to left. The accent of José is a code of its own after the e, while
    // the ñ is a single code.
    text.line(QString::fromUtf8("   Memo \u05e9\u05dc\u05d5\u05dd 12, Jose\u0301 Pe\u00f1a"));
    text.eject();
    for (int row = 0; row < 70; ++row) text.line(QString("row %1").arg(row)).at(30, "1,200.00");
    for (const double size : {double(LinePages::normalFontSize), 9.5}) {
        LinePages pages(text, "Revenue Checks", size);
        PageDrawing drawing;
        // Without a drawing from LinePages the file could only be painted, and the comparison
        // would set painting against itself.
        ASSERT_TRUE(pages.draw(0, drawing));
        EXPECT_EQ(differences(pages), QStringList()) << size;
        EXPECT_TRUE(writtenStraight(folder.filePath("written.pdf")));
    }
}

}  // namespace
}  // namespace talvo
