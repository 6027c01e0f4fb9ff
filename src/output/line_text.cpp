#include "output/line_text.h"

#include "base/text.h"

#include <QFont>
#include <QPainter>

namespace talvo {
namespace {

constexpr QChar formFeed = u'\f';
constexpr QChar formEnd = u'\v';

// At the normal font size, in points.
constexpr double lineHeight = pointsPerInch / 6;
constexpr double baseline = 9;

}  // namespace

LineText& LineText::line(const QString& text)
{
    text_ += '\n';
    lineStart_ = text_.size();
    return append(text);
}

LineText& LineText::append(const QString& text)
{
    for (const QChar c : text) text_ += c.category() == QChar::Other_Control ? QChar(' ') : c;
    return *this;
}

LineText& LineText::at(int column, const QString& text)
{
    text_.resize(std::max(text_.size(), lineStart_ + column - 1), ' ');
    return append(text);
}

LineText& LineText::center(const QString& text, int width)
{
    const int blanks = std::max(0, (width - static_cast<int>(trimRight(text).size())) / 2) + 1;
    return line().at(blanks + 1, text);
}

void LineText::blankLines(int count)
{
    for (int done = 0; done < count; ++done) line();
}

void LineText::eject()
{
    text_ += formFeed;
    lineStart_ = text_.size();
}

void LineText::endForm()
{
    if (text_.endsWith(formFeed)) return;
    text_ += formEnd;
    lineStart_ = text_.size();
}

QString LineText::text() const
{
    return QString(text_).remove(formEnd);
}

QByteArray LineText::bytes() const
{
    return toCodePage(text()).replace("\n", "\r\n");
}

std::vector<QStringList> LineText::forms() const
{
    std::vector<QStringList> forms;
    const QString text = QString(text_).replace(QString(formEnd) + formFeed, formFeed).replace(formEnd, formFeed);
    for (const QString& form : text.split(formFeed)) forms.push_back(form.split('\n'));
    return forms;
}

LinePages::LinePages(const LineText& text, QString title, double fontSize)
    : title_(std::move(title)), scale_(fontSize / normalFontSize)
{
    const auto linesPerSheet = static_cast<qsizetype>(letterPaper.height() / (lineHeight * scale_));
    // Blank lines only move the paper, so they never cost a sheet of check stock.
    for (QStringList& lines : text.forms()) {
        while (!lines.isEmpty() && isBlank(lines.last())) lines.removeLast();
        for (qsizetype first = 0; first < lines.size(); first += linesPerSheet)
            sheets_.push_back(lines.mid(first, linesPerSheet));
    }
}

void LinePages::paint(int index, QPainter& painter)
{
    painter.translate(leftMargin, 0);
    painter.scale(scale_, scale_);
    painter.setFont(pageFont("Courier New", normalFontSize));
    painter.setPen(Qt::black);
    double y = baseline;
    for (const QString& line : sheets_.at(index)) {
        painter.drawText(QPointF(0, y), trimRight(line));
        y += lineHeight;
    }
}

}  // namespace talvo
