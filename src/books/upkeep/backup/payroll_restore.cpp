#include "books/upkeep/backup/payroll_restore.h"

#include "base/paths.h"
#include "books/ledger/posting.h"
#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/table_files.h"
#include "catalogue/accounts.h"
#include "catalogue/bank.h"
#include "catalogue/emp.h"
#include "catalogue/paytran.h"
#include "data/table_access.h"
#include "xbase/file.h"

#include <QFileInfo>

namespace talvo {
namespace {

constexpr char payrollCopy[] = "PAYTRAN.PAC";
constexpr char employeeCopy[] = "EMP.PAC";
constexpr const char* workTables[] = {"PAQTRYTD", "PAYTRAN", "PAYHRS"};
const QStringList testedTables{"PAQTRYTD.DBF", "PAYTRAN.DBF", "PAYHRS.DBF", "EMP.DBF"};

const QString restoreFinished =
    "Restore finished for Payroll Update data files. Make necessary changes & Update again.";
const QString cutShort = "The last Restore Payroll Backup was cut short before it had put back the payroll files.";

bool chk_Rest(DataSession& session, const QString& file)
{
    if (existsIn(session.dataDirectory().path(), file)) return true;
    session.dialogs().warn(file + " not found.  Is this the correct data directory.  Payroll Backups can be restored "
                                  "only once.\n\nDBF backups have last name of PAC.\n"
                                  "CDX backups have last name of PAX.");
    return false;
}

bool mayRestore(DataSession& session)
{
    if (!chk_Rest(session, payrollCopy)) return false;
    const QString books = session.workplace().cDataDirectory;
    const QDateTime made = QFileInfo(pathIn(books, payrollCopy)).lastModified();
    if (!session.dialogs().ask("The backup was made on " + backupTimeText(made) + "\nin " + books +
                               "\n\nRESTORE this Backup made before Payroll Update?"))
        return false;
    if (testFiles(session, books, testedTables)) {
        session.dialogs().warn(
            "There was an error while trying to restore a backup of your data files.\nNo files have been restored!");
        return false;
    }
    return openTables(session, {tran::table, bank::table}) && chk_Rest(session, "PAQTRYTD.PAC") &&
           chk_Rest(session, "PAQTRYTD.PAX") && chk_Rest(session, "PAYHRS.PAC");
}

QString unfinishedMark(DataSession& session)
{
    return pathIn(session.dataDirectory().path(), payrollRestoreMark);
}

void putBackWorkTables(const Directory& books)
{
    std::vector<TableCopy> copies;
    for (const QString table : workTables) copies.push_back(indexedCopy(books, table + ".PAC", table + ".DBF"));
    books.copy(copies);
}

/// Withdraws only what still stands, so that it can be done again after a restore that was cut off.
void withdrawPostings(DataSession& session, const Record& payroll)
{
    const Condition ofTheUpdate = tran::trandt == payroll[paytran::ttrandt] && tran::tran_code == TranCode::Payroll &&
                                  tran::upd_stamp == payroll[paytran::upd_stamp];
    Table ledger = session.table(tran::table);
    for (Record& posting : session.select(tran::table, ofTheUpdate)) {
        // By its key: another update may have paid the same employee the same amount on that day.
        if (account::isCash(posting[tran::glnum]))
            session.update(bank::table, bank::b_fk_tran == posting[tran::tran_id] && bank::b_id > 0, [](Record& row) {
                row.set(bank::b_id, -row[bank::b_id]).set(bank::b_fk_tran, -row[bank::b_fk_tran]);
            });
        withdraw(posting);
        ledger.update(posting);
    }
}

void putBackLeaveBalances(DataSession& session)
{
    session.dataDirectory().open(employeeCopy).scan([&](const Record& before) {
        session.update(emp::table, emp::comp == before[emp::comp] && emp::enumb == before[emp::enumb],
                       [&](Record& employee) {
                           employee.set(emp::evacbal, before[emp::evacbal]).set(emp::esicbal, before[emp::esicbal]);
                       });
    });
}

/// Every step can be taken again. Once the work tables are back the copies go, PAYTRAN's first: a restore cut off
/// after that knows that only the others are left to remove.
void restoreFromCopies(DataSession& session)
{
    const Directory& books = session.dataDirectory();
    if (books.exists(payrollCopy)) {
        StatusScope status(session.progress(), "Restoring Backup", "Removing Payroll data... ");
        Transaction undoing{session};
        if (const auto payroll = books.open(payrollCopy).first()) withdrawPostings(session, *payroll);
        status.say("Restoring Vacation and Sick Hours... ");
        if (books.exists(employeeCopy)) putBackLeaveBalances(session);
        undoing.commit();
        putBackWorkTables(books);
    }
    session.closeTables();
    for (const QString copy : {payrollCopy, "PAQTRYTD.PAC", "PAYHRS.PAC", employeeCopy})
        if (books.exists(copy)) books.remove(copy);
    removeFile(unfinishedMark(session));
    syncFolder(books.path());
}

}  // namespace

bool payRest(DataSession& session)
{
    if (isPayrollRestoreUnfinished(session)) return finishPayrollRestore(session);
    if (!mayRestore(session)) return false;
    // Marked before anything changes: the postings are withdrawn before the printed run comes back, and a restore
    // cut off between the two is finished from the copies rather than left for an update to post the run again.
    File::create(unfinishedMark(session));
    syncFolder(session.dataDirectory().path());
    restoreFromCopies(session);
    session.dialogs().inform(restoreFinished);
    return true;
}

bool isPayrollRestoreUnfinished(DataSession& session)
{
    return QFileInfo::exists(unfinishedMark(session));
}

bool finishPayrollRestore(DataSession& session)
{
    if (!isPayrollRestoreUnfinished(session)) return true;
    const QString notYet = "\n\nNo payroll checks can be printed or updated until it is finished.  Close the other "
                           "Payroll and Employee forms, then choose Payroll, Restore Payroll Backup.";
    if (testFiles(session, session.dataDirectory().path(), testedTables)) {
        session.dialogs().warn(cutShort + "  It cannot be finished now." + notYet);
        return false;
    }
    try {
        restoreFromCopies(session);
    } catch (const Error& failure) {
        session.closeTables();
        session.dialogs().warn(cutShort + "  It could not be finished from the backup:\n" + failure.message() + notYet);
        return false;
    }
    session.dialogs().inform(cutShort + "  It has now been finished from the backup.\n\n" + restoreFinished);
    return true;
}

bool mayRunPayroll(DataSession& session)
{
    if (!isPayrollRestoreUnfinished(session)) return true;
    session.dialogs().warn(cutShort + "\n\nNo payroll checks can be printed or updated until it is finished: choose "
                                      "Payroll, Restore Payroll Backup.");
    return false;
}

}  // namespace talvo
