// Measures text, breaks it into lines, and draws what a page is made of.
#pragma once

#include "output/report/run.h"

#include <QRawFont>
#include <QRgb>

class QPainter;

namespace talvo::banded {

struct Font {
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool muted = false;

    bool operator==(const Font&) const = default;
};

/// What is on a page, or on a strip of one.
struct Marks {
    struct Text {
        QPointF at;  ///< The left end of its baseline.
        QString text;
        Font font;
    };
    struct Fill {
        QRectF area;
        QRgb color;
    };
    struct Picture {
        QRectF frame;
        QString path;
    };

    std::vector<Text> texts;
    std::vector<Fill> fills;
    std::vector<Picture> pictures;

    void take(Marks&& others, QPointF offset);
};

class Typesetter {
public:
    /// With a `grid`, every character takes one cell of that size whatever its font, as in a text file.
    Typesetter(const Layout& layout, std::optional<QSizeF> grid);

    const std::optional<QSizeF>& grid() const { return grid_; }

    /// The font of `shown`, in a listing whose type is reduced by `scale`.
    Font fontOf(const Shown& shown, double scale = 1) const;
    double lineHeight(const Font& font) const;
    /// From the top of a line.
    double baseline(const Font& font) const;
    /// `points` of white space, as whole lines where there is a grid.
    double space(double points) const;
    /// What an indent and the gap between columns are measured in.
    double em(double scale = 1) const;

    double width(QStringView line, const Font& font);
    double widestLine(const QString& text, const Font& font);
    /// Breaks at line ends and between words, and inside a word that is too long by itself.
    QStringList wrap(const QString& text, const Font& font, double room);
    QString elide(QString line, const Font& font, double room);

    void paint(const Marks& marks, QPainter& painter);

private:
    struct Glyph {
        quint32 index = 0;
        float advance = -1;
    };
    struct Face {
        QRawFont outlines;
        std::vector<Glyph> glyphs;  // By character, as far as they have been needed.

        const Glyph& glyph(QChar character);
    };

    Face& faceOf(const Font& font);
    void paintTexts(std::span<const Marks::Text> texts, QPainter& painter);

    const Layout& layout_;
    std::optional<QSizeF> grid_;
    std::array<Face, 4> faces_;
};

}  // namespace talvo::banded
