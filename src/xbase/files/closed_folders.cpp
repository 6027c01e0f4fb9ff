// A name that cannot be made in a folder that the user may not write: in the books, whose files he may still write,
// the refusal says so and whom to ask, rather than the system's bare "Permission denied".
#include "xbase/files/file_calls.h"

#include "base/paths.h"
#include "xbase/files/folder.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo::file_calls {

QString ownerName(uid_t owner)
{
    passwd entry{};
    passwd* found = nullptr;
    char names[4096];
    if (::getpwuid_r(owner, &entry, names, sizeof names, &found) == 0 && found)
        return QString("%1 (user %2)").arg(QString::fromLocal8Bit(found->pw_name)).arg(owner);
    return QString("user %1").arg(owner);
}

std::optional<TableError> refusalToMake(const QString& path, bool booksWithoutLock)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    if (::faccessat(AT_FDCWD, folderName.constData(), W_OK, AT_EACCESS) == 0 || errno != EACCES) return std::nullopt;
    const QByteArray lock = QFile::encodeName(pathIn(folder, "TALVO.LCK"));
    struct stat status {};
    const bool locked = ::lstat(lock.constData(), &status) == 0;
    if (!locked && !booksWithoutLock) return std::nullopt;
    if (!locked || !S_ISREG(status.st_mode) || ::faccessat(AT_FDCWD, lock.constData(), W_OK, AT_EACCESS) != 0)
        return TableError(TableFault::ReadOnly, readOnlyRefusal(folder));
    // He writes the lock file, and so the tables: only what needs a new name in the folder is refused.
    const QString owner = ::stat(folderName.constData(), &status) == 0 ? ownerName(status.st_uid) : "its owner";
    return TableError(TableFault::ReadOnly,
                      QString("You may change these books, but not add files or folders to their folder '%1', "
                              "which is %2's: '%3' cannot be made or written whole there. Ask %2 to let you add "
                              "files to the folder. Nothing has been changed.")
                          .arg(folder, owner, withoutStagedNames(QFileInfo(path).fileName())));
}

void failToMake(const QString& path)
{
    const int cause = errno;
    if (cause == EACCES || cause == EPERM)
        if (std::optional<TableError> refused = refusalToMake(path)) throw *refused;
    errno = cause;
    failByErrno(path);
}

}  // namespace talvo::file_calls
