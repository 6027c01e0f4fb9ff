// The folders and files that the program keeps inside a folder that others write in, the books' own: what lies at
// their names is taken only where it cannot lead the user's work out of that folder.
#include "xbase/files/file.h"
#include "xbase/files/file_calls.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {

using namespace file_calls;

namespace {

[[noreturn]] void refuse(const QString& message)
{
    throw TableError(TableFault::InputOutput, message);
}

/// The system's rule for links in a folder that others write in: only the follower's own, or root's.
bool mayFollow(const struct stat& link)
{
    return link.st_uid == 0 || link.st_uid == ::geteuid();
}

/// The descriptor of the plain file at `name` in the open folder `folder`, for reading; -1 where nothing lies there.
int plainAt(int folder, const QString& name, const QString& shown)
{
    const int descriptor = ::openat(folder, QFile::encodeName(name).constData(),
                                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT) return -1;
    if (descriptor < 0 && errno == ELOOP)
        refuse(QString("File '%1' is a link, which is not followed here.").arg(shown));
    if (descriptor < 0) failByErrno(shown);
    struct stat status {};
    const bool known = ::fstat(descriptor, &status) == 0;
    if (!known || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        if (!known) failByErrno(shown);
        if (S_ISDIR(status.st_mode)) refuse(QString("File '%1' is a folder, not a file.").arg(shown));
        refuse(QString("File '%1' is no plain file but a pipe or a device.").arg(shown));
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

}  // namespace

HeldFolder HeldFolder::keptFolder(const QString& name) const
{
    const QString at = filePath(name);
    const QByteArray systemName = QFile::encodeName(name);
    for (int attempt = 0;; ++attempt) {
        struct stat link {};
        if (::fstatat(descriptor(), systemName.constData(), &link, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) failByErrno(at);
            try {
                return makeFolder(name);
            } catch (const TableError&) {
                // One who may only read the folder is told so in the words that the books tell him as they open; one
                // who may write their files, but not add names to their folder, is told that and whom to ask.
                if (kindOf(name) == EntryKind::None)
                    if (std::optional<TableError> refused = refusalToMake(at, true)) throw *refused;
                // Another workstation may have made it in the same moment.
                if (attempt > 2 || kindOf(name) == EntryKind::None) throw;
                continue;
            }
        }
        if (S_ISDIR(link.st_mode)) {
            const int opened =
                ::openat(descriptor(), systemName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // Swapped for something else since it was looked at: look again.
            if (opened < 0 && (errno == ELOOP || errno == ENOTDIR || errno == ENOENT) && attempt <= 2) continue;
            if (opened < 0) failByErrno(at);
            return HeldFolder(File(at, opened));
        }
        if (!S_ISLNK(link.st_mode))
            refuse(QString("The folder %1 cannot be used: a file lies at its name, which is no folder. Move it away "
                           "so that the folder can be made there.")
                       .arg(at));
        if (!mayFollow(link))
            refuse(QString("The folder %1 is a link of %2, who is not you, and is not followed. Remove the link, or "
                           "put a folder in its place.")
                       .arg(at, ownerName(link.st_uid)));
        // Follows the very link that was judged: the text is read, and the link found to be the same still.
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(descriptor(), systemName.constData(), target, sizeof target - 1);
        struct stat again {};
        if (length < 0 || ::fstatat(descriptor(), systemName.constData(), &again, AT_SYMLINK_NOFOLLOW) != 0 ||
            again.st_ino != link.st_ino || again.st_dev != link.st_dev || again.st_uid != link.st_uid) {
            if (attempt <= 2) continue;
            failByErrno(at);
        }
        target[length] = '\0';
        const int opened = ::openat(descriptor(), target, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (opened < 0 && (errno == ENOENT || errno == ENOTDIR))
            refuse(QString("The folder %1 is a link to %2, which is no folder.").arg(at, QFile::decodeName(target)));
        if (opened < 0) failByErrno(at);
        return HeldFolder(File(at, opened));
    }
}

std::optional<File> HeldFolder::openPlain(const QString& name) const
{
    const QString shown = filePath(name);
    const int descriptor = plainAt(this->descriptor(), name, shown);
    if (descriptor < 0) return std::nullopt;
    return File(shown, descriptor);
}

}  // namespace talvo
