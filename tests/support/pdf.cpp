#include "support/pdf.h"

#include "support/programs.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace talvo {

QStringList pdfPages(const QString& path)
{
    QStringList pages = outputOf("pdftotext", {"-layout", path, "-"}).split('\f');
    pages.removeLast();  // Every page ends with a form feed.
    return pages;
}

QStringList pdfLines(const QString& path)
{
    QStringList lines;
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
        const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
        words.push_back({xml.readElementText(), page, box});
    }
    return words;
}

PdfWord pdfWord(const std::vector<PdfWord>& words, const QString& text)
{
    const auto found = std::ranges::find(words, text, &PdfWord::text);
    if (found != words.end()) return *found;
    ADD_FAILURE() << "The PDF has no word " << text.toStdString();
    return {};
}

QSizeF pdfPageSize(const QString& path)
{
    const auto size = QRegularExpression(R"(Page size: +([\d.]+) x ([\d.]+))").match(outputOf("pdfinfo", {path}));
    return {size.captured(1).toDouble(), size.captured(2).toDouble()};
}

}  // namespace talvo
