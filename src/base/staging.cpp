#include "base/staging.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

/// Open-file-description locks, as every lock of the program: they hold between two writes of one process too.
bool setLock(int descriptor, short type)
{
    struct flock range {};
    range.l_type = type;
    return ::fcntl(descriptor, F_OFD_SETLK, &range) == 0;
}

/// Removes the plain file `entry` unless a write at work holds its lock, and removes it while holding the lock, so
/// that a write which made it meanwhile under that name finds it gone before it locks it, and makes another.
void removeIfAbandoned(int folder, const QString& entry, const std::function<void(const QString&)>& remove)
{
    const QByteArray name = QFile::encodeName(entry);
    struct stat status {};
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(status.st_mode)) return;
    if (!S_ISREG(status.st_mode)) return remove(entry);
    const int descriptor = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat opened {};
    if (setLock(descriptor, F_RDLCK) && ::fstat(descriptor, &opened) == 0 &&
        ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && opened.st_dev == status.st_dev &&
        opened.st_ino == status.st_ino)
        remove(entry);
    ::close(descriptor);
}

/// The stem alone or with a hyphen and a write's own part after it, never another name that begins as it does.
bool isStagedName(const QString& entry, const QString& stem)
{
    return entry.startsWith(stem) && (entry.size() == stem.size() || entry[stem.size()] == '-');
}

}  // namespace

QString stagingName(const QString& name)
{
    // Short, whatever the length of the name, and no name that the books or a commit of theirs give a file.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return ".talvo-stage-" + QString::fromLatin1(digest);
}

bool clearAbandonedStaging(int folder, const QString& name, const std::function<void(const QString& entry)>& remove)
{
    const QString stem = stagingName(name);
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!entries) {
        if (listed >= 0) ::close(listed);
        return false;
    }
    QStringList found;
    while (const dirent* entry = ::readdir(entries)) {
        const QString other = QFile::decodeName(entry->d_name);
        if (isStagedName(other, stem)) found << other;
    }
    ::closedir(entries);
    for (const QString& leftover : found) removeIfAbandoned(folder, leftover, remove);
    return true;
}

bool lockStaged(int descriptor)
{
    return setLock(descriptor, F_WRLCK);
}

}  // namespace talvo
