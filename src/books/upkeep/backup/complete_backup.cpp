#include "books/upkeep/backup/complete_backup.h"

#include "base/dates.h"
#include "base/paths.h"
#include "books/mods/m_index_pack.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/table_files.h"
#include "data/table_access.h"

#include <QLocale>
#include <QStorageInfo>

#include <map>

#include <sys/stat.h>

namespace talvo {
namespace {

constexpr char lastFolderFile[] = "BAKUPDIR.TXT";
constexpr char noteFile[] = "BAKDATA.TXT";
constexpr char lockFileName[] = "TALVO.LCK";
constexpr QChar noteSeparator{1};
constexpr qint64 spareBytes = 50'000;

/// Empty when it cannot be read.
QString readNote(const QString& folder, const char* name)
{
    QFile file(pathIn(folder, name));
    return file.open(QIODevice::ReadOnly) ? QFile::decodeName(file.readAll()).trimmed() : QString();
}

/// The backup is good without its notes, so one that cannot be written is only missing. The note takes the place of
/// its name, so that a link laid there in a folder that others write in is replaced, never written through.
void writeNote(const QString& folder, const char* name, const QString& text)
{
    const QString path = pathIn(folder, name);
    try {
        replaceWhole(path, QFile::encodeName(text).toStdString());
    } catch (const Error&) {
        QFile::remove(path);
    }
}

/// Why the files of the backup in `folder` may not be restored into `books`, found before any of them is opened, which
/// would lay a lock file there: a table, memo or index that is a link, or another name of a file of the books, which
/// the restore would copy over itself, and so the folder's lock file, which a read of its tables opens and may write;
/// or two tables whose names differ in letter case only, either of which could be taken for the table.
std::optional<QString> refusalOfBackupFiles(const QString& folder, const QString& books)
{
    const QFileInfoList kept = QDir(books).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    std::map<QString, QString> byCapitals;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!isTableFile(entry.fileName()) && entry.fileName().compare(lockFileName, Qt::CaseInsensitive) != 0)
            continue;
        const QString shown = QDir::toNativeSeparators(visibly(entry.filePath()));
        if (entry.isSymLink())
            return QString("%1 is a link to %2, and a backup's files must be files of their own.")
                .arg(shown, QDir::toNativeSeparators(visibly(entry.symLinkTarget())));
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
    writeNote(session_.dataDirectory().path(), lastFolderFile, folder);
}

QString CompleteBackup::describe(const QString& folder)
{
    QString note = readNote(folder, noteFile);
    return note.isEmpty() ? "Backup Date and Time not found\n " : note.replace(noteSeparator, '\n');
}

bool CompleteBackup::backUpTo(const QString& folder)
{
    const QString books = session_.workplace().cDataDirectory;
    if (!copyData(Kind::Backup, books, folder)) return false;
    writeNote(folder, noteFile,
              folder + " contains a backup of all Data files from " + books + noteSeparator +
                  "Data Directory and was made on " + backupTimeText(session_.clock().now()));
    session_.dialogs().inform("Routine completed...\nRemember: To Save Disk Space, Index Files are NOT copied!  "
                              "The restore program will automatically Re-Index the Files, after Restoring.");
    return true;
}

bool CompleteBackup::restoreFrom(const QString& folder)
{
    if (!copyData(Kind::Restore, folder, session_.dataDirectory().path())) return false;
    session_.dialogs().inform("Routine completed.  Files will now be indexed.");
    IndexPack rebuild(session_);
    if (!rebuild.index("ALL")) rebuild.reportOutcome("Index");
    return true;
}

bool CompleteBackup::copyData(Kind kind, const QString& source, const QString& destination)
{
    const bool restoring = kind == Kind::Restore;
    if (restoring) {
        if (const std::optional<QString> refusal = refusalOfBackupFiles(source, destination)) {
            session_.dialogs().warn("There was an error while trying to restore a backup of your data files.\n" +
                                    *refusal + "\nNo files have been restored");
            return false;
        }
    }
    const QStringList files = tableFilesIn(source);
    if (testFiles(session_, source, files)) {
        session_.dialogs().warn(QString("There was an error while trying to %1 a backup of your data files.\n%2")
                                    .arg(restoring ? "restore" : "create",
                                         restoring ? "No files have been restored" : "No files have been backed up!"));
        return false;
    }
    if (restoring && !filesAllClosed(session_, destination, files)) {
        session_.dialogs().warn("No files have been restored!");
        return false;
    }
    if (!hasRoom(source, files, destination)) return false;

    ProgressScope progress(session_.progress(), restoring ? "Restoring Backup" : "Making Backup", files.size());
    const Directory from = directoryAt(session_, source);
    std::vector<TableCopy> copies;
    for (const QString& file : files) {
        progress.step(file);
        // Restored tables arrive with their indexes, so the books are whole at whatever moment the work is cut off.
        copies.push_back(restoring ? indexedCopy(from, file) : TableCopy{from.open(file), file, std::vector<Tag>()});
    }
    directoryAt(session_, destination).copy(copies);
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
