// Makes a printed payroll run final: the pay history, the leave balances, the ledger and the bank register get the
// run, and its temporary tables are emptied so that it can never be posted twice.
//
// All of that is one transaction. The backup that Restore Payroll Backup undoes it from is made before it begins,
// wholly or not at all; an update without one removes the older backup, which would no longer fit the books.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace talvo {

class b_Invoice;
class DataSession;

/// The backup files, beside the tables.
namespace payrollBackup {
inline const QString paqtrytd = "PAQTRYTD.PAC";  ///< With its index PAQTRYTD.PAX.
inline const QString paytran = "PAYTRAN.PAC";    ///< Stamped and dated; the restore reads which update it undoes.
inline const QString payhrs = "PAYHRS.PAC";
inline const QString emp = "EMP.PAC";  ///< The run's company's employees, for their leave balances.
}  // namespace payrollBackup

struct TableDef;

/// The payroll backup's copy of `table`, which a restore puts back whole, where these books have it; none otherwise.
/// What the books must keep through a restore, such as a new number of an employee, is written there too.
const TableDef* payrollBackupOf(DataSession& session, const TableDef& table);

struct PayrollUpdate {
    QString comp;
    QDate trandate;
    bool backup = true;
};

/// The company of the run that waits for its update. None, after telling the user, when there is none. The caller
/// holds `PAQTRYTD` and `PAYTRAN` exclusively.
std::optional<QString> runToUpdate(DataSession& session);

/// The date that the update of the pending run is proposed: the date of its checks, the latest where they have
/// several, or `workingDate` for a run whose rows carry none.
QDate proposedUpdateDate(DataSession& session, QDate workingDate);

/// Why the pending run cannot be updated on `trandate`: the quarterly returns count its wages by the update's date,
/// so it must lie in the calendar quarter of each of its checks. Empty when it can.
QString updateDateRefusal(DataSession& session, QDate trandate);

/// What the user is asked before the pending run is updated on `trandate`, another day of its checks' quarter than
/// theirs: Schedule B and line 1 of the Form 941 take the update's date. Empty on the checks' own day.
QString otherDayQuestion(DataSession& session, QDate trandate);

/// Posts the run through `posting`, whose register then holds the update's ledger rows. False, after a message,
/// when nothing was posted, also for a date that `updateDateRefusal` refuses, and when the user declines the
/// `otherDayQuestion`, before anything is backed up. The caller holds `PAQTRYTD` and `PAYTRAN` exclusively.
bool payupd(b_Invoice& posting, const PayrollUpdate& update);

}  // namespace talvo
