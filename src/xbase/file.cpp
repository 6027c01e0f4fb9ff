/*
 * Wraps the system's file calls in objects that own their descriptors, and turns a failing `errno`
 * into a `TableError`. Writes, truncations and syncs go through the `Disk` that `Disk::current()`
 * gives, so a replacement set by `Disk::use` takes them over, while reads and locks go straight to
 * the system. `HeldFolder` reaches files by name from an open folder, so that a change to the path
 * above it cannot lead it elsewhere. `StagedFiles` builds on both: `create` hands out a locked
 * file under a passing name, the caller fills and syncs it, and `commit` renames it into place;
 * what was not committed is removed at the end.
 */
#include "xbase/file.h"

#include "xbase/directory.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

// Null means the real disk.
std::atomic<Disk*> replacementDisk;
std::atomic<bool> syncsSkipped;

[[noreturn]] void failByErrno(const QString& path)
{
    // Copied before anything else, since the calls that build the message may set `errno`
    // themselves. For the same reason callers come here straight after the call that failed.
    const int cause = errno;
    if (cause == ENOSPC || cause == EDQUOT || cause == EFBIG) fail(TableFault::DiskFull, path);
    if (cause == ENOENT || cause == ENOTDIR) fail(TableFault::NotFound, path);
    // Writing through a descriptor that could only be opened for reading.
    const char* reason = std::strerror(cause == EBADF ? EACCES : cause);
    throw TableError(TableFault::InputOutput,
                     QString("File '%1' cannot be read or written: %2.").arg(path, QString::fromLocal8Bit(reason)));
}

File::Version versionOf(const struct stat& status)
{
    // A file put in place of another differs by its inode, and a write in place by its size or its
    // change time, which programs cannot set as they can the modification time. The time is in
    // nanoseconds: 5 s and 20 ns give 5'000'000'020.
    return {status.st_ino, status.st_size, status.st_ctim.tv_sec * 1'000'000'000 + status.st_ctim.tv_nsec};
}

int setLock(int descriptor, Offset first, Offset count, Lock lock)
{
    // Zeroed because this kind of lock demands an `l_pid` of 0; the zero `l_whence` makes `first`
    // count from the start of the file. A `count` of 0 reaches to the end, however far the file
    // grows.
    struct flock range {};
    range.l_type = lock == Lock::Exclusive ? F_WRLCK : lock == Lock::Shared ? F_RDLCK : F_UNLCK;
    range.l_start = first;
    range.l_len = count;
    // The lock belongs to the open file and not to the process: two separate opens in one program
    // shut each other out, and a duplicated descriptor shares the lock, which lasts until the last
    // duplicate is closed. The call does not wait.
    return ::fcntl(descriptor, F_OFD_SETLK, &range);
}

}  // namespace

// Holds for the whole process. While it is set, `Disk::sync` reports success at once, and a power
// cut may lose what was written.
void skipDiskSyncs(bool skip)
{
    syncsSkipped = skip;
}

// The names made this way are the program's own, also in a folder that others write in: a link laid at one, or
// another name of a file laid there, would lead the write into that file.
int Disk::create(const QString& path)
{
    // An existing file is opened with its bytes as they are. It is not emptied here, because only
    // the check below shows whether it is a plain file with a single name.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && (!S_ISREG(status.st_mode) || status.st_nlink > 1)) {
        ::close(descriptor);
        // Set after `close`, which may change it; the `File` constructor makes its message from
        // this value.
        errno = S_ISREG(status.st_mode) ? EMLINK : EINVAL;
        return -1;
    }
    return descriptor;
}

int Disk::createNew(const QString& path)
{
    // `O_EXCL` fails with `EEXIST` when the name is taken, even by a dangling link, so the file
    // returned is one that this call made.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

qint64 Disk::write(const QString&, int descriptor, Offset offset, std::string_view bytes)
{
    return ::pwrite(descriptor, bytes.data(), bytes.size(), offset);
}

int Disk::truncate(const QString&, int descriptor, Offset size)
{
    return ::ftruncate(descriptor, size);
}

int Disk::sync(const QString&, int descriptor)
{
    return syncsSkipped ? 0 : ::fdatasync(descriptor);
}

int Disk::rename(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
}

int Disk::exchange(const QString& first, const QString& second)
{
    // Both names must exist. They change places in one step, so neither is missing at a moment in
    // between.
    return ::renameat2(AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD, QFile::encodeName(second).constData(),
                       RENAME_EXCHANGE);
}

int Disk::remove(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData());
}

namespace {

QByteArray nameIn(const QString& path)
{
    // Keeps the last step of the path, as "a.dbf" of "/srv/books/a.dbf". The `...At` calls take
    // the folder from their descriptor, and the folder part of the path does not steer them.
    return QFile::encodeName(path.section('/', -1));
}

}  // namespace

int Disk::createNewAt(int folder, const QString& path)
{
    return ::openat(folder, nameIn(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int Disk::renameAt(int folder, const QString& from, const QString& to)
{
    return ::renameat(folder, nameIn(from).constData(), folder, nameIn(to).constData());
}

int Disk::removeAt(int folder, const QString& path)
{
    return ::unlinkat(folder, nameIn(path).constData(), 0);
}

Disk& Disk::current()
{
    static Disk real;
    // Read once, so that a change by another thread between the test and the use cannot give a
    // null reference.
    Disk* replacement = replacementDisk;
    return replacement ? *replacement : real;
}

void Disk::use(Disk* disk)
{
    replacementDisk = disk;
}

File::File(const QString& path, int descriptor) : path_(path), descriptor_(descriptor)
{
    // A failed open arrives here as a negative descriptor, with `errno` still telling why. From
    // here on the object owns the descriptor.
    if (descriptor < 0) failByErrno(path);
    systemPath_ = QFile::encodeName(path);
}

File File::open(const QString& path)
{
    // Opened without waiting, so that a pipe laid at the name, which can be opened only for reading, never holds the
    // program up; what is not a plain file is refused before anything is read from it.
    const QByteArray systemPath = QFile::encodeName(path);
    int descriptor = ::open(systemPath.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Falls back to reading when the file or its file system refuses writing. The file then opens
    // as usual, and a later write fails with `EBADF`, which `failByErrno` words as a denied
    // permission.
    if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        descriptor = ::open(systemPath.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw TableError(TableFault::InputOutput,
                         QString("File '%1' is no plain file but a pipe or a device, and cannot be opened.").arg(path));
    }
    return {path, descriptor};
}

std::optional<File> File::openPlain(const QString& path, const QString& role)
{
    const QByteArray systemPath = QFile::encodeName(path);
    // Throws at each call, so the code after a refusal is not reached.
    const auto refuse = [&](const char* what) {
        throw TableError(TableFault::InputOutput, QString("File '%1' is %2, and %3.").arg(path, what, role));
    };
    const auto judge = [&](const struct stat& status) {
        if (S_ISLNK(status.st_mode)) refuse("a link");
        if (S_ISDIR(status.st_mode)) refuse("a folder");
        if (!S_ISREG(status.st_mode)) refuse("no plain file but a pipe or a device");
    };
    struct stat status {};
    if (::lstat(systemPath.constData(), &status) != 0) {
        // A missing file is an answer and not an error; other causes, such as a folder that may
        // not be searched, throw.
        if (errno == ENOENT) return std::nullopt;
        failByErrno(path);
    }
    judge(status);
    // Without waiting, should a pipe have been laid at the name since.
    constexpr int how = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int descriptor = ::open(systemPath.constData(), O_RDWR | how);
    if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        descriptor = ::open(systemPath.constData(), O_RDONLY | how);
    // The file may have gone, or a link taken its place, since `lstat` looked.
    if (descriptor < 0 && errno == ENOENT) return std::nullopt;
    if (descriptor < 0 && errno == ELOOP) refuse("a link");
    // Owns the descriptor before the checks that can throw, so that a refusal closes it.
    File file(path, descriptor);
    // Judged a second time through the descriptor, because the name may have come to stand for
    // something else between `lstat` and `open`.
    if (::fstat(descriptor, &status) != 0) failByErrno(path);
    judge(status);
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return file;
}

File File::create(const QString& path)
{
    return {path, Disk::current().create(path)};
}

File File::createNew(const QString& path)
{
    return {path, Disk::current().createNew(path)};
}

// The source is left with -1, so that its destructor does not close the descriptor that now
// belongs here.
File::File(File&& other) noexcept
    : path_(other.path_), systemPath_(other.systemPath_), descriptor_(std::exchange(other.descriptor_, -1))
{
}

File& File::operator=(File&& other) noexcept
{
    // Swaps instead of closing: the former descriptor goes to `other` and is closed when that is
    // destroyed.
    path_.swap(other.path_);
    systemPath_.swap(other.systemPath_);
    std::swap(descriptor_, other.descriptor_);
    return *this;
}

File::~File()
{
    if (descriptor_ >= 0) ::close(descriptor_);
}

QString File::name() const
{
    return path_.section('/', -1);
}

File::Version File::version() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) failByErrno(path_);
    return versionOf(status);
}

FileIdentity File::identity() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) failByErrno(path_);
    return {status.st_dev, status.st_ino};
}

// The count of hard links: 1 for an ordinary file, 0 once its last name was removed while it is
// still open here.
int File::names() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) failByErrno(path_);
    return static_cast<int>(status.st_nlink);
}

File::Version File::versionAtPath() const
{
    // Looks at whatever the path leads to now, where `version` looks at the open file. The two
    // differ once another file was renamed over this one; an unreachable path gives an empty
    // version.
    struct stat status {};
    return ::stat(systemPath_.constData(), &status) == 0 ? versionOf(status) : Version{};
}

void File::read(Offset offset, std::span<char> into) const
{
    while (!into.empty()) {
        const qint64 done = ::pread(descriptor_, into.data(), into.size(), offset);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) failByErrno(path_);
        // Past the end of the file the rest is filled with zeros and no error is raised. Reading
        // 10 bytes where 4 are left gives those 4 and 6 zeros.
        if (done == 0) {
            std::memset(into.data(), 0, into.size());
            return;
        }
        offset += done;
        into = into.subspan(done);
    }
}

void File::write(Offset offset, std::string_view bytes)
{
    while (!bytes.empty()) {
        const qint64 done = Disk::current().write(path_, descriptor_, offset, bytes);
        if (done < 0 && errno == EINTR) continue;
        // A short write is gone on with: 60 of 100 bytes done leaves 40 to write, 60 further on. A
        // write of nothing counts as a failure, or the loop might never end.
        if (done <= 0) failByErrno(path_);
        offset += done;
        bytes.remove_prefix(done);
    }
}

void File::truncate(Offset size)
{
    if (Disk::current().truncate(path_, descriptor_, size) != 0) failByErrno(path_);
}

// Reports a refusal by its result and does not throw, so a caller may go on without the
// permissions.
bool File::setMode(unsigned mode)
{
    return ::fchmod(descriptor_, static_cast<mode_t>(mode)) == 0;
}

void File::sync()
{
    // Some servers cannot sync a folder, and have no need to.
    if (Disk::current().sync(path_, descriptor_) != 0 && errno != EINVAL) failByErrno(path_);
}

bool File::tryLock(Offset first, Offset count, Lock lock)
{
    if (setLock(descriptor_, first, count, lock) == 0) return true;
    // These mean that the lock was not obtained and may be tried for again; other causes, such as
    // an exclusive lock on a descriptor opened for reading, throw.
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) failByErrno(path_);
    return false;
}

void File::unlock(Offset first, Offset count) noexcept
{
    setLock(descriptor_, first, count, Lock::None);
}

void renameFile(const QString& from, const QString& to)
{
    if (Disk::current().rename(from, to) != 0) failByErrno(from);
}

void removeFile(const QString& path)
{
    // A file that is already gone counts as removed.
    if (Disk::current().remove(path) != 0 && errno != ENOENT) failByErrno(path);
}

// Walks down from the root one step at a time and refuses a link at each. For "/srv/books" it
// opens "/", then "srv" in it, then "books" in that. A path with links must therefore be resolved
// by the caller beforehand.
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
        // The last folder is opened for reading, since it will be listed and synced, which an
        // `O_PATH` descriptor does not allow.
        const int access = i + 1 == steps.size() ? O_RDONLY : O_PATH;
        const int next = ::openat(reached.descriptor_, QFile::encodeName(steps[i]).constData(),
                                  access | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && (errno == ELOOP || errno == ENOTDIR))
            throw TableError(TableFault::InputOutput,
                             QString("Folder '%1' cannot be written in: %2 is no longer the folder that it was, but "
                                     "a link or a file.")
                                 .arg(path, at));
        // The assignment swaps, so the folder above is closed with the temporary. A `next` that
        // failed for another cause throws in the constructor.
        reached = File(at, next);
    }
    return HeldFolder(std::move(reached));
}

HeldFolder HeldFolder::reached(const QString& path)
{
    // Unlike `open`, follows links on the way, and takes a relative path too.
    return HeldFolder(File::openFolder(path));
}

// The copy has a descriptor of its own for the same open folder, so either may be destroyed first.
// If none can be had, the `File` constructor throws.
HeldFolder::HeldFolder(const HeldFolder& other) : folder_(other.path(), ::fcntl(other.descriptor(), F_DUPFD_CLOEXEC, 0))
{
}

HeldFolder& HeldFolder::operator=(const HeldFolder& other)
{
    // The copy is made in full before it is swapped in, so a failure leaves this object as it was.
    if (this != &other) folder_ = HeldFolder(other).folder_;
    return *this;
}

QString HeldFolder::heldPath() const
{
    // Leads to the open folder even after it was renamed, but only in this process and while this
    // object holds the descriptor.
    return QString("/proc/self/fd/%1").arg(descriptor());
}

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

// Runs from the folder itself up to the root, so that a caller can tell whether one folder lies
// within another, whatever their paths say. When a step fails, the list ends there without an
// error.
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
        // The parent of the root is the root itself, which ends the climb.
        if (identity == lineage.back()) break;
        lineage.push_back(identity);
    }
    if (at >= 0) ::close(at);
    return lineage;
}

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

// Nothing is returned for a missing name, for a link, and also when the name cannot be looked at.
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
    return status.st_mode & 07777;
}

QString HeldFolder::spelled(const QString& name) const
{
    // The exact spelling wins. Otherwise the first entry that differs only in case is taken, so
    // "GL.DBF" finds "gl.dbf"; with no match the name comes back unchanged.
    if (kindOf(name) != EntryKind::None) return name;
    // Opened anew, since `closedir` closes the descriptor it was given, and a duplicate would
    // share its reading position with the held folder.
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

File HeldFolder::createNew(const QString& name, const QString& shownAs) const
{
    const QString at = filePath(name);
    // `shownAs` only changes the name in messages and in the `File`; the file is made under
    // `name`.
    const int descriptor = Disk::current().createNewAt(this->descriptor(), at);
    if (descriptor < 0) failByErrno(shownAs.isEmpty() ? at : shownAs);
    return {shownAs.isEmpty() ? at : shownAs, descriptor};
}

void HeldFolder::rename(const QString& from, const QString& to) const
{
    if (Disk::current().renameAt(descriptor(), filePath(from), filePath(to)) != 0) failByErrno(filePath(to));
}

void HeldFolder::remove(const QString& name, const QString& shownAs) const
{
    if (Disk::current().removeAt(descriptor(), filePath(name)) != 0 && errno != ENOENT)
        failByErrno(shownAs.isEmpty() ? filePath(name) : shownAs);
}

void HeldFolder::sync() const
{
    // Some servers cannot sync a folder, and have no need to.
    if (Disk::current().sync(path(), descriptor()) != 0 && errno != EINVAL) failByErrno(path());
}

QString stagingName(const QString& name)
{
    // Short, whatever the length of the name, and no name that the books or a commit of theirs give a file.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    // 13 characters and 16 hex digits make 29 for a name of whatever length. One name gives the
    // same stem each time, by which later writes find what earlier ones left.
    return ".talvo-stage-" + QString::fromLatin1(digest);
}

namespace {

/// Removes the plain file at `path` in `folder` unless a write at work holds a lock on it, and removes it while
/// holding one. A link, or anything else that is not a plain file, is no write's at all.
void removeIfAbandoned(int folder, const QString& path)
{
    const QByteArray name = QFile::encodeName(path.section('/', -1));
    struct stat status {};
    // A folder is left alone, as `removeAt` could not remove it.
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(status.st_mode)) return;
    if (!S_ISREG(status.st_mode)) {
        Disk::current().removeAt(folder, path);
        return;
    }
    const int descriptor = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat opened {};
    // The lock fails while a writer holds its exclusive one. It is a shared lock because the
    // descriptor is open only for reading. The identities are compared under the lock, so that a
    // file which took the name since the open is not removed in place of the one examined.
    if (setLock(descriptor, 0, 0, Lock::Shared) == 0 && ::fstat(descriptor, &opened) == 0 &&
        ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && opened.st_dev == status.st_dev &&
        opened.st_ino == status.st_ino)
        Disk::current().removeAt(folder, path);
    ::close(descriptor);
}

}  // namespace

StagedFiles::~StagedFiles()
{
    for (const Staged& staged : staged_) {
        // Removes what `commit` did not put in place, and only while the name still stands for the
        // file made here. After a full commit the list is empty.
        if (folder_.identityOf(staged.name) == staged.held.identity())
            ::unlinkat(folder_.descriptor(), QFile::encodeName(staged.name).constData(), 0);
    }
}

File StagedFiles::create(const QString& name)
{
    const QString shown = folder_.filePath(name);
    const QString stem = stagingName(name);
    // A second file for one name takes the place of the first, which would otherwise be put in place after it.
    for (auto earlier = staged_.begin(); earlier != staged_.end();) {
        if (earlier->target != name) {
            ++earlier;
            continue;
        }
        if (folder_.identityOf(earlier->name) == earlier->held.identity())
            ::unlinkat(folder_.descriptor(), QFile::encodeName(earlier->name).constData(), 0);
        earlier = staged_.erase(earlier);
    }
    {
        // What writes of the name that were cut off left, and links laid to catch the bytes.
        const int listed = ::openat(folder_.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
        if (!entries) {
            if (listed >= 0) ::close(listed);
            failByErrno(shown);
        }
        // Names are gathered first and removed afterwards, since what a listing shows of entries
        // removed during it is not defined.
        QStringList found;
        while (const dirent* entry = ::readdir(entries)) {
            const QString other = QFile::decodeName(entry->d_name);
            if (other.startsWith(stem)) found << other;
        }
        ::closedir(entries);
        for (const QString& leftover : found) removeIfAbandoned(folder_.descriptor(), folder_.filePath(leftover));
    }
    for (int attempt = 1;; ++attempt) {
        // A random part after the stem keeps writes of one name by several users apart. It is
        // padded to 16 digits, so the whole name has 46 characters.
        const QString staged =
            stem + '-' + QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
        File file = folder_.createNew(staged, shown);
        // Another write may have found it before it was locked, and taken it for a leftover.
        if (file.tryLock(0, 0, Lock::Exclusive) && folder_.identityOf(staged) == file.identity()) {
            // The duplicate shares the lock, so the file stays locked, and is not taken for a
            // leftover, when the caller closes its `File` before `commit`.
            staged_.push_back({name, staged, File(shown, ::fcntl(file.descriptor_, F_DUPFD_CLOEXEC, 0))});
            return file;
        }
        if (attempt == 8) fail(TableFault::InUse, shown);
    }
}

void StagedFiles::commit()
{
    // Goes from the last file created to the first: of a, b and c, c is put in place first and a
    // last. An entry leaves the list only after its rename, so when one fails the destructor
    // removes the rest, while those already renamed stay.
    while (!staged_.empty()) {
        const Staged& last = staged_.back();
        if (folder_.identityOf(last.name) != last.held.identity())
            throw TableError(TableFault::InputOutput,
                             QString("File '%1' could not be written: what was written for it was taken away before "
                                     "it was put in place.")
                                 .arg(folder_.filePath(last.target)));
        folder_.rename(last.name, last.target);
        staged_.pop_back();
    }
    // The renames are changes to the folder, and last through a power cut only once it is synced
    // too.
    folder_.sync();
}

void replaceWhole(const HeldFolder& folder, const QString& name, std::string_view bytes)
{
    StagedFiles staged(folder);
    File file = staged.create(name);
    // A plain file in its place keeps its permissions, as the user gave them; a link there is not followed for them.
    if (const std::optional<unsigned> mode = folder.modeOf(name)) file.setMode(*mode);
    file.write(0, bytes);
    // Must come before the rename: otherwise a crash could leave the new name on disk with bytes
    // missing. Until `commit`, readers find the former file whole.
    file.sync();
    staged.commit();
}

void replaceWhole(const QString& path, std::string_view bytes)
{
    const QFileInfo file(path);
    replaceWhole(HeldFolder::reached(file.absolutePath()), file.fileName(), bytes);
}

void syncFolder(const QString& path)
{
    File::openFolder(path).sync();
}

File File::openFolder(const QString& path)
{
    const QByteArray systemPath = QFile::encodeName(path);
    // A path that is not a folder fails with `ENOTDIR`, which is reported as a file that does not
    // exist.
    return {path, ::open(systemPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
}

void fail(TableFault fault, const QString& path)
{
    const auto words = [fault] {
        switch (fault) {
        case TableFault::NotFound: return "File '%1' does not exist.";
        case TableFault::InUse: return "File '%1' is in use by another user.";
        case TableFault::NotATable: return "File '%1' is not a table, or is damaged.";
        case TableFault::IndexMissing: return "Index file '%1' is missing. Use Tools, Index to rebuild it.";
        case TableFault::IndexDamaged: return "Index file '%1' is damaged. Use Tools, Index to rebuild it.";
        case TableFault::Changed: return "The record in '%1' was changed by another user.";
        case TableFault::DiskFull: return "There is not enough disk space for '%1'.";
        // Faults without words of their own share these; the number still tells them apart, as 106
        // for `DuplicateKey`.
        default: return "File '%1' cannot be read or written.";
        }
    };
    throw TableError(fault, QString(words()).arg(path));
}

}  // namespace talvo
