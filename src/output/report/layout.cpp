/*
 * Turns the JSON of a layout into a filled Layout. LayoutReader walks the top object through Keys,
 * from the page and the names to the columns, the groups, the bands and the labels, and hands
 * expressions and texts to the layout's Formulas, so that the result holds ids for them. The order
 * matters: rows look up columns, and columns, cards and items start from the number format of the
 * whole layout. Nested objects get a Keys of their own, and an Error raised on the way is wrapped
 * by the Layout constructor with the report's title.
 */
#include "output/report/layout.h"

#include "base/error.h"
#include "output/pages.h"
#include "output/report/keys.h"

namespace talvo::banded {
namespace {

constexpr double longestInches = 50;
constexpr double groupSpace = 7;

// Lengths stand in inches in the file and in points in the layout: at 72 points to the inch, a
// margin of 0.5 becomes 36.
double length(Keys& keys, const QString& key, double inches = 0, double least = 0)
{
    return keys.number(key, inches, least, longestInches) * pointsPerInch;
}

// refuse() throws, so an unknown word never yields a meaning; the message lists the known words in
// the map's order, which is sorted.
template <class Meaning>
Meaning meaningOf(const QString& word, const std::map<QString, Meaning>& words, const Keys& keys)
{
    if (const auto found = words.find(word); found != words.end()) return found->second;
    QStringList known;
    for (const auto& entry : words) known << entry.first;
    keys.refuse(QString("\"%1\" is none of: %2").arg(word, known.join(", ")));
}

Looks looksOf(const QString& text, const Keys& keys)
{
    static const std::map<QString, Looks> words{
        {"bold", look::bold},     {"italic", look::italic},     {"small", look::small},
        {"large", look::large},   {"huge", look::huge},         {"muted", look::muted},
        {"shaded", look::shaded}, {"overline", look::overline}, {"underline", look::underline},
        {"left", look::left},     {"center", look::center},     {"double", look::doubleUnderline},
        {"right", look::right},   {"elided", look::elided},     {"fitted", look::fitted},
        {"keep", look::keep}};
    // An empty text gives 0, so "style": "" clears the looks that a cell would take from its
    // column.
    Looks looks = 0;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) looks |= meaningOf(word, words, keys);
    return looks;
}

NumberFormat formatOf(Keys& keys, NumberFormat format)
{
    static const std::map<QString, bool NumberFormat::*> words{{"plain", &NumberFormat::plain},
                                                               {"dollars", &NumberFormat::dollars},
                                                               {"percent", &NumberFormat::percent},
                                                               {"brackets", &NumberFormat::brackets},
                                                               {"blankZero", &NumberFormat::blankZero}};
    if (keys.has("places")) format.places = static_cast<int>(keys.number("places", 0, 0, 12));
    if (!keys.has("format")) return format;
    // A "format" starts afresh but for the places. In a layout with "brackets" and 2 places, a
    // column with "percent" gets percent and 2 places, without brackets. This needs `places` to
    // stay the first member of NumberFormat.
    format = {format.places};
    const QString text = keys.text("format");
    if (text.contains('#') || text.contains('9'))
        format.picture = text;
    else
        for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) format.*meaningOf(word, words, keys) = true;
    return format;
}

QSizeF sizeOf(Keys& keys)
{
    return {length(keys, "width", 1, 0.1), length(keys, "height", 1, 0.1)};
}

QSizeF paperOf(Keys& keys)
{
    // In points: legal paper is 8.5 by 14 inches, which gives 612 by 1008.
    static const std::map<QString, QSizeF> papers{{"letter", letterPaper}, {"legal", {612, 1008}}, {"a4", {595, 842}}};
    QSizeF paper;
    if (keys.take("paper").isObject()) {
        Keys size = keys.object("paper");
        paper = sizeOf(size);
        size.finish();
    } else {
        paper = meaningOf(keys.text("paper", "letter"), papers, keys);
    }
    return keys.flag("landscape") ? paper.transposed() : paper;
}

class LayoutReader {
public:
    explicit LayoutReader(Layout& layout) : layout_(layout) {}

    void read(Keys keys)
    {
        // Taken and dropped, so that finish() lets a layout carry a remark.
        keys.take("note");
        readPage(keys);
        readNames(keys);
        // Must come before the columns, which copy it as their starting format.
        format_ = formatOf(keys, {});
        for (const QJsonValue one : keys.list("columns"))
            layout_.columns.push_back(column({one, QString("column %1").arg(layout_.columns.size() + 1)}));
        const QJsonArray groups = keys.list("groups");
        for (const QJsonValue one : groups)
            layout_.groups.push_back(group({one, QString("group %1").arg(layout_.groups.size() + 1)}));
        readBands(keys);
        if (keys.has("labels")) readLabels(keys.object("labels"));
        keys.finish();
    }

private:
    void readPage(Keys& keys)
    {
        layout_.heading = keys.flag("heading", !keys.has("labels"));
        if (!keys.has("title")) keys.refuse("a \"title\" is wanted");
        layout_.title = words(keys.text("title"));
        layout_.subtitle = words(keys.text("subtitle"));
        layout_.company = words(keys.text("company", "{_company}"));
        layout_.conditions = words(keys.text("conditions", "{_conditions}"));

        layout_.paper = paperOf(keys);
        Keys margin = keys.object("margin");
        layout_.margins = {length(margin, "left", 0.5), length(margin, "top", 0.5), length(margin, "right", 0.5),
                           length(margin, "bottom", 0.5)};
        margin.finish();
        const QSizeF room = layout_.paper.shrunkBy(layout_.margins);
        // At least half an inch must remain each way. Legal paper with the default margins keeps
        // 612 - 72 = 540 by 1008 - 72 = 936 points.
        if (room.width() < pointsPerInch / 2 || room.height() < pointsPerInch / 2)
            keys.refuse("the margins leave no room on the paper");
        layout_.font = keys.text("font", "Liberation Sans");
        layout_.size = keys.number("size", 9, 4, 72);
        layout_.leading = keys.number("leading", 1.38, 1, 4);
    }

    void readNames(Keys& keys)
    {
        Keys defined = keys.object("define");
        // Names are folded to lower case, so two that differ only in case share one entry, and the
        // later in key order wins.
        for (const QString& name : defined.names()) layout_.defined[name.toLower()] = formula(defined, name);
        Keys variables = keys.object("variables");
        for (const QString& name : variables.names()) {
            const QJsonValue given = variables.take(name);
            layout_.defaults[name.toLower()] = given.isBool()     ? Value(given.toBool())
                                               : given.isDouble() ? Value(Decimal::fromDouble(given.toDouble()))
                                                                  : Value(variables.text(name));
        }
    }

    void readBands(Keys& keys)
    {
        layout_.isSummary = keys.has("summaryBy");
        // The summary group comes after those listed under "groups", so it is the last.
        if (layout_.isSummary) layout_.groups.push_back({.name = "summary", .by = formulas(keys, "summaryBy")});
        layout_.pageHead = band(keys, "pageHead");
        layout_.before = band(keys, "before");
        layout_.detail = band(keys, "detail");
        // Only a missing "detail" gets the standard row; an empty list leaves the band without
        // rows.
        if (!keys.has("detail")) layout_.detail = {{.kind = Row::Kind::Columns, .show = values()}};
        layout_.pageFoot = band(keys, "pageFoot");

        const bool hasTotals =
            std::ranges::any_of(layout_.columns, [](auto& column) { return column.total.isGiven(); });
        // take() marks the key even when no column has a total, so that finish() does not refuse
        // it. When there are totals, false turns the row off and a text replaces its label.
        if (keys.take("total") != QJsonValue(false) && hasTotals) {
            layout_.after = {totalRow(keys.text("total", "Report total"), look::doubleUnderline)};
            layout_.after[0].space = groupSpace;
        }
        std::ranges::move(band(keys, "after"), std::back_inserter(layout_.after));
    }

    void readLabels(Keys keys)
    {
        layout_.labels = {static_cast<int>(keys.number("across", 1, 1, 20)),
                          sizeOf(keys),
                          {length(keys, "gapAcross"), length(keys, "gapDown")}};
        keys.finish();
    }

    ListColumn column(Keys keys)
    {
        // A column without an "id" goes by its "value" text, so of two columns with the same value
        // one needs an "id".
        ListColumn column{.id = keys.text("id", keys.text("value")).toLower()};
        if (column.id.isEmpty()) keys.refuse("a \"value\" or an \"id\" is wanted");
        if (findColumn(column.id)) keys.refuse(QString("an \"id\" other than \"%1\" is wanted").arg(column.id));
        column.head = words(keys.text("head"));
        column.over = words(keys.text("over"));
        column.cell = cell(keys, {.format = format_});
        // The condition belongs to the whole column, so it is moved out of the cell, which is left
        // with none.
        column.when = std::exchange(column.cell.when, noFormula);
        column.width = length(keys, "width");
        column.repeat = keys.flag("repeat", true);
        // Must follow cell(), since the total copies the format and style just read.
        column.total = {.format = column.cell.format, .style = column.cell.style};
        if (keys.take("total").isString()) {
            column.total.value = formula(keys, "total");
        } else if (keys.flag("total")) {
            if (!keys.has("value")) keys.refuse("a total needs a \"value\"");
            // With "value": "qty * price", true gives the formula "sum(qty * price)"; a text under
            // "total" is taken as the formula itself.
            column.total.value = layout_.formulas.add("sum(" + keys.text("value") + ")");
        }
        keys.finish();
        return column;
    }

    Group group(Keys keys)
    {
        // Without a name, "by": ["Year", "Month"] makes the group "year,month". Lower case matches
        // the group names that Formulas::tally keeps.
        Group group{.name = keys.text("name", keys.texts("by").join(',')).toLower(), .by = formulas(keys, "by")};
        if (keys.take("head").isString()) {
            // A group joins the list only after it is read, so the list is still empty for the
            // first, and only that one's title is shaded.
            const Looks looks = layout_.groups.empty() ? look::bold | look::shaded : look::bold;
            group.head = {
                {.style = {looks}, .space = groupSpace, .isGroupTitle = true, .text = text(keys.text("head"))}};
        } else {
            group.head = band(keys, "head");
        }
        if (keys.has("total")) group.foot = {totalRow(keys.text("total"), 0)};
        std::ranges::move(band(keys, "foot"), std::back_inserter(group.foot));
        group.newPage = formula(keys, "newPage");
        group.restartPages = keys.flag("restartPages");
        group.repeatHead = keys.flag("repeatHead", true);
        keys.finish();
        return group;
    }

    Row totalRow(const QString& label, Looks more)
    {
        return {.kind = Row::Kind::Columns,
                .style = {look::bold | look::overline | more},
                .space = 2,
                .text = text(label),
                .show = Row::Show::Totals};
    }

    Band band(Keys& keys, const QString& key)
    {
        Band rows;
        for (const QJsonValue one : keys.list(key)) {
            const QString where = QString("row %1 of \"%2\" of %3").arg(rows.size() + 1).arg(key, keys.where());
            // A bare text is short for a row with that one line.
            rows.push_back(one.isString() ? Row{.text = text(one.toString())} : row({one, where}));
        }
        return rows;
    }

    // The first form that fits decides, and only its keys are read. A row with both "card" and
    // "text" is read as a card, and finish() then refuses "text". With none of the deciding keys
    // it becomes a row of items, whose list may be empty.
    Row row(Keys keys)
    {
        Row row{.when = formula(keys, "when"), .style = style(keys, {})};
        // In points, unlike the lengths given in inches; the limit is the same 50 inches.
        row.space = keys.number("space", 0, 0, longestInches * pointsPerInch);
        row.atBottom = keys.flag("atBottom");
        if (keys.text("row") == "heads") {
            row.kind = Row::Kind::ColumnHeads;
            layout_.placesColumnHeads = true;
        } else if (keys.has("row") || keys.has("cells") || keys.has("label")) {
            readColumnsRow(keys, row);
        } else if (keys.has("card")) {
            row.kind = Row::Kind::Card;
            for (const QJsonValue stack : keys.list("card")) row.card.push_back(cardStack(stack, keys));
        } else if (keys.has("text")) {
            for (const QString& line : keys.texts("text")) row.text.text.push_back(words(line));
        } else {
            row.kind = Row::Kind::Items;
            row.height = length(keys, "height");
            for (const QJsonValue one : keys.list("items"))
                row.items.push_back(item({one, QString("item %1 of %2").arg(row.items.size() + 1).arg(keys.where())}));
        }
        keys.finish();
        return row;
    }

    void readColumnsRow(Keys& keys, Row& row)
    {
        row.kind = Row::Kind::Columns;
        if (layout_.columns.empty()) keys.refuse("the layout needs \"columns\"");
        // Not static, because values() depends on the layout being read.
        const std::map<QString, Row::Show> shows{{"values", values()}, {"totals", Row::Show::Totals}};
        if (keys.has("row")) row.show = meaningOf(keys.text("row"), shows, keys);
        if (keys.has("label")) row.text = text(keys.text("label"));
        Keys cells = keys.object("cells");
        for (const QString& id : cells.names()) {
            const ListColumn* column = findColumn(id.toLower());
            if (!column) cells.refuse(QString("there is no column \"%1\"").arg(id));
            // Starts from the column's format and style, so a cell needs to name only what
            // differs. An empty text stores a cell without a value.
            Cell own{.format = column->cell.format, .style = column->cell.style};
            if (cells.take(id).isObject()) {
                Keys given = cells.object(id);
                own = cell(given, own);
                given.finish();
            } else if (!cells.text(id).isEmpty()) {
                own.value = formula(cells, id);
            }
            row.cells[column->id] = own;
        }
    }

    std::vector<CardEntry> cardStack(const QJsonValue& stack, const Keys& row)
    {
        if (!stack.isArray()) row.refuse("a card is a list of stacks, each a list of entries");
        std::vector<CardEntry> entries;
        for (QJsonValue one : stack.toArray()) {
            // ["Phone", "phone"] is short for {"label": "Phone", "value": "phone"}; a list of
            // another length goes on to Keys, which refuses it.
            if (one.isArray() && one.toArray().size() == 2) one = QJsonObject{{"label", one[0]}, {"value", one[1]}};
            Keys keys(one, "the card of " + row.where());
            entries.push_back({words(keys.text("label")), cell(keys, {.format = format_})});
            keys.finish();
        }
        return entries;
    }

    Item item(Keys keys)
    {
        static const std::map<QString, Item::Kind> shapes{{"line", Item::Kind::Line}, {"box", Item::Kind::Box}};
        // Of the four only "y" may lie below zero, down to -50 inches.
        Item item{.box = {length(keys, "x"), length(keys, "y", 0, -longestInches), length(keys, "width"),
                          length(keys, "height")},
                  .cell = cell(keys, {.format = format_})};
        if (keys.has("shape")) item.kind = meaningOf(keys.text("shape"), shapes, keys);
        if (keys.has("picture")) {
            item.kind = Item::Kind::Picture;
            // A picture overrides a "shape", and its template takes the place of any "text" read
            // by cell().
            item.cell.text = {words(keys.text("picture"))};
            if (item.box.isEmpty()) keys.refuse("a picture needs a \"width\" and a \"height\"");
        }
        keys.finish();
        return item;
    }

    Cell cell(Keys& keys, Cell cell)
    {
        // A "value" rules out a "text": the latter is then not read, and the caller's finish()
        // refuses it.
        cell.value = formula(keys, "value");
        if (cell.value == noFormula)
            for (const QString& line : keys.texts("text")) cell.text.push_back(words(line));
        cell.format = formatOf(keys, cell.format);
        cell.style = style(keys, cell.style);
        cell.when = formula(keys, "when");
        return cell;
    }

    Style style(Keys& keys, Style style)
    {
        // A given "style" replaces the inherited looks, while "styleWhen" adds its tests behind
        // the inherited ones. The tests come in the sorted order of their keys, not in that of the
        // file.
        if (keys.has("style")) style.looks = looksOf(keys.text("style"), keys);
        Keys conditional = keys.object("styleWhen");
        for (const QString& test : conditional.names())
            style.looksWhen.emplace_back(layout_.formulas.add(test), looksOf(conditional.text(test), conditional));
        style.size = keys.number("size", style.size, 4, 72);
        if (keys.has("indent")) style.indent = formula(keys, "indent");
        return style;
    }

    /// A number, true or false stands for itself.
    FormulaId formula(Keys& keys, const QString& key)
    {
        const QJsonValue given = keys.take(key);
        if (given.isUndefined()) return noFormula;
        // A list, an object or null reaches text(), which refuses it.
        return layout_.formulas.add(given.isBool() || given.isDouble() ? given.toVariant().toString() : keys.text(key));
    }

    std::vector<FormulaId> formulas(Keys& keys, const QString& key)
    {
        std::vector<FormulaId> all;
        for (const QString& text : keys.texts(key)) all.push_back(layout_.formulas.add(text));
        if (all.empty()) keys.refuse(QString("\"%1\" is wanted").arg(key));
        return all;
    }

    // The pointer stays good only while no column is added; rows are read after the last one.
    const ListColumn* findColumn(const QString& id) const
    {
        const auto found = std::ranges::find(layout_.columns, id, &ListColumn::id);
        return found == layout_.columns.end() ? nullptr : &*found;
    }

    Row::Show values() const { return layout_.isSummary ? Row::Show::Summary : Row::Show::Values; }
    Template words(const QString& text) { return layout_.formulas.addTemplate(text); }
    Cell text(const QString& line) { return {.text = {words(line)}}; }

    Layout& layout_;
    NumberFormat format_;
};

}  // namespace

Layout::Layout(const QJsonObject& json)
{
    try {
        LayoutReader(*this).read({json, "the layout"});
    } catch (const Error& fault) {
        // The title is read from the JSON itself, since the fault may have struck before the
        // reader reached it; a title that is not a text shows as empty.
        throw Error(
            QString("The report \"%1\" has a faulty layout. %2").arg(json["title"].toString(), fault.message()));
    }
}

}  // namespace talvo::banded
