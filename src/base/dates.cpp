/*
 * Converts dates to and from text and finds the ends of their month and year, all through `QDate`.
 */
#include "base/dates.h"

namespace talvo {

QString dateText(QDate date)
{
    return date.isValid() ? QString::asprintf("%02d/%02d/%04d", date.month(), date.day(), date.year()) : QString();
}

QDate parseDate(const QString& text)
{
    return QDate::fromString(text.trimmed(), "M/d/yyyy");
}

QDate getBegMonth(QDate date)
{
    return {date.year(), date.month(), 1};
}

QDate getEndMonth(QDate date)
{
    return date.isValid() ? QDate(date.year(), date.month(), date.daysInMonth()) : QDate(9999, 12, 31);
}

QDate getBegYear(QDate date)
{
    // An empty date has year 0, which `QDate` does not accept, so the result is empty again.
    return {date.year(), 1, 1};
}

QDate getEndYear(QDate date)
{
    return {date.year(), 12, 31};
}

}  // namespace talvo
