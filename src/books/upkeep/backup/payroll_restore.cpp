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

#include <QFileInfo>

namespace talvo {
namespace {

constexpr char payrollCopy[] = "PAYTRAN.PAC";
constexpr char employeeCopy[] = "EMP.PAC";
constexpr const char* workTables[] = {"PAQTRYTD", "PAYTRAN", "PAYHRS"};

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
    if (testFiles(session, books, {"PAQTRYTD.DBF", "PAYTRAN.DBF", "PAYHRS.DBF", "EMP.DBF"})) {
        session.dialogs().warn(
            "There was an error while trying to restore a backup of your data files.\nNo files have been restored!");
        return false;
    }
    return openTables(session, {tran::table, bank::table}) && chk_Rest(session, "PAQTRYTD.PAC") &&
           chk_Rest(session, "PAQTRYTD.PAX") && chk_Rest(session, "PAYHRS.PAC");
}

void putBackWorkTables(const Directory& books)
{
    std::vector<TableCopy> copies;
    for (const QString table : workTables) copies.push_back(indexedCopy(books, table + ".PAC", table + ".DBF"));
    books.copy(copies);
}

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

}  // namespace

bool payRest(DataSession& session)
{
    if (!mayRestore(session)) return false;
    {
        const Directory& books = session.dataDirectory();
        const bool hasEmployees = books.exists(employeeCopy);
        StatusScope status(session.progress(), "Restoring Backup", "Removing Payroll data... ");
        // The postings are withdrawn before the printed run comes back: should either step fail, no update can post
        // the run a second time beside postings that still stand, and the backup stays to be restored again.
        Transaction undoing{session};
        if (const auto payroll = books.open(payrollCopy).first()) withdrawPostings(session, *payroll);
        status.say("Restoring Vacation and Sick Hours... ");
        if (hasEmployees) putBackLeaveBalances(session);
        undoing.commit();
        putBackWorkTables(books);

        for (const QString table : workTables) books.remove(table + ".PAC");
        if (hasEmployees) books.remove(employeeCopy);
    }
    session.dialogs().inform("Restore finished for Payroll Update data files. Make necessary changes & Update again.");
    return true;
}

}  // namespace talvo
