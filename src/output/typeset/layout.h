// The boxes that the typesetter lays a page out into, and the layout that makes and draws them.
#pragma once

#include "output/typeset/markup.h"
#include "output/typeset/page_layout.h"

#include <QVarLengthArray>

#include <array>
#include <unordered_map>

namespace talvo::typeset {

constexpr Fixed unlimited = Fixed::most();

struct Metrics {
    Fixed ascent, descent, leading;
    bool any = false;

    void add(const Face& face) { add(face.ascent, face.descent, face.leading); }
    void add(Fixed otherAscent, Fixed otherDescent, Fixed otherLeading)
    {
        if (!any) {
            *this = {otherAscent, otherDescent, otherLeading, true};
            return;
        }
        leading = max(leading + ascent, otherLeading + otherAscent) - max(ascent, otherAscent);
        ascent = max(ascent, otherAscent);
        descent = max(descent, otherDescent);
    }
    Fixed height() const { return (ascent + descent + max(Fixed(), leading)).ceiled(); }
};

struct LineBox {
    int from = 0, to = 0;  ///< Of the block's characters.
    Fixed x, y, width, textWidth;
    Metrics metrics;
};

/// A block's characters, each with its face and advance.
struct Characters {
    struct Character {
        QChar c;
        bool breakBefore = false;  ///< Where a line may break within a word, before it.
        bool picture = false;      ///< It stands for a picture, as tall as its run says.
        quint32 glyph = 0;
        Fixed advance;
        Face* face = nullptr;
        const Run* run = nullptr;
    };
    std::vector<Character> at;

    int size() const { return int(at.size()); }
};

struct BlockBox {
    const Block* block = nullptr;
    Fixed x, y;
    std::shared_ptr<Characters> characters;
    QVarLengthArray<LineBox, 1> lines;  ///< Most blocks have one line.
};

struct TableBox;
/// A table laid out, where its flow puts it. The same table at the same width is laid out once for all pages.
struct PlacedTable {
    std::shared_ptr<const TableBox> box;
    Fixed x, y;
};
struct FlowBox {
    std::vector<std::variant<BlockBox, PlacedTable>> items;
};

struct TableBox {
    std::shared_ptr<const Table> table;
    Fixed width, height;
    Fixed effectiveBorder[4];
    std::vector<Fixed> columnPositions, widths, rowPositions, heights;
    std::vector<FlowBox> cells;
    std::vector<std::array<Fixed, 4>> paddings;  ///< Of each cell, by edge.
    Fixed minimumWidth, maximumWidth;
};

/// What a flow's layout keeps track of, as the rich text's layout does.
struct Room {
    Fixed left, right, y;
    Fixed contentsWidth, minimumWidth, maximumWidth = unlimited;
};

inline bool whiteSpace(QChar c)
{
    return c.isSpace() && c != QChar(0xa0) && c != QChar::LineSeparator;
}

// Borders of collapsed tables: each edge is the wider of a cell's and its neighbour's.
struct EdgeData {
    double width = 0;
    int cellClass = 0;  ///< 0 no cell, 1 no border, 4 a border of the cell's own.
    Edge edge = Top;

    bool operator<(const EdgeData& other) const
    {
        if (width != other.width) return width < other.width;
        if (cellClass != other.cellClass) return cellClass < other.cellClass;
        if (edge == Top && other.edge == Bottom) return true;
        if (edge == Bottom && other.edge == Top) return false;
        if (edge == Left && other.edge == Right) return true;
        return false;
    }
};

struct Typesetter::Layout {
    Typesetter& setter;
    /// Each block is measured once, though a table lays its cells out twice.
    std::unordered_map<const Block*, std::shared_ptr<Characters>>& measured;
    /// Of the tables of this page alone, which a page too long for its sheet lays out again wider.
    std::unordered_map<const Table*, ColumnBounds> bounds;
    // Drawing, in the order the rich text draws.
    std::vector<PageDrawing::Item>& items;
    const Typesetter::Pictures& picture;
    /// Glyphs of one face and colour drawn one after another on a line, held until the line ends or something else is
    /// drawn: one run for them paints as the runs of each would.
    const Face* heldFace = nullptr;
    QColor heldColor;
    std::vector<quint32>& heldGlyphs;
    std::vector<QPointF>& heldPositions;

    std::shared_ptr<Characters> charactersOf(const Block& block);
    std::shared_ptr<Characters> measure(const Block& block);
    /// Lays out `block` into the room at its `y`, as one paragraph of the rich text.
    BlockBox layoutBlock(const Block& block, Room& room);
    /// Lays `flow` out into `box`, whose room is kept for what it holds now.
    void layoutFlow(const Flow& flow, Room& room, Fixed width, FlowBox& box);
    static Fixed frameWidth(const Table& table, const Room& room);
    static const Cell* adjacent(const Table& table, const Cell& cell, Edge edge);
    static EdgeData cellEdge(const Cell* cell, Edge edge);
    static EdgeData axisEdge(const Table& table, const Cell& cell, Edge edge);
    Fixed cellPadding(const Table& table, const Cell& cell, Edge edge) const;
    void layoutCell(const Cell& cell, Fixed width, Room& room, FlowBox& box);
    /// A flow laid out only to be measured, its room kept from cell to cell.
    FlowBox scratch;
    /// Whether the table's layout needs to know how wide its cells would be, or only how narrow they may be.
    static bool needsWidest(const Table& table, bool nested);
    /// The widest word of the blocks of `flow`.
    Fixed widestWord(const Flow& flow);
    /// Those of a table that pages share (`kept`) are kept for them all. The widest are left unlimited where the
    /// table's layout does not need them.
    const ColumnBounds& columnBounds(const std::shared_ptr<const Table>& table, const TableBox& box, bool kept,
                                     bool nested);
    void layoutTable(const std::shared_ptr<const Table>& table, TableBox& box, Fixed frameWidth, bool nested,
                     bool kept);
    void draw(PageDrawing::Item&& item);
    void drawGlyph(const Face& face, const QColor& color, quint32 glyph, QPointF position);
    void drawHeldGlyphs();
    void drawFlow(const FlowBox& flow, QPointF offset);
    void drawBlock(const BlockBox& box, QPointF offset);
    void drawTable(const TableBox& box, QPointF offset);
    void drawBorders(const Table& table, const Cell& cell, const QRectF& rect);
    double anchorOffset(const Table& table, const Cell& cell, const EdgeData& edgeData, Edge orthogonal,
                        bool couldContinue) const;
    static Edge opposite(Edge edge) { return Edge((edge + 2) % 4); }
    static int floorOf(double value) { return int(std::floor(value)); }
    static int ceilOf(double value) { return int(std::ceil(value)); }
};

}  // namespace talvo::typeset
