/*
 * Compiles a condition into a tree of tests and asks it of stored rows, without decoding their
 * values where the bytes can answer. The constructor does this once: formFor picks how a test
 * reads its cell, and encode puts the sought values into that same form. Each row then runs
 * through passes, which joins the answers for its cells. Separately, rowsByColumnMap narrows a
 * table down to candidate rows, which still have to be tested.
 */
#include "data/row_filter.h"

#include "base/text.h"
#include "xbase/tables/table.h"

#include <QtEndian>

#include <algorithm>

namespace talvo {
namespace {

using Kind = Condition::Node::Kind;

bool isOrdering(Comparison comparison)
{
    // Rests on the order in which the enumerators are declared: those up to GreaterOrEqual weigh a
    // whole cell, the later ones look for part of a text.
    return comparison <= Comparison::GreaterOrEqual;
}

// OneOf needs the values in ascending order for its binary search; a comparison reads values[0]
// alone, so the list must not be empty.
template <class Cell, class T>
bool holds(const Cell& cell, Kind kind, Comparison comparison, const std::vector<T>& values)
{
    if (kind == Kind::OneOf) return std::binary_search(values.begin(), values.end(), cell);
    switch (comparison) {
    case Comparison::NotEqual: return cell != values[0];
    case Comparison::Less: return cell < values[0];
    case Comparison::LessOrEqual: return cell <= values[0];
    case Comparison::Greater: return cell > values[0];
    case Comparison::GreaterOrEqual: return cell >= values[0];
    default: return cell == values[0];
    }
}

/// Whether the value, filled with blanks, is what a text column of this width could hold.
bool fitsText(const Field& field, const Value& value)
{
    const QString text = trimRight(value.text());
    return text.size() <= field.width && std::ranges::all_of(text, inCodePage);
}

bool isWhole(const Value& value)
{
    return value.number() == value.number().truncate(0) && value.number().abs() < std::numeric_limits<qint64>::max();
}

/// The number that eight digits make, read all at once; none unless each byte is a digit.
std::optional<int> eightDigits(const char* bytes)
{
    const std::uint64_t values = qFromLittleEndian<std::uint64_t>(bytes) - 0x3030303030303030ULL;
    // A byte that was below '0' now has its top bit, and one above '9' gets it by adding 0x76.
    if (((values | (values + 0x7676767676767676ULL)) & 0x8080808080808080ULL) != 0) return std::nullopt;
    // Neighbours are joined into pairs of digits, the pairs into fours, and the fours into the whole.
    std::uint64_t joined = (values * 10 + (values >> 8)) & 0x00FF00FF00FF00FFULL;
    // For "20240131" the pairs are 20, 24, 1 and 31, the fours are 20 * 100 + 24 = 2024 and 1 *
    // 100 + 31 = 131, and the last step gives 2024 * 10000 + 131.
    joined = (joined * 100 + (joined >> 16)) & 0x0000FFFF0000FFFFULL;
    return static_cast<int>((joined * 10000 + (joined >> 32)) & 0xFFFFFFFFULL);
}

}  // namespace

std::optional<std::string> equalBytes(const Field& field, const Value& value)
{
    if (field.type != FieldType::Character || field.slot >= 0 || value.type() != Value::Type::Text ||
        !fitsText(field, value))
        return std::nullopt;
    return toCodePage(padRight(value.text(), field.width)).toStdString();
}

std::optional<std::vector<int>> rowsByColumnMap(const Table& table, const Condition& condition)
{
    // Fetching rows one by one beats a pass while they are less than this part of the table.
    constexpr int passShare = 8;
    if (condition.isEmpty()) return std::nullopt;
    const size_t limit = table.count() / passShare;
    std::vector<const Condition::Node*> tests;
    const auto gather = [&](const auto& self, const Condition::Node& node) -> void {
        // Only And is opened up. A row has to meet each of its operands, so the rows of any one of
        // them include all that are sought; an operand of Or promises no such thing.
        if (node.kind != Kind::And) return tests.push_back(&node);
        for (const Condition& operand : node.operands) self(self, *operand.node());
    };
    gather(gather, *condition.node());
    const Schema schema = table.schema();
    std::optional<std::vector<int>> fewest;
    for (const Condition::Node* test : tests) {
        if (test->kind != Kind::Compare || test->comparison != Comparison::Equal || test->values.size() != 1) continue;
        const Field* field = schema.find(QString::fromStdString(test->column));
        const std::optional<std::string> bytes = field ? equalBytes(*field, test->values[0]) : std::nullopt;
        if (!bytes) continue;
        // Each later map is asked for fewer rows than the best so far: after 40 rows the limit is
        // 39. An empty answer ends the loop, so the subtraction cannot wrap round.
        if (auto rows = table.rowsHolding(field->qname(), *bytes, fewest ? fewest->size() - 1 : limit))
            fewest = std::move(rows);
        if (fewest && fewest->empty()) break;
    }
    return fewest;
}

std::optional<qint64> dateNumber(const char* bytes)
{
    constexpr int digits = 8;
    const std::optional<int> read = eightDigits(bytes);
    if (!read) {
        // Blanks are no digits, so the empty date is looked for only after eightDigits has refused
        // the bytes. Its 0 lies below each real date.
        if (std::string_view(bytes, digits).find_first_not_of(' ') == std::string_view::npos) return 0;
        return std::nullopt;
    }
    const int number = *read;
    const int year = number / 10000;
    const int month = number / 100 % 100;
    const int day = number % 100;
    // The entry at 0 lets the month serve as index. February has 29 here, and the leap year is
    // asked afterwards: 20240229 passes, 20230229 does not.
    static constexpr std::array<int, 13> monthDays{0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > monthDays[month]) return std::nullopt;
    if (month == 2 && day == 29 && !QDate::isLeapYear(year)) return std::nullopt;
    return number;
}

qint64 dateNumber(QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // An invalid QDate gives three zeros, so it becomes 0, as a blank cell does.
    date.getDate(&year, &month, &day);
    return year * qint64{10000} + month * 100 + day;
}

RowFilter::RowFilter(const Condition& condition, Schema schema) : schema_(std::move(schema))
{
    // Without a condition root_ stays an And with no operands, which passes every row.
    if (!condition.isEmpty()) root_ = compile(*condition.node());
}

RowFilter::Test RowFilter::compile(const Condition::Node& node)
{
    Test test{.kind = node.kind, .comparison = node.comparison};
    for (const Condition& operand : node.operands) {
        Test part = compile(*operand.node());
        // An And within an And, or an Or within an Or, hands its operands up, which saves a level
        // of recursion for each row. Merging Not(Not(x)) would lose a negation.
        if (part.kind == node.kind && node.kind != Kind::Not)
            std::ranges::move(part.operands, std::back_inserter(test.operands));
        else
            test.operands.push_back(std::move(part));
    }
    if (node.kind != Kind::Compare && node.kind != Kind::OneOf) return test;

    test.field = &schema_.at(AnyColumn{node.column, FieldType::Character, 0, 0});
    test.form = formFor(*test.field, node);
    needsRecord_ |= test.form == Form::Value;
    for (const Value& value : node.values) encode(test, value);
    std::ranges::sort(test.texts);
    std::ranges::sort(test.wholes);
    std::ranges::sort(test.numbers);
    return test;
}

RowFilter::Form RowFilter::formFor(const Field& field, const Condition::Node& node)
{
    if (field.slot >= 0 || node.comparison == Comparison::StartsWithAnyCase) return Form::Value;
    if (field.type == FieldType::Character) {
        // One value too long for the column, or outside the code page, moves the whole test to
        // Form::Value, since all its values share one form.
        const bool fit = std::ranges::all_of(node.values, [&](const Value& value) { return fitsText(field, value); });
        return fit ? Form::Bytes : Form::Value;
    }
    if (!isOrdering(node.comparison)) return Form::Value;
    switch (field.type) {
    case FieldType::Date: return Form::Date;
    case FieldType::Logical: return Form::Integer;
    // A fraction cannot be cut to a whole number without changing the answer: with 2.5 cut to 2, a
    // cell of 2 would fail "less than 2.5".
    case FieldType::Integer: return std::ranges::all_of(node.values, isWhole) ? Form::Integer : Form::Value;
    case FieldType::Numeric: return Form::Digits;
    default: return Form::Value;
    }
}

void RowFilter::encode(Test& test, const Value& value)
{
    switch (test.form) {
    case Form::Bytes: {
        // Whole-cell comparisons meet the cell with its filling, so the value gets blanks too; a
        // search for part of the text keeps the value as given.
        const QString text = isOrdering(test.comparison) ? padRight(value.text(), test.field->width) : value.text();
        const bool prefix = test.comparison == Comparison::StartsWith;
        // A prefix that fits only because its trailing blanks do not count is cut to the width, as
        // no cell could start with anything longer.
        test.texts.push_back(toCodePage(prefix ? text.left(test.field->width) : text).toStdString());
        break;
    }
    case Form::Date: test.wholes.push_back(dateNumber(value.date())); break;
    case Form::Integer:
        test.wholes.push_back(test.field->type == FieldType::Logical ? value.logical() : value.number().toInt());
        break;
    case Form::Digits: test.numbers.push_back(value.number()); break;
    case Form::Value: test.values.push_back(value); break;
    }
}

// Inlined into `passes`, which calls it for nearly every test of every row.
[[gnu::always_inline]] inline bool RowFilter::cellPasses(const Test& test, const Row& row) const
{
    // Dates and whole numbers, which most tests read, are asked here; the rest has a call of its own.
    const char* cell = row.bytes + test.field->offset;
    if (test.form == Form::Date) {
        const std::optional<qint64> date = dateNumber(cell);
        if (!date) failDamagedValue(schema_, row.recno, *test.field, {cell, static_cast<size_t>(test.field->width)});
        return holds(*date, test.kind, test.comparison, test.wholes);
    }
    // A logical column shares this form but stores a character, not four little-endian bytes, so
    // it goes on to otherCellPasses.
    if (test.form == Form::Integer && test.field->type != FieldType::Logical)
        return holds(qint64{qFromLittleEndian<qint32>(cell)}, test.kind, test.comparison, test.wholes);
    return otherCellPasses(test, row);
}

bool RowFilter::passes(const Test& test, const Row& row) const
{
    switch (test.kind) {
    case Kind::And:
    case Kind::Or: {
        // The answer that ends the loop early: one true operand settles an Or, one false operand
        // an And. The cells of later operands are then not read.
        const bool decisive = test.kind == Kind::Or;
        for (const Test& operand : test.operands) {
            // A comparison, as most operands are, is asked straight away.
            const bool passed = operand.kind == Kind::Compare ? cellPasses(operand, row) : passes(operand, row);
            if (passed == decisive) return decisive;
        }
        // Also the answer when there are no operands: true for And, false for Or.
        return !decisive;
    }
    case Kind::Not: return !passes(test.operands[0], row);
    case Kind::Deleted: return row.bytes[0] == '*';
    case Kind::Never: return false;
    default: return cellPasses(test, row);
    }
}

bool RowFilter::otherCellPasses(const Test& test, const Row& row) const
{
    const std::string_view cell(row.bytes + test.field->offset, test.field->width);
    const auto damaged = [&] { failDamagedValue(schema_, row.recno, *test.field, cell); };
    switch (test.form) {
    case Form::Bytes: {
        if (isOrdering(test.comparison)) return holds(cell, test.kind, test.comparison, test.texts);
        if (test.comparison == Comparison::StartsWith) return cell.starts_with(test.texts[0]);
        // The filling is cut off, so "AB  " ends with "B". In a blank cell npos + 1 wraps to 0 and
        // the text is empty.
        const std::string_view text = cell.substr(0, cell.find_last_not_of(' ') + 1);
        return test.comparison == Comparison::EndsWith ? text.ends_with(test.texts[0])
                                                       : text.find(test.texts[0]) != std::string_view::npos;
    }
    case Form::Integer: {
        // A logical column; other whole numbers are asked above.
        const std::optional<bool> truth = storedLogical(cell[0]);
        if (!truth) damaged();
        return holds(qint64{*truth}, test.kind, test.comparison, test.wholes);
    }
    case Form::Digits: {
        const std::optional<Decimal> number = storedNumber(*test.field, cell);
        if (!number) damaged();
        return holds(*number, test.kind, test.comparison, test.numbers);
    }
    case Form::Date:
    case Form::Value: break;
    }
    // The record is null when a row came in as bare bytes, hence the rule that such calls need a
    // filter without needsRecord.
    const Value value = row.record->value(*test.field);
    if (isOrdering(test.comparison)) return holds(value, test.kind, test.comparison, test.values);
    const QString text = value.text();
    const QString sought = test.values[0].text();
    switch (test.comparison) {
    case Comparison::StartsWith: return compareCodes(text.left(sought.size()), sought) == 0;
    case Comparison::StartsWithAnyCase: return compareCodes(text.left(sought.size()).toUpper(), sought.toUpper()) == 0;
    case Comparison::EndsWith: return text.endsWith(sought);
    default: return text.contains(sought);
    }
}

}  // namespace talvo
