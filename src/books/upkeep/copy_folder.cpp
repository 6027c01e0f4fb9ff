/*
 * Keeps a copy's folder under two names: the path the user gave, which appears in messages, and
 * the held folder, through which files are examined and identities compared. A copy is judged from
 * the whole folder inwards: first the folder itself, then its lock file, then the names the copy
 * would lay there. Work done through `run` has its errors translated from the held path back to
 * the given one.
 */
#include "books/upkeep/copy_folder.h"

#include "base/paths.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/folder_targets.h"
#include "books/upkeep/gate/places.h"
#include "books/upkeep/table_files.h"
#include "data/workplace.h"
#include "xbase/files/folder.h"

#include <QDir>

#include <sys/stat.h>

namespace talvo {
namespace {

constexpr char lockFileName[] = "TALVO.LCK";

QString givenPath(const QString& folder)
{
    // This makes the path absolute and tidies it as text only; links are followed later, in
    // `holding`.
    return QDir::cleanPath(QDir(folder).absolutePath());
}

HeldFolder holding(const QString& folder)
{
    // The links are resolved first, and it is the resolved path that is opened. A path with no
    // landing ends in an error that shows the folder as the user wrote it.
    const std::optional<QString> landing = landingOf(givenPath(folder));
    if (!landing)
        throw Error(QString("%1 leads through too many links and cannot be used.")
                        .arg(QDir::toNativeSeparators(visibly(folder))));
    return HeldFolder::open(QDir::cleanPath(*landing));
}

}  // namespace

CopyFolder::CopyFolder(const QString& folder) : given_(givenPath(folder)), held_(holding(folder)) {}

CopyFolder::CopyFolder(const QString& folder, HeldFolder held) : given_(givenPath(folder)), held_(std::move(held)) {}

bool CopyFolder::isBooks(const Workplace& folders) const
{
    // Device and file number are compared rather than paths, so the data directory is recognised
    // under another spelling or through a link as well.
    return identityAt(folders.cDataDirectory) == held_.identity();
}

std::optional<QString> CopyFolder::refusal(const Workplace& folders, const QString& making, const QString& sameAsBooks,
                                           const QStringList& names) const
{
    // The first reason found is the one returned. The data directory comes first because the
    // caller supplies its wording.
    if (isBooks(folders)) return sameAsBooks;
    // The program directory, and the folders whose files the books or the program keep, by what the held folder is.
    if (std::optional<QString> refusal = refusalOfFolderTarget(folders, held_, given_, making)) return refusal;
    if (std::optional<QString> refusal = refusalOfLockFile(folders)) return refusal;
    for (const QString& name : names) {
        // A file under one of these names is no reason to refuse; only a folder is.
        const QString found = held_.spelled(name);
        if (held_.kindOf(found) == EntryKind::Folder)
            return QString("You cannot %1 %2: %3 is a folder, which the copy would replace with all that it holds.  "
                           "Please move it or choose another directory.")
                .arg(making, QDir::toNativeSeparators(visibly(given_)),
                     QDir::toNativeSeparators(visibly(pathIn(given_, found))));
    }
    return std::nullopt;
}

std::optional<QString> CopyFolder::refusalOfLockFile(const Workplace& folders) const
{
    const QString name = held_.spelled(lockFileName);
    // `lstat` describes the entry itself, not what a symbolic link leads to. A regular file with a
    // link count of 1 has no other name, so the kept folders are searched only from a count of 2
    // upwards.
    struct stat status {};
    if (::lstat(QFile::encodeName(pathIn(heldPath(), name)).constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_nlink < 2)
        return std::nullopt;
    const FileIdentity lock{status.st_dev, status.st_ino};
    for (const KeptFolder& kept : keptFolders(folders))
        if (const std::optional<QString> file = kept.keptAs(lock))
            return QString("File '%1' is another name of '%2', and the lock file of a folder must be a file of its "
                           "own.")
                .arg(QDir::toNativeSeparators(visibly(pathIn(given_, name))),
                     QDir::toNativeSeparators(visibly(QDir(kept.path).filePath(*file))));
    return std::nullopt;
}

void CopyFolder::run(const std::function<void()>& work) const
{
    // `TableError` is caught first so that its fault is passed on with the new words; the second
    // handler passes on the error number. Exceptions of other types go through unchanged.
    try {
        work();
    } catch (const TableError& error) {
        throw TableError(error.fault(), told(error.message()));
    } catch (const Error& error) {
        throw Error(told(error.message()), error.number());
    }
}

QString CopyFolder::told(const QString& message) const
{
    QString shown = message;
    // Every occurrence is replaced, so a message that names two files of the folder shows both as
    // the user knows them.
    shown.replace(heldPath(), given_);
    return withoutStagedNames(shown);
}

}  // namespace talvo
