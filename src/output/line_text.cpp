#include "output/line_text.h"

#include "base/text.h"
#include "output/drawing/page_drawing.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <array>
#include <span>

namespace talvo {
namespace {

constexpr QChar formFeed = u'\f';
constexpr QChar formEnd = u'\v';

// At the normal font size, in points.
constexpr double lineHeight = pointsPerInch / 6;
constexpr double baseline = 9;

QFont lineFont()
{
    return pageFont("Courier New", LinePages::normalFontSize);
}

/// A line as the text layout sets it, from x 0 on its baseline at `y`: the glyph runs of each font it takes.
QList<QGlyphRun> laidOut(const QString& text, double y)
{
    QTextLayout layout(text, lineFont());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QList<QGlyphRun> runs = layout.glyphRuns();
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& point : positions) point.ry() += y - line.ascent();
        run.setPositions(positions);
    }
    return runs;
}

/// How the font sets each character, learned once for each from the text layout, so that a line's glyphs are found
/// without laying it out: every character of the fixed-pitch font takes its own glyph and advance.
class LineGlyphs {
public:
    static LineGlyphs& shared()
    {
        thread_local LineGlyphs glyphs;
        return glyphs;
    }

    /// The run of `text`, or none when a character needs another font or its neighbours to be set.
    std::optional<QGlyphRun> of(const QString& text, double y)
    {
        QList<quint32> ids(text.size());
        QList<QPointF> positions(text.size());
        quint32* id = ids.data();
        QPointF* position = positions.data();
        double x = 0;
        for (const QChar c : text) {
            const std::optional<Glyph> glyph = known(c);
            if (!glyph) return {};
            *id++ = glyph->index;
            *position++ = QPointF(x, y);
            x += glyph->advance;
        }
        QGlyphRun run;
        run.setRawFont(font_);
        run.setGlyphIndexes(ids);
        run.setPositions(positions);
        return run;
    }

private:
    struct Glyph {
        quint32 index;
        double advance;
    };

    struct Known {
        bool learned = false;
        std::optional<Glyph> glyph;
    };

    std::optional<Glyph> known(QChar c)
    {
        Known& slot = c.unicode() < latin_.size() ? latin_[c.unicode()] : others_[c.unicode()];
        if (!slot.learned) slot = {true, learn(c)};
        return slot.glyph;
    }

    /// Only for a character that keeps its place in the line and has the font's own glyph: not one of a script read
    /// from the right, which the layout turns about, nor a mark set on the letter before it.
    std::optional<Glyph> learn(QChar c)
    {
        static constexpr QChar::Direction turned[] = {QChar::DirR,   QChar::DirAL,  QChar::DirAN,  QChar::DirRLE,
                                                      QChar::DirRLO, QChar::DirLRE, QChar::DirLRO, QChar::DirPDF,
                                                      QChar::DirRLI, QChar::DirLRI, QChar::DirFSI, QChar::DirPDI};
        if (c.isSurrogate() || c.isMark() || c.category() == QChar::Other_Control ||
            std::ranges::find(turned, c.direction()) != std::end(turned))
            return {};
        const QList<QGlyphRun> runs = laidOut(QString(2, c), 0);
        if (runs.size() != 1 || runs[0].glyphIndexes().size() != 2) return {};
        const QGlyphRun& run = runs[0];
        if (!font_.isValid()) font_ = run.rawFont();
        if (run.rawFont() != font_ || run.glyphIndexes()[0] != run.glyphIndexes()[1]) return {};
        return Glyph{run.glyphIndexes()[0], run.positions()[1].x() - run.positions()[0].x()};
    }

    QRawFont font_;
    std::array<Known, 256> latin_;  // Most lines hold nothing else, and an array is the quickest to look in.
    QHash<char16_t, Known> others_;
};

}  // namespace

LineText& LineText::line(const QString& text)
{
    text_ += '\n';
    lineStart_ = text_.size();
    return append(text);
}

LineText& LineText::append(const QString& text)
{
    const qsizetype start = text_.size();
    text_ += text;
    // The control characters are the C0 and C1 sets and Delete.
    for (QChar& c : std::span(text_.data() + start, text_.data() + text_.size())) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f)) c = u' ';
    }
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

bool LinePages::draw(int index, PageDrawing& drawing)
{
    drawing.transform = QTransform().translate(leftMargin, 0).scale(scale_, scale_);
    drawing.items.clear();
    double y = baseline;
    for (const QString& line : sheets_.at(index)) {
        const QString text = trimRight(line);
        if (!text.isEmpty()) {
            if (std::optional<QGlyphRun> run = LineGlyphs::shared().of(text, y)) {
                drawing.items.emplace_back(PageDrawing::Glyphs{std::move(*run)});
            } else {
                for (QGlyphRun& each : laidOut(text, y))
                    drawing.items.emplace_back(PageDrawing::Glyphs{std::move(each)});
            }
        }
        y += lineHeight;
    }
    return true;
}

}  // namespace talvo
