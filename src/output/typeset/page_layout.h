// Lays a read page out as the rich text lays out its HTML, to the 64th of a pixel, and draws it. Fonts and the widths
// of their strings are kept from page to page.
#pragma once

#include "output/page_drawing.h"
#include "output/typeset/fixed.h"
#include "output/typeset/page_tree.h"

#include <QHash>
#include <QRawFont>

#include <memory>

namespace talvo::typeset {

/// A font as the layout measures it.
struct Face {
    QRawFont raw;
    Fixed ascent, descent, leading;
    /// The glyphs and their advances of the strings set in it so far.
    struct Shaped {
        QList<quint32> glyphs;
        std::vector<Fixed> advances;
    };
    QHash<QString, Shaped> shaped;

    const Shaped& shape(const QString& text);
};

class Typesetter {
public:
    Typesetter();
    ~Typesetter();

    struct Page {
        double width = 0, height = 0;  ///< Of the whole document, as the rich text gives its size.
        std::vector<PageDrawing::Item> items;
    };
    /// `flow` laid out `width` pixels wide. None where it takes what is not known after all.
    std::optional<Page> set(const Flow& flow, double width);

private:
    struct Layout;
    QHash<QString, std::shared_ptr<Face>> faces_;
    friend struct Layout;
    Face& face(const TextStyle& style);
};

}  // namespace talvo::typeset
