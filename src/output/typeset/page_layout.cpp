#include "output/typeset/page_layout.h"

#include <QTextBoundaryFinder>

namespace talvo::typeset {
namespace {

/// Thrown where a page turns out to need what the typesetter does not do.
struct Unknown {};

constexpr Fixed unlimited = Fixed::most();

struct Metrics {
    Fixed ascent, descent, leading;
    bool any = false;

    void add(const Face& face)
    {
        if (!any) {
            *this = {face.ascent, face.descent, face.leading, true};
            return;
        }
        leading = max(leading + ascent, face.leading + face.ascent) - max(ascent, face.ascent);
        ascent = max(ascent, face.ascent);
        descent = max(descent, face.descent);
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
    QString text;
    std::vector<Face*> faces;
    std::vector<Fixed> advances;
    std::vector<const Run*> runs;
    std::vector<quint32> glyphs;
    std::vector<bool> breakBefore;
};

struct BlockBox {
    const Block* block = nullptr;
    Fixed x, y;
    std::shared_ptr<Characters> characters;
    std::vector<LineBox> lines;
};

struct TableBox;
struct FlowBox {
    std::vector<std::variant<BlockBox, std::shared_ptr<TableBox>>> items;
};

struct TableBox {
    const Table* table = nullptr;
    Fixed x, y, width, height;
    Fixed effectiveBorder[4];
    std::vector<Fixed> columnPositions, widths, rowPositions, heights;
    std::vector<FlowBox> cells;
    Fixed minimumWidth, maximumWidth;
};

/// What a flow's layout keeps track of, as the rich text's layout does.
struct Room {
    Fixed left, right, y;
    Fixed contentsWidth, minimumWidth, maximumWidth = unlimited;
};

bool whiteSpace(QChar c)
{
    return c.isSpace() && c != QChar(0xa0) && c != QChar::LineSeparator;
}

}  // namespace

const Face::Shaped& Face::shape(const QString& text)
{
    auto known = shaped.find(text);
    if (known != shaped.end()) return *known;
    Shaped result;
    result.glyphs = raw.glyphIndexesForString(text);
    if (result.glyphs.size() != text.size()) throw Unknown();
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(result.glyphs, QRawFont::UseDesignMetrics);
    for (const QPointF& advance : advances) result.advances.push_back(Fixed::real(advance.x()));
    if (shaped.size() > 50'000) shaped.clear();
    return *shaped.insert(text, std::move(result));
}

struct Typesetter::Layout {
    Typesetter& setter;

    std::shared_ptr<Characters> charactersOf(const Block& block)
    {
        auto characters = std::make_shared<Characters>();
        for (const Run& run : block.runs) {
            if (!run.picture.isEmpty()) throw Unknown();
            Face& face = setter.face(run.style);
            // Words are measured whole, so that a string repeated on every page is measured once.
            qsizetype at = 0;
            while (at < run.text.size()) {
                qsizetype end = at;
                const bool space = whiteSpace(run.text[at]);
                while (end < run.text.size() && whiteSpace(run.text[end]) == space &&
                       run.text[end] != QChar::LineSeparator)
                    ++end;
                if (end == at) ++end;
                const QString piece = run.text.mid(at, end - at);
                if (piece == QChar(QChar::LineSeparator)) {
                    characters->glyphs.push_back(0);
                    characters->advances.push_back({});
                } else {
                    const Face::Shaped& shaped = face.shape(piece);
                    for (qsizetype i = 0; i < piece.size(); ++i) {
                        characters->glyphs.push_back(shaped.glyphs[i]);
                        characters->advances.push_back(shaped.advances[i]);
                    }
                }
                for (qsizetype i = at; i < end; ++i) {
                    characters->faces.push_back(&face);
                    characters->runs.push_back(&run);
                }
                at = end;
            }
            characters->text += run.text;
        }
        characters->breakBefore.assign(characters->text.size() + 1, false);
        QTextBoundaryFinder lines(QTextBoundaryFinder::Line, characters->text);
        for (qsizetype at = lines.toNextBoundary(); at > 0; at = lines.toNextBoundary())
            characters->breakBefore[at] = true;
        return characters;
    }

    /// Lays out `block` into the room at its `y`, as one paragraph of the rich text.
    BlockBox layoutBlock(const Block& block, Room& room)
    {
        BlockBox box{&block, room.left, room.y, charactersOf(block), {}};
        const Characters& text = *box.characters;
        const Fixed lineWidth = room.right - room.left;
        Fixed minimumWidth, maximumWidth;
        Face& blockFace = setter.face(block.style);
        const int size = int(text.text.size());
        int at = 0;
        while (true) {
            LineBox line{at, at, {}, {}, lineWidth, {}, {}};
            Fixed spaces;
            int committed = at;
            bool separated = false;
            Fixed minw;
            while (at < size) {
                const QChar c = text.text[at];
                if (c == QChar::LineSeparator) {
                    if (committed == line.from && at == line.from)
                        line.metrics.add(*text.faces[at]), line.metrics.add(blockFace);
                    else
                        line.metrics.add(*text.faces[at]);
                    ++at;
                    committed = at;
                    separated = true;
                    break;
                }
                if (whiteSpace(c)) {
                    while (at < size && whiteSpace(text.text[at])) spaces += text.advances[at++];
                    if (spaces > lineWidth) {
                        spaces = lineWidth;
                        break;
                    }
                    continue;
                }
                // A word, up to where the line may break.
                int end = at;
                Fixed word;
                do {
                    word += text.advances[end];
                    ++end;
                } while (end < size && !whiteSpace(text.text[end]) && text.text[end] != QChar::LineSeparator &&
                         !text.breakBefore[end]);
                minw = max(minw, word);
                if (committed > line.from && line.textWidth + spaces + word > lineWidth) break;
                if (word > lineWidth) throw Unknown();  // The rich text would break it anywhere.
                for (int i = committed; i < end; ++i) line.metrics.add(*text.faces[i]);
                line.textWidth += spaces + word;
                spaces = {};
                at = committed = end;
            }
            if (at >= size && !separated && spaces > Fixed() && committed > line.from &&
                line.textWidth + spaces <= lineWidth) {
                for (int i = committed; i < at; ++i) line.metrics.add(*text.faces[i]);
                line.textWidth += spaces;
                committed = at;
            } else if (at >= size && !separated && committed == line.from && spaces > Fixed()) {
                for (int i = committed; i < at; ++i) line.metrics.add(*text.faces[i]);
                line.textWidth += spaces;
                committed = at;
            }
            line.to = committed;
            if (!separated) at = std::max(at, committed);
            if (!line.metrics.any) line.metrics.add(blockFace);
            minimumWidth = max(minimumWidth, minw);
            maximumWidth += line.textWidth;
            if (line.textWidth > Fixed() && at < size) maximumWidth += spaces;
            // Placed where the rich text places it.
            line.y = room.y - box.y;
            room.y += line.metrics.height();
            if (lineWidth != unlimited) {
                if (block.align & Qt::AlignRight)
                    line.x = lineWidth - line.textWidth;
                else if (block.align & Qt::AlignHCenter)
                    line.x = (lineWidth - line.textWidth) / 2;
            }
            room.contentsWidth = max(room.contentsWidth, line.textWidth);
            box.lines.push_back(line);
            if (at >= size && !separated) break;
            if (at >= size && separated) {
                // The empty line after a last separator.
                LineBox last{at, at, {}, room.y - box.y, lineWidth, {}, {}};
                last.metrics.add(blockFace);
                room.y += last.metrics.height();
                box.lines.push_back(last);
                break;
            }
        }
        room.minimumWidth = max(room.minimumWidth, minimumWidth);
        if (maximumWidth > Fixed()) room.maximumWidth = max(room.maximumWidth, maximumWidth);
        return box;
    }

    FlowBox layoutFlow(const Flow& flow, Room& room, Fixed width)
    {
        FlowBox box;
        Fixed maximumBlockWidth;
        const TableBox* previousTable = nullptr;
        for (size_t i = 0; i < flow.items.size(); ++i) {
            const auto& item = flow.items[i];
            if (const auto* table = std::get_if<std::shared_ptr<Table>>(&item)) {
                auto laid = std::make_shared<TableBox>();
                const Fixed tableWidth = width != Fixed() ? width : frameWidth(**table, room);
                layoutTable(**table, *laid, tableWidth, width != Fixed());
                laid->x = room.left;
                laid->y = room.y;
                if (room.right - room.left > laid->width) {
                    if ((*table)->align & Qt::AlignRight)
                        laid->x += room.right - laid->width;
                    else if ((*table)->align & Qt::AlignHCenter)
                        laid->x += (room.right - laid->width) / 2;
                }
                room.y += laid->height;
                room.minimumWidth = max(room.minimumWidth, laid->minimumWidth);
                room.maximumWidth = min(room.maximumWidth, laid->maximumWidth);
                previousTable = laid.get();
                box.items.emplace_back(std::move(laid));
                continue;
            }
            const Block& block = std::get<Block>(item);
            const bool beforeTable = i + 1 < flow.items.size() && block.empty();
            const Fixed y = room.y;
            const Fixed maximum = room.maximumWidth;
            room.maximumWidth = {};
            BlockBox laid = layoutBlock(block, room);
            if (beforeTable) {
                room.y = y;
            } else if (previousTable && block.empty()) {
                room.y = y;
            } else if (previousTable && block.startsWithLineSeparator()) {
                const Fixed first = laid.lines[0].metrics.height();
                room.y -= first;
                laid.y -= first;
            }
            maximumBlockWidth = max(maximumBlockWidth, room.maximumWidth);
            room.maximumWidth = maximum;
            previousTable = nullptr;
            box.items.emplace_back(std::move(laid));
        }
        if (room.maximumWidth == unlimited && maximumBlockWidth > Fixed())
            room.maximumWidth = maximumBlockWidth;
        else
            room.maximumWidth = max(room.maximumWidth, maximumBlockWidth);
        return box;
    }

    static Fixed frameWidth(const Table& table, const Room& room)
    {
        const double most = std::max(0.0, (room.right - room.left).toReal());
        switch (table.width.kind) {
        case Length::Percent: return Fixed::real(most * table.width.value / 100);
        case Length::Pixels: return Fixed::real(table.width.value);
        case Length::Variable: return Fixed::real(most);
        }
        return {};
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

    static Edge opposite(Edge edge) { return Edge((edge + 2) % 4); }

    static const Cell* adjacent(const Table& table, const Cell& cell, Edge edge)
    {
        switch (edge) {
        case Left: return table.at(cell.row, cell.column - 1);
        case Right: return table.at(cell.row, cell.column + cell.columnSpan);
        case Top: return table.at(cell.row - 1, cell.column);
        case Bottom: return table.at(cell.row + cell.rowSpan, cell.column);
        }
        return nullptr;
    }

    static EdgeData cellEdge(const Cell* cell, Edge edge)
    {
        if (!cell) return {};
        if (cell->border[edge] > 0) return {cell->border[edge], 4, edge};
        return {0, 1, edge};
    }

    static EdgeData axisEdge(const Table& table, const Cell& cell, Edge edge)
    {
        EdgeData result = cellEdge(&cell, edge);
        if (!table.collapse) return result;
        const Cell* other = adjacent(table, cell, edge);
        result = std::max(result, cellEdge(other, opposite(edge)));
        if (other) {
            const bool vertical = edge == Left || edge == Right;
            const bool shares = vertical ? cell.row == other->row : cell.column == other->column;
            if (!shares) result = std::max(result, cellEdge(adjacent(table, *other, opposite(edge)), edge));
        }
        return result;
    }

    Fixed cellPadding(const Table& table, const Cell& cell, Edge edge) const
    {
        const Fixed padding = cell.padding[edge] < 0 ? Fixed::real(table.cellPadding) : Fixed::real(cell.padding[edge]);
        double border = axisEdge(table, cell, edge).width;
        if (table.collapse) border /= 2;
        return padding + Fixed::real(border);
    }

    FlowBox layoutCell(const Cell& cell, Fixed width, Room& room)
    {
        room = {};
        room.right = width;
        return layoutFlow(cell.flow, room, width);
    }

    void layoutTable(const Table& table, TableBox& box, Fixed frameWidth, bool nested)
    {
        if (!table.collapse || table.border != 0) throw Unknown();
        box.table = &table;
        const int rows = table.rows, columns = table.columns;
        double outer[4] = {0, 0, 0, 0};
        for (int r = 0; r < rows; ++r) {
            const auto widest = [&](int c, Edge edge) {
                outer[edge] = std::max(outer[edge], cellEdge(table.at(r, c), edge).width);
            };
            if (r == 0)
                for (int c = 0; c < columns; ++c) widest(c, Top);
            if (r == rows - 1)
                for (int c = 0; c < columns; ++c) widest(c, Bottom);
            widest(0, Left);
            widest(columns - 1, Right);
        }
        for (int edge = 0; edge < 4; ++edge) box.effectiveBorder[edge] = Fixed::real(outer[edge] / 2).rounded();
        const Fixed leftMargin = box.effectiveBorder[Left], rightMargin = box.effectiveBorder[Right];
        const Fixed topMargin = box.effectiveBorder[Top];
        const Fixed contentsWidth = frameWidth;

        Fixed remaining = contentsWidth - box.effectiveBorder[Left] - box.effectiveBorder[Right];
        const Fixed initialTotal = remaining;
        box.widths.assign(columns, {});
        std::vector<Fixed> minWidths(columns, Fixed::whole(1)), maxWidths(columns, unlimited);
        for (int i = 0; i < columns; ++i)
            for (int r = 0; r < rows; ++r) {
                const Cell& cell = *table.at(r, i);
                if (cell.columnSpan > 1 && i != cell.column) continue;
                const Fixed padding = cellPadding(table, cell, Left) + cellPadding(table, cell, Right);
                Room room;
                layoutCell(cell, unlimited, room);
                Fixed share = room.minimumWidth + padding;
                for (int n = 0; n < cell.columnSpan; ++n) {
                    const int col = i + n;
                    const Fixed w = share / (cell.columnSpan - n);
                    minWidths[col] = max(minWidths[col], w).ceiled();
                    share -= minWidths[col];
                    if (share <= Fixed()) break;
                }
                Fixed maxW = maxWidths[i];
                if (room.maximumWidth != unlimited)
                    maxW = maxW == unlimited ? room.maximumWidth + padding : max(maxW, room.maximumWidth + padding);
                if (maxW == unlimited) continue;
                maxW = maxW.ceiled();
                share = maxW;
                for (int n = 0; n < cell.columnSpan; ++n) {
                    const int col = i + n;
                    Fixed w = share / (cell.columnSpan - n);
                    if (maxWidths[col] != unlimited) w = max(maxWidths[col], w);
                    maxWidths[col] = max(minWidths[col], w);
                    share -= maxWidths[col];
                    if (share <= Fixed()) break;
                }
            }
        Fixed totalPercentage, totalMinWidth;
        int variableColumns = 0;
        // Whether a column is as narrow as its words let it be, which words broken anywhere would change.
        bool boundByMinimum = false;
        for (int i = 0; i < columns; ++i) {
            const Length& length = table.columnWidths[i];
            if (length.kind == Length::Pixels) {
                minWidths[i] = box.widths[i] = max(Fixed::real(length.value), minWidths[i]);
                remaining -= box.widths[i];
            } else if (length.kind == Length::Percent) {
                totalPercentage += Fixed::real(length.value);
            } else {
                ++variableColumns;
                box.widths[i] = minWidths[i];
                remaining -= minWidths[i];
            }
            totalMinWidth += minWidths[i];
        }
        {
            const Fixed totalPercentaged = initialTotal * totalPercentage / 100;
            Fixed remainingMinWidths = totalMinWidth;
            for (int i = 0; i < columns; ++i) {
                remainingMinWidths -= minWidths[i];
                if (table.columnWidths[i].kind != Length::Percent) continue;
                const Fixed allotted = Fixed::real(table.columnWidths[i].value);
                const Fixed percentWidth = totalPercentaged * allotted / totalPercentage;
                box.widths[i] =
                    percentWidth >= minWidths[i]
                        ? std::clamp(percentWidth, minWidths[i], max(minWidths[i], remaining - remainingMinWidths))
                        : minWidths[i];
                boundByMinimum |= box.widths[i] == minWidths[i];
                remaining -= box.widths[i];
            }
        }
        if (variableColumns > 0 && remaining <= Fixed()) boundByMinimum = true;
        if (variableColumns > 0 && remaining > Fixed()) {
            std::vector<int> proper;
            for (int i = 0; i < columns; ++i)
                if (table.columnWidths[i].kind == Length::Variable && maxWidths[i] != unlimited) proper.push_back(i);
            Fixed last = remaining;
            while (remaining > Fixed()) {
                for (size_t k = 0; k < proper.size(); ++k) {
                    const int col = proper[k];
                    const Fixed w = min(maxWidths[col] - box.widths[col], remaining / int(proper.size() - k));
                    box.widths[col] += w;
                    remaining -= w;
                }
                if (remaining == last) break;
                last = remaining;
            }
            for (const int col : proper) boundByMinimum |= box.widths[col] < maxWidths[col];
            if (remaining > Fixed() && table.width.kind != Length::Variable) {
                const Fixed each = remaining / variableColumns;
                for (int col = 0; col < columns; ++col)
                    if (table.columnWidths[col].kind == Length::Variable) box.widths[col] += each;
            }
        }
        Fixed error;
        for (int i = 0; i < columns; ++i) {
            const Fixed original = box.widths[i];
            box.widths[i] = (box.widths[i] - error).rounded();
            error = box.widths[i] - original;
        }
        box.columnPositions.assign(columns, {});
        box.columnPositions[0] = leftMargin;
        for (int i = 1; i < columns; ++i) box.columnPositions[i] = box.columnPositions[i - 1] + box.widths[i - 1];
        const Fixed usedWidth = box.columnPositions.back() + box.widths.back() - leftMargin;
        // Columns rounded past the table's width: the rich text measures its cells again with words broken anywhere,
        // which comes to the same widths unless a column is held by its narrowest.
        if (usedWidth > contentsWidth && (boundByMinimum || nested)) throw Unknown();

        box.heights.assign(rows, {});
        box.rowPositions.assign(rows, {});
        box.rowPositions[0] = topMargin;
        box.cells.assign(table.cells.size(), {});
        for (int r = 0; r < rows; ++r) {
            if (r > 0) box.rowPositions[r] = box.rowPositions[r - 1] + box.heights[r - 1];
            for (int c = 0; c < columns; ++c) {
                const Cell& cell = *table.at(r, c);
                if (cell.column != c) continue;
                const Fixed width = box.columnPositions[c + cell.columnSpan - 1] + box.widths[c + cell.columnSpan - 1] -
                                    box.columnPositions[c] - cellPadding(table, cell, Left) -
                                    cellPadding(table, cell, Right);
                Room room;
                FlowBox laid = layoutCell(cell, width, room);
                const Fixed height =
                    (room.y + cellPadding(table, cell, Bottom) + cellPadding(table, cell, Top)).rounded();
                box.heights[r] = max(box.heights[r], height);
                box.cells[&cell - table.cells.data()] = std::move(laid);
            }
        }
        box.minimumWidth = box.columnPositions[0];
        box.maximumWidth = box.columnPositions[0];
        for (int i = 0; i < columns; ++i) {
            box.minimumWidth += minWidths[i];
            if (maxWidths[i] != unlimited) box.maximumWidth += maxWidths[i];
        }
        box.minimumWidth += rightMargin;
        box.maximumWidth += rightMargin;
        box.height = box.rowPositions.back() + box.heights.back() + box.effectiveBorder[Bottom];
        box.width = leftMargin + usedWidth + rightMargin;
    }

    // Drawing, in the order the rich text draws.
    std::vector<PageDrawing::Item>& items;

    void drawFlow(const FlowBox& flow, QPointF offset)
    {
        for (const auto& item : flow.items) {
            if (const auto* table = std::get_if<std::shared_ptr<TableBox>>(&item))
                // A table is drawn from the whole pixel nearest its place, so that its borders meet.
                drawTable(
                    **table,
                    QPointF(QPointF(offset.x() + (*table)->x.toReal(), offset.y() + (*table)->y.toReal()).toPoint()));
            else
                drawBlock(std::get<BlockBox>(item), offset);
        }
    }

    void drawBlock(const BlockBox& box, QPointF offset)
    {
        const Characters& text = *box.characters;
        for (const LineBox& line : box.lines) {
            const Fixed baseline = Fixed::real(offset.y()) + box.y + line.y + line.metrics.ascent;
            Fixed at = Fixed::real(offset.x()) + box.x + line.x;
            int i = line.from;
            while (i < line.to) {
                const Run* run = text.runs[i];
                const Face* face = text.faces[i];
                QList<quint32> glyphs;
                QList<QPointF> positions;
                for (; i < line.to && text.runs[i] == run; ++i) {
                    if (text.text[i] != QChar::LineSeparator) {
                        glyphs << text.glyphs[i];
                        positions << QPointF(at.toReal(), baseline.toReal());
                    }
                    at += text.advances[i];
                }
                if (glyphs.isEmpty()) continue;
                QGlyphRun glyphRun;
                glyphRun.setRawFont(face->raw);
                glyphRun.setGlyphIndexes(glyphs);
                glyphRun.setPositions(positions);
                items.push_back(PageDrawing::Glyphs{glyphRun, run->style.color});
            }
        }
    }

    static int floorOf(double value) { return int(std::floor(value)); }
    static int ceilOf(double value) { return int(std::ceil(value)); }

    double anchorOffset(const Table& table, const Cell& cell, const EdgeData& edgeData, Edge orthogonal,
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
                if (((edgeVertical == vertical) && continuation) || (!edgeVertical && vertical)) competing = data;
            }
            if (orthogonalToo && data.width > orthogonalData.width) orthogonalData = data;
        };
        check(cell, orthogonal, false, true);
        if (const Cell* other = adjacent(table, cell, orthogonal)) check(*other, edgeData.edge, couldContinue, false);
        if (const Cell* other = adjacent(table, cell, edgeData.edge)) {
            const bool shares = orthogonal == Left ? cell.column == other->column
                                : orthogonal == Right
                                    ? cell.column + cell.columnSpan == other->column + other->columnSpan
                                : orthogonal == Top ? cell.row == other->row
                                                    : cell.row + cell.rowSpan == other->row + other->rowSpan;
            if (shares) check(*other, orthogonal, false, true);
        }
        const double offset = orthogonalData.width / 2;
        return competing < edgeData ? -offset : offset;
    }

    void drawTable(const TableBox& box, QPointF offset)
    {
        const Table& table = *box.table;
        for (int r = 0; r < table.rows; ++r)
            for (int c = 0; c < table.columns; ++c) {
                const Cell& cell = *table.at(r, c);
                if (cell.column != c) continue;
                const QRectF rect(offset.x() + box.columnPositions[c].toReal(),
                                  offset.y() + box.rowPositions[r].toReal(),
                                  (box.columnPositions[c + cell.columnSpan - 1] + box.widths[c + cell.columnSpan - 1] -
                                   box.columnPositions[c])
                                      .toReal(),
                                  box.heights[r].toReal());
                if (cell.background) items.push_back(PageDrawing::Fill{rect, *cell.background, false});
                drawBorders(table, cell, QRectF(rect.toRect()));
                drawFlow(box.cells[&cell - table.cells.data()],
                         rect.topLeft() +
                             QPointF(cellPadding(table, cell, Left).toReal(), cellPadding(table, cell, Top).toReal()));
            }
    }

    void drawBorders(const Table& table, const Cell& cell, const QRectF& rect)
    {
        for (const Edge edge : {Top, Left, Right, Bottom}) {
            const EdgeData data = axisEdge(table, cell, edge);
            if (data.width == 0) continue;
            QPointF p1, p2;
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
            const QPointF offset = edge == Top      ? QPointF(0, -ceilOf(half))
                                   : edge == Bottom ? QPointF(0, floorOf(half))
                                   : edge == Left   ? QPointF(-ceilOf(half), 0)
                                                    : QPointF(floorOf(half), 0);
            p1 += offset;
            p2 += offset;
            items.push_back(PageDrawing::Fill{QRectF(p1, QPointF(p2.x() + wh, p2.y() + wv)), Qt::black, true});
        }
    }
};

Typesetter::Typesetter() = default;
Typesetter::~Typesetter() = default;

Face& Typesetter::face(const TextStyle& style)
{
    const QString key = style.family + '\n' + QString::number(style.pixels) + '\n' + QString::number(style.points) +
                        (style.bold ? "b" : "") + (style.italic ? "i" : "");
    auto known = faces_.find(key);
    if (known == faces_.end()) {
        auto face = std::make_shared<Face>();
        face->raw = QRawFont::fromFont(style.font());
        if (!face->raw.isValid()) throw Unknown();
        face->ascent = Fixed::real(face->raw.ascent());
        face->descent = Fixed::real(face->raw.descent());
        face->leading = Fixed::real(face->raw.leading());
        known = faces_.insert(key, face);
    }
    return **known;
}

std::optional<Typesetter::Page> Typesetter::set(const Flow& flow, double width)
{
    Page page;
    try {
        Layout layout{*this, page.items};
        Room room;
        room.right = Fixed::real(width);
        const FlowBox box = layout.layoutFlow(flow, room, {});
        Fixed widest = room.right;
        for (const auto& item : box.items)
            if (const auto* table = std::get_if<std::shared_ptr<TableBox>>(&item))
                widest = max(widest, (*table)->width);
        page.width = max(widest, room.contentsWidth).toReal();
        page.height = room.y.toReal();
        layout.drawFlow(box, {});
    } catch (const Unknown&) {
        return std::nullopt;
    }
    return page;
}

}  // namespace talvo::typeset
