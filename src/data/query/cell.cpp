/*
 * Converts between the program's values and the forms that SQLite handles. `Cell::of` and `giveTo`
 * face SQLite, while `Carrier` makes cells from values or raw row bytes and reads them back. A
 * text cell is only a view, into SQLite's memory, the row or a buffer of the carrier, so it must
 * be used before its source changes. Hashing and comparing both disregard trailing blanks, and
 * have to agree on that.
 */
#include "data/query/cell.h"

#include "base/text.h"
#include "data/row_filter.h"

#include <QtEndian>

#include <sqlite3.h>

#include <cmath>

namespace talvo {
namespace {

// Ten to the fifteenth. Numbers of up to 15 digits survive the way through a double and back.
constexpr qint64 exactInDouble = 1'000'000'000'000'000;

std::string_view withoutTrailingBlanks(std::string_view text)
{
    // For a text of blanks only, the search gives `npos`, and adding 1 wraps to 0, which leaves an
    // empty view.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Cell wholeCell(qint64 whole)
{
    return {.type = Cell::Type::Whole, .whole = whole};
}

bool isShort(const Decimal& number)
{
    // Units count the digits on both sides of the point, so many decimals can make a small number
    // long.
    return number.units() < exactInDouble && number.units() > -exactInDouble;
}

}  // namespace

Cell Cell::of(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return wholeCell(sqlite3_value_int64(value));
    case SQLITE_FLOAT: return {.type = Type::Real, .real = sqlite3_value_double(value)};
    default: {
        // The text is asked for before the byte count, because this call may convert the value and
        // the count must be that of the result.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        return {.type = Type::Text, .text = {text ? text : "", static_cast<size_t>(sqlite3_value_bytes(value))}};
    }
    }
}

void Cell::giveTo(sqlite3_context* result) const
{
    switch (type) {
    case Type::Null: return sqlite3_result_null(result);
    case Type::Whole: return sqlite3_result_int64(result, whole);
    case Type::Real: return sqlite3_result_double(result, real);
    // `SQLITE_TRANSIENT` has SQLite copy the text at once, as the carrier's buffer is overwritten
    // by a later cell.
    case Type::Text: return sqlite3_result_text(result, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
}

size_t Cell::hash() const
{
    if (type == Type::Text) return std::hash<std::string_view>()(withoutTrailingBlanks(text));
    // Whole numbers are hashed as doubles, so that 2 and 2.0 hash alike. Null hashes as 0.
    return std::hash<double>()(type == Type::Whole ? static_cast<double>(whole) : real);
}

Cell Carrier::cellOf(const Value& value)
{
    switch (value.type()) {
    case Value::Type::None: return {};
    case Value::Type::Text: return textCell(value.text());
    case Value::Type::Number: return cellOf(value.number());
    case Value::Type::Logical: return wholeCell(value.logical());
    case Value::Type::Date: return dateCell(dateNumber(value.date()));
    case Value::Type::DateTime: return textCell(value.dateTime().toString(Qt::ISODateWithMs));
    }
    return {};
}

Cell Carrier::cellOf(const Decimal& number)
{
    if (number.scale() == 0 && isShort(number)) return wholeCell(static_cast<qint64>(number.units()));
    const double real = number.toDouble();
    // A number of 16 digits such as 1234567890123456 is remembered, unless trimming makes it
    // short. The key has no sign, so one entry serves both the number and its negative, and
    // `numberOf` puts the sign back.
    if (!isShort(number) && !isShort(number.trimmed())) longNumbers_[std::abs(real)] = number.abs();
    return {.type = Cell::Type::Real, .real = real};
}

std::optional<Cell> Carrier::cellOf(const Field& field, const char* bytes)
{
    if (field.slot >= 0) return std::nullopt;
    const std::string_view stored(bytes + field.offset, field.width);
    switch (field.type) {
    case FieldType::Character: {
        const std::string_view text = withoutTrailingBlanks(stored);
        // ASCII reads the same in UTF-8, so the cell can point straight into the row. Other text
        // is converted into the carrier's buffer.
        return isAscii(text) ? Cell{.type = Cell::Type::Text, .text = text} : textCell(fromCodePage(text));
    }
    // Bytes that are no value are left to the record, which reports them.
    case FieldType::Numeric: {
        const std::optional<Decimal> number = storedNumber(field, stored);
        return number ? std::optional<Cell>(cellOf(*number)) : std::nullopt;
    }
    // The stored bytes are little-endian whatever the machine.
    case FieldType::Integer: return wholeCell(qFromLittleEndian<qint32>(stored.data()));
    case FieldType::Logical: {
        const std::optional<bool> truth = storedLogical(stored[0]);
        return truth ? std::optional<Cell>(wholeCell(*truth)) : std::nullopt;
    }
    case FieldType::Date: {
        const std::optional<qint64> date = dateNumber(stored.data());
        return date ? std::optional<Cell>(dateCell(*date)) : std::nullopt;
    }
    default: return std::nullopt;
    }
}

Value Carrier::valueOf(const Cell& cell) const
{
    if (cell.type == Cell::Type::Null) return {};
    // A date comes back as text and a logical as a number, since the cell does not say what it was
    // made from.
    return cell.type == Cell::Type::Text ? Value(fromUtf8(cell.text)) : Value(numberOf(cell));
}

Decimal Carrier::numberOf(const Cell& cell) const
{
    // Text that is no number counts as 0.
    if (cell.type == Cell::Type::Text) return Decimal::parse(cell.text).value_or(0);
    // Null ends here too, with the default `whole` of 0.
    if (cell.type != Cell::Type::Real) return cell.whole;
    if (!longNumbers_.empty()) {
        const auto remembered = longNumbers_.find(std::abs(cell.real));
        if (remembered != longNumbers_.end()) return cell.real < 0 ? -remembered->second : remembered->second;
    }
    return Decimal::fromDouble(cell.real);
}

Cell Carrier::textCell(const QString& text)
{
    // Replaces the buffer, which ends the text of the cell made from it before.
    text_ = text.toUtf8();
    return {.type = Cell::Type::Text, .text = {text_.constData(), static_cast<size_t>(text_.size())}};
}

Cell Carrier::dateCell(qint64 number)
{
    // Taken before the loop uses up the number. A blank date, 0, becomes an empty text.
    const size_t length = number > 0 ? date_.size() : 0;
    date_.fill('-');
    // Fills in digits from the right and skips positions 4 and 7, where the dashes stay: 20240315
    // becomes "2024-03-15".
    for (const int at : {9, 8, 6, 5, 3, 2, 1, 0}) {
        date_[at] = static_cast<char>('0' + number % 10);
        number /= 10;
    }
    return {.type = Cell::Type::Text, .text = {date_.data(), length}};
}

bool isAscii(std::string_view text)
{
    unsigned char bits = 0;
    // One byte with its top bit set is enough to bring `bits` to 0x80 or more.
    for (const char c : text) bits |= c;
    return bits < 0x80;
}

int compareUtf8Codes(std::string_view a, std::string_view b)
{
    // The shorter text is taken as padded with blanks, so "AB" equals "AB  " and comes before "AB
    // C".
    for (size_t at = 0, end = std::max(a.size(), b.size()); at < end; ++at) {
        const unsigned char left = at < a.size() ? a[at] : ' ';
        const unsigned char right = at < b.size() ? b[at] : ' ';
        if (left == right) continue;
        // ASCII sorts by its byte, and before anything else. When both bytes are beyond ASCII,
        // their UTF-8 order need not be that of `compareCodes`, so the whole texts go there.
        return left < 0x80 || right < 0x80 ? left - right : compareCodes(fromUtf8(a), fromUtf8(b));
    }
    return 0;
}

std::string declaredType(const Field& field)
{
    // SQLite derives a column's affinity from its type name: "TEXT" in it gives text affinity, and
    // "NUM_" falls through to numeric.
    const char* affinity = field.isNumber() || field.type == FieldType::Logical ? "NUM_" : "TEXT_";
    // A number field of width 12 with 2 decimals gives "NUM_", the character of its type, then
    // "_12_2". `fieldDeclaredAs` depends on these four parts.
    return affinity + std::string{static_cast<char>(field.type), '_'} + std::to_string(field.width) + '_' +
           std::to_string(field.decimals);
}

std::optional<Field> fieldDeclaredAs(const QString& name, const char* type)
{
    const QList<QByteArray> parts = QByteArray(type).split('_');
    // SQLite reports a null type for a computed column. That splits into a single part and gives
    // no field.
    if (parts.size() != 4) return std::nullopt;
    return Field(name, static_cast<FieldType>(parts[1][0]), parts[2].toInt(), parts[3].toInt());
}

}  // namespace talvo
