// Lets GoogleTest show our values in a failure.
#pragma once

#include "base/dates.h"
#include "base/value.h"

#include <ostream>

// GoogleTest finds PrintTo through the argument's namespace, so the overloads for Qt's types stand
// in the global one.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// An invalid date is shown in words and never reaches dateText.
inline void PrintTo(const QDate& date, std::ostream* out)
{
    *out << (date.isValid() ? talvo::dateText(date).toStdString() : "the empty date");
}

namespace talvo {

inline void PrintTo(const Decimal& number, std::ostream* out)
{
    *out << number.toString().toStdString();
}

inline void PrintTo(const Value& value, std::ostream* out)
{
    *out << value.text().toStdString();
}

}  // namespace talvo
