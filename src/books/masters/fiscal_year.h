// A company's fiscal year, which ends on the month and day of its heading's `fiscalyear`.
// A date in the year 1 means never, and is the answer for a company that is not on file.
#pragma once

#include <QDate>
#include <QString>

namespace talvo {

class DataSession;

/// The first day of the fiscal year that ends in `year`.
QDate getBegFiscalDate(DataSession& session, const QString& company, int year);
/// The first day of the fiscal year that holds `date`.
QDate getBegFiscalDateX(DataSession& session, const QString& company, QDate date);
/// The fiscal year's end: "12/31", "6/30"; "01/01" for a company that is not on file.
QString getFiscalMMDD(DataSession& session, const QString& company);

int getLastYearClosed(DataSession& session, const QString& company);
/// The year whose totals were entered when the company's books were first set up here.
int getYearConverted(DataSession& session, const QString& company);

}  // namespace talvo
