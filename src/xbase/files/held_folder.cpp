// The folder held open, in which files are made, renamed and removed by name.
#include "xbase/files/file.h"
#include "xbase/files/file_calls.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {

using namespace file_calls;

// Walks down from the root one step at a time, each opened relative to the folder before it, so
// that O_NOFOLLOW refuses a link at any step; a single open of the whole path would refuse one
// only at the last. The path must be absolute, without "." or ".." as a step.
HeldFolder HeldFolder::open(const QString& path)
{
    const QStringList steps = path.split('/', Qt::SkipEmptyParts);
    if (!path.startsWith('/') || steps.contains("..") || steps.contains("."))
        throw TableError(TableFault::InputOutput, QString("Folder '%1' is not a resolved path.").arg(path));
    // The folders on the way need only be passed through, not read.
    File reached("/", ::open("/", (steps.isEmpty() ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC));
    QString at;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        at += '/' + steps[i];
        // For "/a/b", "a" is opened with O_PATH and "b" with O_RDONLY, since a descriptor opened
        // with O_PATH can be neither listed nor synced.
        const int access = i + 1 == steps.size() ? O_RDONLY : O_PATH;
        const int next = ::openat(reached.descriptor_, QFile::encodeName(steps[i]).constData(),
                                  access | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // O_NOFOLLOW together with O_DIRECTORY may report a link by either of these errors, and a
        // plain file gives ENOTDIR.
        if (next < 0 && (errno == ELOOP || errno == ENOTDIR))
            throw TableError(TableFault::InputOutput,
                             QString("Folder '%1' cannot be written in: %2 is no longer the folder that it was, but "
                                     "a link or a file.")
                                 .arg(path, at));
        reached = File(at, next);
    }
    return HeldFolder(std::move(reached));
}

HeldFolder HeldFolder::reached(const QString& path)
{
    return HeldFolder(File::openFolder(path));
}

// The copy has a descriptor of its own for the same open folder, and stays on that folder even if
// its path comes to name another.
HeldFolder::HeldFolder(const HeldFolder& other) : folder_(other.path(), ::fcntl(other.descriptor(), F_DUPFD_CLOEXEC, 0))
{
}

// The duplicate is made before `folder_` is replaced, so a failure to make it leaves this one as
// it was.
HeldFolder& HeldFolder::operator=(const HeldFolder& other)
{
    if (this != &other) folder_ = HeldFolder(other).folder_;
    return *this;
}

// Leads to the held folder itself even after it was renamed, but only within this process and
// while the descriptor is open.
QString HeldFolder::heldPath() const
{
    return QString("/proc/self/fd/%1").arg(descriptor());
}

// The root already ends in a slash: "/" and "A.DBF" give "/A.DBF", not "//A.DBF".
QString HeldFolder::filePath(const QString& name) const
{
    return path().endsWith('/') ? path() + name : path() + '/' + name;
}

FileIdentity HeldFolder::identity() const
{
    struct stat status {};
    if (::fstat(descriptor(), &status) != 0) failByErrno(path());
    return {status.st_dev, status.st_ino};
}

// This folder first, then each one above it: for "/a/b" the identities of b, a and the root. Where
// a step up fails, the list ends there without an error, so its last entry need not be the root.
std::vector<FileIdentity> HeldFolder::lineage() const
{
    std::vector<FileIdentity> lineage{identity()};
    // Opened only to be looked at, which needs no right to read them.
    int at = ::dup(descriptor());
    while (at >= 0 && lineage.size() < 4096) {
        const int above = ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = above;
        struct stat status {};
        if (at < 0 || ::fstat(at, &status) != 0) break;
        const FileIdentity identity{status.st_dev, status.st_ino};
        // Above the root, ".." is the root again.
        if (identity == lineage.back()) break;
        lineage.push_back(identity);
    }
    if (at >= 0) ::close(at);
    return lineage;
}

// Only ENOENT counts as absent; another failure throws, so that a name that could not be looked at
// is not taken for a free one. A link is reported as such, not followed.
EntryKind HeldFolder::kindOf(const QString& name) const
{
    struct stat status {};
    if (::fstatat(descriptor(), QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return EntryKind::None;
        failByErrno(filePath(name));
    }
    if (S_ISREG(status.st_mode)) return EntryKind::Plain;
    if (S_ISDIR(status.st_mode)) return EntryKind::Folder;
    if (S_ISLNK(status.st_mode)) return EntryKind::Link;
    return EntryKind::Other;
}

// Unlike `kindOf`, gives none for a failure of any kind as well as for a missing name or a link.
std::optional<FileIdentity> HeldFolder::identityOf(const QString& name) const
{
    struct stat status {};
    if (::fstatat(descriptor(), QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISLNK(status.st_mode))
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

std::optional<unsigned> HeldFolder::modeOf(const QString& name) const
{
    struct stat status {};
    if (::fstatat(descriptor(), QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode))
        return std::nullopt;
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type: 0100640
    // becomes 0640.
    return status.st_mode & 07777;
}

// An exact match wins. Otherwise the first entry that differs only in case is taken, in the order
// the folder lists them, and `name` comes back unchanged when there is none.
QString HeldFolder::spelled(const QString& name) const
{
    if (kindOf(name) != EntryKind::None) return name;
    // Opened anew, as a duplicate would share its reading position with the held descriptor, and
    // `closedir` closes the one it was given.
    const int listed = ::openat(descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!entries) {
        if (listed >= 0) ::close(listed);
        failByErrno(path());
    }
    QString found = name;
    while (const dirent* entry = ::readdir(entries)) {
        const QString other = QFile::decodeName(entry->d_name);
        if (other.compare(name, Qt::CaseInsensitive) == 0) {
            found = other;
            break;
        }
    }
    ::closedir(entries);
    return found;
}

// `shownAs`, unless empty, stands for the real path in errors and in the returned File; the file
// on the disk is still called `name`.
File HeldFolder::createNew(const QString& name, const QString& shownAs) const
{
    // Another desk may open it by its name as soon as it has one. A staged file (`createInPlaceOf`) has a name of the
    // program's own, which no desk opens, until it is renamed into place with its rights.
    const QString at = filePath(name);
    const int descriptor = madeWithRights(
        this->descriptor(), at, [&](int made) { shareRights(this->descriptor(), name, made, Made::File, at); });
    if (descriptor < 0) failToMake(shownAs.isEmpty() ? at : shownAs);
    return {shownAs.isEmpty() ? at : shownAs, descriptor};
}

File HeldFolder::createInPlaceOf(const QString& name, const QString& target, const QString& shownAs) const
{
    const QString at = filePath(name);
    const int descriptor = Disk::current().createNewAt(this->descriptor(), at);
    if (descriptor < 0) failToMake(shownAs.isEmpty() ? at : shownAs);
    File file(shownAs.isEmpty() ? at : shownAs, descriptor);
    try {
        // The rights are worked out for `target`, the name the file is to take, and not for the
        // one it has now.
        shareRights(this->descriptor(), target, descriptor, Made::File, filePath(target));
    } catch (const TableError&) {
        ::unlinkat(this->descriptor(), QFile::encodeName(name).constData(), 0);
        // The removal's own result is ignored, so the caller learns why the rights could not be
        // given.
        throw;
    }
    return file;
}

// The result holds the descriptor that the making gave; opening the name again could reach another
// folder laid there since.
HeldFolder HeldFolder::makeFolder(const QString& name) const
{
    const int opened =
        makeFolderWithRights(descriptor(), name, filePath(name), [&](const QString& from, const QString& to) {
            return Disk::current().renameNewAt(descriptor(), filePath(from), filePath(to));
        });
    if (opened < 0) failToMake(filePath(name));
    return HeldFolder(File(filePath(name), opened));
}

// A failure is reported under the new name, not the old.
void HeldFolder::rename(const QString& from, const QString& to) const
{
    if (Disk::current().renameAt(descriptor(), filePath(from), filePath(to)) != 0) failByErrno(filePath(to));
}

void HeldFolder::moveInto(const QString& name, const HeldFolder& into) const
{
    if (Disk::current().moveAt(descriptor(), filePath(name), into.descriptor(), into.filePath(name)) != 0)
        failByErrno(filePath(name));
}

// A name that is already gone counts as removed, so a clean-up can be repeated.
void HeldFolder::remove(const QString& name, const QString& shownAs) const
{
    if (Disk::current().removeAt(descriptor(), filePath(name)) != 0 && errno != ENOENT)
        failByErrno(shownAs.isEmpty() ? filePath(name) : shownAs);
}

// Syncing a file does not make its entry in the folder durable; after a creation, rename or
// removal the folder needs a sync of its own.
void HeldFolder::sync() const
{
    // Some servers cannot sync a folder, and have no need to.
    if (Disk::current().sync(path(), descriptor()) != 0 && errno != EINVAL) failByErrno(path());
}

}  // namespace talvo
