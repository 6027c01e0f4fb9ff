/*
 * Carries a printed payroll run from its temporary tables into the pay history, the leave
 * balances, the ledger and the bank register. `payupd` leads: it checks that the run exists,
 * balances and suits the date, asks the user if need be, makes or removes the backup, and then
 * lets `Posting` do the work inside one transaction. The date functions read the check dates from
 * PAYTRAN, so they must be called while the run is still there, before `Posting` empties it. One
 * stamp, taken once, marks both the backup's rows and the ledger rows.
 */
#include "books/payroll/payroll_update.h"

#include "base/codes.h"
#include "base/dates.h"
#include "base/picture.h"
#include "books/ledger/invoice.h"
#include "books/ledger/op_stamp.h"
#include "books/masters/master_rows.h"
#include "books/mods/m_bank.h"
#include "books/payroll/payroll_postings.h"
#include "books/upkeep/backup/payroll_restore.h"
#include "catalogue/accounts.h"
#include "catalogue/bank.h"
#include "catalogue/codes.h"
#include "catalogue/emp.h"
#include "catalogue/gl.h"
#include "catalogue/install.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payhrs.h"
#include "catalogue/payreg.h"
#include "catalogue/paytax.h"
#include "catalogue/paytran.h"
#include "catalogue/qtrytd.h"
#include "data/table_access.h"

#include <QSet>

#include <set>

namespace talvo {
namespace {

// Shown by `runToUpdate` as information, and by `payupd` as a warning.
const QString nothingToUpdate =
    "No records in temporary file PAQTRYTD or PAYTRAN for updating.  These  temporary files are created when you "
    "Print or Display the Payroll Checks.\n\nEither you have not Printed/Displayed the Payroll Checks or you have "
    "already Updated the payroll.";

// Must name every file that `makeBackup` creates, the index included, since `removeBackup` deletes
// just what is listed here.
const QStringList backupFiles{payrollBackup::paqtrytd, "PAQTRYTD.PAX", payrollBackup::paytran, payrollBackup::payhrs,
                              payrollBackup::emp};

// Returns false in every case, so that a check can warn and leave in one statement.
bool refuse(DataSession& session, const QString& reason)
{
    session.dialogs().warn(reason);
    return false;
}

/// A run that was cut short, or a table changed by hand, would post more on one side than on the other.
bool isBalanced(DataSession& session)
{
    // The difference can have either sign, so the message shows its absolute value; at zero the
    // `||` ends before any message.
    const Decimal imbalance = payTranImbalance(session);
    return imbalance.isZero() ||
           refuse(session, "The postings of the printed Payroll checks do not balance: their debits and credits "
                           "differ by " +
                               transform(imbalance.abs(), "###,###,###.##").trimmed() +
                               ".\n\nNothing has been updated.  Print the checks again, then update.");
}

/// The employees that the run paid.
QSet<QString> paidEmployees(DataSession& session)
{
    // An employee has several postings in a run; the set keeps the number once. `appendHistory`
    // looks up `tenumb` in it, so `treference` must hold the same number.
    QSet<QString> paid;
    session.table(paytran::table).scan([&](const Record& row) { paid.insert(row[paytran::treference]); });
    return paid;
}

/// The dates of the run's checks, earliest first; rows written before the checks carried their date have none.
std::set<QDate> checkDates(DataSession& session)
{
    // Callers rely on the sorting: `begin` is the earliest date and `rbegin` the latest. The set
    // is empty for a run without dates, so they test that before they read either end.
    std::set<QDate> dates;
    session.table(paytran::table).scan([&](const Record& row) {
        if (const QDate date = row[paytran::ttrandt]; date.isValid()) dates.insert(date);
    });
    return dates;
}

// Numbers the quarters without a gap across years, so that equal numbers mean the same quarter of
// the same year: December 2023 gives 8092 + 3 = 8095, January 2024 gives 8096 + 0.
int quarterOf(QDate date)
{
    return date.year() * 4 + (date.month() - 1) / 3;
}

QString quarterName(QDate date)
{
    static const QStringList names{"first", "second", "third", "fourth"};
    return "the " + names[(date.month() - 1) / 3] + " quarter of " + QString::number(date.year());
}

// No dates give an empty text, one gives itself, and three give "a, b and c".
QString listOfDates(const std::set<QDate>& dates)
{
    QStringList texts;
    for (const QDate& date : dates) texts << dateText(date);
    if (texts.size() < 2) return texts.join("");
    const QString last = texts.takeLast();
    return texts.join(", ") + " and " + last;
}

}  // namespace

// Dates equal to `trandate` are taken out first, so the question names just the checks that
// differ: with checks of the 10th and the 12th and an update on the 12th, it lists the 10th.
QString otherDayQuestion(DataSession& session, QDate trandate)
{
    std::set<QDate> others = checkDates(session);
    others.erase(trandate);
    if (others.empty()) return {};
    // Between the earliest and the latest date neither word fits: checks of the 5th and the 20th
    // with an update on the 12th give "on another day than".
    const QString when = trandate > *others.rbegin()  ? "after"
                         : trandate < *others.begin() ? "before"
                                                      : "on another day than";
    return "The update is dated " + dateText(trandate) + ", " + when + " the checks of this run (" +
           listOfDates(others) +
           "). Schedule B of the Form 941 puts their tax liability on the day of the update, not on the day they "
           "were paid, and line 1 of the Form 941 counts their pay periods back from the day of the update too, when "
           "it looks for the employees paid for the 12th of the quarter's last month.\n\nUpdate the payroll as of " +
           dateText(trandate) + "?";
}

namespace {

// Files that do not exist are passed over, so this can be called whether or not a backup was ever
// made.
void removeBackup(DataSession& session)
{
    const Directory& books = session.dataDirectory();
    for (const QString& file : backupFiles)
        if (books.exists(file)) books.remove(file);
}

/// The backup names what it undoes: its rows of PAYTRAN carry the stamp of the update and its date, while the run's
/// own rows keep their check dates until the update posts them.
TableCopy stampedRun(DataSession& session, const QString& stamp, QDate trandate)
{
    // The lambda runs after this function has returned, when the copy is written, so it captures
    // the table, stamp and date by value.
    Table run = session.table(paytran::table);
    return {run, payrollBackup::paytran, std::vector<Tag>(), {}, [run, stamp, trandate](const Table::Visitor& add) {
                run.scan([&](const Record& row) {
                    Record stamped = row;
                    // `stamped` is a copy of the row: the stamp and the date reach the backup file
                    // alone.
                    add(stamped.set(paytran::upd_stamp, stamp).set(paytran::ttrandt, trandate));
                });
            }};
}

bool makeBackup(DataSession& session, const PayrollUpdate& update, const QString& stamp)
{
    const Directory& books = session.dataDirectory();
    // A true result means that the files could not be used, and the update then ends before any of
    // them is copied.
    if (testFiles(session, books.path(), {"PAQTRYTD.DBF", "PAYTRAN.DBF", "PAYHRS.DBF", "EMP.DBF"}))
        return refuse(session,
                      "There was an error while trying to create a backup of your data files.\nNo files have been "
                      "backed up!");
    try {
        // PAYTRAN goes through `stampedRun`, and EMP is limited to the update's company; the other
        // two are copied whole. An index is asked for PAQTRYTD alone.
        const StatusScope status(session.progress(), "Making Payroll Backup", "PAQTRYTD, PAYTRAN, PAYHRS, EMP");
        // The index is built anew, so that a missing one is no reason to go without a backup.
        books.copy({{session.table(paqtrytd::table), payrollBackup::paqtrytd, paqtrytd::table.tags()},
                    stampedRun(session, stamp, update.trandate),
                    {session.table(payhrs::table), payrollBackup::payhrs, std::vector<Tag>()},
                    {session.table(emp::table), payrollBackup::emp, std::vector<Tag>(),
                     [&](const Record& row) { return row[emp::comp] == update.comp; }}});
    } catch (const Error& failure) {
        // The copy makes all of its files or none, so the backup of the last update is whole and still undoes it.
        const bool kept = books.exists(payrollBackup::paytran);
        // One file stands for the whole set here, as the copy leaves either all of the files or
        // none of the new ones.
        return refuse(session, "The payroll backup could not be made:\n" + failure.message() +
                                   "\n\nNo files have been backed up, and nothing has been updated." +
                                   (kept ? " The backup of the last update is kept as it was." : ""));
    }
    session.dialogs().inform("Backup finished!\n\nIf an error is encountered during the Update, you can easily "
                             "Restore the back-up data and correct any error, then Repeat the Update.");
    return true;
}

// Does the posting of one run. It keeps references to the register and the update, so both must
// outlive it, and it expects its caller to have opened the transaction and to commit it when
// `post` returns true.
class Posting {
public:
    Posting(b_Invoice& posting, const PayrollUpdate& update, const QString& stamp)
        : posting_(posting), session_(posting.session()), update_(update), stamp_(stamp)
    {
    }

    /// False when no employee of the run was paid.
    bool post()
    {
        // Comes first because it tells whether anybody was paid; if not, no ledger row is posted
        // and PAYTRAN stays as it is. It may have marked rows of PAQTRYTD by then, so the caller
        // must not commit after a false result.
        if (!appendHistory()) return false;
        posting_.startDocument();
        session_.table(paytran::table).scan([&](const Record& row) { postRow(row); });

        // PAYTRAN can be emptied only now: `appendHistory` took the paid employees from it, and
        // the scan above its postings.
        session_.table(paytran::table).zap();
        // Takes out just the rows that `appendHistory` marked. Pay entered for an employee who got
        // no check in this run is unmarked and stays for a later one.
        deleteMarked(session_.table(paqtrytd::table));
        // The choice of checks to print takes an employee's row in PAYREG as a sign that his check
        // is printed, so rows left here would mark the next run's checks too.
        session_.table(payreg::table).zap();
        return true;
    }

private:
    bool appendHistory()
    {
        const QSet<QString> paid = paidEmployees(session_);
        Table pending = session_.table(paqtrytd::table);
        Table history = session_.table(payhrs::table);
        bool anyPaid = false;
        pending.scan(paqtrytd::tag::paqtrytd, {}, {}, [&](const Record& row) {
            // Worked on as a copy, since the row handed out by the scan is constant and the
            // deleted mark has to be set on something.
            Record entered = row;
            const QString enumb = entered[paqtrytd::tenumb];
            // An employee without a posting gets no history and keeps his leave. His row is marked
            // when both pay and net are zero; with 500.00 of pay it is left alone.
            if (!paid.contains(enumb)) {
                // A row that pays nothing is no payroll waiting to be printed.
                if (entered[paqtrytd::ttotpay].isZero() && entered[paqtrytd::tnetpay].isZero())
                    pending.update(entered.setDeleted(true));
                return;
            }
            anyPaid = true;
            // The history row and the leave come from the row's own values, and the mark is set
            // last.
            history.append(historyOf(entered));
            lowerLeave(entered);
            pending.update(entered.setDeleted(true));
        });
        return anyPaid;
    }

    Record historyOf(const Record& entered) const
    {
        using namespace paqtrytd;
        // Starting from a blank row leaves the columns not named below at their blank values.
        Record row = session_.table(payhrs::table).blank();
        row.set(payhrs::comp, entered[tcomp])
            .set(payhrs::enumb, entered[tenumb])
            .set(payhrs::upd_date, update_.trandate);
        // Each pair points at a history column and the pending column it comes from. The first
        // pair fixes the type for the rest, so a column that is not a Decimal needs a `set` of its
        // own.
        for (const auto& [to, from] : {std::pair(&payhrs::reghrs, &treghrs),
                                       {&payhrs::regpay, &tregpay},
                                       {&payhrs::ovrhrs, &tovrhrs},
                                       {&payhrs::ovrpay, &tovrpay},
                                       {&payhrs::vachrs, &tvachrs},
                                       {&payhrs::vacpay, &tvacpay},
                                       {&payhrs::holhrs, &tholhrs},
                                       {&payhrs::holpay, &tholpay},
                                       {&payhrs::sichrs, &tsichrs},
                                       {&payhrs::sicpay, &tsicpay},
                                       {&payhrs::totpay, &ttotpay},
                                       {&payhrs::othpay, &tothpay},
                                       {&payhrs::netpay, &tnetpay},
                                       {&payhrs::empfiwag, &tempfiwag},
                                       {&payhrs::empmewag, &tempmewag}})
            row.set(*to, entered[*from]);
        return row;
    }

    // Takes the hours from the employee's own row, not from the pending one, and rounds to whole
    // hours: a balance of 40 less 7.25 gives 32.75, stored as 33. There is no floor, so 4 less 8
    // leaves -4.
    void lowerLeave(const Record& entered)
    {
        const QString enumb = entered[paqtrytd::tenumb];
        const int found =
            session_.update(emp::table, emp::comp == entered[paqtrytd::tcomp] && emp::enumb == enumb, [](Record& row) {
                row.set(emp::evacbal, static_cast<int>((row[emp::evacbal] - row[emp::evachrs]).round(0).toInt()))
                    .set(emp::esicbal, static_cast<int>((row[emp::esicbal] - row[emp::esichrs]).round(0).toInt()));
            });
        // A missing employee stops nothing: the user is told, and his history and postings still
        // go through.
        if (found == 0) session_.tell({"Employee number " + enumb + " is not found in Employee file.", Icon::Warning});
    }

    // Turns one row of PAYTRAN into one ledger row and, for a cash account, one row of the bank
    // register as well.
    void postRow(const Record& row)
    {
        const QString glnum = row[paytran::tglnum];
        const QString desc = row[paytran::tdesc];
        const bool isCheck = account::isCash(glnum) && desc.startsWith("CK");
        // Skips "CK" and the character after it; going through a number drops the leading zeros,
        // so "CK 001234" gives "1234". The value is used only where `isCheck` holds.
        const QString number = QString::number(desc.mid(3, checkNumberWidth).toLongLong());
        // The row's account, amount and side are taken over unchanged, which keeps the balance
        // that `isBalanced` found. Its date is not: the ledger gets the update's date, and the
        // same stamp as the backup's rows.
        Record posting = posting_.getNewTran(DocType::StateTaxWithheld)
                             .set(tran::tran_code, TranCode::Payroll)
                             .set(tran::docnum, "PAYROLL")
                             .set(tran::typ, source::employee)
                             .set(tran::comp, row[paytran::tcomp])
                             .set(tran::glnum, glnum)
                             .set(tran::gltranamt, row[paytran::tgltranamt])
                             .set(tran::reference, row[paytran::treference])
                             .set(tran::desc, desc)
                             .set(tran::cd, row[paytran::tcd])
                             .set(tran::trandt, update_.trandate)
                             .set(tran::upd_stamp, stamp_);
        if (isCheck) posting.set(tran::chknum, number);
        // The ledger row must be stored before the bank row is built, because `b_fk_tran` below
        // refers to the `tran_id` of the stored row.
        const Record stored = posting_.postRow(posting);
        if (!account::isCash(glnum)) return;

        Record check = posting_.oBank->table().blank();
        // Amount, side, company and reference come from the stored row, so that the bank agrees
        // with the ledger as it was written.
        check.set(bank::typ, source::employee)
            .set(bank::tran_code, TranCode::Payroll)
            .set(bank::b_fk_tran, stored[tran::tran_id])
            .set(bank::comp, stored[tran::comp])
            .set(bank::glnum, glnum)
            .set(bank::gltranamt, stored[tran::gltranamt])
            .set(bank::reference, stored[tran::reference])
            .set(bank::trandt, update_.trandate)
            .set(bank::desc, desc)
            .set(bank::cd, stored[tran::cd])
            .set(bank::chktype, stored[tran::cd] == side::credit ? checkState::outstanding : checkState::deposit);
        // The bank register holds the number padded, the ledger without leading zeros. A cash row
        // whose text does not begin with "CK" gets no number in either.
        if (isCheck) check.set(bank::chknum, padCheckNum(number));
        posting_.oBank->addRow(check);
    }

    b_Invoice& posting_;
    DataSession& session_;
    const PayrollUpdate& update_;
    QString stamp_;
};

}  // namespace

// Only a proposal, which can still be refused: checks of March 28 and April 2 propose April 2, and
// `updateDateRefusal` then objects because of March 28.
QDate proposedUpdateDate(DataSession& session, QDate workingDate)
{
    const std::set<QDate> dates = checkDates(session);
    return dates.empty() ? workingDate : *dates.rbegin();
}

// A run without dates is accepted for any day, as there is nothing to compare with.
QString updateDateRefusal(DataSession& session, QDate trandate)
{
    const std::set<QDate> dates = checkDates(session);
    std::set<QDate> elsewhere;
    for (const QDate& date : dates)
        if (quarterOf(date) != quarterOf(trandate)) elsewhere.insert(date);
    if (elsewhere.empty()) return {};
    // The dates are sorted, so the first and the last sharing a quarter means that all do. `dates`
    // cannot be empty here, since `elsewhere` is not.
    const bool oneQuarter = quarterOf(*dates.begin()) == quarterOf(*dates.rbegin());
    const QString paid = oneQuarter ? "in " + quarterName(*dates.begin()) : QString("in more than one quarter");
    const QString which = oneQuarter ? QString("them") : "those of " + listOfDates(elsewhere);
    return "The checks of this run are dated " + listOfDates(dates) + ", " + paid + ", so the update cannot be dated " +
           dateText(trandate) + ", in " + quarterName(trandate) +
           ": the quarterly returns count the wages by the update's date, and would report " + which +
           " in a quarter other than the one they were paid in.\n\n" +
           (oneQuarter ? "Date the update " + dateText(*dates.rbegin()) + "."
                       : QString("Print the checks of each quarter in a run of its own."));
}

std::optional<QString> runToUpdate(DataSession& session)
{
    // Both tables must have rows: PAQTRYTD holds the amounts and PAYTRAN the postings made from
    // them. The company is that of the first row in index order.
    const std::optional<Record> first = session.table(paqtrytd::table).first(paqtrytd::tag::paqtrytd);
    if (!first || session.table(paytran::table).count() == 0) {
        session.dialogs().inform(nothingToUpdate);
        return std::nullopt;
    }
    return (*first)[paqtrytd::tcomp];
}

// The order matters: everything that can refuse or be declined comes before the backup, because
// making one replaces the last update's backup, and leaving it out deletes that.
bool payupd(b_Invoice& posting, const PayrollUpdate& update)
{
    DataSession& session = posting.session();
    if (!mayChange(session, session.dataDirectory()) || !mayRunPayroll(session)) return false;
    if (!openTables(session, {emp::table, qtrytd::table, paytax::table, install::table, gl::table, payhrs::table,
                              paqtrytd::table, paytran::table}))
        return refuse(session, "Error opening tables.");
    // Tested here as well, so that a caller who did not go through `runToUpdate` cannot post an
    // empty run.
    if (session.table(paytran::table).count() == 0 || session.table(paqtrytd::table).count() == 0)
        return refuse(session, nothingToUpdate);
    if (!isBalanced(session)) return false;
    // Comes before the question below, so the user is asked only about a day that would be
    // accepted.
    if (const QString refusal = updateDateRefusal(session, update.trandate); !refusal.isEmpty())
        return refuse(session, refusal);
    // Asked before anything is backed up or posted: No leaves the run as it was, for another date.
    if (const QString question = otherDayQuestion(session, update.trandate);
        !question.isEmpty() && !session.dialogs().ask(question, Answer::No))
        return false;

    // Taken once and handed to both sides; two readings of the clock could give the backup and the
    // ledger different stamps.
    const QString stamp = stampAt(session.clock().now());
    if (update.backup) {
        // Without the backup that was asked for, nothing is posted.
        if (!makeBackup(session, update, stamp)) return false;
    } else {
        removeBackup(session);
    }

    bool posted = false;
    try {
        Transaction updating{session};
        // When `post` returns false the transaction goes out of scope without a commit.
        posted = Posting(posting, update, stamp).post();
        if (posted) {
            session.tell({"Payroll update is complete.", Icon::Information});
            updating.commit();
        }
    } catch (const Error&) {
        // Nothing was posted, so restoring the backup could only lose what is entered from now on.
        removeBackup(session);
        throw;
    }
    // Nothing was posted, so the backup just made has no update to undo.
    if (!posted) removeBackup(session);
    return posted || refuse(session, "Error updating Payroll.");
}

// The list is the four tables that `makeBackup` copies. It is static and so built once, at the
// first call.
const TableDef* payrollBackupOf(DataSession& session, const TableDef& table)
{
    static const KeptCopies copies({paqtrytd::table, paytran::table, payhrs::table, emp::table}, ".PAC");
    return copies.of(session, table);
}

}  // namespace talvo
