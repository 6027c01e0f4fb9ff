/*
 * Draws the chart in points on a painter scaled to the picture's dots. `drawChart` stacks darkened
 * discs for the side, lays the lid over them and adds the legend. `wholeOf` gives the sum that
 * both the angles and the percentages are measured against, and it must not be zero when
 * `drawDisc` or `drawLegend` has slices to draw.
 */
#include "output/pie_chart.h"

#include "output/pages.h"

#include <QPainter>

namespace talvo {
namespace {

// In points.
constexpr QSizeF paper{7 * pointsPerInch, 3 * pointsPerInch};
constexpr QRectF lid{10, 15, 270, 160};
constexpr int thickness = 24;
constexpr double legendLeft = 300;
constexpr double legendLine = 18;

constexpr double dotsPerPoint = 200 / pointsPerInch;
// Qt counts the angles of a pie in sixteenths of a degree.
constexpr int fullCircle = 360 * 16;

QColor colorOf(size_t slice)
{
    constexpr QRgb colors[]{0x4e79a7, 0xf28e2b, 0x59a14f, 0xe15759, 0x76b7b2, 0xedc948, 0xb07aa1};
    // The eighth slice gets the first colour again.
    return colors[slice % std::size(colors)];
}

Decimal wholeOf(const std::vector<PieSlice>& slices)
{
    Decimal whole;
    for (const PieSlice& slice : slices) whole += slice.amount.abs();
    return whole;
}

/// Clockwise from the top. `darkness` is in per cent, 100 for the slices' own colours.
void drawDisc(QPainter& painter, const std::vector<PieSlice>& slices, const QRectF& disc, int darkness)
{
    const Decimal whole = wholeOf(slices);
    Decimal passed;
    int start = 0;
    for (size_t slice = 0; slice < slices.size(); ++slice) {
        passed += slices[slice].amount.abs();
        // Rounding the running sum, not each slice, closes the circle exactly: seven equal slices
        // end at 823, 1646 and so on up to 5760.
        const int end = static_cast<int>(divide(passed * fullCircle, whole, 0).toInt());
        painter.setBrush(colorOf(slice).darker(darkness));
        // Qt measures from three o'clock and anticlockwise, hence the quarter turn and the
        // negative span. A slice too thin for one unit is skipped.
        if (end > start) painter.drawPie(disc, fullCircle / 4 - start, start - end);
        start = end;
    }
}

void drawLegend(QPainter& painter, const std::vector<PieSlice>& slices)
{
    const double height = legendLine * static_cast<double>(slices.size());
    QRectF line(legendLeft, (paper.height() - height) / 2, paper.width() - legendLeft - 10, legendLine);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::gray, 0.5));
    painter.drawRect(QRectF(line.topLeft(), QSizeF(line.width(), height)).adjusted(-6, -4, 6, 4));
    painter.setPen(Qt::black);
    painter.setFont(pageFont("Liberation Sans", 8));
    for (size_t slice = 0; slice < slices.size(); ++slice, line.translate(0, legendLine)) {
        // Each share is rounded by itself, so three equal slices read 33% each and add up to 99.
        const qint64 percent = divide(slices[slice].amount.abs() * 100, wholeOf(slices), 0).toInt();
        painter.fillRect(QRectF(line.left(), line.center().y() - 4, 8, 8), colorOf(slice));
        painter.drawText(line.adjusted(13, 0, 0, 0), Qt::AlignVCenter, slices[slice].label);
        painter.drawText(line, Qt::AlignVCenter | Qt::AlignRight, QString("%1%").arg(percent));
    }
}

}  // namespace

QImage drawChart(const std::vector<PieSlice>& slices)
{
    QImage picture((paper * dotsPerPoint).toSize(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    // No slices, or only zeros, leave the picture white; going on with zeros would divide by zero.
    if (wholeOf(slices).isZero()) return picture;

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(dotsPerPoint, dotsPerPoint);
    painter.setPen(Qt::NoPen);
    // From the lowest disc up, so that each covers the one beneath except for a rim of one point.
    // No pen yet, as outlines would streak the side.
    for (int below = thickness; below > 0; --below) drawDisc(painter, slices, lid.translated(0, below), 140);
    painter.setPen(QPen(Qt::white, 0.5));
    drawDisc(painter, slices, lid, 100);
    drawLegend(painter, slices);
    return picture;
}

}  // namespace talvo
