#include "output/drawing/pdf_outlines.h"

#include "output/drawing/font_bytes.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace talvo {
namespace {

// How far a quadratic piece may stray from the cubic curve it stands for, in font units.
constexpr double tolerance = 0.1;

using namespace font_bytes;

/// The tables of a font's metrics, from the engine's, for a font that has none of its own: its units per em, and
/// for each glyph that a character reaches (as the only ones that text of such a font can show), its advance and
/// the characters that reach it.
void metricsOf(const QRawFont& font, QByteArray& head, QByteArray& hhea, QByteArray& maxp, QByteArray& hmtx,
               QByteArray& cmap)
{
    // Set in the finer units of a TrueType font, whatever the font's own: its curves then come out closer to their
    // own, as they do in the painter's PDFs.
    constexpr int unitsPerEm = 2048;
    QRawFont units = font;
    units.setPixelSize(unitsPerEm);
    std::vector<QChar> characters;
    for (char32_t code = 1; code < 0xfffe; ++code)
        if (code < 0xd800 || code > 0xdfff) characters.push_back(QChar(static_cast<char16_t>(code)));
    std::vector<quint32> reached(characters.size());
    int count = static_cast<int>(characters.size());
    if (!units.glyphIndexesForChars(characters.data(), count, reached.data(), &count)) return;
    const quint32 glyphs = std::min<quint32>(0xffff, *std::ranges::max_element(reached) + 1);
    QByteArray groups;
    quint32 groupCount = 0, first = 0, last = 0, firstGlyph = 0;
    const auto close = [&] {
        if (firstGlyph == 0) return;
        put32(groups, first);
        put32(groups, last);
        put32(groups, firstGlyph);
        ++groupCount;
    };
    for (size_t at = 0; at < characters.size(); ++at) {
        const quint32 code = characters[at].unicode(), glyph = reached[at];
        if (glyph == 0 || glyph >= glyphs) continue;
        if (firstGlyph != 0 && code == last + 1 && glyph == firstGlyph + (code - first)) {
            last = code;
            continue;
        }
        close();
        first = last = code;
        firstGlyph = glyph;
    }
    close();
    cmap.clear();
    put16(cmap, 0);
    put16(cmap, 1);
    put16(cmap, 3);  // Windows' Unicode, of every plane.
    put16(cmap, 10);
    put32(cmap, 12);
    put16(cmap, 12);
    put16(cmap, 0);
    put32(cmap, static_cast<quint32>(16 + groups.size()));
    put32(cmap, 0);
    put32(cmap, groupCount);
    cmap += groups;
    std::vector<quint32> indexes(glyphs);
    for (quint32 index = 0; index < glyphs; ++index) indexes[index] = index;
    std::vector<QPointF> advances(glyphs);
    units.advancesForGlyphIndexes(indexes.data(), advances.data(), static_cast<int>(glyphs),
                                  QRawFont::UseDesignMetrics);
    quint32 widest = 0;
    hmtx.clear();
    for (const QPointF& advance : advances) {
        const auto width = static_cast<quint32>(std::max<long>(0, std::lround(advance.x())));
        widest = std::max(widest, width);
        put16(hmtx, width);
        put16(hmtx, 0);
    }
    head = QByteArray(54, '\0');
    set32(head, 0, 0x00010000);
    set32(head, 12, 0x5f0f3cf5);
    set16(head, 18, static_cast<quint32>(unitsPerEm));
    hhea = QByteArray(36, '\0');
    set32(hhea, 0, 0x00010000);
    set16(hhea, 4, static_cast<quint16>(std::lround(units.ascent())));
    set16(hhea, 6, static_cast<quint16>(-std::lround(units.descent())));
    set16(hhea, 8, static_cast<quint16>(std::lround(units.leading())));
    set16(hhea, 10, widest);
    set16(hhea, 18, 1);  // Upright carets.
    set16(hhea, 34, glyphs);
    // The face's own name says whether it is drawn bold or slanted; one that the engine makes so keeps the name of
    // the face it was made from.
    const QString style = font.styleName();
    quint32 macStyle = 0;
    for (const char* word : {"Bold", "Black", "Heavy", "Demi", "Semi", "Extra"})
        if (style.contains(QLatin1String(word), Qt::CaseInsensitive)) macStyle |= 1;
    if (style.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
        style.contains(QLatin1String("Oblique"), Qt::CaseInsensitive))
        macStyle |= 2;
    set16(head, 44, macStyle);
    maxp = QByteArray(6, '\0');
    set32(maxp, 0, 0x00005000);
    set16(maxp, 4, glyphs);
}

struct Point {
    qint32 x = 0, y = 0;
    bool onCurve = true;
    bool operator==(const Point&) const = default;
};

using Contour = std::vector<Point>;

Point pointOf(QPointF at, bool onCurve)
{
    // The engine's paths run downwards; a font's units run upwards from the baseline.
    return {static_cast<qint32>(std::lround(at.x())), static_cast<qint32>(std::lround(-at.y())), onCurve};
}

/// Quadratic pieces for the cubic curve from `p0` to `p3`, as their control and end points.
void addCubic(Contour& contour, QPointF p0, QPointF p1, QPointF p2, QPointF p3)
{
    // A cubic split in n pieces strays from each piece's single quadratic by at most this over n cubed.
    const QPointF third = p3 - 3 * p2 + 3 * p1 - p0;
    const double error = std::sqrt(3.0) / 36 * std::hypot(third.x(), third.y());
    const int pieces = std::clamp(static_cast<int>(std::ceil(std::cbrt(error / tolerance))), 1, 64);
    const auto at = [&](double t) {
        const double s = 1 - t;
        return s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
    };
    const auto slope = [&](double t) {
        const double s = 1 - t;
        return 3 * s * s * (p1 - p0) + 6 * s * t * (p2 - p1) + 3 * t * t * (p3 - p2);
    };
    for (int piece = 0; piece < pieces; ++piece) {
        const double t0 = static_cast<double>(piece) / pieces, t1 = static_cast<double>(piece + 1) / pieces;
        const double span = t1 - t0;
        const QPointF a = at(t0), b = at(t1);
        const QPointF c1 = a + slope(t0) * (span / 3), c2 = b - slope(t1) * (span / 3);
        contour.push_back(pointOf((3 * (c1 + c2) - a - b) / 4, false));
        contour.push_back(pointOf(b, true));
    }
}

std::vector<Contour> contoursOf(const QPainterPath& path)
{
    std::vector<Contour> contours;
    QPointF last;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF to(element.x, element.y);
        if (element.isMoveTo()) {
            contours.emplace_back();
            contours.back().push_back(pointOf(to, true));
        } else if (element.isLineTo()) {
            if (contours.empty()) contours.emplace_back(1, pointOf(last, true));
            contours.back().push_back(pointOf(to, true));
        } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
            if (contours.empty()) contours.emplace_back(1, pointOf(last, true));
            const QPainterPath::Element second = path.elementAt(i + 1), end = path.elementAt(i + 2);
            addCubic(contours.back(), last, to, QPointF(second.x, second.y), QPointF(end.x, end.y));
            last = QPointF(end.x, end.y);
            i += 2;
            continue;
        }
        last = to;
    }
    // The same point twice in a row, and the closing point that repeats the first, say nothing to the rasteriser.
    for (Contour& contour : contours) {
        contour.erase(std::unique(contour.begin(), contour.end()), contour.end());
        while (contour.size() > 1 && contour.back() == contour.front()) contour.pop_back();
    }
    std::erase_if(contours, [](const Contour& contour) { return contour.size() < 3; });
    // PostScript's outer contours run against the clock, TrueType's with it.
    for (Contour& contour : contours) std::reverse(contour.begin() + 1, contour.end());
    return contours;
}

struct Bounds {
    qint32 xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool any = false;
    void add(const Bounds& other)
    {
        if (!other.any) return;
        if (!any) {
            *this = other;
            return;
        }
        xMin = std::min(xMin, other.xMin), yMin = std::min(yMin, other.yMin);
        xMax = std::max(xMax, other.xMax), yMax = std::max(yMax, other.yMax);
    }
};

/// The glyph's record in TrueType's encoding: its contours' ends, no instructions, and each point's flags and
/// coordinates as steps from the point before, a byte where a step is short.
QByteArray glyphOf(const std::vector<Contour>& contours, Bounds& bounds)
{
    if (contours.empty()) return {};
    bounds = {};
    bounds.any = true;
    bounds.xMin = bounds.yMin = INT32_MAX;
    bounds.xMax = bounds.yMax = INT32_MIN;
    for (const Contour& contour : contours)
        for (const Point& point : contour) {
            bounds.xMin = std::min(bounds.xMin, point.x), bounds.yMin = std::min(bounds.yMin, point.y);
            bounds.xMax = std::max(bounds.xMax, point.x), bounds.yMax = std::max(bounds.yMax, point.y);
        }
    QByteArray glyph;
    put16(glyph, static_cast<quint32>(contours.size()));
    put16(glyph, static_cast<quint16>(bounds.xMin));
    put16(glyph, static_cast<quint16>(bounds.yMin));
    put16(glyph, static_cast<quint16>(bounds.xMax));
    put16(glyph, static_cast<quint16>(bounds.yMax));
    quint32 end = 0;
    for (const Contour& contour : contours) {
        end += static_cast<quint32>(contour.size());
        put16(glyph, end - 1);
    }
    put16(glyph, 0);
    QByteArray flags, xs, ys;
    const auto step = [](qint32 delta, quint8 shortBit, quint8 sameBit, quint8& flag, QByteArray& out) {
        if (delta == 0) {
            flag |= sameBit;
        } else if (delta > -256 && delta < 256) {
            flag |= shortBit;
            if (delta > 0) flag |= sameBit;
            out += static_cast<char>(std::abs(delta));
        } else {
            put16(out, static_cast<quint16>(delta));
        }
    };
    Point previous{0, 0, true};
    for (const Contour& contour : contours)
        for (const Point& point : contour) {
            quint8 flag = point.onCurve ? 0x01 : 0x00;
            step(point.x - previous.x, 0x02, 0x10, flag, xs);
            step(point.y - previous.y, 0x04, 0x20, flag, ys);
            flags += static_cast<char>(flag);
            previous = point;
        }
    glyph += flags + xs + ys;
    while (glyph.size() % 4) glyph += '\0';
    return glyph;
}

}  // namespace

bool trueTypeOutlinesOf(const QRawFont& font, QByteArray& head, QByteArray& hhea, QByteArray& maxp, QByteArray& hmtx,
                        QByteArray& cmap, QByteArray& loca, QByteArray& glyf)
{
    const bool tables = !head.isEmpty();
    if (tables && font.fontTable("CFF ").isEmpty() && font.fontTable("CFF2").isEmpty()) return false;
    if (!tables) {
        metricsOf(font, head, hhea, maxp, hmtx, cmap);
        if (font.weight() >= QFont::DemiBold && (u16(head, 44) & 1) == 0) return false;
    }
    if (head.size() < 54 || maxp.size() < 6) return false;
    const int unitsPerEm = std::max<int>(16, u16(head, 18));
    QRawFont units = font;
    units.setPixelSize(unitsPerEm);
    // A font whose letters draw nothing is drawn some other way, as from pictures.
    for (const quint32 letter : units.glyphIndexesForString("A0"))
        if (letter == 0 || units.pathForGlyph(letter).isEmpty()) return false;

    const quint32 glyphs = u16(maxp, 4);
    const quint32 metrics = std::max<quint32>(1, u16(hhea, 34));
    QByteArray outlines, offsets;
    Bounds all;
    quint32 mostPoints = 0, mostContours = 0;
    for (quint32 index = 0; index < glyphs; ++index) {
        put32(offsets, static_cast<quint32>(outlines.size()));
        const std::vector<Contour> contours = contoursOf(units.pathForGlyph(index));
        Bounds bounds;
        outlines += glyphOf(contours, bounds);
        all.add(bounds);
        // A reader places a TrueType outline by its left side bearing, which must be where it begins.
        if (const qsizetype at = index < metrics ? index * 4 + 2 : metrics * 4 + (index - metrics) * 2;
            bounds.any && at + 2 <= hmtx.size())
            set16(hmtx, at, static_cast<quint16>(bounds.xMin));
        quint32 points = 0;
        for (const Contour& contour : contours) points += static_cast<quint32>(contour.size());
        mostPoints = std::max(mostPoints, points);
        mostContours = std::max(mostContours, static_cast<quint32>(contours.size()));
    }
    put32(offsets, static_cast<quint32>(outlines.size()));

    if (all.any) {
        set16(head, 36, static_cast<quint16>(all.xMin));
        set16(head, 38, static_cast<quint16>(all.yMin));
        set16(head, 40, static_cast<quint16>(all.xMax));
        set16(head, 42, static_cast<quint16>(all.yMax));
    }
    set16(head, 50, 1);  // Long offsets in loca.
    set16(head, 52, 0);  // The only glyph data format.
    QByteArray profile;
    put32(profile, 0x00010000);
    put16(profile, glyphs);
    put16(profile, mostPoints);
    put16(profile, mostContours);
    put16(profile, 0);  // No composite glyphs.
    put16(profile, 0);
    put16(profile, 2);  // Zones, as a font without instructions still says.
    for (int field = 0; field < 8; ++field) put16(profile, 0);
    maxp = profile;
    loca = offsets;
    glyf = outlines;
    return true;
}

}  // namespace talvo
