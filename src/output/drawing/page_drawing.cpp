/*
 * Replays a drawing's items in their order through a painter, each going by its variant type to
 * the overload that draws it.
 */
#include "output/drawing/page_drawing.h"

#include <QPainter>

namespace talvo {
namespace {

struct Painting {
    QPainter& painter;

    void operator()(const PageDrawing::Glyphs& glyphs) const
    {
        painter.setPen(glyphs.color);
        painter.drawGlyphRun({}, glyphs.run);
    }
    void operator()(const PageDrawing::Line& line) const
    {
        painter.setPen(QPen(line.color, line.width, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(line.line);
    }
    void operator()(const PageDrawing::Fill& fill) const
    {
        // Put back afterwards, or one fill's setting would carry over to the lines and pictures
        // drawn after it.
        const bool before = painter.testRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::Antialiasing, fill.antialiased);
        painter.fillRect(fill.rect, fill.color);
        painter.setRenderHint(QPainter::Antialiasing, before);
    }
    void operator()(const PageDrawing::Picture& picture) const { painter.drawImage(picture.rect, picture.image); }
};

}  // namespace

void paint(const PageDrawing& drawing, QPainter& painter)
{
    painter.save();
    // Combined with the painter's own transform rather than replacing it, so a caller's scale from
    // points to device pixels still applies.
    painter.setTransform(drawing.transform, true);
    for (const PageDrawing::Item& item : drawing.items) std::visit(Painting{painter}, item);
    painter.restore();
}

}  // namespace talvo
