// Prints one payroll run on check stock: a check for each ticked employee paid by check, then, on plain paper, a
// direct-deposit advice for each one paid into his bank account. Each form's stub shows the period and the year so
// far. As each form is printed, its register row and postings are written (see payroll_postings.h); nothing reaches
// the ledger until the update.
#pragma once

#include "books/checks/check_run.h"
#include "data/cursor.h"

#include <QDate>

namespace talvo {

class DataSession;

/// The columns of the list of employees to pay, besides `paqtrytd::tenumb`, `emp::ename` and `paqtrytd::tnetpay`.
namespace paylist {
inline constexpr Column<bool> printit{"printit"};
inline constexpr Column<bool> aprinted{"aprinted"};  ///< A run that was never updated printed his check.
}  // namespace paylist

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

/// The entered payroll of the company that can be paid, by employee: those with a net pay above zero, of the class
/// and pay period chosen (empty for all), none ticked yet.
Cursor readyToPrintChecks(DataSession& session, const QString& comp, const QString& classCode,
                          const QString& payPeriod);

/// One press of Print or View, as `oprint.pdf` says. `curChecks` is the list with the user's ticks; an employee
/// without year figures in `yearToDate` (rows of `QTRYTD`, as just rebuilt) is unticked and not paid.
CheckRunResult paychk(OldPrint& oprint, const PayrollCheckRun& run, Cursor& curChecks, const Cursor& yearToDate);

}  // namespace talvo
