/*
 * Turns the rows of a running SQLite statement into a `Cursor`. The constructor settles one field
 * for each column and keeps the bytes of a blank record. `addRow` starts from those bytes, lets
 * `putBytes` write the plain cells into them and sends the others through `Record::setValue`. When
 * text turns up in a free number column, `makeText` rebuilds the cursor and the row is started
 * again.
 */
#include "data/query/result.h"

#include <sqlite3.h>

#include <algorithm>

namespace talvo {
namespace {

// Fills the place from its right end. With width 8 and 2 decimals, -3.5 has the units 350, which
// gives 0, 5, the point, 3 and the sign, so three blanks stay in front of -3.50. On false, some
// digits may already be written.
bool putDigits(const Field& field, const Decimal& number, char* place)
{
    const Decimal::Units units = number.abs().round(field.decimals).units();
    if (units > std::numeric_limits<qint64>::max()) return false;
    int at = field.width;
    auto rest = static_cast<qint64>(units);
    // Goes on past the last digit that counts until one stands before the point: 0.05 with 2
    // decimals has the units 5 and still gets both its zeros.
    for (int digit = 0; rest != 0 || digit <= field.decimals; ++digit, rest /= 10) {
        if (at < 3) return false;  // Room for a point, a digit and a sign.
        if (digit == field.decimals && digit > 0) place[--at] = '.';
        place[--at] = static_cast<char>('0' + rest % 10);
    }
    // The units are tested too, so that -0.001 rounded to 2 decimals becomes 0.00 without a sign.
    if (number.sign() < 0 && units != 0) place[--at] = '-';
    return true;
}

/// Writes the usual cell straight into a blank row's bytes; false for one that `Record` has to convert.
bool putBytes(const Field& field, const Cell& cell, const Carrier& carrier, char* place)
{
    // The row is blank already, so there is nothing to write for NULL.
    if (cell.type == Cell::Type::Null) return true;
    if (field.slot >= 0) return false;
    if (cell.type != Cell::Type::Text)
        return field.type == FieldType::Numeric && putDigits(field, carrier.numberOf(cell), place);
    // `copy` stops at the field's width, so longer text is cut, while shorter text leaves the
    // blanks behind it.
    if (field.type == FieldType::Character && isAscii(cell.text)) {
        cell.text.copy(place, field.width);
        return true;
    }
    if (field.type != FieldType::Date && field.type != FieldType::DateTime) return false;
    constexpr std::string_view isoDate = "YYYY-MM-DD";
    // The length is tested first, so that there is a fifth character to look at. Empty text counts
    // as done, because the place is blank.
    if (field.type == FieldType::DateTime || cell.text.size() != isoDate.size() || cell.text[4] != '-')
        return cell.text.empty();
    // Leaves out the two hyphens, so 2024-03-09 is stored as 20240309.
    for (const int at : {0, 1, 2, 3, 5, 6, 8, 9}) *place++ = cell.text[at];
    return true;
}

}  // namespace

Result::Result(sqlite3_stmt* running, const Statement& statement, const Carrier& carrier)
    : running_(running), carrier_(carrier)
{
    std::vector<Field> fields;
    for (int column = 0; column < sqlite3_column_count(running); ++column) fields.push_back(fieldAt(column, statement));
    rows_ = Cursor(std::move(fields));
    blank_ = Record(rows_.schema()).bytes();
}

void Result::addRow()
{
    const Schema schema = rows_.schema();
    const std::vector<Field>& fields = schema.fields();
    bytes_ = blank_;
    slowColumns_.clear();
    for (int column = 0; column < static_cast<int>(fields.size()); ++column) {
        const Field& field = fields[column];
        const Cell cell = cellAt(column);
        if (cell.type == Cell::Type::Text && field.isFree() && field.isNumber()) {
            makeText(column);
            // The local `schema` and `fields` describe the cursor that was just replaced, so the
            // row begins anew. The column is no longer a number, so this cannot happen to it
            // twice.
            return addRow();
        }
        if (!putBytes(field, cell, carrier_, &bytes_[field.offset])) slowColumns_.push_back(column);
    }
    Record& row = rows_.append();
    row.load(0, bytes_);
    // Has to follow `load`, which fills the row from `bytes_`, where these columns are not yet
    // right.
    for (const int column : slowColumns_) row.setValue(fields[column], carrier_.valueOf(cellAt(column)));
}

Cell Result::cellAt(int column) const
{
    return Cell::of(sqlite3_column_value(running_, column));
}

Field Result::fieldAt(int column, const Statement& statement) const
{
    const QString name = QString::fromUtf8(sqlite3_column_name(running_, column)).toLower();
    // The outermost query's word comes last.
    const auto typed = std::ranges::find(statement.typed.rbegin(), statement.typed.rend(), name, &Field::qname);
    if (typed != statement.typed.rend()) return *typed;

    const std::optional<Field> declared = fieldDeclaredAs(name, sqlite3_column_decltype(running_, column));
    // An expression has no declared type in SQLite, so the first row decides: text makes the
    // column Character, and a number or NULL makes it Numeric.
    if (!declared) return {name, cellAt(column).type == Cell::Type::Text ? FieldType::Character : FieldType::Numeric};
    // SQLite reports the column of one arm of a union, which may be too narrow for the other.
    if (statement.hasUnion && declared->isText()) return {name, FieldType::Character};
    if (statement.hasUnion && declared->isNumber()) return {name, FieldType::Numeric};
    return *declared;
}

/// For a computed column that began with NULLs.
void Result::makeText(int column)
{
    std::vector<Field> fields = rows_.schema().fields();
    fields[column].type = FieldType::Character;
    Cursor retyped{Schema(std::move(fields))};
    // Copies all rows gathered so far, matching the fields by position, since the two schemas
    // differ in the type of one column.
    for (const Record& row : rows_) {
        Record& copy = retyped.append();
        for (size_t at = 0; at < row.schema().fields().size(); ++at)
            copy.setValue(copy.schema().fields()[at], row.value(row.schema().fields()[at]));
    }
    rows_ = std::move(retyped);
}

}  // namespace talvo
