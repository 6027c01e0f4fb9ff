// The EFTPS worksheet of a payroll update: the federal taxes that it posted, laid out as the payment by telephone or
// on the web asks for them, with room to write down the answers of the call.
#pragma once

#include <QDate>
#include <QString>

namespace talvo {

class Cursor;
class DataSession;

/// "eft_01_11052021.eft", or with a letter from "a" to "g" after the date when that one is taken. Throws `Error` for a
/// company code of other than letters and digits.
QString eftpsFileName(const QString& comp, QDate date, const QString& suffix = {});

/// Writes the worksheet of `postings`, the ledger rows of one update, into the data directory, and answers its name;
/// empty when the user would not replace the last one of the day. `phone` is the service's number.
QString eftpsWorkSheet(DataSession& session, const Cursor& postings, const QString& comp, QDate date,
                       const QString& phone);

}  // namespace talvo
