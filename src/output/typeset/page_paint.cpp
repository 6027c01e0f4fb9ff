// What a laid-out page draws: its lines of glyphs, and its cells' backgrounds and borders, in the order the rich text
// draws them and where.
#include "output/typeset/layout.h"

namespace talvo::typeset {

// `offset` is where the flow's own origin lies on the page; the places of its items are relative
// to it. `drawTable` calls back here for the content of each cell, so nested tables are drawn by
// the same path.
void Typesetter::Layout::drawFlow(const FlowBox& flow, QPointF offset)
{
    for (const auto& item : flow.items) {
        if (const auto* table = std::get_if<PlacedTable>(&item))
            // A table is drawn from the whole pixel nearest its place, so that its borders meet.
            drawTable(*table->box,
                      QPointF(QPointF(offset.x() + table->x.toReal(), offset.y() + table->y.toReal()).toPoint()));
        else
            drawBlock(std::get<BlockBox>(item), offset);
    }
}

void Typesetter::Layout::draw(PageDrawing::Item&& item)
{
    // Glyphs still held came before this item, so they must be added first; otherwise a fill or
    // picture drawn after them would end up beneath them.
    drawHeldGlyphs();
    items.push_back(std::move(item));
}

void Typesetter::Layout::drawGlyph(const Face& face, const QColor& color, quint32 glyph, QPointF position)
{
    // A run has one face and one colour, so a change of either ends it. The glyphs of neighbouring
    // characters are otherwise gathered into one item.
    if (heldFace != &face || heldColor != color) {
        drawHeldGlyphs();
        heldFace = &face;
        heldColor = color;
    }
    heldGlyphs.push_back(glyph);
    heldPositions.push_back(position);
}

void Typesetter::Layout::drawHeldGlyphs()
{
    // Also covers the start of a page, when `heldFace` is still null because no glyph has been
    // drawn.
    if (heldGlyphs.empty()) return;
    QGlyphRun run;
    run.setRawFont(heldFace->raw);
    run.setGlyphIndexes(QList<quint32>(heldGlyphs.begin(), heldGlyphs.end()));
    run.setPositions(QList<QPointF>(heldPositions.begin(), heldPositions.end()));
    items.push_back(PageDrawing::Glyphs{std::move(run), heldColor});
    heldGlyphs.clear();
    heldPositions.clear();
}

void Typesetter::Layout::drawBlock(const BlockBox& box, QPointF offset)
{
    const std::vector<Characters::Character>& text = box.characters->at;
    for (const LineBox& line : box.lines) {
        // Summed in 64ths like the layout and made a double only at the end, so that the drawing
        // rounds as the layout did.
        const double baseline = (Fixed::real(offset.y()) + box.y + line.y + line.metrics.ascent).toReal();
        Fixed at = Fixed::real(offset.x()) + box.x + line.x;
        for (int i = line.from; i < line.to; ++i) {
            const Characters::Character& character = text[i];
            if (character.picture) {
                const QPixmap pixmap = picture(character.run->picture);
                const double height = character.run->height;
                draw(PageDrawing::Picture{QRectF(at.toReal(), baseline - height, character.advance.toReal(), height),
                                          pixmap.toImage(), pixmap.cacheKey()});
            } else if (character.c != QChar::LineSeparator && !Face::unseen(character.c)) {
                drawGlyph(*character.face, character.run->style.color, character.glyph, QPointF(at.toReal(), baseline));
            }
            // Added for characters that draw nothing as well; separators and unseen letters have
            // an advance of zero, so they leave the place unchanged.
            at += character.advance;
        }
        // A run of glyphs ends with its line: a PDF places each of its glyphs from the one before.
        drawHeldGlyphs();
    }
}

void Typesetter::Layout::drawTable(const TableBox& box, QPointF offset)
{
    const Table& table = *box.table;
    for (int r = 0; r < table.rows; ++r)
        for (int c = 0; c < table.columns; ++c) {
            const Cell& cell = *table.at(r, c);
            // A cell that spans columns is met at each of them, but drawn only at its first: one
            // over columns 1 and 2 is skipped at 2.
            if (cell.column != c) continue;
            // The width runs to the right edge of the last column spanned, so space between
            // columns is included: columns at 0 and 50, 48 and 30 wide, give a cell of 80.
            const QRectF rect(offset.x() + box.columnPositions[c].toReal(), offset.y() + box.rowPositions[r].toReal(),
                              (box.columnPositions[c + cell.columnSpan - 1] + box.widths[c + cell.columnSpan - 1] -
                               box.columnPositions[c])
                                  .toReal(),
                              box.heights[r].toReal());
            if (cell.background) draw(PageDrawing::Fill{rect, *cell.background, false});
            // The background and content use the exact rectangle, the borders one rounded to whole
            // pixels. The background goes first and the content last, so neither the fill nor the
            // cell's own borders cover its text.
            drawBorders(table, cell, QRectF(rect.toRect()));
            // `box.cells` and `box.paddings` run parallel to `table.cells`, so the cell's place in
            // that vector is the index into both.
            drawFlow(box.cells[&cell - table.cells.data()],
                     rect.topLeft() + QPointF(box.paddings[&cell - table.cells.data()][Left].toReal(),
                                              box.paddings[&cell - table.cells.data()][Top].toReal()));
        }
}

// How far the end of a border moves at the corner with `orthogonal`: half the width of the widest
// crossing border found. It is negative, which lengthens the border through the corner, where this
// border wins, and positive, which cuts it short, where another does. A crossing border 2 wide
// gives -1 or 1.
double Typesetter::Layout::anchorOffset(const Table& table, const Cell& cell, const EdgeData& edgeData, Edge orthogonal,
                                        bool couldContinue) const
{
    EdgeData competing, orthogonalData;
    const auto check = [&](const Cell& at, Edge competingEdge, bool continuation, bool orthogonalToo) {
        const EdgeData data = axisEdge(table, at, competingEdge);
        const bool vertical = competingEdge == Left || competingEdge == Right;
        const bool edgeVertical = edgeData.edge == Left || edgeData.edge == Right;
        if (edgeData < data) {
            competing = data;
        } else if (data.width == edgeData.width) {
            // At equal width a vertical border competes with a horizontal one, and a border in the
            // same direction competes only where `couldContinue` was given. Callers give it at the
            // right and bottom ends only, so two equal borders in a row do not both yield at their
            // joint.
            if (((edgeVertical == vertical) && continuation) || (!edgeVertical && vertical)) competing = data;
        }
        if (orthogonalToo && data.width > orthogonalData.width) orthogonalData = data;
    };
    check(cell, orthogonal, false, true);
    if (const Cell* other = adjacent(table, cell, orthogonal)) check(*other, edgeData.edge, couldContinue, false);
    if (const Cell* other = adjacent(table, cell, edgeData.edge)) {
        // The cell across the edge has a say only if it ends at the same corner. For `Right`, a
        // cell at column 0 spanning 2 and one at column 1 spanning 1 both end at 2, so they share
        // it.
        const bool shares = orthogonal == Left    ? cell.column == other->column
                            : orthogonal == Right ? cell.column + cell.columnSpan == other->column + other->columnSpan
                            : orthogonal == Top   ? cell.row == other->row
                                                  : cell.row + cell.rowSpan == other->row + other->rowSpan;
        if (shares) check(*other, orthogonal, false, true);
    }
    const double offset = orthogonalData.width / 2;
    return competing < edgeData ? -offset : offset;
}

void Typesetter::Layout::drawBorders(const Table& table, const Cell& cell, const QRectF& rect)
{
    for (const Edge edge : {Top, Left, Right, Bottom}) {
        const EdgeData data = axisEdge(table, cell, edge);
        if (data.width == 0) continue;
        QPointF p1, p2;
        // The border's thickness, across for vertical edges in `wh` and down for horizontal ones
        // in `wv`. `p1` and `p2` run along the edge, and the thickness is added to `p2` to make
        // the rectangle.
        double wh = 0, wv = 0;
        switch (edge) {
        case Top:
            wv = data.width;
            p1 = rect.topLeft() + QPointF(floorOf(anchorOffset(table, cell, data, Left, false)), 0);
            p2 = rect.topRight() + QPointF(-ceilOf(anchorOffset(table, cell, data, Right, true)), 0);
            break;
        case Bottom:
            wv = data.width;
            p1 = rect.bottomLeft() + QPointF(floorOf(anchorOffset(table, cell, data, Left, false)), -wv);
            p2 = rect.bottomRight() + QPointF(-ceilOf(anchorOffset(table, cell, data, Right, true)), -wv);
            break;
        case Left:
            wh = data.width;
            p1 = rect.topLeft() + QPointF(0, floorOf(anchorOffset(table, cell, data, Top, false)));
            p2 = rect.bottomLeft() + QPointF(0, -ceilOf(anchorOffset(table, cell, data, Bottom, true)));
            break;
        case Right:
            wh = data.width;
            p1 = rect.topRight() + QPointF(-wh, floorOf(anchorOffset(table, cell, data, Top, false)));
            p2 = rect.bottomRight() + QPointF(-wh, -ceilOf(anchorOffset(table, cell, data, Bottom, true)));
            break;
        }
        const double half = data.width / 2;
        // Moves the border outwards by half, so that it straddles the cell's edge. Rounding up on
        // one side and down on the other makes both neighbours agree: 3 wide at an edge at 20, a
        // bottom border and the top border below it both cover 18 to 21.
        const QPointF offset = edge == Top      ? QPointF(0, -ceilOf(half))
                               : edge == Bottom ? QPointF(0, floorOf(half))
                               : edge == Left   ? QPointF(-ceilOf(half), 0)
                                                : QPointF(floorOf(half), 0);
        p1 += offset;
        p2 += offset;
        draw(PageDrawing::Fill{QRectF(p1, QPointF(p2.x() + wh, p2.y() + wv)), Qt::black, true});
    }
}

}  // namespace talvo::typeset
