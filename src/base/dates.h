// Dates as the books use them. The empty date is `QDate{}`, which sorts before every other date.
#pragma once

#include <QDate>
#include <QString>

namespace talvo {

/// "03/31/2021"; empty text for the empty date.
QString dateText(QDate date);

/// Reads month/day/year with a four-digit year; the empty date when `text` is no such date.
QDate parseDate(const QString& text);

/// The first and last day of the month and of the calendar year that `date` lies in. Empty for the empty date,
/// whose month alone has an end: 12/31/9999.
QDate getBegMonth(QDate date);
QDate getEndMonth(QDate date);
QDate getBegYear(QDate date);
QDate getEndYear(QDate date);

}  // namespace talvo
