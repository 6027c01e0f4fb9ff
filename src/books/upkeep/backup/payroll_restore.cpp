#include "books/upkeep/backup/payroll_restore.h"

#include "base/paths.h"
#include "books/ledger/op_stamp.h"
#include "books/ledger/posting.h"
#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/table_files.h"
#include "catalogue/accounts.h"
#include "catalogue/bank.h"
#include "catalogue/emp.h"
#include "catalogue/paytran.h"
#include "data/table_access.h"
#include "xbase/files/file.h"

#include <QFileInfo>

#include <algorithm>

namespace talvo {
namespace {

constexpr char payrollCopy[] = "PAYTRAN.PAC";
constexpr char employeeCopy[] = "EMP.PAC";
constexpr const char* workTables[] = {"PAQTRYTD", "PAYTRAN", "PAYHRS"};
const QStringList testedTables{"PAQTRYTD.DBF", "PAYTRAN.DBF", "PAYHRS.DBF", "EMP.DBF"};
/// In the order in which a restore removes them.
const QStringList copies{payrollCopy, "PAQTRYTD.PAC", "PAYHRS.PAC", employeeCopy};

const QString restoreFinished =
    "Restore finished for Payroll Update data files. Make necessary changes & Update again.";
const QString cutShort = "The last Restore Payroll Backup was cut short before it had put back the payroll files.";
const QString notYet = "\n\nNo payroll checks can be printed or updated until it is finished.  Close the other "
                       "Payroll and Employee forms, then choose Payroll, Restore Payroll Backup.";

QString backupMade(DataSession& session)
{
    const QString books = session.workplace().cDataDirectory;
    return backupTimeText(QFileInfo(pathIn(books, payrollCopy)).lastModified()) + "\nin " + books;
}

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
    if (!session.dialogs().ask("The backup was made on " + backupMade(session) +
                               "\n\nRESTORE this Backup made before Payroll Update?"))
        return false;
    if (testFiles(session, session.workplace().cDataDirectory, testedTables)) {
        session.dialogs().warn(
            "There was an error while trying to restore a backup of your data files.\nNo files have been restored!");
        return false;
    }
    return openTables(session, {tran::table, bank::table}) && chk_Rest(session, "PAQTRYTD.PAC") &&
           chk_Rest(session, "PAQTRYTD.PAX") && chk_Rest(session, "PAYHRS.PAC");
}

/// The update stamp of the first row, which the update gave all its postings. Empty when there is none.
QString stampOf(const Directory& books, const QString& table)
{
    if (!books.exists(table)) return {};
    const std::optional<Record> first = books.open(table).first();
    return first ? (*first)[paytran::upd_stamp].trimmed() : QString();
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
                                  holdsStamp(tran::upd_stamp, payroll[paytran::upd_stamp]);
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
void restoreFromCopies(DataSession& session, RestoreMark& mark)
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
    for (const QString& copy : copies)
        if (books.exists(copy)) books.remove(copy);
    mark.remove();
}

/// How far the restore that a mark was left by had come, as the files beside it tell.
enum class Cut {
    BeforePutBack,  ///< The copies are all there, and the postings may still stand.
    AfterPutBack,   ///< The work tables are back; some copies may be left to remove.
    Unknown,        ///< The mark does not say which backup, and the copies are there.
    Unmatched,      ///< The mark belongs to no backup that is left.
};

Cut cutOf(const Directory& books, const RestoreMarkText& mark)
{
    using enum RestoreMarkText::Kind;
    const bool copied = books.exists(payrollCopy);
    if (mark.kind == Foreign) return Cut::Unmatched;
    if (mark.kind == Silent) return copied ? Cut::Unknown : Cut::Unmatched;
    if (copied) return stampOf(books, payrollCopy) == mark.stamp ? Cut::BeforePutBack : Cut::Unmatched;
    // The copy of PAYTRAN went first, and only once PAYTRAN itself was back.
    return stampOf(books, "PAYTRAN") == mark.stamp ? Cut::AfterPutBack : Cut::Unmatched;
}

/// What became of a mark found at the start of a payroll form or a restore.
enum class Settled {
    NoMark,
    Finished,
    SetAside,  ///< It matched nothing, and nothing has been changed.
    Declined,  ///< The user chose not to finish from the backup a mark that does not name one.
    NotNow,    ///< It is left for later: another workstation is restoring, or holds a payroll table.
};

QString underWay(const RestoreMark& mark)
{
    const QString name = mark.text().workstation;
    return "A Restore Payroll Backup is under way on " +
           (name.isEmpty() ? QString("another workstation") : "the workstation " + name) +
           ".\n\nNo payroll checks can be printed or updated until it has ended.";
}

/// Where the mark does not lead to a backup, the payroll would be withdrawn on its word alone.
Settled setAside(DataSession& session, RestoreMark& mark, const QString& why, Settled outcome = Settled::SetAside)
{
    const QString what = mark.setAside() ? QString("set aside as %1.").arg(setAsideRestoreMark)
                                         : QString("removed: a folder that holds files lies at %1, which no restore "
                                                   "makes, and it is left as it is.")
                                               .arg(setAsideRestoreMark);
    session.dialogs().warn(why + "\n\nNo payroll posting has been changed, and the mark has been " + what);
    return outcome;
}

QString nothingToFinish(DataSession& session, const QString& why)
{
    return "A mark of an unfinished Restore Payroll Backup (" + QString(payrollRestoreMark) + ") was found in " +
           session.workplace().cDataDirectory + ", but " + why + "  There was nothing to finish.";
}

Settled finishFromCopies(DataSession& session, RestoreMark& mark, const QString& done)
{
    if (testFiles(session, session.dataDirectory().path(), testedTables)) {
        session.dialogs().warn(cutShort + "  It cannot be finished now." + notYet);
        return Settled::NotNow;
    }
    restoreFromCopies(session, mark);
    session.dialogs().inform(done + "\n\n" + restoreFinished);
    return Settled::Finished;
}

Settled finish(DataSession& session, RestoreMark& mark)
{
    const Directory& books = session.dataDirectory();
    switch (cutOf(books, mark.text())) {
    case Cut::BeforePutBack:
        return finishFromCopies(session, mark, cutShort + "  It has now been finished from the backup.");
    case Cut::AfterPutBack: {
        const QString after = "The last Restore Payroll Backup was cut short after it had put back the payroll files "
                              "and withdrawn the postings of its update.";
        const bool copiesLeft = std::ranges::any_of(copies, [&](const QString& copy) { return books.exists(copy); });
        return finishFromCopies(
            session, mark, after + (copiesLeft ? "  It has now been finished." : "  There was nothing left to do."));
    }
    case Cut::Unknown:
        if (session.dialogs().ask("A Restore Payroll Backup was begun and did not end, but its mark does not say "
                                  "which backup it was restoring.\n\nThe backup was made on " +
                                      backupMade(session) +
                                      "\n\nFinish restoring this Backup made before Payroll Update?  The postings "
                                      "of that update are then withdrawn from the ledger and the bank.",
                                  Answer::No))
            return finishFromCopies(session, mark, cutShort + "  It has now been finished from the backup.");
        return setAside(session, mark,
                        "The payroll backup has not been restored: Payroll, Restore Payroll Backup still can.",
                        Settled::Declined);
    case Cut::Unmatched: break;
    }
    return setAside(session, mark,
                    nothingToFinish(session, books.exists(payrollCopy)
                                                 ? "it does not belong to the payroll backup there."
                                                 : "no payroll backup is left there for it to be finished from."));
}

Settled settle(DataSession& session)
{
    if (!isPayrollRestoreUnfinished(session)) return Settled::NoMark;
    try {
        RestoreMark mark = RestoreMark::find(session.dataDirectory().path());
        if (mark.state() == RestoreMark::State::Absent) return Settled::NoMark;
        if (mark.state() == RestoreMark::State::HeldElsewhere) {
            session.dialogs().warn(underWay(mark));
            return Settled::NotNow;
        }
        return finish(session, mark);
    } catch (const Error& failure) {
        session.closeTables();
        session.dialogs().warn(cutShort + "  It could not be finished from the backup:\n" + failure.message() + notYet);
        return Settled::NotNow;
    }
}

}  // namespace

bool payRest(DataSession& session)
{
    switch (settle(session)) {
    case Settled::Finished: return true;
    case Settled::Declined:
    case Settled::NotNow: return false;
    // A mark that matched nothing no longer stands in the way of the restore that was asked for.
    case Settled::NoMark:
    case Settled::SetAside: break;
    }
    if (!mayRestore(session)) return false;
    // Laid before anything changes: the postings are withdrawn before the printed run comes back, and a restore
    // cut off between the two is finished from the copies rather than left for an update to post the run again.
    const Directory& books = session.dataDirectory();
    std::optional<RestoreMark> mark = RestoreMark::place(
        books.path(), {.stamp = stampOf(books, payrollCopy), .workstation = session.workplace().cUser});
    // Another workstation began a restore at the same moment.
    if (!mark) {
        settle(session);
        return false;
    }
    restoreFromCopies(session, *mark);
    session.dialogs().inform(restoreFinished);
    return true;
}

bool isPayrollRestoreUnfinished(DataSession& session)
{
    return existsIn(session.dataDirectory().path(), payrollRestoreMark);
}

bool finishPayrollRestore(DataSession& session)
{
    return settle(session) != Settled::NotNow;
}

bool mayRunPayroll(DataSession& session)
{
    if (!isPayrollRestoreUnfinished(session)) return true;
    const RestoreMark mark = RestoreMark::find(session.dataDirectory().path());
    if (mark.state() == RestoreMark::State::Absent) return true;
    if (mark.state() == RestoreMark::State::HeldElsewhere)
        session.dialogs().warn(underWay(mark));
    else
        session.dialogs().warn(cutShort + "\n\nNo payroll checks can be printed or updated until it is finished: "
                                          "choose Payroll, Restore Payroll Backup.");
    return false;
}

}  // namespace talvo
