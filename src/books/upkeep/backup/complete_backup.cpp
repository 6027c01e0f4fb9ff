#include "books/upkeep/backup/complete_backup.h"

#include "base/dates.h"
#include "base/file_rights.h"
#include "base/paths.h"
#include "books/mods/m_index_pack.h"
#include "books/upkeep/backup/auto_backup.h"
#include "books/upkeep/copy_folder.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/places.h"
#include "books/upkeep/table_files.h"
#include "data/table_access.h"
#include "xbase/files/journal.h"
#include "xbase/files/opener.h"
#include "xbase/tables/open_table.h"

#include <QDir>
#include <QDirIterator>
#include <QLocale>
#include <QStorageInfo>

#include <climits>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

constexpr char lastFolderFile[] = "BAKUPDIR.TXT";
constexpr char noteFile[] = "BAKDATA.TXT";
constexpr char lockFileName[] = "TALVO.LCK";
constexpr QChar noteSeparator{1};
constexpr qint64 spareBytes = 50'000;
constexpr char sameFolderWords[] =
    "Your current directory cannot be the same as your backup directory.  Please change it and then try again.";

/// Empty when it cannot be read. A note is a line that the user may lay by hand, so anything but a small plain file
/// (a pipe, a device, a link to one) is a note that cannot be read; it lies where others may write, so it is opened
/// as a file of the books is, never through a link of another's out of its folder.
QString readNote(const QString& folder, const char* name)
{
    return QFile::decodeName(readSmallBooksFile(pathIn(folder, name)).value_or(QByteArray())).trimmed();
}

/// The backup is good without its notes, so one that cannot be written is only missing. The note takes the place of
/// its name, so that a link laid there in a folder that others write in is replaced, never written through.
void writeNote(const HeldFolder& folder, const char* name, const QString& text)
{
    const QString spelled = folder.spelled(name);
    try {
        replaceWhole(folder, spelled, QFile::encodeName(text).toStdString());
    } catch (const Error&) {
        try {
            if (folder.kindOf(spelled) != EntryKind::Folder) folder.remove(spelled);
        } catch (const Error&) {
            // Then the old note stays, as the file that could not be replaced.
        }
    }
}

/// The names that a backup of the tables `files` lays in its folder, or replaces there.
QStringList namesOfBackup(const QStringList& files)
{
    QStringList names{noteFile};
    for (const QString& file : files) {
        const TableNames written(file);
        names << written.rows << written.memos << written.index;
    }
    return names;
}

/// Where the link at `link` leads, as the user reads it: a relative one from `given`, the folder as the user gave it,
/// rather than from the name under which the program holds that folder.
QString linkTargetFrom(const QString& given, const QString& link)
{
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), target.data(), target.size());
    if (length < 0) return QFileInfo(link).symLinkTarget();
    return QDir::cleanPath(QDir(given).absoluteFilePath(QFile::decodeName(target.left(length))));
}

/// Why the files of the backup in `folder` may not be restored into `books`, found before any of them is opened, which
/// would lay a lock file there: a table, memo or index that is a link, or another name of a file of the books, which
/// the restore would copy over itself, and so the folder's lock file, which a read of its tables opens and may write;
/// or two tables whose names differ in letter case only, either of which could be taken for the table; or a folder, a
/// pipe or a device at a table's name.
std::optional<QString> refusalOfBackupFiles(const QString& folder, const QString& books, const QString& given)
{
    // The books' own files, and those of their archives, whose backups a restore needs as they are.
    QFileInfoList kept = QDir(books).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const char* archives :
         {AutoBackup::automaticFolder, AutoBackup::systemFolder, AutoBackup::restoreFolder, AutoBackup::runFolder})
        for (QDirIterator files(pathIn(books, archives), QDir::Files | QDir::Hidden | QDir::System,
                                QDirIterator::Subdirectories);
             files.hasNext();)
            kept << files.nextFileInfo();
    std::map<QString, QString> byCapitals;
    // Folders too, and whatever else lies at a table's name: the restore would pass it over, and leave today's table
    // among the backup's.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!isTableFile(entry.fileName()) && entry.fileName().compare(lockFileName, Qt::CaseInsensitive) != 0)
            continue;
        const QString shown = QDir::toNativeSeparators(visibly(entry.filePath()));
        if (entry.isSymLink())
            return QString("%1 is a link to %2, and a backup's files must be files of their own.")
                .arg(shown, QDir::toNativeSeparators(visibly(linkTargetFrom(given, entry.filePath()))));
        if (!entry.isFile())
            return QString("%1 is not a plain file, and a backup's files must be files of their own.").arg(shown);
        struct stat status {};
        if (::stat(QFile::encodeName(entry.filePath()).constData(), &status) == 0 && status.st_nlink > 1)
            for (const QFileInfo& file : kept)
                if (isSameFile(entry.filePath(), file.filePath()))
                    return QString("%1 is another name of %2, a file of your data directory.")
                        .arg(shown, QDir::toNativeSeparators(visibly(file.filePath())));
        const auto [twin, isFirst] = byCapitals.try_emplace(entry.fileName().toUpper(), entry.fileName());
        if (!isFirst)
            return QString("%1 holds %2 and %3, which differ in letter case only, and either could be taken for the "
                           "table.")
                .arg(QDir::toNativeSeparators(visibly(folder)), visibly(twin->second), visibly(entry.fileName()));
    }
    return std::nullopt;
}

/// Why the tables of the backup in `folder` are not as a finished change left them, or none: its lock file holds the
/// way back of a change that was cut off (a backup made into it, say), which only a writer there may take. Read from
/// the lock file alone, and nothing is written.
std::optional<QString> refusalOfUnfinishedChange(const CopyFolder& folder)
{
    std::optional<File> lock = folder.held().openPlain(folder.held().spelled(lockFileName));
    if (!lock || Journal(*lock, folder.heldPath()).header().length == 0) return std::nullopt;
    return QString("The last change to the tables in %1 was cut off before it was finished, so they are not a whole "
                   "backup, and a restore only reads them: open that folder as your data directory where it can be "
                   "written, so that the change is taken back, and make the backup again.")
        .arg(QDir::toNativeSeparators(visibly(folder.given())));
}

}  // namespace

QString backupTimeText(const QDateTime& moment)
{
    const QTime time = moment.time();
    const QString clock = time.hour() < 12 ? time.toString("HH:mm") + "am" : time.toString("h:mmap");
    return dateText(moment.date()) + " at " + clock;
}

QString CompleteBackup::lastFolder() const
{
    return readNote(session_.dataDirectory().path(), lastFolderFile);
}

void CompleteBackup::rememberFolder(const QString& folder) const
{
    writeNote(HeldFolder::reached(session_.dataDirectory().path()), lastFolderFile, folder);
}

QString CompleteBackup::describe(const QString& folder)
{
    QString note = readNote(folder, noteFile);
    return note.isEmpty() ? "Backup Date and Time not found\n " : note.replace(noteSeparator, '\n');
}

QString CompleteBackup::describeForRestore(const QString& folder)
{
    described_.reset();
    try {
        described_ = std::make_shared<const CopyFolder>(folder);
    } catch (const Error&) {
        return describe(folder);  // Not there to be held; the restore judges it again and refuses it.
    }
    return describe(described_->heldPath());
}

bool CompleteBackup::backUpTo(const QString& folder)
{
    // Judged again as it is held, since the user may have been asked something since the form judged it.
    const CopyFolder target(folder);
    const QString books = session_.workplace().cDataDirectory;
    if (const std::optional<QString> refusal = target.refusal(session_.workplace(), "make a backup to", sameFolderWords,
                                                              namesOfBackup(tableFilesIn(books)))) {
        session_.dialogs().warn(*refusal);
        return false;
    }
    bool made = false;
    target.run([&] {
        made = copyData(Kind::Backup, target,
                        folder + " contains a backup of all Data files from " + books + noteSeparator +
                            "Data Directory and was made on " + backupTimeText(session_.clock().now()));
    });
    if (!made) return false;
    session_.dialogs().inform("Routine completed...\nRemember: To Save Disk Space, Index Files are NOT copied!  "
                              "The restore program will automatically Re-Index the Files, after Restoring.");
    if (!leftOut_.isEmpty())
        session_.dialogs().warn(QString("These tables of the books were left out of the backup in %1:\n%2")
                                    .arg(QDir::toNativeSeparators(visibly(folder)), leftOut_.join('\n')));
    return true;
}

bool CompleteBackup::restoreFrom(const QString& folder)
{
    // Read from the folder whose note the user was shown, held since, or else from the one that the path reaches now,
    // whatever is laid at its path while the tables are copied.
    std::shared_ptr<const CopyFolder> held = std::exchange(described_, {});
    if (!held || held->given() != QDir::cleanPath(QDir(folder).absolutePath()))
        held = std::make_shared<const CopyFolder>(folder);
    const CopyFolder& source = *held;
    if (source.isBooks(session_.workplace())) {
        session_.dialogs().warn(sameFolderWords);
        return false;
    }
    // As the form judged the folder that lay at the path when it asked: one laid there since that holds no books (the
    // program folder, an empty one) would lay its tables among the books, or nothing, told as a restore.
    if (source.held().kindOf(source.held().spelled("GLMHED.DBF")) != EntryKind::Plain) {
        session_.dialogs().inform("Restore from directory is invalid");
        return false;
    }
    bool restored = false;
    source.run([&] { restored = copyData(Kind::Restore, source); });
    if (!restored) return false;
    session_.dialogs().inform("Routine completed.  Files will now be indexed.");
    IndexPack rebuild(session_);
    if (!rebuild.index("ALL")) rebuild.reportOutcome("Index");
    return true;
}

bool CompleteBackup::copyData(Kind kind, const CopyFolder& folder, const QString& note)
{
    const bool restoring = kind == Kind::Restore;
    const QString source = restoring ? folder.heldPath() : session_.dataDirectory().path();
    const QString destination = restoring ? session_.dataDirectory().path() : folder.heldPath();
    const QString stopped = QString("There was an error while trying to %1 a backup of your data files.\n")
                                .arg(restoring ? "restore" : "create");
    const QString nothingCopied = restoring ? "No files have been restored" : "No files have been backed up!";
    if (restoring) {
        std::optional<QString> refusal = folder.refusalOfLockFile(session_.workplace());
        if (!refusal) refusal = refusalOfBackupFiles(source, destination, folder.given());
        if (!refusal) refusal = refusalOfUnfinishedChange(folder);
        if (refusal) {
            session_.dialogs().warn(folder.told(stopped + *refusal + '\n' + nothingCopied));
            return false;
        }
    }
    QStringList files = tableFilesIn(source);
    leftOut_ = restoring ? QStringList() : leaveOutRefused(HeldFolder::reached(source), files);
    std::optional<TableError> found;
    // The backup is only read: the user may be one who may read its folder and not write there.
    if (testFiles(session_, source, files, &found, restoring ? folder.given() : QString(),
                  restoring ? Access::Shared : Access::Exclusive)) {
        // What was found, on a line of its own, where the check itself shows nothing of it.
        QString seen;
        if (found && (found->fault() == TableFault::IndexMissing || found->fault() == TableFault::IndexDamaged))
            seen = '\n' + QString(found->message()).remove(" Use Tools, Index to rebuild it.");
        session_.dialogs().warn(folder.told(stopped + nothingCopied + seen));
        return false;
    }
    if (restoring && !filesAllClosed(session_, destination, files)) {
        session_.dialogs().warn("No files have been restored!");
        return false;
    }
    if (!hasRoom(source, files, destination)) return false;

    ProgressScope progress(session_.progress(), restoring ? "Restoring Backup" : "Making Backup", files.size());
    // The user's folder by its held path alone: the system resolves that path anew wherever it is compared, and
    // then finds whatever is laid at the folder's former name.
    const Directory& books = session_.dataDirectory();
    const Directory user = folder.directory();
    const Directory& from = restoring ? user : books;
    std::vector<TableCopy> copies;
    for (const QString& file : files) {
        progress.step(file);
        // Restored tables arrive with their indexes, so the books are whole at whatever moment the work is cut off.
        copies.push_back(restoring ? indexedCopy(from, file) : TableCopy{from.open(file), file, std::vector<Tag>()});
    }
    if (restoring) {
        books.copy(copies);
        return true;
    }
    // A backup that the folder holds already, of these books or of another company's, is replaced whole: its tables
    // that these books lack go, so that a restore never brings them among these books. A folder without a backup's
    // note keeps every table in it. Which they are is judged once the folder is held for this backup alone, so that
    // of two backups made into it at once the later never keeps a table of the earlier's.
    const HeldFolder& held = folder.held();
    const auto older = [&held, &files] {
        QStringList tables;
        if (held.kindOf(held.spelled(noteFile)) == EntryKind::Plain)
            for (const QString& table : tableFilesIn(held.heldPath()))
                if (!files.contains(table, Qt::CaseInsensitive) && held.kindOf(table) == EntryKind::Plain)
                    tables << table;
        return tables;
    };
    // Books kept private stay so in their backup.
    const RightsOfCopy rights(folder.heldPath(), books.path());
    // The note takes its place with the tables, in one commit: a backup cut off on the way leaves the earlier one
    // whole with its own note, and of two made at once the note is that of the tables that stay.
    user.copy(copies, {{folder.held().spelled(noteFile), QFile::encodeName(note)}}, older);
    return true;
}

bool CompleteBackup::hasRoom(const QString& source, const QStringList& files, const QString& destination) const
{
    qint64 needed = spareBytes;
    for (const QString& file : files) needed += QFileInfo(pathIn(source, file)).size();
    const qint64 available = QStorageInfo(destination).bytesAvailable();
    if (available < 0 || needed <= available) return true;

    const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    session_.dialogs().inform(QString("Not enough space on destination disk to copy files.\nDisk Space Needed -> %1\n"
                                      "Disk Space Available -> %2\nDelete some UNwanted files and try again, please.")
                                  .arg(grouped.toString(needed), grouped.toString(available)));
    return false;
}

}  // namespace talvo
