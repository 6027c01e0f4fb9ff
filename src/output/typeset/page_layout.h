// Lays a read page out as the rich text lays out its HTML, to the 64th of a pixel, and draws it. Fonts and the widths
// of their strings are kept from page to page.
#pragma once

#include "output/drawing/page_drawing.h"
#include "output/typeset/fixed.h"
#include "output/typeset/page_tree.h"
#include "output/typeset/string_keys.h"

#include <QHash>
#include <QPixmap>
#include <QRawFont>

#include <functional>
#include <memory>
#include <unordered_map>

namespace talvo::typeset {

struct TableBox;
struct Characters;

/// A font as the layout measures it.
struct Face {
    QRawFont raw;
    Fixed ascent, descent, leading;
    /// The glyphs and their advances of the strings set in it so far.
    struct Shaped {
        QList<quint32> glyphs;
        std::vector<Fixed> advances;
    };
    TextMap<Shaped> shaped;
    /// The glyph and advance of each letter below `lettersKept` met so far: with neither kerning nor shaping, such a
    /// letter has the same glyph and advance wherever it stands, as a string's glyphs are found letter by letter.
    struct Letter {
        quint32 glyph = 0;
        Fixed advance;
        bool known = false;
    };
    static constexpr char16_t lettersKept = 0x800;
    std::vector<Letter> letters;

    /// Throws `Unknown` for a letter that the rich text sets otherwise than by its glyph in this face.
    const Shaped& shape(QStringView text);
    const Letter& letter(QChar c);
    /// A letter that takes no room and is not drawn, with glyph 0.
    static bool unseen(QChar c);
};

/// How narrow each column of a table may be and how wide its cells would make it, which its width does not change.
struct ColumnBounds {
    std::vector<Fixed> minimum, maximum;
};

class Typesetter {
public:
    Typesetter();
    ~Typesetter();

    struct Page {
        double width = 0, height = 0;  ///< Of the whole document, as the rich text gives its size.
        std::vector<PageDrawing::Item> items;
    };
    /// The picture that a page names, as its document would show it.
    using Pictures = std::function<QPixmap(const QString& source)>;
    /// `flow` laid out as wide as `room`, or wider by as much as it is too long for it, as the statements' pages are
    /// (then drawn smaller to fit). None where it takes what is not known after all.
    std::optional<Page> set(const Flow& flow, QSizeF room, const Pictures& pictures);

private:
    struct Layout;
    friend struct Layout;
    Face& face(const TextStyle& style);
    /// Where a line may break within `word`, after its first letter.
    const std::vector<int>& breaksWithin(QStringView word);

    std::vector<std::pair<TextStyle, std::shared_ptr<Face>>> faces_;
    struct TableKey {
        const Table* table;
        int width;
        bool operator==(const TableKey&) const = default;
    };
    struct TableKeyHash {
        size_t operator()(const TableKey& key) const noexcept { return qHashMulti(0, key.table, key.width); }
    };
    static constexpr size_t tablesKept = 5'000;
    /// The tables of the pages' flows laid out so far, by table and width: most repeat from page to page.
    std::unordered_map<TableKey, std::shared_ptr<const TableBox>, TableKeyHash> tables_;
    /// The bounds of the columns of the tables that pages share, whatever their width, each with its table.
    std::unordered_map<const Table*, std::pair<std::shared_ptr<const Table>, ColumnBounds>> bounds_;
    TextMap<std::vector<int>> breaks_;
    // Kept from page to page, so that their room is not made again for each.
    std::vector<quint32> heldGlyphs_;
    std::vector<QPointF> heldPositions_;
    size_t mostItems_ = 0;  ///< Drawn on one page so far.
    /// The characters and tables of pages set before, their room reused by the next page where nothing else holds them.
    std::vector<std::shared_ptr<Characters>> characters_;
    /// Of the page being set, by its blocks; its buckets are kept for the next.
    std::unordered_map<const Block*, std::shared_ptr<Characters>> measured_;
    std::vector<std::shared_ptr<TableBox>> tableBoxes_;
    size_t freeCharacters_ = 0, freeTableBoxes_ = 0;  ///< Those before are the current page's.
    std::shared_ptr<Characters> freeCharacters();
    std::shared_ptr<TableBox> freeTableBox();
};

}  // namespace talvo::typeset
