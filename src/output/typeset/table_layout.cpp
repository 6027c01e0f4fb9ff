// Tables with collapsed borders: their columns shared out and their rows set as the rich text sets them.
#include "output/typeset/layout.h"

#include <QVarLengthArray>

namespace talvo::typeset {

// Looks from the row and column in which the cell begins and steps over its span: a cell in column
// 1 that spans 2 finds its right neighbour in column 3. The callers take null as no neighbour.
const Cell* Typesetter::Layout::adjacent(const Table& table, const Cell& cell, Edge edge)
{
    switch (edge) {
    case Left: return table.at(cell.row, cell.column - 1);
    case Right: return table.at(cell.row, cell.column + cell.columnSpan);
    case Top: return table.at(cell.row - 1, cell.column);
    case Bottom: return table.at(cell.row + cell.rowSpan, cell.column);
    }
    return nullptr;
}

EdgeData Typesetter::Layout::cellEdge(const Cell* cell, Edge edge)
{
    if (!cell) return {};
    if (cell->border[edge] > 0) return {cell->border[edge], 4, edge};
    return {0, 1, edge};
}

// The cell's own edge competes with the facing edge of its neighbour. Where the neighbour begins
// in another row or column, the cell beyond that facing edge joins in: for a cell in row 1 whose
// right neighbour spans rows 0 and 1, the right edge of the cell before that neighbour in row 0
// counts too.
EdgeData Typesetter::Layout::axisEdge(const Table& table, const Cell& cell, Edge edge)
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

// A negative padding in the cell means that the table's holds, while zero is the cell's own. A
// collapsed border is shared with the neighbour, so each side takes half: padding 4 with a border
// of 1 gives 4.5.
Fixed Typesetter::Layout::cellPadding(const Table& table, const Cell& cell, Edge edge) const
{
    const Fixed padding = cell.padding[edge] < 0 ? Fixed::real(table.cellPadding) : Fixed::real(cell.padding[edge]);
    double border = axisEdge(table, cell, edge).width;
    if (table.collapse) border /= 2;
    return padding + Fixed::real(border);
}

// Serves both to measure, with an unlimited width, and to set. The room is begun afresh, so its
// minimum width, maximum width and y afterwards tell of this cell alone.
void Typesetter::Layout::layoutCell(const Cell& cell, Fixed width, Room& room, FlowBox& box)
{
    room = {};
    room.right = width;
    layoutFlow(cell.flow, room, width, box);
}

bool Typesetter::Layout::needsWidest(const Table& table, bool nested)
{
    // Only the columns of no set width share out what room is left by how wide their cells would be; and only a table
    // within a cell gives its own width to the cell's.
    if (nested) return true;
    for (const Length& width : table.columnWidths)
        if (width.kind == Length::Variable) return true;
    // widestWord takes each item for a Block, and std::get would throw on another kind, so a cell
    // that holds one sends the table to the full measuring.
    for (const Cell& cell : table.cells)
        for (const auto& item : cell.flow.items)
            if (!std::holds_alternative<Block>(item)) return true;
    return false;
}

Fixed Typesetter::Layout::widestWord(const Flow& flow)
{
    // The words as a block laid out without a limit meets them: a picture or a space is none.
    Fixed widest;
    for (const auto& item : flow.items) {
        const std::vector<Characters::Character>& text = charactersOf(std::get<Block>(item))->at;
        const int size = int(text.size());
        for (int at = 0; at < size;) {
            const Characters::Character& first = text[at];
            if (first.picture || first.c == QChar::LineSeparator || whiteSpace(first.c)) {
                ++at;
                continue;
            }
            Fixed word;
            // The first character is taken before the breaks are tested: one with breakBefore
            // begins a word, and testing it first would leave the outer loop standing on it.
            do {
                word += text[at].advance;
                ++at;
            } while (at < size && !whiteSpace(text[at].c) && text[at].c != QChar::LineSeparator &&
                     !text[at].breakBefore && !text[at].picture);
            widest = max(widest, word);
        }
    }
    return widest;
}

// Finds each column's narrowest and widest width from the contents and paddings of its cells, so
// `box.paddings` must be filled before. Where needsWidest says no, the widest widths all stay
// unlimited.
const ColumnBounds& Typesetter::Layout::columnBounds(const std::shared_ptr<const Table>& shared, const TableBox& box,
                                                     bool kept, bool nested)
{
    const Table& table = *shared;
    const bool widest = needsWidest(table, nested);
    if (kept) {
        if (const auto known = setter.bounds_.find(&table); known != setter.bounds_.end()) return known->second.second;
    } else if (const auto known = bounds.find(&table); known != bounds.end()) {
        return known->second;
    }
    const auto padding = [&](const Cell& cell, Edge edge) { return box.paddings[&cell - table.cells.data()][edge]; };
    const int rows = table.rows, columns = table.columns;
    std::vector<Fixed> minWidths(columns, Fixed::whole(1)), maxWidths(columns, unlimited);
    for (int i = 0; i < columns; ++i)
        for (int r = 0; r < rows; ++r) {
            const Cell& cell = *table.at(r, i);
            // A cell over several columns is shared out from its first column only, which reaches
            // the others it covers.
            if (cell.columnSpan > 1 && i != cell.column) continue;
            const Fixed widthPadding = padding(cell, Left) + padding(cell, Right);
            Room room;
            if (widest)
                layoutCell(cell, unlimited, room, scratch);
            else
                room.minimumWidth = widestWord(cell.flow);
            // The narrowest is shared out over the cell's columns in 64ths, as it is; only the widest is rounded up to
            // a whole pixel. Two columns that share a cell's odd pixel would leave the columns after them a half
            // pixel each, and the rounding of their widths a pixel past the table.
            Fixed share = room.minimumWidth + widthPadding;
            // What a column already has beyond its share lessens the shares after it: a cell over
            // two columns that needs 100, where the first already has 70, asks 50 of the first,
            // leaves it at 70 and asks only 30 of the second.
            for (int n = 0; n < cell.columnSpan; ++n) {
                const int col = i + n;
                const Fixed w = share / (cell.columnSpan - n);
                minWidths[col] = max(minWidths[col], w);
                share -= minWidths[col];
                if (share <= Fixed()) break;
            }
            if (!widest) continue;
            // Unlimited stands for no widest width known yet, so the first one measured replaces
            // it and only later ones are compared with it.
            Fixed maxW = maxWidths[i];
            if (room.maximumWidth != unlimited)
                maxW =
                    maxW == unlimited ? room.maximumWidth + widthPadding : max(maxW, room.maximumWidth + widthPadding);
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
    ColumnBounds made{std::move(minWidths), std::move(maxWidths)};
    if (!kept) return bounds.emplace(&table, std::move(made)).first->second;
    // Emptying the store ends the references answered before, so a caller has to copy the bounds
    // before more tables are measured, as layoutTable does.
    if (setter.bounds_.size() > 5'000) setter.bounds_.clear();
    // The key is the table's address. The shared pointer kept beside the bounds holds the table
    // alive, so no other table can come to that address and be answered with these widths.
    return setter.bounds_.emplace(&table, std::pair{shared, std::move(made)}).first->second.second;
}

// Goes from paddings and outer borders to column widths, column positions and at last the cells
// row by row, each step reading what the earlier ones left in `box`. A case that it does not
// follow throws Unknown, which may leave `box` partly filled.
void Typesetter::Layout::layoutTable(const std::shared_ptr<const Table>& shared, TableBox& box, Fixed frameWidth,
                                     bool nested, bool kept)
{
    const Table& table = *shared;
    if (!table.collapse || table.border != 0) throw Unknown();
    box.table = shared;
    // Each cell's padding holds half its collapsed borders.
    box.paddings.resize(table.cells.size());
    for (const Cell& cell : table.cells)
        for (const Edge edge : {Top, Right, Bottom, Left})
            box.paddings[&cell - table.cells.data()][edge] = cellPadding(table, cell, edge);
    const auto padding = [&](const Cell& cell, Edge edge) { return box.paddings[&cell - table.cells.data()][edge]; };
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
    // The outer half of the widest border on each side lies around the cells, whose paddings hold
    // the inner half: a border of 4 gives 2 here.
    for (int edge = 0; edge < 4; ++edge) box.effectiveBorder[edge] = Fixed::real(outer[edge] / 2).rounded();
    const Fixed leftMargin = box.effectiveBorder[Left], rightMargin = box.effectiveBorder[Right];
    const Fixed topMargin = box.effectiveBorder[Top];
    const Fixed contentsWidth = frameWidth;

    Fixed remaining = contentsWidth - box.effectiveBorder[Left] - box.effectiveBorder[Right];
    const Fixed initialTotal = remaining;
    box.widths.assign(columns, {});
    const ColumnBounds& bounds = columnBounds(shared, box, kept, nested);
    // A copy, since the narrowest width of a column with a set width is raised to that width
    // below, while the stored bounds must stay as measured.
    QVarLengthArray<Fixed, 16> minWidths(bounds.minimum.begin(), bounds.minimum.end());
    const QVarLengthArray<Fixed, 16> maxWidths(bounds.maximum.begin(), bounds.maximum.end());
    Fixed totalPercentage, totalMinWidth;
    int variableColumns = 0;
    // Whether a column is as narrow as its words let it be, which words broken anywhere would change.
    bool boundByMinimum = false;
    // Set widths and the narrowest widths of variable columns are taken from `remaining` first.
    // Percentages are then limited by what is left, and the variable columns share the rest last.
    for (int i = 0; i < columns; ++i) {
        const Length& length = table.columnWidths[i];
        if (length.kind == Length::Pixels) {
            // Held wider than asked by its words, as a share of the width below.
            if (Fixed::real(length.value) < minWidths[i]) throw Unknown();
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
        // Percentages count from the room before any column took its part: with 400 to share and
        // columns of 25 and 50 percent, the total of 75 gives 300, of which they get 100 and 200.
        const Fixed totalPercentaged = initialTotal * totalPercentage / 100;
        Fixed remainingMinWidths = totalMinWidth;
        for (int i = 0; i < columns; ++i) {
            remainingMinWidths -= minWidths[i];
            if (table.columnWidths[i].kind != Length::Percent) continue;
            const Fixed allotted = Fixed::real(table.columnWidths[i].value);
            const Fixed percentWidth = totalPercentaged * allotted / totalPercentage;
            // Held wider than its share by its words, the rich text takes the room from its neighbours in ways
            // this layout does not follow.
            if (percentWidth < minWidths[i]) throw Unknown();
            // The upper limit leaves the later columns their narrowest widths: with 120 remaining
            // and 50 needed after this column, a share of 100 is cut to 70. The inner max keeps
            // that limit from falling below the lower one, for which std::clamp is undefined.
            box.widths[i] = percentWidth >= minWidths[i] ? std::clamp(percentWidth, minWidths[i],
                                                                      max(minWidths[i], remaining - remainingMinWidths))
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
        // Each round offers equal parts, and what a column does not need passes to those after it.
        // With 100 left and columns that lack 10 and 200, the first takes 10 and the second 90. A
        // round that hands out nothing ends the loop, as when all have their widest width.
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
        // Room beyond the widest widths is used up only if the table has a width of its own, in
        // equal parts over all variable columns, those without a known widest width included.
        if (remaining > Fixed() && table.width.kind != Length::Variable) {
            const Fixed each = remaining / variableColumns;
            for (int col = 0; col < columns; ++col)
                if (table.columnWidths[col].kind == Length::Variable) box.widths[col] += each;
        }
    }
    // Each column is rounded after giving back what rounding added to the one before, or taking
    // what it lost: three columns of 33.3 become 33, 34 and 33.
    Fixed error;
    for (int i = 0; i < columns; ++i) {
        const Fixed original = box.widths[i];
        box.widths[i] = (box.widths[i] - error).rounded();
        error = box.widths[i] - original;
    }
    // From here on the table must have at least one column and one row, as the first and last
    // entries are used without a test.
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
    box.cells.resize(table.cells.size());
    for (int r = 0; r < rows; ++r) {
        if (r > 0) box.rowPositions[r] = box.rowPositions[r - 1] + box.heights[r - 1];
        for (int c = 0; c < columns; ++c) {
            const Cell& cell = *table.at(r, c);
            if (cell.column != c) continue;
            // From the left of the first column to the right end of the last one covered, less the
            // paddings: columns at 2 and 52 with widths 50 and 30 and paddings of 4.5 leave 71.
            const Fixed width = box.columnPositions[c + cell.columnSpan - 1] + box.widths[c + cell.columnSpan - 1] -
                                box.columnPositions[c] - padding(cell, Left) - padding(cell, Right);
            Room room;
            layoutCell(cell, width, room, box.cells[&cell - table.cells.data()]);
            // Rounded to whole pixels, as the top margin is, so that each row begins on one.
            const Fixed height = (room.y + padding(cell, Bottom) + padding(cell, Top)).rounded();
            box.heights[r] = max(box.heights[r], height);
        }
    }
    // Set widths are already in `minWidths`. A column without a known widest width adds nothing to
    // the maximum.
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

}  // namespace talvo::typeset
