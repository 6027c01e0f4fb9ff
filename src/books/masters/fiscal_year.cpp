/*
 * Works out where a company's fiscal year begins from one date in its heading, of which only the
 * month and day count. The public functions read the heading through dateOf, and a missing company
 * or empty date comes out as the year 1 or "01/01", not as an error.
 */
#include "books/masters/fiscal_year.h"

#include "catalogue/glmhed.h"
#include "data/session.h"

namespace talvo {
namespace {

const QDate never(1, 1, 1);

/// Empty when the company is not on file.
QDate dateOf(DataSession& session, const QString& company, const Column<QDate>& column)
{
    const std::optional<Record> heading = session.locate(glmhed::table, glmhed::compnum == company);
    return heading ? (*heading)[column] : QDate();
}

// Counting from the first of the month needs no valid closing day in `year`: 6/30 with 2023 gives
// June 1 plus 30 days, July 1, 2023; 2/28 with 2024 gives February 1 plus 29, March 1.
QDate dayAfter(QDate yearEnd, int year)
{
    if (!yearEnd.isValid() || year < 1) return never;
    // A year that ends with February does so in leap years too.
    const QDate month(year, yearEnd.month(), 1);
    const bool endsFebruary = yearEnd.month() == 2 && yearEnd.day() >= 28;
    return month.addDays(endsFebruary ? month.daysInMonth() : yearEnd.day());
}

int yearOf(QDate date)
{
    return (date.isValid() ? date : never).year();
}

}  // namespace

QDate getBegFiscalDate(DataSession& session, const QString& company, int year)
{
    return dayAfter(dateOf(session, company, glmhed::fiscalyear), year - 1);
}

QDate getBegFiscalDateX(DataSession& session, const QString& company, QDate date)
{
    const QDate yearEnd = dateOf(session, company, glmhed::fiscalyear);
    // With a year end of 6/30, August 2023 gives 7/1/2023, while March or June 2023 gives
    // 7/1/2022.
    return dayAfter(yearEnd, yearEnd.month() < date.month() ? date.year() : date.year() - 1);
}

QString getFiscalMMDD(DataSession& session, const QString& company)
{
    const QDate yearEnd = dateOf(session, company, glmhed::fiscalyear);
    return yearEnd.isValid() ? yearEnd.toString("M/d") : "01/01";
}

int getLastYearClosed(DataSession& session, const QString& company)
{
    return yearOf(dateOf(session, company, glmhed::lstyrclose));
}

int getYearConverted(DataSession& session, const QString& company)
{
    return yearOf(dateOf(session, company, glmhed::convytd));
}

}  // namespace talvo
