/*
 * Turns typed values into the fixed-width bytes of a stored row and back, and tracks what has
 * changed since the row was stored. The row is one byte string whose first byte is the deletion
 * mark. A field finds its bytes by offset and width, while a field with a slot keeps its value
 * beside them, unencoded. Setters first keep a copy of the stored row, and the comparisons later
 * read that copy. Loading a row or marking it stored drops the copy, so tracking starts afresh
 * from there.
 */
#include "xbase/records/record.h"

#include "base/text.h"
#include "xbase/errors.h"

#include <QCalendar>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace talvo {
namespace {

// Currency is kept as a whole number of ten-thousandths: 12.5 is stored as 125000.
constexpr int currencyScale = 4;

// Tells which columns are empty when zeroed rather than filled with spaces. A memo column is one
// of them only when it is four bytes wide. The constructor and encoded() both ask here, so a new
// row and a column set to no value hold the same bytes.
bool isBinary(const Field& field)
{
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::DateTime:
    case FieldType::Double:
    case FieldType::Currency: return true;
    case FieldType::Memo: return field.width == 4;
    default: return false;
    }
}

/// `source` names the table, if the row is of one.
[[noreturn]] void tooWide(const Field& field, const Decimal& number, const QString& source)
{
    const QString of = source.isEmpty() ? QString() : QString(" of '%1'").arg(source);
    throw TableError(TableFault::NumberTooWide, QString("The number %1 is too large for the field %2%3.")
                                                    .arg(number.grouped(number.scale()), field.qname().toUpper(), of));
}

template <class Whole>
Whole narrowed(const Field& field, const Decimal& number, int places, const QString& source)
{
    // The range is tested before the cast, which would otherwise drop the high bits silently. An
    // integer column takes 2.5 as 3 units, a currency column as 25000.
    const Decimal::Units units = number.round(places).units();
    if (units < std::numeric_limits<Whole>::min() || units > std::numeric_limits<Whole>::max())
        tooWide(field, number, source);
    return static_cast<Whole>(units);
}

// Tries fewer decimals until the digits fit, starting from the full number each time. With width 6
// and 4 decimals, 123.4567 takes 8 characters, 123.457 takes 7, and 123.46 fits. A column with two
// decimals or fewer gets one attempt.
QByteArray digitsFor(const Field& field, const Decimal& number, const QString& source)
{
    for (int places = field.decimals; places >= std::min(field.decimals, 2); --places) {
        QByteArray digits = number.toString(places).toLatin1();
        // A fraction may go without its leading zero before it gives up a decimal.
        if (digits.size() > field.width && (digits.startsWith("0.") || digits.startsWith("-0.")))
            digits.remove(digits.indexOf('0'), 1);
        if (digits.size() <= field.width) return digits.rightJustified(field.width, ' ');
    }
    tooWide(field, number, source);
}

template <class T>
QByteArray littleEndian(T number)
{
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    qToLittleEndian(number, bytes.data());
    return bytes;
}

// Builds a column's bytes without touching the record. The caller copies exactly field.width bytes
// out of the result, so a branch must give at least that many.
QByteArray encoded(const Field& field, const Value& value, const QString& source)
{
    if (value.isNone()) return {field.width, isBinary(field) ? '\0' : ' '};
    switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Float: return digitsFor(field, value.number(), source);
    case FieldType::Integer: return littleEndian(narrowed<qint32>(field, value.number(), 0, source));
    case FieldType::Currency: return littleEndian(narrowed<qint64>(field, value.number(), currencyScale, source));
    case FieldType::Double: return littleEndian(value.number().toDouble());
    case FieldType::Logical: return value.logical() ? "T" : "F";
    case FieldType::Date: {
        const QCalendar::YearMonthDay day = QCalendar().partsFromDate(value.date());
        // The stored form has four places for the year, so a date outside years 1 to 9999 is
        // stored blank, as a null one is. 5 March 2024 becomes 20240000 + 300 + 5 = 20240305, and
        // an earlier year such as 800 gets its leading zero from the padding.
        if (!day.isValid() || day.year < 1 || day.year > 9999) return {field.width, ' '};
        return QByteArray::number(day.year * 10000 + day.month * 100 + day.day).rightJustified(field.width, '0');
    }
    case FieldType::DateTime: {
        const QDateTime moment = value.dateTime();
        if (!moment.isValid()) return {field.width, '\0'};
        // Four bytes of Julian day, then four of milliseconds since midnight: 06:00 is 21600000.
        // The order must match decodedMoment().
        return littleEndian(static_cast<qint32>(moment.date().toJulianDay())) +
               littleEndian(moment.time().msecsSinceStartOfDay());
    }
    default: return toCodePage(value.text()).leftJustified(field.width, ' ', true);
    }
}

bool isBlank(std::string_view bytes)
{
    return bytes.find_first_not_of(' ') == std::string_view::npos;
}

// Makes stored bytes printable for a message. Control bytes become escapes, so 0x1A shows as \x1a.
// Going byte by byte means that each one is judged and converted alone.
QString shown(std::string_view stored)
{
    QString text;
    for (const char c : stored) {
        const auto byte = static_cast<unsigned char>(c);
        text += byte < 0x20 || byte == 0x7F ? QString("\\x%1").arg(byte, 2, 16, QChar('0'))
                                            : fromCodePage(std::string_view(&c, 1));
    }
    return text.trimmed();
}

/// Whether digits read from a column are a number that the column holds: one that could be written back into it.
/// A number written may give up decimals for room down to two, and no further, and its sign takes a place.
bool fitsColumn(const Field& field, std::string_view stored)
{
    if (field.decimals == 0 || stored.empty()) return true;
    // Places left before the point once the point and at most two decimals are taken. With width 6
    // and 2 decimals that is 3, so the stored text 1234.5 is refused: it has four digits there,
    // and 1234.50 would need seven places.
    int room = field.width - std::min(field.decimals, 2) - 1;
    // A number stands to the right of its blanks, and most leave room enough for any sign and digits before a point.
    if (const auto first = size_t(field.width - room - 1);
        first < stored.size() && stored[first] == ' ' && stored.back() != ' ')
        return true;
    size_t at = stored.find_first_not_of(' ');
    if (at == std::string_view::npos) return true;
    // Only a minus costs a place, because a plus is not written back. Leading zeros are passed
    // over next for the same reason: they say nothing about the size of the number.
    if (stored[at] == '-' || stored[at] == '+') {
        room -= stored[at] == '-' ? 1 : 0;
        ++at;
    }
    while (at < stored.size() && stored[at] == '0') ++at;
    int digits = 0;
    while (at < stored.size() && stored[at] >= '0' && stored[at] <= '9') ++digits, ++at;
    return digits <= room;
}

QString typeWords(const Field& field, std::string_view stored)
{
    // Bytes that parse as a number and are still reported must have failed for their size, so the
    // message speaks of places and decimals instead of asking for a number.
    if ((field.type == FieldType::Numeric || field.type == FieldType::Float) && Decimal::parse(stored))
        return QString("a number that fits its %1 places with %2 decimals").arg(field.width).arg(field.decimals);
    switch (field.type) {
    case FieldType::Date: return "a date";
    case FieldType::Logical: return "true or false";
    case FieldType::DateTime: return "a date and time";
    default: return "a number";
    }
}

QDateTime decodedMoment(std::string_view bytes)
{
    const auto day = qFromLittleEndian<qint32>(bytes.data());
    // Zero bytes give day 0, which means no moment. Four spaces would read as a large positive
    // day, so they need a test of their own.
    if (day <= 0 || bytes.starts_with("    ")) return {};
    return {QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(qFromLittleEndian<qint32>(bytes.data() + 4))};
}

}  // namespace

void failDamagedValue(const Schema& schema, int recno, const Field& field, std::string_view stored,
                      const QString& expected)
{
    const QString where = schema.source().isEmpty()
                              ? QString("Row %1").arg(recno)
                              : QString("File '%1' is damaged: row %2").arg(schema.source()).arg(recno);
    throw TableError(TableFault::Damaged, QString("%1 holds \"%2\" in the column %3, which is not %4. Restore the file "
                                                  "from a backup, or correct the row.")
                                              .arg(where, shown(stored), field.qname().toUpper(),
                                                   expected.isEmpty() ? typeWords(field, stored) : expected));
}

namespace {

/// The usual stored number, read at once: blanks, perhaps a minus, digits, and the column's decimals after a point,
/// filling the column. None for any other text, which the full reading judges; such a number always fits.
std::optional<Decimal> plainStoredNumber(const Field& field, std::string_view stored)
{
    // So many bytes hold no more digits than 64 bits can.
    constexpr size_t mostBytes = 19;
    const auto decimals = static_cast<size_t>(field.decimals);
    // With decimals, the text must have room for the point and at least one character before it;
    // otherwise the subtraction below would leave nothing to read there.
    if (stored.size() > mostBytes || field.decimals < 0 || (decimals > 0 && decimals + 1 >= stored.size()))
        return std::nullopt;
    // The point's place follows from the column alone. For eight bytes with 2 decimals it is 5:
    // three blanks followed by 12.50 are read as 12, then 50, giving 1250 units at scale 2.
    const size_t point = decimals > 0 ? stored.size() - decimals - 1 : stored.size();
    const char* const bytes = stored.data();
    // The blanks in front are passed over eight at a time.
    size_t at = 0;
    while (at + 8 <= point && qFromUnaligned<std::uint64_t>(bytes + at) == 0x2020202020202020ULL) at += 8;
    while (at < point && bytes[at] == ' ') ++at;
    const bool negative = at < point && bytes[at] == '-';
    if (negative) ++at;
    // Text without a digit before the point, such as .25 or all blanks, is left to the full
    // reading, as is text with its point elsewhere.
    if (at >= point || (decimals > 0 && bytes[point] != '.')) return std::nullopt;
    // Unsigned, since nineteen nines are more than a signed 64-bit number holds.
    std::uint64_t units = 0;
    for (; at < point; ++at) {
        // A byte below '0' wraps round to a huge unsigned value, so the single comparison with 9
        // rejects bytes on both sides of the digits.
        const unsigned digit = static_cast<unsigned char>(bytes[at]) - unsigned{'0'};
        if (digit > 9) return std::nullopt;
        units = units * 10 + digit;
    }
    // Without decimals the point lies at the end of the text, so this loop starts past it and does
    // not run.
    for (at = point + 1; at < stored.size(); ++at) {
        const unsigned digit = static_cast<unsigned char>(bytes[at]) - unsigned{'0'};
        if (digit > 9) return std::nullopt;
        units = units * 10 + digit;
    }
    const Decimal::Units whole(units);
    return Decimal::fromUnits(negative ? -whole : whole, field.decimals);
}

}  // namespace

// Tries the quick reading first, then the full one with its check of the column's room. Blanks
// count as zero here, whereas value() gives them back as an empty value.
std::optional<Decimal> storedNumber(const Field& field, std::string_view stored)
{
    if (std::optional<Decimal> plain = plainStoredNumber(field, stored)) return plain;
    if (std::optional<Decimal> number = Decimal::parse(stored)) {
        if (fitsColumn(field, stored)) return number;
        return std::nullopt;
    }
    if (isBlank(stored)) return Decimal();
    return std::nullopt;
}

std::optional<QDate> storedDate(std::string_view stored)
{
    int digits = 0;
    for (const char c : stored) {
        // The first byte that is no digit settles the matter: a text wholly of blanks is the null
        // date, and anything else, such as digits mixed with blanks, is no date at all. Callers
        // must keep a null date apart from no result, which they report as damage.
        if (c < '0' || c > '9') return isBlank(stored) ? std::optional<QDate>(QDate()) : std::nullopt;
        digits = digits * 10 + (c - '0');
    }
    // 20240305 splits into 2024, 202403 % 100 = 3 and 5. Digits that name no real day, such as
    // 20230230 or eight zeros, give no result.
    const QDate date(digits / 10000, digits / 100 % 100, digits % 100);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<bool> storedLogical(char stored)
{
    switch (stored) {
    case 'T':
    case 't':
    case 'Y':
    case 'y': return true;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    // A question mark or a blank is an unset value and reads as false, without being reported as
    // damage.
    case '?':
    case ' ': return false;
    default: return std::nullopt;
    }
}

// Spaces first, which also leaves the row unmarked for deletion, then zeros over the binary
// columns, where spaces would read as a large number.
Record::Record(Schema schema) : schema_(std::move(schema)), bytes_(schema_.rowSize(), ' '), slots_(schema_.slotCount())
{
    for (const Field& field : schema_.fields()) {
        if (isBinary(field)) std::memset(bytes_.data() + field.offset, 0, field.width);
    }
}

Value Record::value(const Field& field) const
{
    // A text column whose slot was never filled reads as an empty string, so callers need not tell
    // the two apart.
    if (field.slot >= 0) return slots_[field.slot].isNone() && field.isText() ? QString() : slots_[field.slot];
    const std::string_view stored = bytes(field);
    switch (field.type) {
    case FieldType::Numeric:
    case FieldType::Float: {
        if (const std::optional<Decimal> number = Decimal::parse(stored); number && fitsColumn(field, stored))
            return *number;
        // A blank number comes back as an empty value, not zero, so the blank survives when
        // assign() passes it on through setValue().
        if (!isBlank(stored)) failDamagedValue(schema_, recno_, field, stored);
        return {};
    }
    case FieldType::Integer: return qFromLittleEndian<qint32>(stored.data());
    case FieldType::Currency: return Decimal::fromUnits(qFromLittleEndian<qint64>(stored.data()), currencyScale);
    case FieldType::Double: return Decimal::fromDouble(qFromLittleEndian<double>(stored.data()));
    case FieldType::Logical: return logical(field);
    case FieldType::Date: return date(field);
    case FieldType::DateTime: return decodedMoment(stored);
    default: return text(field);
    }
}

QString Record::text(const Field& field) const
{
    // value() calls back here for a character column without a slot, so this test must let such a
    // column through to its bytes; otherwise the two would call each other without end. logical()
    // and date() are tied to value() in the same way.
    if (field.slot >= 0 || field.type != FieldType::Character) return value(field).text();
    const std::string_view stored = bytes(field);
    // For a column of blanks the search gives npos, and adding 1 wraps it to 0, so the text is
    // empty.
    return fromCodePage(stored.substr(0, stored.find_last_not_of(' ') + 1));
}

Decimal Record::number(const Field& field) const
{
    if (field.slot >= 0 || field.type != FieldType::Numeric) return value(field).number();
    const std::string_view stored = bytes(field);
    if (const std::optional<Decimal> number = storedNumber(field, stored)) return *number;
    failDamagedValue(schema_, recno_, field, stored);
}

bool Record::logical(const Field& field) const
{
    if (field.slot >= 0 || field.type != FieldType::Logical) return value(field).logical();
    const std::string_view stored = bytes(field);
    if (const std::optional<bool> truth = storedLogical(stored[0])) return *truth;
    failDamagedValue(schema_, recno_, field, stored);
}

int Record::integer(const Field& field) const
{
    if (field.type == FieldType::Integer) return qFromLittleEndian<qint32>(bytes(field).data());
    return static_cast<int>(number(field).toInt());
}

QDate Record::date(const Field& field) const
{
    if (field.slot >= 0 || field.type != FieldType::Date) return value(field).date();
    const std::string_view stored = bytes(field);
    if (const std::optional<QDate> day = storedDate(stored)) return *day;
    failDamagedValue(schema_, recno_, field, stored);
}

Record& Record::setValue(const Field& field, const Value& value)
{
    if (field.slot >= 0) {
        rememberOriginal();
        slots_[field.slot] = field.type == FieldType::Character ? trimRight(value.text()) : value;
        return *this;
    }
    // Encoding comes before anything is changed, because it throws for a number that is too wide;
    // the record then stays as it was.
    const QByteArray stored = encoded(field, value, schema_.source());
    rememberOriginal();
    std::memcpy(bytes_.data() + field.offset, stored.constData(), field.width);
    return *this;
}

Record& Record::assign(const Record& source)
{
    // With equal schemas a field of the source also describes this record's bytes, so no lookup is
    // needed. Otherwise the same position is tried before a search by name, and a column that is
    // missing here is skipped.
    const bool sameLayout = schema_ == source.schema_;
    const std::vector<Field>& mine = schema_.fields();
    const std::vector<Field>& theirs = source.schema_.fields();
    for (size_t at = 0; at < theirs.size(); ++at) {
        const Field& from = theirs[at];
        // A view made from the source's schema has its columns in the same places, found without hashing a name.
        const Field* to = sameLayout ? &from
                          : at < mine.size() && mine[at].name == from.name
                              ? &mine[at]
                              : schema_.find(AnyColumn{from.name, from.type, 0, 0});
        if (!to) continue;
        // Columns of the same shape are copied as raw bytes. Nothing is decoded, so blanks stay
        // blank and damaged bytes are carried over without an error. Other columns go through a
        // value and may throw, in which case the columns before them keep what they were given.
        if (to->slot < 0 && to->type == from.type && to->width == from.width && to->decimals == from.decimals) {
            rememberOriginal();
            std::memmove(bytes_.data() + to->offset, source.bytes(from).data(), to->width);
        } else {
            setValue(*to, source.value(from));
        }
    }
    return *this;
}

Record& Record::setDeleted(bool deleted)
{
    rememberOriginal();
    bytes_[0] = deleted ? '*' : ' ';
    return *this;
}

Record Record::original() const
{
    return original_ ? *original_ : *this;
}

bool Record::isChanged() const
{
    // Compares contents, so a column changed and then changed back does not count. A row that is
    // in no table has no kept copy and is reported as unchanged.
    return original_ &&
           (isDeleted() != original_->isDeleted() ||
            std::ranges::any_of(schema_.fields(), [this](const Field& field) { return isChanged(field); }));
}

bool Record::isChanged(const Field& field) const
{
    if (!original_) return false;
    // Values in slots are compared by their text, the rest by their stored bytes, which needs no
    // decoding and cannot fail on damaged ones.
    return field.slot >= 0 ? value(field).text() != original_->value(field).text()
                           : bytes(field) != original_->bytes(field);
}

void Record::load(int recno, std::string_view bytes)
{
    // Slots are not touched here, so memo texts have to be given anew after each load.
    std::memcpy(bytes_.data(), bytes.data(), std::min<size_t>(bytes.size(), bytes_.size()));
    markStored(recno);
}

void Record::loadMemo(const Field& field, const QString& text)
{
    // Writes the slot without keeping an original, so that loading a text does not count as a
    // change. The field must have a slot.
    slots_[field.slot] = text;
}

void Record::markStored(int recno)
{
    recno_ = recno;
    original_.reset();
}

void Record::rememberOriginal()
{
    // Must run before the bytes or slots are altered. Only the first change since storing makes a
    // copy, and at that moment original_ is null, so copies do not form a chain. QByteArray shares
    // its data until one side is written to, which keeps the copy cheap.
    if (recno_ != 0 && !original_) original_ = std::make_shared<const Record>(*this);
}

}  // namespace talvo
