// Prints one payroll run on check stock: a check for each ticked employee paid by check, then, on plain paper, a
// direct-deposit advice for each one paid into his bank account. Each form's stub shows the period and the year so
// far. The register rows and postings of the forms are written once they are composed (see payroll_postings.h);
// nothing reaches the ledger until the update.
#pragma once

#include "books/checks/check_run.h"
#include "books/payroll/employees.h"
#include "data/cursor.h"

#include <QDate>

namespace talvo {

struct PayrollCheckRun {
    CheckStock stock = CheckStock::Laser;
    QString company;
    QDate checkDate;
    QDate begDate;  ///< Of the period that the stubs show.
    QDate endDate;
    QString glChecking;
    QString classCode;  ///< Empty for all.
    QString payPeriod;  ///< Empty for all.
    AskCheckNumber getCheckNumber;
};

/// Why no check of a run can be dated `checkDate` when the hours entry worked its taxes out on the year to date of
/// `withheldFor`, the working date's year: the check would carry another year's Social Security and Medicare. Empty
/// when it can.
QString checkYearRefusal(const QDate& checkDate, int withheldFor);

/// One press of Print or View, as `oprint.pdf` says. `curChecks` is the list of `getReadyToPrintChecks` with the
/// user's ticks; an employee without year figures in `yearToDate` (rows of `QTRYTD`, as just rebuilt) is unticked and
/// not paid. A check date in another year than the session's working date is refused, as `checkYearRefusal` says.
CheckRunResult paychk(OldPrint& oprint, const PayrollCheckRun& run, Cursor& curChecks, const Cursor& yearToDate);

}  // namespace talvo
