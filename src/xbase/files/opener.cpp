// The one way into a file of the books, for reading and for writing. Whoever may write the books folder may lay a link
// at any of its names, to a file of the user's elsewhere that he could never read himself: a link there is therefore
// taken only where the file it leads to lies in the folder of the link or in a folder within it, or where the link is
// the user's own or root's (as the system follows links in a folder that others write in, and as books whose tables
// lie on a share are laid out), and anything else is refused in words before a byte is read or written.
#include "xbase/files/opener.h"

#include "xbase/files/file_calls.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace file_calls {
namespace {

/// Without waiting, so that a pipe laid at the name never holds the program up; a link at the name is not followed.
constexpr int unfollowed = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

/// For writing too where `writing` asks and the user may; else for reading.
int openAt(int folder, const char* name, bool writing)
{
    if (writing) {
        const int descriptor = ::openat(folder, name, O_RDWR | unfollowed);
        if (descriptor >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return descriptor;
    }
    return ::openat(folder, name, O_RDONLY | unfollowed);
}

[[noreturn]] void refuse(const QString& message)
{
    throw TableError(TableFault::InputOutput, message);
}

/// Whether the open folder `held` is the folder `books` or lies beneath it, judged by the identity of each folder from
/// it up to the root, whatever their names.
bool liesWithin(int held, const struct stat& books)
{
    int at = ::fcntl(held, F_DUPFD_CLOEXEC, 0);
    bool within = false;
    for (int depth = 0; at >= 0 && depth < 4096; ++depth) {
        struct stat status {};
        if (::fstat(at, &status) != 0) break;
        if (status.st_dev == books.st_dev && status.st_ino == books.st_ino) {
            within = true;
            break;
        }
        const int above = ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat up {};
        const bool top =
            above < 0 || ::fstat(above, &up) != 0 || (up.st_dev == status.st_dev && up.st_ino == status.st_ino);
        ::close(at);
        at = above;
        if (top) break;
    }
    if (at >= 0) ::close(at);
    return within;
}

}  // namespace

int openThroughLink(int folder, const QString& name, const QString& shown, const QString& folderShown, bool writing)
{
    // Resolved as the system resolves it, and taken only where the folder it reaches is this one or lies within it.
    char resolved[PATH_MAX];
    if (!::realpath(QFile::encodeName(QString("/proc/self/fd/%1/%2").arg(folder).arg(name)).constData(), resolved))
        refuse(QString("File '%1' is a link that leads to no file.").arg(shown));
    const QString reached = QFile::decodeName(resolved);
    const QString holder = reached.section('/', 0, -2);
    struct stat books {};
    const int held =
        ::open(QFile::encodeName(holder.isEmpty() ? "/" : holder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (held < 0 || ::fstat(folder, &books) != 0 || !liesWithin(held, books)) {
        if (held >= 0) ::close(held);
        refuse(QString("File '%1' is a link to %2, out of the folder %3.").arg(shown, reached, folderShown));
    }
    // By its name in the folder judged, never through another link laid there since.
    const int descriptor = openAt(held, QFile::encodeName(reached.section('/', -1)).constData(), writing);
    const int cause = errno;
    ::close(held);
    errno = cause;
    if (descriptor < 0 && errno == ENOENT) return -1;
    if (descriptor < 0 && errno == ELOOP)
        refuse(QString("File '%1' is a link to %2, which has become a link since.").arg(shown, reached));
    if (descriptor < 0) failByErrno(shown);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        refuse(
            QString("File '%1' is a link to %2, which is no plain file but a pipe or a device.").arg(shown, reached));
    }
    return descriptor;
}

}  // namespace file_calls

using namespace file_calls;

namespace {

/// The folder of `path`, opened only to be passed through.
int folderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

/// The file that the user's own link at `name` in `folder` leads to, or root's, which the system follows in a folder
/// that others write in, as the user's books may lie on a share elsewhere: -1 with `errno` where it is no such link or
/// cannot be followed so. The very link that was judged is followed, and a link at its end is not.
int throughOwnLink(int folder, const QString& name, bool writing)
{
    const QByteArray systemName = QFile::encodeName(name);
    struct stat link {};
    struct stat again {};
    char target[PATH_MAX];
    if (::fstatat(folder, systemName.constData(), &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode) ||
        (link.st_uid != 0 && link.st_uid != ::geteuid())) {
        errno = ELOOP;
        return -1;
    }
    const ssize_t length = ::readlinkat(folder, systemName.constData(), target, sizeof target - 1);
    if (length < 0 || ::fstatat(folder, systemName.constData(), &again, AT_SYMLINK_NOFOLLOW) != 0 ||
        again.st_ino != link.st_ino || again.st_dev != link.st_dev || again.st_uid != link.st_uid) {
        errno = ELOOP;
        return -1;
    }
    target[length] = '\0';
    return openAt(folder, target, writing);
}

/// What lies at `path`, opened as a file of the books for writing too where `writing` asks and the user may: -1 with
/// `errno` where the system refuses it. A link there is followed where it is the user's own or root's; anyone else's
/// is judged as `openThroughLink` judges it.
int openOfTheBooks(const QString& path, bool writing)
{
    const QByteArray systemPath = QFile::encodeName(path);
    const int descriptor = openAt(AT_FDCWD, systemPath.constData(), writing);
    if (descriptor >= 0 || errno != ELOOP) return descriptor;
    const int folder = folderOf(path);
    if (folder < 0) return -1;
    const int own = throughOwnLink(folder, QFileInfo(path).fileName(), writing);
    if (own >= 0 || errno != ELOOP) {
        const int cause = errno;
        ::close(folder);
        errno = cause;
        return own;
    }
    try {
        const int through = openThroughLink(folder, QFileInfo(path).fileName(), path,
                                            QDir::cleanPath(QFileInfo(path).absolutePath()), writing);
        ::close(folder);
        if (through < 0) errno = ENOENT;
        return through;
    } catch (const TableError&) {
        ::close(folder);
        throw;
    }
}

}  // namespace

File File::open(const QString& path)
{
    // What is not a plain file is refused before anything is read from it.
    const int descriptor = openOfTheBooks(path, true);
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw TableError(TableFault::InputOutput,
                         QString("File '%1' is no plain file but a pipe or a device, and cannot be opened.").arg(path));
    }
    if (descriptor >= 0) ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return {path, descriptor};
}

std::optional<File> HeldFolder::openWithin(const QString& name) const
{
    if (kindOf(name) != EntryKind::Link) return openPlain(name);
    const QString shown = filePath(name);
    const int descriptor = openThroughLink(this->descriptor(), name, shown, path(), false);
    if (descriptor < 0) return std::nullopt;
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return File(shown, descriptor);
}

int openBooksDescriptor(const QString& path, qint64 most)
{
    int descriptor = -1;
    try {
        descriptor = openOfTheBooks(path, false);
    } catch (const TableError& refusal) {
        throw FileRefused(refusal.message(), false);
    }
    return plainDescriptor(descriptor, path, most);
}

std::unique_ptr<QFile> openBooksFile(const QString& path, qint64 most)
{
    return plainFileOf(openBooksDescriptor(path, most), path);
}

QByteArray readBooksFile(const QString& path, qint64 most)
{
    return readWhole(openBooksFile(path, most), path, most);
}

std::optional<QByteArray> readSmallBooksFile(const QString& path, qint64 most)
{
    try {
        return readBooksFile(path, most);
    } catch (const FileRefused&) {
        return std::nullopt;
    }
}

bool opensInBooks(const QString& path)
{
    const QByteArray systemPath = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(systemPath.constData(), &status) != 0) return false;
    if (!S_ISLNK(status.st_mode)) return S_ISREG(status.st_mode);
    char resolved[PATH_MAX];
    struct stat folder {};
    struct stat reached {};
    if (!::realpath(systemPath.constData(), resolved) ||
        ::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &folder) != 0 ||
        ::stat(QFile::encodeName(QFileInfo(QFile::decodeName(resolved)).absolutePath()).constData(), &reached) != 0)
        return false;
    return folder.st_dev == reached.st_dev && folder.st_ino == reached.st_ino && ::stat(resolved, &status) == 0 &&
           S_ISREG(status.st_mode);
}

QFileInfoList booksFilesIn(const QString& folder, const QStringList& patterns)
{
    QFileInfoList found = QDir(folder).entryInfoList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    found.removeIf([](const QFileInfo& file) { return !opensInBooks(file.filePath()); });
    return found;
}

}  // namespace talvo
