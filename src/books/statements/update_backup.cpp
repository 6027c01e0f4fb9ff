#include "books/statements/update_backup.h"

#include "base/paths.h"
#include "base/picture.h"
#include "books/ledger/op_stamp.h"
#include "books/ledger/posting.h"
#include "books/ledger/update_register.h"
#include "books/masters/master_rows.h"
#include "books/mods/m_index_pack.h"
#include "books/statements/statement_files.h"
#include "books/upkeep/backup/auto_backup.h"
#include "catalogue/bank.h"
#include "catalogue/doi.h"
#include "catalogue/doihist.h"
#include "catalogue/jibhist.h"
#include "catalogue/jibrec.h"
#include "catalogue/whdinfo.h"
#include "data/cursor_file.h"
#include "data/table_access.h"

#include <QDir>
#include <QStorageInfo>

#include <set>

namespace talvo {
namespace {

const QString laterUpdatesTable = "_JIBLATE";
const QString backupNames = "DBF backups have last name of BAC.\nCDX backups have last name of BAX.";
const QString nothingRestored = "No files have been restored!";

/// A restore puts these back whole. The first one's copy is what says that there is a backup.
TableList wholeTables()
{
    return {revtotal::table, revstub::table, jibrec::table, whdinfo::table, doi::table, jibhist::table, doihist::table};
}

/// These have grown since, so a restore withdraws the update's rows from them.
TableList registers()
{
    return {tran::table, bank::table};
}

QString backupOf(const TableDef& table)
{
    return QString(table.name) + ".BAC";
}

QStringList filesLike(DataSession& session, const QStringList& patterns)
{
    return QDir(session.dataDirectory().path()).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

bool hasRoom(DataSession& session, qint64 needed, const QString& shortage)
{
    const qint64 available = QStorageInfo(session.dataDirectory().path()).bytesAvailable();
    if (available < 0 || needed <= available) return true;
    const QString picture = "###,###,###";
    session.dialogs().inform(shortage + "\nDisk Space Needed -> " + transform(needed, picture) +
                             "\nDisk Space Available -> " + transform(available, picture) +
                             "\nDelete some UNwanted files from disk and try again.");
    return false;
}

bool refuse(DataSession& session, const QString& reason)
{
    session.dialogs().warn(reason);
    return false;
}

void removeIfThere(const Directory& books, const QString& table)
{
    if (books.exists(table)) books.remove(table);
}

bool isRestorable(DataSession& session)
{
    const Directory& books = session.dataDirectory();
    if (!books.exists(backupOf(revtotal::table)))
        return refuse(session, "No Backups Found! Is this correct data directory?  You can restore Op. Stmt. Backups "
                               "only once.  \n\n" +
                                   backupNames);
    if (books.exists(backupOf(doi::table)) && !books.open(backupOf(doi::table)).blank().has(doi::save_id))
        return refuse(session, "Cannot restore an Operating Statement Backup made in a previous version of Veldmarsh.");
    if (books.exists(laterUpdatesTable) && books.open(laterUpdatesTable).count() > 0)
        return refuse(session, "Operating Statements have been updated again since this backup was made, without a new "
                               "backup.  It can no longer be restored.\n\n" +
                                   nothingRestored);
    return true;
}

bool areFilesReady(DataSession& session)
{
    const QString folder = session.dataDirectory().path();
    if (!filesAllClosed(session, folder, filesLike(session, {"*.DBF"}))) return refuse(session, nothingRestored);
    if (testFiles(session, folder, filesLike(session, {"*.BAC"})))
        return refuse(session,
                      "There was an error while trying to restore a backup of your data files.\n\n" + nothingRestored);
    for (const TableDef& table : wholeTables()) {
        if (existsIn(folder, backupOf(table))) continue;
        session.dialogs().inform(pathIn(folder, backupOf(table)) + " not found.  Is this correct data directory?\n" +
                                 "You can restore Op. Stmt. Backups only once.\n" + backupNames);
        return false;
    }
    return true;
}

void scanIfThere(const Directory& books, const QString& table, const Table::Visitor& visit)
{
    if (books.exists(table)) books.open(table).scan(visit);
}

/// Entered after the update and under its stamp, because it rests on balances that the restore takes away.
bool dependsOnUpdate(const Record& posting)
{
    const DocType type = posting[tran::doctype];
    const SubCode code = posting[tran::tran_code1];
    return (posting[tran::tran_code] == TranCode::AR && type >= DocType::JEC && type <= DocType::Discount) ||
           code == SubCode::Prepayment ||
           (code >= SubCode::PaidFromMinimumCheck && code <= SubCode::PaidFromPrepayment);
}

/// The update's stamp and documents, from the register of its postings that it writes as it ends.
std::pair<QString, std::set<int>> registeredPostings(DataSession& session)
{
    QString stamp;
    std::set<int> documents;
    scanIfThere(session, updateRegisterName(tran::table), [&](const Record& posting) {
        stamp = posting[tran::upd_stamp];
        documents.insert(posting[tran::inv_id]);
    });
    return {stamp, documents};
}

/// Of an update that posted and did not come to its end, so wrote no register: its stamp is the one of the history
/// rows that the backup lacks, and its documents those of the live rows under that stamp but for the entries that
/// rest on it, which are withdrawn with it all the same. Empty when it posted nothing.
std::pair<QString, std::set<int>> unregisteredPostings(DataSession& session)
{
    std::set<QString> before;
    scanIfThere(session, backupOf(jibhist::table),
                [&](const Record& row) { before.insert(row[jibhist::stamp].trimmed()); });
    QString stamp;
    session.table(jibhist::table).scan([&](const Record& row) {
        if (!before.contains(row[jibhist::stamp].trimmed())) stamp = row[jibhist::stamp].trimmed();
    });
    std::set<int> documents;
    if (stamp.isEmpty()) return {stamp, documents};
    session.scan(tran::table, holdsStamp(tran::upd_stamp, stamp), [&](const Record& posting) {
        if (posting[tran::tran_id] > 0 && !dependsOnUpdate(posting)) documents.insert(posting[tran::inv_id]);
    });
    return {stamp, documents};
}

/// Answers the keys that the rows had.
std::set<int> withdrawPostings(DataSession& session, const QString& stamp, const std::set<int>& documents)
{
    constexpr int restoredMark = 6000;
    std::set<int> withdrawn;
    if (stamp.isEmpty()) return withdrawn;

    session.update(tran::table, holdsStamp(tran::upd_stamp, stamp), [&](Record& posting) {
        if (posting[tran::tran_id] <= 0 || !(documents.contains(posting[tran::inv_id]) || dependsOnUpdate(posting)))
            return;
        withdrawn.insert(posting[tran::tran_id]);
        withdraw(posting);
        posting.set(tran::tran_code, static_cast<TranCode>(static_cast<int>(posting[tran::tran_code]) - restoredMark));
    });
    return withdrawn;
}

void withdrawUpdate(DataSession& session, const std::pair<QString, std::set<int>>& update)
{
    Transaction voiding{session};
    const std::set<int> postings = withdrawPostings(session, update.first, update.second);

    // The update counted each posting of the run as used once more and stored its shares of the unit, which the
    // balances prefer to the unit's interests of the day: both go back to what they were, so that a unit corrected
    // after the restore counts in the balances at once.
    Table ledger = session.table(tran::table);
    scanIfThere(session, backupOf(jibrec::table), [&](const Record& used) {
        std::optional<Record> posting = ledger.find(tran::tag::tran, {used[tran::tran_id]});
        if (!posting) return;
        for (const Column<Decimal>& share : {tran::co_amt, tran::wi_amt}) {
            if (used.has(share)) posting->set(share, used[share]);
        }
        ledger.update(posting->set(tran::opupd, used[tran::opupd]));
    });

    // The bank register's list is this update's only where it retired the copy of the bank register: an update that
    // wrote no check, or was cut short before its end, left the one of an update before.
    std::set<int> checks;
    if (!session.dataDirectory().exists(backupOf(bank::table)))
        scanIfThere(session, updateRegisterName(bank::table),
                    [&](const Record& check) { checks.insert(check[bank::b_id]); });
    session.update(bank::table, bank::b_id > 0, [&](Record& row) {
        if (checks.contains(row[bank::b_id]) || postings.contains(row[bank::b_fk_tran]))
            row.set(bank::b_id, -row[bank::b_id]).set(bank::b_fk_tran, -row[bank::b_fk_tran]);
    });
    voiding.commit();
}

/// Each step can be taken again, and the backup is given up last.
void putBack(DataSession& session, bool updateEnded)
{
    const Directory& books = session.dataDirectory();
    const StatusScope status(session.progress(), "Restoring Op Backup", "Working...");
    std::vector<TableCopy> copies;
    const auto replace = [&](const TableDef& table, const QString& backup) {
        copies.push_back({books.open(backup), table.fileName(), table.tags ? table.tags() : std::vector<Tag>()});
    };
    for (const TableDef& table : wholeTables()) replace(table, backupOf(table));

    // The ledger and the bank register are never put back whole, which would lose every entry made since the
    // backup: an update's rows are withdrawn, whether it came to its end or was cut short after its postings.
    withdrawUpdate(session, updateEnded ? registeredPostings(session) : unregisteredPostings(session));
    books.copy(copies);
    copies.clear();
    discardUpdateBackup(session);
}

}  // namespace

bool revSpace(DataSession& session)
{
    constexpr qint64 reserve = 300'000;
    const Table totals = session.table(revtotal::table);
    const qint64 size = std::ssize(totals.blank().bytes()) * totals.count();
    return hasRoom(session, 2 * size + reserve, "Not enough disk space on disk.");
}

bool makeUpdateBackup(DataSession& session)
{
    const Directory& books = session.dataDirectory();
    if (testFiles(session, books.path(), filesLike(session, {"JIBHIST*.DBF", "WHDINFO*.DBF", "REV*.DBF"})))
        return refuse(session, "There was an error while trying to create a backup of your data files.\n"
                               "No files have been backed up!");
    qint64 needed = 50'000;
    for (const QString& name : filesLike(session, {"TRAN*", "CUST*", "DOI*", "AR*", "REV*", "BANK*"}))
        needed += QFileInfo(QDir(books.path()), name).size();
    if (!hasRoom(session, needed, "Not enough space on destination disk to copy files.")) return false;

    const StatusScope status(session.progress(), "Making Op Backup", "Working...");
    std::vector<TableCopy> copies;
    for (const TableDef& table : wholeTables()) copies.push_back({session.table(table), backupOf(table)});
    for (const TableDef& table : registers())
        copies.push_back({session.table(table), backupOf(table), std::vector<Tag>()});
    books.copy(copies);
    removeIfThere(books, laterUpdatesTable);
    StatementFiles(books.path()).removeMarks();
    return true;
}

void discardUpdateBackup(DataSession& session)
{
    session.closeTables();
    for (const TableDef& table : wholeTables()) removeIfThere(session, backupOf(table));
    for (const TableDef& table : registers()) {
        removeIfThere(session, backupOf(table));
        removeIfThere(session, updateRegisterName(table));
    }
}

const TableDef* updateBackupOf(DataSession& session, const TableDef& table)
{
    static const KeptCopies copies(wholeTables(), ".BAC");
    return copies.of(session, table);
}

void finishUpdateRegisters(DataSession& session, const QString& stamp)
{
    const Directory& books = session.dataDirectory();
    // The ledger's copy is retired last, so while it keeps its name something is still to do.
    if (stamp.isEmpty() || !books.exists(backupOf(tran::table))) return;
    const QString registerName = updateRegisterName(tran::table);
    Cursor postings =
        session.select(tran::table, holdsStamp(tran::upd_stamp, stamp) && tran::tran_id > 0, {tran::tran_id});

    if (books.exists(backupOf(bank::table))) {
        std::set<int> keys;
        for (const Record& posting : postings) keys.insert(posting[tran::tran_id]);
        Cursor checks = session.select(bank::table, bank::b_id > 0, {bank::b_id});
        checks.removeIf([&keys](const Record& check) { return !keys.contains(check[bank::b_fk_tran]); });
        keepUpdateRegister(session, bank::table, checks);
    }
    // A register written whole may have dated the entries made since, which then carry the stamp too.
    if (books.exists(registerName) && registeredPostings(session).first.trimmed() == stamp.trimmed()) {
        postings = loadCursor(books.open(registerName));
    } else {
        const QDateTime now = session.clock().now();
        for (Record& posting : postings) posting.set(tran::ctime, now);
    }
    keepUpdateRegister(session, tran::table, postings);
}

std::optional<Table> updatesSinceBackup(DataSession& session)
{
    const Directory& books = session.dataDirectory();
    if (!books.exists(backupOf(revtotal::table))) return std::nullopt;
    if (books.exists(laterUpdatesTable)) return books.open(laterUpdatesTable);
    return books.create(laterUpdatesTable, Schema({jibhist::stamp}));
}

bool restoreUpdateBackup(DataSession& session, const ConfirmRestore& confirm)
{
    if (!isRestorable(session)) return false;
    const auto backedUpRun = [&session] {
        return readTrailer(session.dataDirectory().open(backupOf(revtotal::table))).value_or(RunTrailer{});
    };
    const RunTrailer run = backedUpRun();
    if (!confirm(run) || !areFilesReady(session)) return false;

    TableList changed = wholeTables();
    std::ranges::copy(registers(), std::back_inserter(changed));
    auto hold = openTablesX(session, changed);
    // Another workstation may have updated or restored while the question was open.
    if (!hold || !isRestorable(session)) return false;
    if (backedUpRun() != run) return refuse(session, "Another update has been made meanwhile.\n\n" + nothingRestored);
    if (!AutoBackup(session).makeSysBackup("SysOpRestore")) return refuse(session, nothingRestored);

    // The ledger's copy is retired by the register of an update that posted: while it keeps its name, the update was
    // cut short, or came to its end without a posting and so left the register of the update before. Only one that
    // came to its end, and emptied its run, moved the e-mail lists on.
    const bool registered = !session.dataDirectory().exists(backupOf(tran::table));
    const StatementFiles files(session.dataDirectory().path());
    const bool ended =
        registered || (!files.exists(StatementFiles::pendingUpdate) && session.table(revtotal::table).count() == 0);
    putBack(session, registered);
    hold.reset();
    files.restoreOPC();
    if (ended) files.rotateEmailJIB(StatementFiles::Direction::Back);

    session.dialogs().inform("Last Update for Operating Statements has been voided.\n"
                             "You can now correct any error in the Operating Statement data,\nand repeat the Update.");
    session.dialogs().inform("Data files will now be indexed.");
    session.closeTables();
    IndexPack indexer(session);
    if (!indexer.index("ALL")) indexer.reportOutcome("Index");
    return true;
}

}  // namespace talvo
