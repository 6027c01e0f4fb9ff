/*
 * Measures, wraps and shortens text, and paints finished marks. It measures in one of two ways:
 * with a grid every character is one cell wide and every line one cell high, and without one the
 * widths come from the outlines of the layout's font. Glyph numbers and advances are looked up
 * once per face at a single size and then scaled, so measuring and painting use the same figures.
 */
#include "output/report/typesetter.h"

#include "base/text.h"
#include "output/pages.h"
#include "output/picture_file.h"

#include <QGlyphRun>
#include <QPainter>

namespace talvo::banded {
namespace {

/// Every face is loaded at this one size, and scaled.
constexpr int faceSize = 48;
/// Lengths that were added up in another order may differ by this much.
constexpr double hair = 0.01;
constexpr QRgb mutedInk = 0xff555555;

}  // namespace

// Appends the marks of `others`, shifted by `offset`. Their strings are moved out, so `others`
// should not be painted afterwards.
void Marks::take(Marks&& others, QPointF offset)
{
    for (Text& text : others.texts) texts.push_back({text.at + offset, std::move(text.text), text.font});
    for (const Fill& fill : others.fills) fills.push_back({fill.area.translated(offset), fill.color});
    for (const Picture& picture : others.pictures) pictures.push_back({picture.frame.translated(offset), picture.path});
}

Typesetter::Typesetter(const Layout& layout, std::optional<QSizeF> grid) : layout_(layout), grid_(grid) {}

Font Typesetter::fontOf(const Shown& shown, double scale) const
{
    const Looks looks = shown.looks;
    // A size set on the cell itself wins over these steps. With a layout size of 10, huge gives 16
    // and small 8.8, both before scaling.
    const double step = looks & look::huge ? 1.6 : looks & look::large ? 1.22 : looks & look::small ? 0.88 : 1;
    return {(shown.size > 0 ? shown.size : layout_.size * step) * scale, (looks & look::bold) != 0,
            (looks & look::italic) != 0, (looks & look::muted) != 0};
}

double Typesetter::lineHeight(const Font& font) const
{
    return grid_ ? grid_->height() : font.size * layout_.leading;
}

double Typesetter::baseline(const Font& font) const
{
    constexpr double capitalHeight = 0.68;
    // Centres the capitals in the line: size 10 with leading 1.2 gives (12 + 6.8) / 2 = 9.4 below
    // the top, which leaves 2.6 above and below them.
    return grid_ ? grid_->height() / 2 : (lineHeight(font) + font.size * capitalHeight) / 2;
}

double Typesetter::space(double points) const
{
    // On a grid, space comes in whole lines: with lines of 12 points, 20 points become 24 and 5
    // points become 0.
    return grid_ ? std::round(points / grid_->height()) * grid_->height() : points;
}

double Typesetter::em(double scale) const
{
    return grid_ ? 2 * grid_->width() : layout_.size * scale;
}

Typesetter::Face& Typesetter::faceOf(const Font& font)
{
    // Four faces, from regular at 0 through italic and bold to bold italic at 3, each loaded on
    // first use.
    Face& face = faces_[font.bold * 2 + font.italic];
    if (!face.outlines.isValid())
        face.outlines = QRawFont::fromFont(pageFont(layout_.font, faceSize, font.bold, font.italic));
    return face;
}

// Looks a character up once and keeps the result, a negative advance meaning that it is not known
// yet. Control characters count as blanks. The table grows with the character code, so a returned
// reference holds only until the next call.
const Typesetter::Glyph& Typesetter::Face::glyph(QChar character)
{
    if (character.unicode() >= glyphs.size()) glyphs.resize(character.unicode() + 1);
    Glyph& known = glyphs[character.unicode()];
    if (known.advance < 0) {
        known.index = outlines.glyphIndexesForString(character < QChar(' ') ? QChar(' ') : character).value(0);
        const QPointF advance = outlines.advancesForGlyphIndexes({known.index}, QRawFont::UseDesignMetrics).value(0);
        known.advance = static_cast<float>(advance.x());
    }
    return known;
}

double Typesetter::width(QStringView line, const Font& font)
{
    if (grid_) return static_cast<double>(line.size()) * grid_->width();
    Face& face = faceOf(font);
    double width = 0;
    for (const QChar character : line) width += face.glyph(character).advance;
    return width * font.size / faceSize;
}

double Typesetter::widestLine(const QString& text, const Font& font)
{
    double widest = 0;
    for (const QStringView line : text.tokenize(u'\n')) widest = std::max(widest, width(line, font));
    return widest;
}

// Breaks at the last blank that fits, or inside a word that is too long. With room for seven equal
// characters, "total due now" becomes "total" and "due now". The result has at least one line,
// even for empty text, which elide() relies on.
QStringList Typesetter::wrap(const QString& text, const Font& font, double room)
{
    QStringList lines;
    // Pairs are replaced first, or each would count as two line breaks.
    for (QString rest : QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n')) {
        for (;;) {
            qsizetype fits = 0;
            for (double used = 0; fits < rest.size(); ++fits) {
                used += width(QStringView(rest).mid(fits, 1), font);
                // One character is taken however narrow the room, otherwise the loop would never
                // end.
                if (used > room + hair && fits > 0) break;
            }
            if (fits == rest.size()) break;
            // The search starts at the first character that did not fit, since a blank there ends
            // a line that fits exactly.
            const qsizetype blank = rest.lastIndexOf(' ', fits);
            const qsizetype end = blank > 0 ? blank : fits;
            lines << trimRight(rest.left(end));
            rest = rest.mid(end).trimmed();
        }
        lines << rest;
    }
    return lines;
}

QString Typesetter::elide(QString line, const Font& font, double room)
{
    if (width(line, font) <= room + hair) return line;
    const QString dots = grid_ ? ".." : "…";
    // Wrapping to the room left beside the dots makes the cut fall between words where it can.
    return wrap(line, font, room - width(dots, font)).first() + dots;
}

void Typesetter::paint(const Marks& marks, QPainter& painter)
{
    // Fills go first and texts last, so that shading and pictures do not cover the words.
    for (const Marks::Fill& fill : marks.fills) painter.fillRect(fill.area, QColor(fill.color));
    for (const Marks::Picture& picture : marks.pictures) {
        QString refusal;
        const QImage image = readPicture(picture.path, &refusal);
        if (!refusal.isEmpty()) {
            // The page tells in its place why the picture is not there, which a preview shows before anything prints.
            painter.save();
            painter.setFont(pageFont("Arial", 7));
            painter.drawText(picture.frame, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, refusal);
            painter.restore();
        }
        if (image.isNull()) continue;
        // Keeps the proportions and the top left corner: a picture of 200 by 100 in a frame of 50
        // by 50 is drawn 50 by 25.
        const QSizeF size = QSizeF(image.size()).scaled(picture.frame.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(picture.frame.topLeft(), size), image);
    }
    for (auto first = marks.texts.begin(); first != marks.texts.end();) {
        // Only neighbours share a run, so a font that returns later starts a new one.
        const auto end = std::find_if(first, marks.texts.end(), [&](auto& text) { return text.font != first->font; });
        paintTexts({first, end}, painter);
        first = end;
    }
}

/// Texts of one font go out as one run of glyphs, which is many times faster than having each laid out again.
void Typesetter::paintTexts(std::span<const Marks::Text> texts, QPainter& painter)
{
    // Needs at least one text, and takes the font of the first for all.
    const Font& font = texts.front().font;
    Face& face = faceOf(font);
    const double scale = font.size / faceSize;
    QList<quint32> indexes;
    QList<QPointF> positions;
    for (const Marks::Text& text : texts) {
        // Positions are in units of the face size, which the painter's scale undoes: at size 12
        // the scale is 0.25, so x = 100 is stored as 400 and drawn at 100.
        QPointF at = text.at / scale;
        for (const QChar character : text.text) {
            const Glyph& glyph = face.glyph(character);
            indexes << glyph.index;
            positions << at;
            at.rx() += glyph.advance;
        }
    }
    QGlyphRun run;
    run.setRawFont(face.outlines);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);

    painter.save();
    painter.setPen(font.muted ? QColor(mutedInk) : QColor(Qt::black));
    painter.scale(scale, scale);
    painter.drawGlyphRun({}, run);
    painter.restore();
}

}  // namespace talvo::banded
