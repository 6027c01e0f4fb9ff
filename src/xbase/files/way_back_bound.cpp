// The longest way back that a commit of this engine can write for the files of a folder as they are: a lock file
// that claims more is refused before a byte of it is summed. See docs/file-formats.md.
#include "xbase/files/way_back.h"

#include "xbase/files/file_calls.h"
#include "xbase/files/link_walk.h"

#include <QFile>
#include <QFileInfo>

#include <optional>
#include <set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo::way_back {
namespace {

/// A file of this engine has no holes: its pages are written in place or after its end, which is rounded up to no
/// more than a page, and those written whole are written from their first byte. A hole is laid by another program
/// (a copy that makes one where it finds zeros), which a commit may write over, or by anyone who may write the
/// folder: a file that holds a few blocks of the disk may be of any size.
constexpr Offset holesPerByteHeld = 1;

/// How many bytes of the open file `descriptor` (at `path`, found with `status`) a commit could write into its way
/// back: those that the file holds on the disk, and as many again of its holes at most, within its size. Each stretch
/// of bytes takes a block of the disk at least, so walking them all is bounded by what the file holds. Where the
/// system cannot say, as some file servers, all of its size.
Offset writableBytes(int descriptor, const struct stat& status, const QString& path)
{
    const Offset size = status.st_size;
    // Where the disk gives the file as many blocks as its size needs, it has no hole.
    if (Offset{status.st_blocks} * 512 >= size || descriptor < 0) return size;
    try {
        Offset held = 0;
        for (Offset at = 0; at < size;) {
            const auto [from, to] = file_calls::heldFrom(path, descriptor, at, size);
            if (to <= at) return size;
            held += to - from;
            at = to;
        }
        return std::min(size, held * (1 + holesPerByteHeld));
    } catch (const TableError&) {
        return size;
    }
}

/// The file that the entry `name` of the open folder `folder` stands for, open for reading where it can be: a link as
/// the opener takes it within the books, else none.
std::optional<std::pair<int, struct stat>> fileAt(int folder, const char* name, const struct stat& status,
                                                  const QString& path)
{
    if (S_ISREG(status.st_mode)) {
        // One that cannot be opened is counted whole.
        const int descriptor = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat opened {};
        if (descriptor >= 0 && (::fstat(descriptor, &opened) != 0 || opened.st_ino != status.st_ino)) {
            ::close(descriptor);
            return std::pair{-1, status};
        }
        return std::pair{descriptor, status};
    }
    if (!S_ISLNK(status.st_mode)) return std::nullopt;
    try {
        const int descriptor =
            file_calls::openReached(folder, QFile::decodeName(name), path, file_calls::Reach::WithinBooks, false);
        struct stat reached {};
        if (descriptor >= 0 && ::fstat(descriptor, &reached) == 0 && S_ISREG(reached.st_mode))
            return std::pair{descriptor, reached};
        if (descriptor >= 0) ::close(descriptor);
    } catch (const TableError&) {
        // A step of a link that the opener refuses cannot be taken.
    }
    return std::nullopt;
}

}  // namespace

Offset longest(const QString& folder, const FileIdentity& journal)
{
    DIR* listing = ::opendir(QFile::encodeName(folder).constData());
    if (!listing) return 0;
    // A step's kind, the lengths of its names, and a file's size and count of runs.
    constexpr Offset stepHeader = 1 + 3 * sizeof(qint64);
    constexpr Offset renameHeader = 1 + 2 * sizeof(qint64);
    // Beyond the longest suffix that a commit gives a name it sets aside or stages, `NAME.99.talvo-old`.
    constexpr Offset suffix = 13;
    Offset writes = 0;
    Offset renames = 0;
    // A file is counted once, whatever names and links reach it: another name adds the header of its step alone.
    std::set<std::pair<dev_t, ino_t>> counted;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        struct stat status {};
        if (name == "." || name == ".." ||
            ::fstatat(::dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(status.st_mode) ||
            FileIdentity{status.st_dev, status.st_ino} == journal)
            continue;
        renames += renameHeader + 2 * std::ssize(name) + suffix;
        const QString path = folder + '/' + QFile::decodeName(entry->d_name);
        const auto file = fileAt(::dirfd(listing), entry->d_name, status, path);
        if (!file) continue;
        const auto [descriptor, found] = *file;
        const Offset header = stepHeader + std::ssize(name);
        if (FileIdentity{found.st_dev, found.st_ino} == journal ||
            !counted.emplace(found.st_dev, found.st_ino).second) {
            if (FileIdentity{found.st_dev, found.st_ino} != journal) writes += header;
            if (descriptor >= 0) ::close(descriptor);
            continue;
        }
        // Runs are pages written apart, each with its offset and length; only those a mebibyte long follow one
        // another without a page between, so all of them hold no more than the file and those headers.
        const Offset size = writableBytes(descriptor, found, path);
        if (descriptor >= 0) ::close(descriptor);
        const Offset runHeaders = 2 * sizeof(qint64) * (size / (Offset{1} << 20) + 1);
        writes += header + size + runHeaders;
    }
    ::closedir(listing);
    return std::max(writes, renames);
}

}  // namespace talvo::way_back
