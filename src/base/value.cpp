/*
 * Reads the one held alternative of a Value as whichever type the caller asks for. The conversions
 * lean on one another: a number reads a logical as 1 or 0, a logical reads a number as not zero,
 * and a moment falls back on the date. Emptiness and comparison are built on these readings, so a
 * change to one conversion also moves what counts as blank and how cells sort.
 */
#include "base/value.h"

#include "base/dates.h"
#include "base/text.h"

namespace talvo {
namespace {

template <class T>
int order(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

bool Value::isEmpty() const
{
    switch (type()) {
    case Type::None: return true;
    case Type::Text: return isBlank(text());
    case Type::Number:
    case Type::Logical: return !logical();
    case Type::Date:
    case Type::DateTime: return !date().isValid();
    }
    return true;
}

QString Value::text() const
{
    switch (type()) {
    case Type::None: return {};
    case Type::Text: return std::get<QString>(held_);
    case Type::Number: return number().toString();
    case Type::Logical: return logical() ? "T" : "F";
    case Type::Date: return dateText(date());
    case Type::DateTime: return dateTime().toString("MM/dd/yyyy hh:mm:ss AP");
    }
    return {};
}

Decimal Value::number() const
{
    switch (type()) {
    case Type::Number: return std::get<Decimal>(held_);
    // Text that does not parse as a number counts as zero.
    case Type::Text: return Decimal::parse(text().toStdString()).value_or(0);
    case Type::Logical: return logical() ? 1 : 0;
    default: return {};
    }
}

bool Value::logical() const
{
    switch (type()) {
    case Type::Logical: return std::get<bool>(held_);
    case Type::Number: return !number().isZero();
    // Exact match: a lower-case "t" or a "T" with blanks around it reads as false.
    case Type::Text: return text() == "T" || text() == "Y";
    default: return false;
    }
}

QDate Value::date() const
{
    switch (type()) {
    case Type::Date: return std::get<QDate>(held_);
    case Type::DateTime: return dateTime().date();
    // A slash selects the program's own date format; text without one must be an ISO date, as
    // 2021-03-31.
    case Type::Text: return text().contains('/') ? parseDate(text()) : QDate::fromString(text(), Qt::ISODate);
    default: return {};
    }
}

QDateTime Value::dateTime() const
{
    switch (type()) {
    case Type::DateTime: return std::get<QDateTime>(held_);
    case Type::Text: return QDateTime::fromString(text(), Qt::ISODate);
    // A date becomes the start of its day; a type without a date gives an invalid moment.
    default: return date().startOfDay();
    }
}

int Value::compare(const Value& other) const
{
    // With None on the left the other side's type decides, so None equals a number 0 and a blank
    // text alike.
    switch (isNone() ? other.type() : type()) {
    case Type::None: return 0;
    case Type::Text: return compareCodes(text(), other.text());
    case Type::Number: return order(number(), other.number());
    case Type::Logical: return order(logical(), other.logical());
    case Type::Date: return order(date(), other.date());
    case Type::DateTime: return order(dateTime(), other.dateTime());
    }
    return 0;
}

}  // namespace talvo
