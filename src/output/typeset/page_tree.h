// A statement's page read into what the typesetter lays out: blocks of styled text and tables of cells, nested as
// the rich text nests them. Only what the statements' pages use is known; a page with anything else is not read,
// and is laid out by the rich text instead.
#pragma once

#include "output/typeset/string_keys.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace talvo::typeset {

struct TextStyle {
    QString family;
    int pixels = 0;  ///< 0 where the size is in points.
    double points = 0;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;

    bool operator==(const TextStyle&) const = default;
    QFont font() const;
};

/// Text of one style; a line separator ends a line. A picture stands for one character.
struct Run {
    QString text;
    TextStyle style;
    QString picture;  ///< Its source, where the run is a picture of `width` by `height` pixels.
    int width = 0;
    int height = 0;
};

struct Block {
    std::vector<Run> runs;
    TextStyle style;  ///< Of the block itself, which an empty line takes.
    Qt::Alignment align = Qt::AlignLeft;

    bool empty() const { return runs.empty(); }
    bool startsWithLineSeparator() const { return !runs.empty() && runs[0].text.startsWith(QChar::LineSeparator); }
};

struct Table;
struct Flow {
    /// A block always comes first and after each table.
    std::vector<std::variant<Block, std::shared_ptr<Table>>> items;
};

struct Length {
    enum Kind { Variable, Pixels, Percent } kind = Variable;
    double value = 0;
};

enum Edge { Top, Right, Bottom, Left };

struct Cell {
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    Flow flow;
    double padding[4] = {-1, -1, -1, -1};  ///< Below 0: the table's cell padding.
    double border[4] = {0, 0, 0, 0};       ///< Solid black where above 0.
    std::optional<QColor> background;
    Length width;
};

struct Table {
    int rows = 0, columns = 0;
    std::vector<Cell> cells;
    std::vector<int> grid;  ///< The cell at each row and column.
    std::vector<Length> columnWidths;
    Length width;
    Qt::Alignment align = Qt::AlignLeft;
    double border = 0;
    double cellPadding = 0;
    double cellSpacing = 2;
    bool collapse = false;

    const Cell* at(int row, int column) const
    {
        return row < 0 || column < 0 || row >= rows || column >= columns ? nullptr
                                                                         : &cells[grid[row * columns + column]];
    }
};

/// The tables that pages read so far have in their own flow, by their HTML: most repeat from page to page, and are
/// read once. They hold for one style sheet.
struct TableCache {
    QString rules;
    ByText<std::shared_ptr<Table>> tables;  ///< Null for a table without cells.
    QSet<size_t> seen;                      ///< The tables met once, which are kept if they come again.
};

/// The flow of a whole document as `HtmlStyle::document` writes it; none where it holds what is not known.
std::optional<Flow> readPage(const QString& html, const QFont& defaultFont, TableCache* tables = nullptr);

}  // namespace talvo::typeset
