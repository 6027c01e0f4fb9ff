// The longest way back that a commit of this engine can write for the files of a folder as they are: a lock file
// that claims more is refused before a byte of it is summed. See docs/file-formats.md.
#include "xbase/files/way_back.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace talvo::way_back {
namespace {

/// A file of this engine has no holes: its pages are written in place or after its end, which is rounded up to no
/// more than a page, and those written whole are written from their first byte. A hole is laid by another program
/// (a copy that makes one where it finds zeros), which a commit may write over, or by anyone who may write the
/// folder: a file that holds a few blocks of the disk may be of any size.
constexpr Offset holesPerByteHeld = 1;
/// Past so many stretches of bytes and holes, the rest of a file is taken as held, which keeps the judging short.
constexpr int mostStretches = 1024;

/// How many bytes of the file `name` of `folder`, found with `status` (of the file a link leads to, for a link), a
/// commit could write into its way back: those that the file holds on the disk, and as many again of its holes at
/// most, within its size. Where the system cannot say, as some file servers, all of its size.
Offset writableBytes(std::optional<HeldFolder>& folder, const QString& name, const struct stat& status,
                     const QString& path)
{
    const Offset size = status.st_size;
    // Where the disk gives the file as many blocks as its size needs, it has no hole, and need not be opened.
    if (Offset{status.st_blocks} * 512 >= size) return size;
    try {
        if (!folder) folder = HeldFolder::reached(path);
        const std::optional<File> file = folder->openWithin(name);
        if (!file || file->identity() != FileIdentity{status.st_dev, status.st_ino}) return size;
        Offset held = 0;
        Offset at = 0;
        for (int stretches = 0; at < size && stretches < mostStretches; ++stretches) {
            const auto [from, to] = file->heldFrom(at, size);
            held += to - from;
            at = to;
        }
        held += size - at;
        return std::min(size, held * (1 + holesPerByteHeld));
    } catch (const TableError&) {
        return size;
    }
}

}  // namespace

Offset longest(const QString& folder, const FileIdentity& journal)
{
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing) return 0;
    const QString within = QFileInfo(folder).canonicalFilePath();
    // A step's kind, the lengths of its names, and a file's size and count of runs.
    constexpr Offset stepHeader = 1 + 3 * sizeof(qint64);
    constexpr Offset renameHeader = 1 + 2 * sizeof(qint64);
    // Beyond the longest suffix that a commit gives a name it sets aside or stages, `NAME.99.talvo-old`.
    constexpr Offset suffix = 13;
    Offset writes = 0;
    Offset renames = 0;
    std::optional<HeldFolder> held;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        struct stat status {};
        if (name == "." || name == ".." ||
            ::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(status.st_mode) ||
            FileIdentity{status.st_dev, status.st_ino} == journal)
            continue;
        renames += renameHeader + 2 * std::ssize(name) + suffix;
        // A link's step puts back the file that it leads to, which is taken only within the books.
        if (S_ISLNK(status.st_mode) &&
            (!QFileInfo(within + '/' + QFile::decodeName(entry->d_name)).canonicalFilePath().startsWith(within + '/') ||
             ::fstatat(::dirfd(listing), entry->d_name, &status, 0) != 0))
            continue;
        if (!S_ISREG(status.st_mode)) continue;
        // Runs are pages written apart, each with its offset and length; only those a mebibyte long follow one
        // another without a page between, so all of them hold no more than the file and those headers.
        const Offset size = writableBytes(held, QFile::decodeName(entry->d_name), status, folder);
        const Offset runHeaders = 2 * sizeof(qint64) * (size / (Offset{1} << 20) + 1);
        writes += stepHeader + std::ssize(name) + size + runHeaders;
    }
    ::closedir(listing);
    return std::max(writes, renames);
}

}  // namespace talvo::way_back
