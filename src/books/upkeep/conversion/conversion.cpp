#include "books/upkeep/conversion/conversion.h"

#include "base/file_rights.h"
#include "base/paths.h"
#include "books/mods/m_expand.h"
#include "books/upkeep/conversion/conversion_steps.h"
#include "books/upkeep/conversion/converted_figures.h"
#include "books/upkeep/conversion/earlier_upgrade.h"
#include "books/upkeep/conversion/folder_moves.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/folder_targets.h"
#include "books/upkeep/gate/places.h"
#include "books/upkeep/table_files.h"
#include "catalogue/install.h"
#include "data/session.h"
#include "data/workplace.h"
#include "xbase/files/file.h"
#include "xbase/files/folder.h"
#include "xbase/tables/directory.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace talvo {

Conversion::Conversion(DataSession& session, ConversionAccounts accounts)
    : session_(session), accounts_(std::move(accounts))
{
}

Conversion::~Conversion() = default;

QString Conversion::workFolderFor(const QString& target)
{
    const QFileInfo info(folderBehind(target));
    return info.absolutePath() + "/" + workNameFor(info.fileName());
}

namespace {

/// Lies in the work folder from before the copy until the books are whole.
constexpr const char* unfinishedMark = convertingMarkName;

}  // namespace

bool Conversion::isUnfinished(const QString& folder)
{
    return holdsWorkMark(folder, unfinishedMark);
}

QString Conversion::refusal(const QString& source) const
{
    if (!existsIn(source, "TRAN.DBF")) return QString("%1 holds no books of the earlier edition.").arg(source);
    try {
        const Directory directory(source);
        const auto has = [&](const QString& table, const char* column) {
            return existsIn(source, table) && directory.open(table).schema().find(QString(column));
        };
        if (!earlier::isEarlierEdition(source)) return QString("The books in %1 are converted already.").arg(source);
        if (has("BANK.DBF", "b_id") || has("GL.DBF", "comp"))
            return QString("A conversion of the books in %1 was begun and not finished, so they can no longer be "
                           "converted. Unpack the zip of the copied tables that the conversion left in that folder, "
                           "or copy the earlier edition's folder again, and convert that.")
                .arg(source);
    } catch (const Error& error) {
        return QString("The books in %1 cannot be read: %2").arg(source, error.message());
    }
    const Directory directory(source);
    QStringList tables = earlier::requiredTables();
    for (const QString& table : earlier::optionalTables())
        if (existsIn(source, table + ".DBF")) tables << table;
    for (const QString& table : tables) {
        if (!existsIn(source, table + ".DBF"))
            return QString("The table %1 is missing from %2, so the books cannot be converted.").arg(table, source);
        // Read, and asked of the lock whether another program holds it without taking one, so that one who may only
        // read the earlier edition's books converts them into a folder of his own too.
        try {
            directory.open(table + ".DBF", Access::Shared);
            if (directory.isInUse(table + ".DBF")) fail(TableFault::InUse, pathIn(source, table + ".DBF"));
        } catch (const Error& error) {
            return QString("The table %1 cannot be opened, so the books cannot be converted: %2")
                .arg(table, error.message());
        }
    }
    return {};
}

namespace {

void removeIndexes(const QString& folder)
{
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        if (file.suffix().compare("cdx", Qt::CaseInsensitive) == 0 ||
            file.suffix().compare("idx", Qt::CaseInsensitive) == 0)
            QFile::remove(file.filePath());
}

/// The files that a conversion builds afresh, which the target's own give way to.
const QStringList rebuilt{"jibhist.dbf", "jibhist.cdx", "logtran.dbf", "logtran.cdx", "nextkey.dbf", "payhrs.dbf"};

/// Why books may not be put in the held target, judged by what its folders are, whatever their paths say now: the
/// data directory in use unless its own books are converted, or a folder that no copy of the books may take (the
/// program's own, an archive folder or one beneath it).
QString refusalOfHeld(const Workplace& folders, const QString& source, const HeldTarget& target)
{
    if (const std::optional<FileIdentity> books = identityAt(folders.cDataDirectory);
        target.folder && books && books == target.folder->identity() && identityAt(source) != books)
        return "The new data directory cannot be the current data directory.  Please enter another.";
    // The converted books take the target's place by a swap of folders, which would take the books in use or the
    // program's folder with it for the moment that it lasts, and leave them there after a kill.
    if (target.folder) {
        const Place place = Place::of(*target.folder);
        for (const QString& kept : {folders.cDataDirectory, folders.cProgramDirectory})
            if (const Place within = Place::of(kept); !kept.isEmpty() && !(within == place) && within.isWithin(place))
                return QString("The new data directory cannot hold %1, which would be moved aside with it while the "
                               "converted books take its place.  Please enter another.")
                    .arg(QDir::toNativeSeparators(QDir::cleanPath(kept)));
    }
    constexpr char making[] = "convert the data into";
    const std::optional<QString> refusal =
        target.folder ? refusalOfFolderTarget(folders, *target.folder, target.path(), making)
                      : refusalOfFolderTarget(folders, target.parent, target.path(), making, target.name);
    return refusal.value_or(QString());
}

/// Why the mark could not be laid, in the system's words; none where it was.
std::optional<QString> markUnfinished(const HeldFolder& work)
{
    try {
        layWorkMark(work, unfinishedMark);
        return std::nullopt;
    } catch (const Error& failure) {
        return failure.message();
    }
}

/// The message of a failure in the work folder, naming the user's files: each staged file by the name that it takes,
/// and each file of the work by its place in `target`, or in `source` where `fromSource` and it was copied from there
/// (a damaged row is mended in the books that were copied, not in the copy, which goes).
QString userWords(QString message, const QString& work, const QString& target, const QString& source = {})
{
    message = withoutStagedNames(message);
    const QRegularExpression named(QRegularExpression::escape(work) + R"(/([^'"/\s]+))");
    QString shown;
    qsizetype last = 0;
    for (const QRegularExpressionMatch& file : named.globalMatch(message)) {
        const QString name = file.captured(1);
        const QString folder = !source.isEmpty() && existsIn(source, name) ? source : target;
        shown += message.mid(last, file.capturedStart() - last) + pathIn(folder, name);
        last = file.capturedEnd();
    }
    shown += message.mid(last);
    return shown.replace(work, target);
}

/// Makes the work folder `workName` beside the target and holds it in `held`, marked as unfinished; why it cannot be
/// made, in words, or empty. A work folder that an earlier run left goes first; anything else at its name, and a folder
/// of the user's where the books will need a table, is refused and kept.
QString madeWorkFolder(const HeldTarget& target, const QString& workName, std::optional<HeldFolder>& held)
{
    const HeldFolder& parent = target.parent;
    const QString shownWork = QDir::toNativeSeparators(parent.filePath(workName));
    // A work folder of an earlier run that was cut short goes; anything else at its name is not the conversion's.
    if (parent.kindOf(workName) == EntryKind::Link)
        return QString("The folder %1 is a link to another folder, whose files the conversion would remove. "
                       "Remove the link, or move it aside, and convert again.")
            .arg(shownWork);
    if (parent.kindOf(workName) != EntryKind::None && !removeWorkFolder(parent, workName, unfinishedMark))
        return QString("The conversion makes its books in a folder named %1 beside %2, and a folder or file of "
                       "that name is there already, which is not the conversion's own.  It is kept; move it "
                       "aside or rename it, and convert again.")
            .arg(shownWork, QDir::toNativeSeparators(target.path()));
    // Told before the work rather than after it: a folder of the user's where the books will need a table.
    if (target.folder)
        for (const QString& name :
             QDir(target.folder->heldPath()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (isTableFile(name) || rebuilt.contains(name, Qt::CaseInsensitive))
                return QString("The folder %1 lies where the converted books need a file of that name.  It is "
                               "kept; move it aside or rename it, and convert again.")
                    .arg(QDir::toNativeSeparators(pathIn(target.path(), name)));
    // And a file of the user's at the name of a mark that the books lay while they take the folder's place.
    if (target.folder)
        for (const char* marked : {replacingMarkName, replacedMarkName})
            if (const QString mark = target.folder->spelled(marked); target.folder->kindOf(mark) != EntryKind::None)
                return QString("The file %1 lies where the converted books lay their mark while they take the "
                               "folder's place.  It is kept; move it aside or rename it, and convert again.")
                    .arg(QDir::toNativeSeparators(pathIn(target.path(), mark)));
    try {
        held = parent.makeFolder(workName);
    } catch (const Error& failure) {
        return QString("The folder %1 cannot be made. %2").arg(shownWork, failure.message());
    }
    if (!held || parent.identityOf(workName) != held->identity()) {
        if (held) removeWorkFolder(parent, workName, unfinishedMark, held->identity());
        return QString("The folder %1 cannot be made: another took its place as it was made.").arg(shownWork);
    }
    if (const std::optional<QString> unmarked = markUnfinished(*held)) {
        removeWorkFolder(parent, workName, unfinishedMark, held->identity());
        return QString("The folder %1 cannot be made. %2").arg(shownWork, *unmarked);
    }
    return {};
}

/// The conversion proper, of the copy in `work`.
void convertIn(DataSession& session, const ConversionAccounts& accounts, const QString& work)
{
    // The ledger reads the life-to-date postings, which the earlier edition's last layout always had.
    createLifeToDateLedger(session, Directory(work));
    // Each step leaves the store of postings to the next; only the last writes it out.
    conversion::Steps steps{session, accounts, Directory(work)};
    steps.convertBank();            // The bank rows' keys, for the checks that they clear.
    steps.convertTran();            // The ledger: its postings, documents, dates and offsets.
    steps.registersAndOpenItems();  // The documents that only the registers and open items hold.
    steps.checkTran();              // Each document's ledger, by the dates that it found.
    steps.checkInvoiceRegister();   // The A/R invoices that the invoice register lists.
    steps.payrollDocuments();       // The payroll: its documents, summary rows and pay history.
    steps.payrollSummary();
    steps.convertPreparedChecks();  // The invoices that the prepared checks pay.
    steps.convertRecurring();       // The recurring entries and invoices.
    // Each invoice's rows under its first credit, then the rows that a balance forward stands for.
    steps.groupDocuments({conversion::AP, conversion::AR});
    steps.balanceForward();
    steps.convertOwnerHistory();  // The owners' first rows of history.
    steps.convertMasters();       // The master files.
    steps.writePostings();
}

/// Writes the day of the conversion into the converted books' settings.
void stampConverted(DataSession& session, const QString& work)
{
    const Directory converted(work);
    Table install = converted.open(install::table.fileName(), Access::Exclusive);
    if (install.count() == 0) return;
    Record row = install.read(1);
    row.set(install::convdate, session.clock().now().date());
    row.set(install::balcon08, false);
    install.update(row);
}

}  // namespace

bool Conversion::run(const QString& source, const QString& target, const std::function<void(const QString&)>& copied)
{
    finishReplacing(target);
    const std::optional<QString> landing = landingOf(QDir(target).absolutePath());
    if (!landing) {
        failure_ = QString("%1 leads through too many links and cannot be used.").arg(QDir::toNativeSeparators(target));
        return false;
    }
    std::optional<HeldTarget> held;
    try {
        held = holdTarget(*landing);
    } catch (const Error& error) {
        failure_ = error.message();
        return false;
    }
    return run(source, *held, copied);
}

bool Conversion::run(const QString& source, const HeldTarget& target, const std::function<void(const QString&)>& copied)
{
    finishReplacing(target.path());
    failure_ = refusal(source);
    if (failure_.isEmpty()) failure_ = refusalOfHeld(session_.workplace(), source, target);
    if (failure_.isEmpty()) failure_ = changeOf(target);
    if (!failure_.isEmpty()) return false;
    const HeldFolder& parent = target.parent;
    const QString workName = workNameFor(target.name);
    std::optional<HeldFolder> held;
    failure_ = madeWorkFolder(target, workName, held);
    if (!failure_.isEmpty()) return false;
    // The tables are made and changed through the held folder, which no link laid meanwhile can lead elsewhere.
    const QString work = held->heldPath();
    const auto fail = [&](const QString& why) {
        failure_ = why;
        session_.closeTables();
        removeWorkFolder(parent, workName, unfinishedMark, held->identity());
        return false;
    };
    const QString shownSource = QFileInfo(source).absoluteFilePath();
    {
        StatusScope status(session_.progress());
        // As a copy of the books is made: under the lock that a reader takes, so that no commit there is copied half
        // made.
        const ReadLock moment{Directory(source)};
        const std::optional<CopyFailure> copy = copyPlainFiles(source, work, [&](const QString& name) {
            status.say("Copying file " + QDir::toNativeSeparators(pathIn(target.path(), name)));
        });
        if (copy)
            return fail(QString("The file %1 could not be copied from %2; it may be in use by another program. "
                                "Close it and convert again.\n%3")
                            .arg(copy->file, source, userWords(copy->why, work, target.path())));
    }
    if (copied) {
        // What is made of the copy there (the zip of the tables as they were) is the run's, and stops it as a step
        // does.
        try {
            copied(work);
        } catch (const Error& error) {
            return fail("The conversion stopped: " + userWords(error.message(), work, target.path()));
        }
    }
    removeIndexes(work);
    for (const char* file : {"jibhist.dbf", "logtran.dbf", "nextkey.dbf", "payhrs.dbf"})
        if (existsIn(work, file)) QFile::remove(pathIn(work, file));
    try {
        const StatusScope status(session_.progress(), {}, "Converting data.  This may take a while....");
        convertIn(session_, accounts_, work);
        upgradeEarlierTables(session_, Directory(work));
        Expand expand(session_, work);
        expand.takeLedgerAsWidened();
        expand.showAs(target.path());
        if (!expand.run(true))
            return fail(
                QString("The converted books could not be brought up to date: %1.").arg(expand.failed().join(", ")));
        settleConvertedFigures(session_, work);
        stampConverted(session_, work);
    } catch (const TableError& error) {
        // What the disk could not take was to be written in the target; a damaged row is mended in the books that
        // were copied, not in the copy, which goes.
        const bool written = error.fault() == TableFault::DiskFull || error.fault() == TableFault::InputOutput;
        return fail("The conversion stopped: " +
                    userWords(error.message(), work, target.path(), written ? QString() : shownSource));
    } catch (const Error& error) {
        return fail("The conversion stopped: " + userWords(error.message(), work, target.path(), shownSource));
    }
    session_.closeTables();
    if (const QString why = putInPlace(*held, workName, unfinishedMark, target, rebuilt); !why.isEmpty())
        return fail(why);
    placed_ = std::move(held);
    return true;
}

void Conversion::removeBackupFiles() const
{
    if (!placed_) return;
    for (const QString& name : QDir(placed_->heldPath()).entryList({"*.bak"}, QDir::Files))
        if (placed_->kindOf(name) == EntryKind::Plain) placed_->remove(name);
}

}  // namespace talvo
