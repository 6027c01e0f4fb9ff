// What a page draws, kept as a list: the same page is painted on the screen or a printer through `paint`, and written
// straight into a PDF without going through a painter. A typesetter that knows its pages' geometry makes these;
// pages that cannot be drawn so keep painting through `Pages::paint`.
#pragma once

#include <QColor>
#include <QGlyphRun>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QTransform>

#include <variant>
#include <vector>

class QPainter;

namespace talvo {

struct PageDrawing {
    /// Glyphs of one font, each at its own position (its baseline's left end).
    struct Glyphs {
        QGlyphRun run;
        QColor color = Qt::black;
    };
    /// A stroked line with flat ends.
    struct Line {
        QLineF line;
        double width = 1;
        QColor color = Qt::black;
    };
    /// A filled rectangle, as a cell's or a heading's background. An antialiased one covers the pixels that its edges
    /// cross in part, as the borders of rich text's tables are drawn.
    struct Fill {
        QRectF rect;
        QColor color;
        bool antialiased = false;
    };
    /// A picture scaled into `rect`. Pictures with the same `key` are the same picture, which a PDF holds once.
    struct Picture {
        QRectF rect;
        QImage image;
        qint64 key = 0;
    };
    using Item = std::variant<Glyphs, Line, Fill, Picture>;

    /// From the items' units to points from the paper's top left corner.
    QTransform transform;
    /// Drawn in order, each over those before it.
    std::vector<Item> items;
};

/// Draws `drawing` with `painter`, whose unit is one point from the paper's corner.
void paint(const PageDrawing& drawing, QPainter& painter);

}  // namespace talvo
