// A layout, read and checked. The names follow its keys; docs/reports.md says what each means. Lengths are points.
#pragma once

#include "output/report/formula.h"

#include <QJsonObject>
#include <QMarginsF>
#include <QRectF>

#include <map>

namespace talvo::banded {

using Looks = unsigned;

namespace look {
enum : Looks {
    bold = 1U << 0,
    italic = 1U << 1,
    small = 1U << 2,
    large = 1U << 3,
    huge = 1U << 4,
    muted = 1U << 5,
    shaded = 1U << 6,
    overline = 1U << 7,
    underline = 1U << 8,
    doubleUnderline = 1U << 9,
    left = 1U << 10,
    center = 1U << 11,
    right = 1U << 12,
    elided = 1U << 13,
    fitted = 1U << 14,
    keep = 1U << 15,
    aligned = left | center | right,
};
}  // namespace look

struct Style {
    Looks looks = 0;
    std::vector<std::pair<FormulaId, Looks>> looksWhen;
    double size = 0;  ///< 0 for the layout's.
    FormulaId indent = noFormula;
};

struct NumberFormat {
    std::optional<int> places;
    bool plain = false;
    bool dollars = false;
    bool percent = false;
    bool brackets = false;
    bool blankZero = false;
    QString picture;
};

/// Something to print: a value, or lines of text.
struct Cell {
    FormulaId value = noFormula;
    std::vector<Template> text;
    NumberFormat format;
    Style style;
    FormulaId when = noFormula;

    bool isGiven() const { return value != noFormula || !text.empty(); }
};

struct ListColumn {
    QString id;
    Template head;
    Template over;
    Cell cell;
    Cell total;
    FormulaId when = noFormula;
    double width = 0;
    bool repeat = true;
};

struct CardEntry {
    Template label;
    Cell cell;
};

struct Item {
    enum class Kind { Text, Line, Box, Picture };

    Kind kind = Kind::Text;
    QRectF box;  ///< A width of 0 reaches to the right margin.
    Cell cell;
};

struct Row {
    enum class Kind { Text, Columns, ColumnHeads, Card, Items };
    /// What a row of columns shows where it has no cell of its own.
    enum class Show { Nothing, Values, Totals, Summary };

    Kind kind = Kind::Text;
    FormulaId when = noFormula;
    Style style;
    double space = 0;
    bool atBottom = false;
    bool isGroupTitle = false;  ///< Says "(continued)" when it is repeated.
    Cell text;                  ///< Or the label of a row of columns.
    Show show = Show::Nothing;
    std::map<QString, Cell> cells;
    std::vector<std::vector<CardEntry>> card;
    std::vector<Item> items;
    double height = 0;
};

using Band = std::vector<Row>;

struct Group {
    QString name;
    std::vector<FormulaId> by;
    Band head;
    Band foot;
    FormulaId newPage = noFormula;
    bool restartPages = false;
    bool repeatHead = true;
};

struct LabelSheet {
    int across = 1;
    QSizeF size;
    QSizeF gap;
};

struct Layout {
    /// Throws `Error`, saying where `json` is wrong.
    explicit Layout(const QJsonObject& json);

    Formulas formulas;
    std::map<QString, FormulaId> defined;
    std::map<QString, Value> defaults;

    Template title;
    Template subtitle;
    Template company;
    Template conditions;
    bool heading = true;

    QSizeF paper;
    QMarginsF margins;
    QString font;
    double size = 0;
    double leading = 0;

    std::vector<ListColumn> columns;
    bool placesColumnHeads = false;  ///< A band has them, so the page heading does not.
    std::vector<Group> groups;
    bool isSummary = false;  ///< The detail is printed once for the innermost group, not for each row.
    Band pageHead;
    Band before;
    Band detail;
    Band after;
    Band pageFoot;
    std::optional<LabelSheet> labels;
};

}  // namespace talvo::banded
