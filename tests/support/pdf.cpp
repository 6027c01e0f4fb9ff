/*
 * Reads PDFs back with the poppler tools, as text, words with their boxes, page sizes and
 * pictures, and tells how two of them differ. The text functions build on one another, from pages
 * to lines to one string. The comparison takes the text page by page and then the pixels, where
 * the word boxes of the painted PDF mark the places in which a small difference in colour is let
 * pass.
 */
#include "support/pdf.h"

#include "support/programs.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>

#include <gtest/gtest.h>

namespace talvo {

QStringList pdfPages(const QString& path)
{
    QStringList pages = outputOf("pdftotext", {"-layout", path, "-"}).split('\f');
    // Two pages split into three pieces, the last one empty; without this the page count would be
    // one too high.
    pages.removeLast();  // Every page ends with a form feed.
    return pages;
}

QStringList pdfLines(const QString& path)
{
    QStringList lines;
    // Pages are joined by a line break so that the last line of one does not run into the next;
    // simplified closes runs of spaces to one, so the gaps between columns are lost.
    for (const QString& line : pdfPages(path).join('\n').split('\n'))
        if (!line.trimmed().isEmpty()) lines << line.simplified();
    return lines;
}

QString pdfText(const QString& path)
{
    return pdfLines(path).join('\n');
}

std::vector<PdfWord> pdfWords(const QString& path)
{
    std::vector<PdfWord> words;
    QXmlStreamReader xml(outputOf("pdftotext", {"-bbox", path, "-"}));
    const auto at = [&](const char* name) { return xml.attributes().value(name).toDouble(); };
    for (int page = 0; !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"page") ++page;
        if (xml.name() != u"word") continue;
        // The box is read first, since readElementText moves the reader on to the end tag, where
        // the attributes are gone.
        const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
        words.push_back({xml.readElementText(), page, box});
    }
    return words;
}

PdfWord pdfWord(const std::vector<PdfWord>& words, const QString& text)
{
    const auto found = std::ranges::find(words, text, &PdfWord::text);
    if (found != words.end()) return *found;
    // A missing word fails the test without stopping it, so the caller goes on with an empty word.
    ADD_FAILURE() << "The PDF has no word " << text.toStdString();
    return {};
}

QSizeF pdfPageSize(const QString& path)
{
    // In points: 612 x 792 for a letter page. Text that does not match leaves both captures empty,
    // which makes a size of 0 by 0.
    const auto size = QRegularExpression(R"(Page size: +([\d.]+) x ([\d.]+))").match(outputOf("pdfinfo", {path}));
    return {size.captured(1).toDouble(), size.captured(2).toDouble()};
}

}  // namespace talvo

namespace talvo {
namespace {

/// How far apart two pixels are, in the largest of their colours' differences.
int distance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

/// Two writers may smooth the edges of letters apart, by at most this much; a letter moved or of another weight
/// differs by more.
constexpr int antialiasing = 128;

}  // namespace

bool writtenStraight(const QString& path)
{
    return !outputOf("pdfinfo", {path}).contains("Producer:");
}

QString pdfToolsMissing()
{
    for (const char* tool : {"pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return QString("%1 is not installed (poppler-utils), so the pages cannot be compared.").arg(tool);
    return {};
}

std::vector<QImage> pdfPictures(const QString& path, int dpi)
{
    // The folder goes with its files on return, so each picture is loaded whole before that.
    const QTemporaryDir folder;
    outputOf("pdftoppm", {"-r", QString::number(dpi), "-png", path, folder.filePath("page")});
    std::vector<QImage> pictures;
    // The pages are numbered with as many digits as the last needs, so their names sort in order.
    const QStringList files = QDir(folder.path()).entryList({"page-*.png"}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        pictures.push_back(QImage(folder.filePath(file)).convertToFormat(QImage::Format_RGB32));
    return pictures;
}

QStringList pdfDifferences(const QString& written, const QString& painted)
{
    QStringList differences;
    const QStringList text = pdfPages(written), before = pdfPages(painted);
    if (text.size() != before.size())
        differences << QString("%1 pages where there were %2").arg(text.size()).arg(before.size());
    // Only pages that both have are compared; extra ones show in the count alone.
    for (qsizetype page = 0; page < std::min(text.size(), before.size()); ++page)
        if (text[page] != before[page]) differences << QString("page %1 reads otherwise").arg(page + 1);

    // Where the letters are, in pixels at 100 dots to the inch, with two pixels more around them, and to the right
    // a fifth of their height more, where a slanted letter may reach past its advance.
    const std::vector<PdfWord> words = pdfWords(painted);
    const std::vector<QImage> pictures = pdfPictures(written), paintedPictures = pdfPictures(painted);
    for (size_t page = 0; page < std::min(pictures.size(), paintedPictures.size()); ++page) {
        const QImage& a = pictures[page];
        const QImage& b = paintedPictures[page];
        if (a.size() != b.size()) {
            differences << QString("page %1 is of another size").arg(page + 1);
            continue;
        }
        QImage letters(a.size(), QImage::Format_Grayscale8);
        letters.fill(0);
        for (const PdfWord& word : words) {
            if (word.page != int(page) + 1) continue;
            // A point is 100 / 72 pixels here: a word 9 points high gives 12.5 pixels and a slant
            // of 3. Pictures made at another resolution would not fit these boxes.
            const QRectF box(word.box.topLeft() * 100 / 72, word.box.bottomRight() * 100 / 72);
            const int slant = static_cast<int>(std::ceil(box.height() / 5));
            // Cut to the picture, because the loops write through scanLine by position and a box
            // at the margin may reach outside.
            const QRect pixels = box.toAlignedRect().adjusted(-2, -2, 2 + slant, 2).intersected(letters.rect());
            for (int y = pixels.top(); y <= pixels.bottom(); ++y)
                for (int x = pixels.left(); x <= pixels.right(); ++x) letters.scanLine(y)[x] = 1;
        }
        int off = 0;
        QPoint first;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const int apart = distance(a.pixel(x, y), b.pixel(x, y));
                if (apart == 0) continue;
                // A difference of 100 passes on a letter and counts elsewhere; one of 129 counts
                // in both places.
                if (letters.constScanLine(y)[x] && apart <= antialiasing) continue;
                if (off++ == 0) first = QPoint(x, y);
            }
        }
        if (off > 0)
            differences << QString("page %1 differs in %2 pixels, the first at %3, %4")
                               .arg(page + 1)
                               .arg(off)
                               .arg(first.x())
                               .arg(first.y());
    }
    return differences;
}

}  // namespace talvo
