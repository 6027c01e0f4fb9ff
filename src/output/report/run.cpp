/*
 * Evaluates a layout over the rows of a report. The constructor ties every name in the formulas to
 * a source, refuses circular definitions, finds where the groups begin and drops the columns that
 * are not wanted. After that, bandsAt() says which bands a row prints, and show(), cells() and
 * heads() turn them into text with looks. Values are asked for with a Place, whose row, level and
 * page decide what a field, total or page number means there. Column slots and sums are worked out
 * on first use and kept.
 */
#include "output/report/run.h"

#include "base/dates.h"
#include "base/error.h"
#include "base/picture.h"
#include "base/text.h"

namespace talvo::banded {
namespace {

constexpr int moneyPlaces = 2;
constexpr int deepestDefinition = 40;
constexpr int deepestIndent = 20;

// A picture overrides all the other settings. Without one, format.places must be set, which
// settled() sees to.
QString numberText(const Decimal& number, const NumberFormat& format)
{
    if (!format.picture.isEmpty()) return transform(number, format.picture).trimmed();
    // Zero and sign are judged after rounding: -0.004 at two places is blank with blankZero, and
    // otherwise carries no minus.
    const Decimal rounded = number.round(*format.places);
    if (format.blankZero && rounded.isZero()) return {};
    QString text = format.plain ? rounded.abs().toString() : rounded.abs().grouped(*format.places);
    if (format.dollars) text.prepend('$');
    if (format.percent) text += '%';
    if (rounded.sign() >= 0) return text;
    // The sign goes outside the other marks: -5 with dollars, brackets and no places is "($5)".
    return format.brackets ? '(' + text + ')' : '-' + text;
}

QString plainText(const Value& value)
{
    switch (value.type()) {
    case Value::Type::Number: return value.number().trimmed().toString();
    case Value::Type::Logical: return value.logical() ? "Yes" : "No";
    case Value::Type::Date: return dateText(value.date());
    case Value::Type::DateTime: return value.dateTime().toString("MM/dd/yyyy hh:mm");
    default: return value.text();
    }
}

}  // namespace

Run::Run(const Report& report)
    : report_(report), layout_(report.layout), blank_(report.rows.schema()), totals_(layout_.formulas.size())
{
    // sources_ runs parallel to the formulas, and each inner list to the names of its expression;
    // value() relies on both.
    for (FormulaId id = 0; id < layout_.formulas.size(); ++id) {
        const Formula& formula = layout_.formulas[id];
        std::vector<Source>& sources = sources_.emplace_back();
        for (const QString& name : formula.expression.names()) sources.push_back(sourceOf(name, formula));
    }
    // This must come before findGroups(), which evaluates formulas and would recurse without end
    // on a circle.
    for (const auto& definition : layout_.defined) refuseCircles(definition.second, 0);
    findGroups();
    // A column's condition is tested once, for the whole report. It comes after findGroups()
    // because the test may use a total, and before any slots are made, since those point into the
    // columns.
    std::erase_if(layout_.columns, [this](const ListColumn& column) { return !holds(column.when, {}); });
}

// The order of the tests settles clashes: a definition hides a column of the same name, a column
// hides a variable, and a given variable hides the layout's default.
Run::Source Run::sourceOf(const QString& name, const Formula& formula) const
{
    using Kind = Source::Kind;
    for (size_t n = 0; n < formula.tallies.size(); ++n) {
        const Tally& tally = formula.tallies[n];
        if (name == Formula::tallyName(n))
            return {.kind = Kind::Tally, .formula = tally.operand, .tally = &tally, .level = levelOf(tally.group)};
    }
    if (layout_.defined.contains(name)) return {.kind = Kind::Defined, .formula = layout_.defined.at(name)};
    if (const Field* field = report_.rows.schema().find(name)) return {.kind = Kind::Field, .field = field};

    // The prefix lets a layout reach a variable whose plain name is hidden by a column or a
    // definition.
    const QString variable = name.startsWith("var_") ? name.mid(4) : name;
    if (const Value* given = report_.variables.find(variable)) return {.constant = *given};
    if (layout_.defaults.contains(variable)) return {.constant = layout_.defaults.at(variable)};

    // Page, row and deletion differ from place to place and are read each time; the names below
    // them are fixed for the run and kept as constants.
    if (name == "_page") return {Kind::Page};
    if (name == "_row") return {Kind::Row};
    if (name == "_deleted") return {Kind::Deleted};
    if (name == "_date") return {.constant = report_.date};
    if (name == "_company") return {.constant = company()};
    if (name == "_conditions") return {.constant = report_.conditions};
    refuse(QString("\"%1\" is neither a column of its rows nor a report variable.").arg(name));
}

// Level 0 is the whole report and the first group is level 1. No name gives -1, which tally()
// replaces with the level of the band being printed.
int Run::levelOf(const QString& group) const
{
    if (group.isEmpty()) return -1;
    if (group == "report") return 0;
    const auto found = std::ranges::find(layout_.groups, group, &Group::name);
    if (found == layout_.groups.end()) refuse(QString("It has no group \"%1\".").arg(group));
    return static_cast<int>(found - layout_.groups.begin()) + 1;
}

QString Run::company() const
{
    const Field* name = report_.rows.schema().find("compname");
    // The report's own name wins. Without the column, or without rows, that name is returned even
    // if it is empty.
    if (!report_.company.isEmpty() || !name || report_.rows.empty()) return report_.company;
    const QString first = report_.rows[0].text(*name);
    const bool one = std::ranges::all_of(report_.rows, [&](const Record& row) { return row.text(*name) == first; });
    return one ? first : "All Companies";
}

void Run::refuseCircles(FormulaId id, int depth) const
{
    // More than 40 definitions deep counts as a circle, so an honest chain of that length is
    // refused too.
    if (depth > deepestDefinition) refuse(QString("\"%1\" is defined by itself.").arg(layout_.formulas[id].text));
    for (const Source& source : sources_[id])
        if (source.formula != noFormula) refuseCircles(source.formula, depth + 1);
}

void Run::refuse(const QString& why) const
{
    // The title is taken raw from the JSON, as its formulas may be the very thing that is faulty.
    throw Error(QString("The report \"%1\" has a faulty layout. %2").arg(report_.layout["title"].toString(), why));
}

void Run::findGroups()
{
    // Each level lists the first row of each of its groups, closed by the row count, so the end of
    // a group is the next entry.
    starts_.push_back({0, rowCount()});
    for (const Group& group : layout_.groups) {
        const int outer = static_cast<int>(starts_.size()) - 1;
        std::vector<int> starts;
        std::vector<Value> keys(group.by.size());
        auto outerStart = starts_.back().begin();
        // Only neighbouring rows are compared, so the rows must come sorted by the group keys; a
        // key that returns later opens a new group.
        for (int row = 0; row < rowCount(); ++row) {
            // A group also starts wherever the one around it does. With keys A A B B and outer
            // starts at 0 and 1, this level starts at 0, 1 and 2.
            bool changed = row == *outerStart;
            if (changed) ++outerStart;
            // There is no early exit: each key must be stored for the comparison with the next
            // row, even once a change is found.
            for (size_t n = 0; n < keys.size(); ++n) {
                // The key is evaluated at the outer level, because this group's own rows are not
                // known yet. A total over them is refused in rowsOf().
                Value key = value(group.by[n], {row, outer});
                // A key without a value goes on with the group of an empty one instead of starting
                // another.
                changed = changed || (key.isNone() ? !keys[n].isEmpty() : key != keys[n]);
                keys[n] = std::move(key);
            }
            if (changed) starts.push_back(row);
        }
        starts.push_back(rowCount());
        starts_.push_back(std::move(starts));
    }
}

std::pair<int, int> Run::rowsOf(int level, int row) const
{
    if (std::cmp_greater_equal(level, starts_.size())) refuse("A group is told apart by a total of its own.");
    // The range is half open. With starts 0, 2 and 4, row 1 gives {0, 2} and row 2 gives {2, 4}.
    const auto end = std::ranges::upper_bound(starts_[level], row);
    return {end[-1], *end};
}

// Heads go from the outermost group in and feet from the innermost out. Without rows, both are
// passed over along with the detail.
void Run::bandsAt(int row, int page, const BandVisitor& visit)
{
    const int levels = static_cast<int>(layout_.groups.size());
    if (row == 0) visit(layout_.before, {row, 0, page}, Role::Before);
    if (!report_.rows.empty()) {
        for (int level = 1; level <= levels; ++level)
            if (rowsOf(level, row).first == row) visit(layout_.groups[level - 1].head, {row, level, page}, Role::Head);
        // A summary prints its detail at the last row of the innermost group, when running totals
        // have taken in the whole group.
        if (!layout_.isSummary || rowsOf(levels, row).second == row + 1)
            visit(layout_.detail, {row, levels, page}, Role::Detail);
        // The loop may stop at the first group that does not end here, since an outer group never
        // ends without its inner ones.
        for (int level = levels; level > 0 && rowsOf(level, row).second == row + 1; --level)
            visit(layout_.groups[level - 1].foot, {row, level, page}, Role::Foot);
    }
    if (row == rowCount() - 1) visit(layout_.after, {row, 0, page}, Role::Foot);
}

Value Run::value(FormulaId id, Place place)
{
    const Expression& expression = layout_.formulas[id].expression;
    const std::vector<Source>& sources = sources_[id];
    if (expression.root().kind == Expression::Node::Kind::Name) return read(sources[0], place);
    return expression.evaluate([&](int slot) { return read(sources[slot], place); });
}

Value Run::read(const Source& source, Place place)
{
    // With no rows, fields are read from a blank record, so headings and totals still work.
    const Record& row = report_.rows.empty() ? blank_ : report_.rows[place.row];
    switch (source.kind) {
    case Source::Kind::Constant: return source.constant;
    case Source::Kind::Field: {
        Value held = row.value(*source.field);
        // A number column without a value counts as 0, so that arithmetic and sums go on.
        return held.isNone() && source.field->isNumber() ? Value(0) : held;
    }
    case Source::Kind::Defined: return value(source.formula, place);
    case Source::Kind::Tally: return tally(source, place);
    case Source::Kind::Page: return place.page;
    case Source::Kind::Row: return place.row + 1;
    case Source::Kind::Deleted: return row.isDeleted();
    }
    return {};
}

Value Run::tally(const Source& source, Place place)
{
    const auto [first, end] = rowsOf(source.level < 0 ? place.level : source.level, place.row);
    const Tally::Kind kind = source.tally->kind;
    if (kind == Tally::Kind::Starts) return first == place.row;
    if (kind == Tally::Kind::Count) return report_.rows.empty() ? 0 : end - first;
    const std::vector<Decimal>& before = totalsBefore(source.formula);
    // A sum is the difference of two entries. For amounts 5, 7, 1 and 4 the entries are 0, 5, 12,
    // 13 and 17; a group of rows 2 and 3 gets 17 - 12 = 5, and its running total at row 2 is 13 -
    // 12 = 1.
    return before[kind == Tally::Kind::Running ? place.row + 1 : end] - before[first];
}

/// Element n is the sum of `amount` over the rows before row n.
const std::vector<Decimal>& Run::totalsBefore(FormulaId amount)
{
    // Evaluating the amount can fill the totals of other formulas meanwhile. The reference stays
    // good because totals_ got its full size in the constructor.
    std::vector<Decimal>& before = totals_[amount];
    if (before.empty()) {
        const int innermost = static_cast<int>(starts_.size()) - 1;
        before.resize(rowCount() + 1);
        for (int row = 0; row < report_.rows.size(); ++row)
            before[row + 1] = before[row] + value(amount, {row, innermost}).number();
    }
    return before;
}

bool Run::holds(FormulaId test, Place place)
{
    // No test means yes, so anything without a "when" is shown.
    return test == noFormula || value(test, place).logical();
}

QString Run::text(const Template& words, Place place)
{
    QString text;
    for (const Template::Piece& piece : words.pieces) {
        text += piece.literal;
        // Values within text go through plainText(), so no number format applies to them.
        if (piece.formula != noFormula) text += plainText(value(piece.formula, place));
    }
    return text;
}

Looks Run::looks(const Style& style, Place place)
{
    Looks looks = style.looks;
    // Conditions can only add looks, never take one away.
    for (const auto& [test, more] : style.looksWhen)
        if (holds(test, place)) looks |= more;
    return looks;
}

/// A stored column, and a sum of one, has the column's own decimals; anything else is taken for money.
NumberFormat Run::settled(NumberFormat format, FormulaId id) const
{
    if (format.places) return format;
    format.places = moneyPlaces;
    // A computed value has no column to take decimals from, so it stays at two places.
    if (layout_.formulas[id].expression.root().kind != Expression::Node::Kind::Name) return format;
    const Source& source = sources_[id][0];
    if (source.formula != noFormula) {
        // The default has to be cleared, or the next call would take it for a choice of the
        // layout. The recursion follows definitions and sums down to their source, and ends
        // because circles were refused.
        format.places.reset();
        return settled(std::move(format), source.formula);
    }
    if (source.kind == Source::Kind::Constant || (source.field && source.field->isFree())) return format;
    // What has no column here, such as a page or row number, gets no decimals. Whatever has none
    // is also printed plain, without grouping.
    format.places = source.field ? source.field->decimals : 0;
    format.plain = format.plain || format.places == 0;
    return format;
}

Shown Run::show(const Cell& cell, const Style& rowStyle, Place place)
{
    Shown shown{.looks = looks(cell.style, place), .size = cell.style.size > 0 ? cell.style.size : rowStyle.size};
    // The cell's own alignment keeps the row's out, as two at once would clash; other looks add
    // up. A left cell in a bold, right-aligned row comes out bold and left.
    shown.looks |= looks(rowStyle, place) & (shown.looks & look::aligned ? ~look::aligned : ~Looks{});
    if (cell.style.indent != noFormula) shown.indent = value(cell.style.indent, place).integer();
    if (rowStyle.indent != noFormula) shown.indent += value(rowStyle.indent, place).integer();
    // Indents of cell and row are added first and limited after: 15 and 10 give 20.
    shown.indent = std::clamp(shown.indent, 0, deepestIndent);
    // A cell whose condition fails keeps its looks and indent and only stays empty.
    if (!holds(cell.when, place)) return shown;

    if (cell.value != noFormula) {
        shown.value = value(cell.value, place);
    } else {
        QStringList lines;
        // Blank lines are dropped, so an address without a second line closes up.
        for (const Template& line : cell.text)
            if (QString said = text(line, place); !isBlank(said)) lines << std::move(said);
        shown.value = lines.join('\n');
    }
    if (shown.isNumber()) {
        shown.format = settled(cell.format, cell.value);
        shown.text = numberText(shown.value.number(), shown.format);
        shown.indent = 0;
    } else {
        shown.text = trimRight(plainText(shown.value));
    }
    return shown;
}

// The choice is made once for each row of the layout and kept under its address, so the rows and
// columns of layout_ must not move once this is in use.
const std::vector<Run::Slot>& Run::slotsOf(const Row& row)
{
    const auto [entry, isNew] = slots_.try_emplace(&row);
    std::vector<Slot>& slots = entry->second;
    for (int n = 0; isNew && n < std::ssize(layout_.columns); ++n) {
        const ListColumn& column = layout_.columns[n];
        const bool totals = row.show == Row::Show::Totals || row.show == Row::Show::Summary;
        const Cell* cell = nullptr;
        // The row's own cell comes first, then the column's total, then the row's label in the
        // first column, then the column's cell. A total in the first column thus displaces the
        // label.
        if (row.cells.contains(column.id))
            cell = &row.cells.at(column.id);
        else if (totals && column.total.isGiven())
            cell = &column.total;
        else if (n == 0 && row.text.isGiven())
            cell = &row.text;
        else if (row.show == Row::Show::Values || row.show == Row::Show::Summary)
            cell = &column.cell;

        // A column with nothing to show widens the slot before it. A label in column 0 with totals
        // in 3 and 4 gets a span of 3. Empty columns before the first slot are skipped.
        if (cell && cell->isGiven())
            slots.push_back({cell, n, 1, column.repeat || cell != &column.cell});
        else if (!slots.empty())
            ++slots.back().span;
    }
    return slots;
}

bool Run::repeatsRowAbove(const Cell& cell, Place place)
{
    // In a summary, a printed line stands for a whole group, so the line above belongs to the row
    // just before this group.
    const int first = layout_.isSummary ? rowsOf(place.level, place.row).first : place.row;
    const int outer = std::max(place.level - layout_.isSummary, 0);
    // The first line within the surrounding group always shows its value, even if the group before
    // ended with the same one.
    if (rowsOf(outer, place.row).first == first) return false;
    // The printed texts are compared, so values that differ only beyond the shown decimals count
    // as repeated.
    return show(cell, {}, place).text == show(cell, {}, {first - 1, place.level}).text;
}

std::vector<Shown> Run::cells(const Row& row, Place place)
{
    const std::vector<Slot>& slots = slotsOf(row);
    // Only the first cell takes the row's indent. The row's looks are settled here once, so its
    // conditions are not tested again for the later cells.
    const Style unindented{looks(row.style, place), {}, row.style.size};
    std::vector<Shown> cells;
    cells.reserve(slots.size());
    for (const Slot& slot : slots) {
        Shown& shown = cells.emplace_back(show(*slot.cell, cells.empty() ? row.style : unindented, place));
        shown.column = slot.column;
        // Only left-aligned text that is not rigid may run into the empty columns beside it;
        // anything else keeps to its own column.
        if (!shown.isRigid() && !(shown.looks & (look::center | look::right))) shown.span = slot.span;
        if (!slot.repeats && repeatsRowAbove(*slot.cell, place)) shown.text.clear();
    }
    return cells;
}

std::vector<Shown> Run::heads(Place place)
{
    std::vector<Shown> heads;
    for (const ListColumn& column : layout_.columns) {
        // A head takes the alignment of its column's cell, so that it stands over the values.
        const QString head = text(column.head, place);
        heads.push_back({.value = head,
                         .text = head,
                         .looks = look::bold | (column.cell.style.looks & look::aligned),
                         .column = static_cast<int>(heads.size())});
    }
    return heads;
}

std::vector<Shown> Run::headsOver(Place place)
{
    std::vector<Shown> heads;
    for (int n = 0; n < std::ssize(layout_.columns); ++n) {
        const QString over = text(layout_.columns[n].over, place);
        // Neighbours with the same text share one head. Empty texts are collected too and dropped
        // at the end, because they keep equal heads apart: "Due", "Due", "", "Due" gives a span of
        // 2 at column 0 and a separate head at column 3.
        if (!heads.empty() && heads.back().text == over)
            ++heads.back().span;
        else
            heads.push_back({.value = over, .text = over, .looks = look::bold | look::center, .column = n});
    }
    std::erase_if(heads, [](const Shown& head) { return head.text.isEmpty(); });
    return heads;
}

}  // namespace talvo::banded
