// Reads a PDF back with poppler's tools, which know nothing of how we wrote it.
#pragma once

#include <QImage>
#include <QRectF>
#include <QStringList>

#include <vector>

namespace talvo {

struct PdfWord {
    QString text;
    int page;    ///< From 1.
    QRectF box;  ///< In points from the top left corner of the paper.
};

/// The text of each page, laid out in lines and columns as on the paper.
QStringList pdfPages(const QString& path);
/// The lines that hold text, of all pages, with each run of blanks made one: "Total 1,200.00 15.50".
QStringList pdfLines(const QString& path);
/// Those lines as one text.
QString pdfText(const QString& path);

std::vector<PdfWord> pdfWords(const QString& path);
/// The first word that reads `text`. Fails the test when there is none.
PdfWord pdfWord(const std::vector<PdfWord>& words, const QString& text);
QSizeF pdfPageSize(const QString& path);

}  // namespace talvo

namespace talvo {

/// Each page of the PDF as poppler draws it at `dpi`, in colour.
std::vector<QImage> pdfPictures(const QString& path, int dpi = 100);
/// Where `written` reads or looks otherwise than `painted`, page by page: the text of each page as pdftotext lays it
/// out, and each pixel at 100 dots to the inch but the edges of letters, which two writers may smooth apart. Empty
/// when they are the same.
QStringList pdfDifferences(const QString& written, const QString& painted);
/// Whether the file was written straight from the pages' drawings: the painter's writer names itself as producer.
bool writtenStraight(const QString& path);
/// Why such a comparison cannot be made here, or empty when it can.
QString pdfToolsMissing();

}  // namespace talvo
