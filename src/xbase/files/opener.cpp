// The one way into a file of the books, for reading and for writing. Whoever may write the books folder may lay a link
// at any of its names, to a file of the user's elsewhere that he could never read himself: a link there, and every
// link on the way from the books folder on, is therefore followed only where it is the user's own or root's (as the
// system follows links in a folder that others write in, and as books whose tables lie on a share are laid out), or
// where the file it leads to lies within the books and is one that its maker may read and write himself. Anything else
// is refused in words before a byte is read or written.
#include "xbase/files/opener.h"

#include "xbase/files/file_calls.h"
#include "xbase/files/link_walk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {

using namespace file_calls;

namespace {

/// For writing too where `writing` asks and the user may; else for reading. A link at the name is not followed, and
/// a pipe laid there never holds the program up.
int openAt(int folder, const char* name, bool writing)
{
    constexpr int unfollowed = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (writing) {
        const int descriptor = ::openat(folder, name, O_RDWR | unfollowed);
        if (descriptor >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return descriptor;
    }
    return ::openat(folder, name, O_RDONLY | unfollowed);
}

/// The folder of `path`, opened only to be passed through.
int folderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

/// What lies at `path`, opened as a file of the books for writing too where `writing` asks and the user may: -1 with
/// `errno` where the system refuses it. A link there is walked a name at a time from its folder, each link on the way
/// judged by the rule (`xbase/files/link_walk.h`).
int openOfTheBooks(const QString& path, bool writing)
{
    const int descriptor = openAt(AT_FDCWD, QFile::encodeName(path).constData(), writing);
    if (descriptor >= 0 || errno != ELOOP) return descriptor;
    const int folder = folderOf(path);
    if (folder < 0) return -1;
    try {
        const int through = openReached(folder, QFileInfo(path).fileName(), path, Reach::Anywhere, writing);
        const int cause = errno;
        ::close(folder);
        errno = cause;
        return through;
    } catch (const TableError&) {
        ::close(folder);
        throw;
    }
}

/// Another table, memo or index in the folder of `path` that is the file open as `status` under another name, which
/// would have the entries made under the one land in the other: each must be a file of its own. A name in a folder
/// elsewhere, which anyone may lay in a folder of his own, or one that is no table's, is left alone.
void refuseAnotherName(const QString& path, const struct stat& status, int descriptor)
{
    if (status.st_nlink < 2) return;
    // Tables, memos and indexes, and the tables that the books keep under names of their own.
    static const QStringList tables{"*.dbf", "*.fpt", "*.cdx", "*.dbt", "*.idx", "*.ndx",
                                    "*.mdx", "*.bac", "*.bax", "*.pac", "*.pax", "*.fxp"};
    const QFileInfo named(path);
    QDir folder(named.absolutePath());
    folder.setNameFilters(tables);
    folder.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : folder.entryInfoList()) {
        struct stat other {};
        if (entry.fileName() == named.fileName() ||
            ::lstat(QFile::encodeName(entry.absoluteFilePath()).constData(), &other) != 0 || !S_ISREG(other.st_mode) ||
            other.st_dev != status.st_dev || other.st_ino != status.st_ino)
            continue;
        ::close(descriptor);
        throw TableError(TableFault::InputOutput,
                         QString("File '%1' is another name of '%2', a table of the same folder, so that what is "
                                 "written to the one would change the other; a table of the books must be a file of "
                                 "its own, and it has not been opened. Remove the name that does not belong there, and "
                                 "put a copy of the file in its place where it is to be kept.")
                             .arg(path, entry.absoluteFilePath()));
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
                         QString("File '%1' is no plain file but %2, and cannot be opened. Put the table itself at its "
                                 "name to use it in these books.")
                             .arg(path, S_ISDIR(status.st_mode) ? "a folder" : "a pipe or a device"));
    }
    if (descriptor >= 0) refuseAnotherName(path, status, descriptor);
    if (descriptor >= 0) ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return {path, descriptor};
}

std::optional<File> HeldFolder::openWithin(const QString& name) const
{
    if (kindOf(name) != EntryKind::Link) return openPlain(name);
    const QString shown = filePath(name);
    const int descriptor = openReached(this->descriptor(), name, shown, Reach::WithinBooks, false);
    if (descriptor < 0 && errno == ENOENT) return std::nullopt;
    if (descriptor < 0) failByErrno(shown);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw TableError(
            TableFault::InputOutput,
            QString("File '%1' is a link to %2, which is no plain file but %3.")
                .arg(shown, QFile::symLinkTarget(shown), S_ISDIR(status.st_mode) ? "a folder" : "a pipe or a device"));
    }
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
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return false;
    if (!S_ISLNK(status.st_mode)) return S_ISREG(status.st_mode);
    const int folder = folderOf(path);
    if (folder < 0) return false;
    try {
        const std::optional<Reached> reached = reach(folder, QFileInfo(path).fileName(), path, Reach::Anywhere);
        ::close(folder);
        return reached && S_ISREG(reached->status.st_mode);
    } catch (const TableError&) {
        ::close(folder);
        return false;
    }
}

QFileInfoList booksFilesIn(const QString& folder, const QStringList& patterns)
{
    QFileInfoList found = QDir(folder).entryInfoList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    found.removeIf([](const QFileInfo& file) { return !opensInBooks(file.filePath()); });
    return found;
}

}  // namespace talvo
