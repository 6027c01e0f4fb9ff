/*
 * Opens, makes, reads, writes, locks and renames the files of the table engine, and turns the
 * system's failures into `TableError`. A `File` owns one descriptor and passes its reads, writes,
 * truncations, reservations and syncs to `Disk::current()`, whose methods are thin wrappers that
 * answer a result and leave `errno`. The caller of such a wrapper must look at `errno` before
 * anything else can change it, usually by way of `failByErrno`. New files made by `File::create`
 * get their rights before or as soon as they have their name. The replacement disk and the flag
 * that skips syncs are shared by the whole process.
 */
#include "xbase/files/file.h"

#include "base/file_rights.h"
#include "base/machine.h"
#include "xbase/files/file_calls.h"

#include "base/staging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace file_calls {

// Must be the first thing called after the failed system call, since it reports whatever `errno`
// holds at that moment.
void failByErrno(const QString& path)
{
    // Copied at once: building the message below calls code that may set `errno` itself.
    const int cause = errno;
    // A used-up quota and a file size beyond the limit count as a full disk too.
    if (cause == ENOSPC || cause == EDQUOT || cause == EFBIG) fail(TableFault::DiskFull, path);
    if (cause == ENOENT || cause == ENOTDIR) fail(TableFault::NotFound, path);
    // Writing through a descriptor that could only be opened for reading.
    const char* reason = std::strerror(cause == EBADF ? EACCES : cause);
    throw TableError(TableFault::InputOutput,
                     QString("File '%1' cannot be read or written: %2.").arg(path, QString::fromLocal8Bit(reason)));
}

// The change time is put into one number of nanoseconds: 5 s and 7 ns give 5'000'000'007. It also
// moves when rights or names change, so a version can differ though the bytes are the same.
File::Version versionOf(const struct stat& status)
{
    return {status.st_ino, status.st_size, status.st_ctim.tv_sec * 1'000'000'000 + status.st_ctim.tv_nsec};
}

// Turns the refusal that `giveSharedRights` answers in words into an exception, so that callers
// have one way of failing to handle.
void shareRights(int folder, const QString& name, int made, Made kind, const QString& shownAs)
{
    if (const std::optional<QString> refusal = giveSharedRights(folder, name, made, kind, shownAs))
        throw TableError(TableFault::InputOutput, *refusal);
}

// For callers that hold only a path. With `path` "/books/a.new" and `inPlaceOf` "a.dbf", the file
// takes its rights as "a.dbf" and a refusal names "/books/a.dbf"; with `inPlaceOf` empty, both
// come from `path`.
void shareRightsIn(const QString& path, const QString& inPlaceOf, int made)
{
    const QFileInfo file(path);
    const int folder = ::open(QFile::encodeName(file.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    try {
        shareRights(folder, inPlaceOf.isEmpty() ? file.fileName() : inPlaceOf, made, Made::File,
                    inPlaceOf.isEmpty() ? path : QDir(file.absolutePath()).filePath(inPlaceOf));
    } catch (const TableError&) {
        ::close(folder);
        throw;
    }
    ::close(folder);
}

namespace {

/// Closes `descriptor`, keeping `errno`, and answers -1.
int closedKeepingCause(int descriptor)
{
    // `close` may set `errno`, and the caller still has to tell an existing name from other
    // failures.
    const int cause = errno;
    ::close(descriptor);
    errno = cause;
    return -1;
}

/// Gives `made` its rights; where that fails, `undo` removes the name made for it, if any, and it is closed.
void giveOrUndo(int made, const std::function<void(int made)>& giveRights, const std::function<void()>& undo = {})
{
    try {
        giveRights(made);
    } catch (...) {
        // The name goes while the descriptor is still open, so that a staged file keeps its lock
        // until it has no name.
        if (undo) undo();
        ::close(made);
        throw;
    }
}

}  // namespace

// Tries three ways in turn: an unnamed file linked into place, a staged file renamed into place,
// and a file made directly at its name. Answers an open descriptor, or -1 with `errno`, where
// `EEXIST` means that someone else has the name. Whatever `giveRights` throws is passed on after
// the file made has been closed and its name, if any, removed.
int madeWithRights(int folder, const QString& path, const std::function<void(int made)>& giveRights)
{
    Disk& disk = Disk::current();
    // Made without a name, and linked into place: a file that never has two names.
    if (const int made = disk.createUnnamedAt(folder, path); made >= 0) {
        giveOrUndo(made, giveRights);
        if (disk.nameAt(made, folder, path) == 0) return made;
        // Someone else's file has the name, so another way would fail as well. Any other failure
        // to link falls through to the staged file below.
        if (errno == EEXIST) return closedKeepingCause(made);
        ::close(made);
    } else if (errno != EOPNOTSUPP) {
        return -1;
    }
    // Else under a name of its own, which a clearing of abandoned files leaves while it is locked, renamed into place.
    const QString own = QFileInfo(path).path() + '/' + stagingName(QFileInfo(path).fileName()) + '-' +
                        QString::number(::getpid()) + '-' +
                        QString::number(QRandomGenerator::global()->generate64(), 16);
    const int made = disk.createNewAt(folder, own);
    if (made < 0) return -1;
    static_cast<void>(lockStaged(made));
    giveOrUndo(made, giveRights, [&] { disk.removeAt(folder, own); });
    // Named, others may lock it at once: the staged mark alone keeps a clearing away meanwhile.
    keepStagedMarkAlone(made);
    if (disk.renameNewAt(folder, own, path) == 0) {
        // Start and length of zero mean the whole file whatever its size, so the staging lock does
        // not stay on the descriptor that the caller gets.
        struct flock whole {};
        whole.l_type = F_UNLCK;
        ::fcntl(made, F_OFD_SETLK, &whole);
        return made;
    }
    // Kept before the clean-up, whose calls may set `errno` themselves.
    const int cause = errno;
    disk.removeAt(folder, own);
    ::close(made);
    errno = cause;
    // Only `EINVAL`, the answer of a file system without such a rename, leads on to the last way;
    // `EEXIST` and the rest go back to the caller.
    if (cause != EINVAL) return -1;
    // A file system that can do neither, as some network shares: made at its name, and given its rights at once.
    const int named = disk.createNewAt(folder, path);
    if (named < 0) return -1;
    giveOrUndo(named, giveRights, [&] { disk.removeAt(folder, path); });
    return named;
}

// Never waits: a lock in the way fails at once. `first` 100 and `count` 10 cover bytes 100 to 109,
// and a `count` of 0 reaches to the end however far the file grows. `Lock::None` releases the
// range.
int setLock(int descriptor, Offset first, Offset count, Lock lock)
{
    // The braces matter: these locks demand a process id of zero, and a zero `l_whence` counts
    // from the start of the file.
    struct flock range {};
    range.l_type = lock == Lock::Exclusive ? F_WRLCK : lock == Lock::Shared ? F_RDLCK : F_UNLCK;
    range.l_start = first;
    range.l_len = count;
    return ::fcntl(descriptor, F_OFD_SETLK, &range);
}

}  // namespace file_calls

using namespace file_calls;

namespace {

// Not owned: whoever calls `Disk::use` keeps the disk alive until it is replaced.
std::atomic<Disk*> replacementDisk;
std::atomic<bool> syncsSkipped;

}  // namespace

// Reaches only `Disk::sync` itself; a replacement that overrides `sync` decides on its own.
void skipDiskSyncs(bool skip)
{
    syncsSkipped = skip;
}

// The names made this way are the program's own, also in a folder that others write in: a link laid at one, or
// another name of a file laid there, would lead the write into that file.
int Disk::create(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    // Judged on the open descriptor rather than the path, so that what is checked is the very file
    // that will be written.
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && (!S_ISREG(status.st_mode) || status.st_nlink > 1)) {
        ::close(descriptor);
        // Set after `close`, which could overwrite it. Neither value is `ENOENT`, so the refusal
        // is not taken for a missing file.
        errno = S_ISREG(status.st_mode) ? EMLINK : EINVAL;
        return -1;
    }
    return descriptor;
}

int Disk::createNew(const QString& path)
{
    // `O_EXCL` makes any existing name fail, a link that leads nowhere included. The process's
    // umask narrows the 0666.
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

qint64 Disk::read(const QString&, int descriptor, Offset offset, std::span<char> into)
{
    return ::pread(descriptor, into.data(), into.size(), offset);
}

Offset Disk::seek(const QString&, int descriptor, Offset offset, int whence)
{
    return ::lseek(descriptor, offset, whence);
}

qint64 Disk::write(const QString&, int descriptor, Offset offset, std::string_view bytes)
{
    return ::pwrite(descriptor, bytes.data(), bytes.size(), offset);
}

int Disk::truncate(const QString&, int descriptor, Offset size)
{
    return ::ftruncate(descriptor, size);
}

int Disk::allocate(const QString&, int descriptor, Offset offset, Offset length)
{
    // With mode 0, a range that passes the end makes the file larger, so `offset + length` has to
    // stay within its size.
    return ::fallocate(descriptor, 0, offset, length);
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
    return ::renameat2(AT_FDCWD, QFile::encodeName(first).constData(), AT_FDCWD, QFile::encodeName(second).constData(),
                       RENAME_EXCHANGE);
}

int Disk::remove(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData());
}

namespace {

// The last part of the path: "/books/a.dbf" gives "a.dbf". The calls below therefore act in the
// folder held open, whatever the rest of the path says.
QByteArray nameIn(const QString& path)
{
    return QFile::encodeName(path.section('/', -1));
}

}  // namespace

int Disk::createNewAt(int folder, const QString& path)
{
    return ::openat(folder, nameIn(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int Disk::renameAt(int folder, const QString& from, const QString& to)
{
    // Replaces a file that lies at `to`, unlike `renameNewAt`.
    return ::renameat(folder, nameIn(from).constData(), folder, nameIn(to).constData());
}

int Disk::moveAt(int folder, const QString& from, int into, const QString& to)
{
    return ::renameat(folder, nameIn(from).constData(), into, nameIn(to).constData());
}

int Disk::removeAt(int folder, const QString& path)
{
    return ::unlinkat(folder, nameIn(path).constData(), 0);
}

int Disk::createUnnamedAt(int folder, const QString&)
{
    // Without `O_EXCL`, which here would forbid giving the file a name later.
    const int made = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    // A kernel older than such files takes the call for opening the folder.
    if (made < 0 && errno == EISDIR) errno = EOPNOTSUPP;
    return made;
}

int Disk::nameAt(int descriptor, int folder, const QString& path)
{
    // The entry under /proc is a link to the open file, so the call has to follow it, or it would
    // link the entry itself.
    const QByteArray opened = "/proc/self/fd/" + QByteArray::number(descriptor);
    if (::linkat(AT_FDCWD, opened.constData(), folder, nameIn(path).constData(), AT_SYMLINK_FOLLOW) == 0) return 0;
    // Without the system's list of open files, only a user of the right to pass every folder may name it.
    if (errno != ENOENT) return -1;
    return ::linkat(descriptor, "", folder, nameIn(path).constData(), AT_EMPTY_PATH);
}

int Disk::renameNewAt(int folder, const QString& from, const QString& to)
{
    const int renamed = ::renameat2(folder, nameIn(from).constData(), folder, nameIn(to).constData(), RENAME_NOREPLACE);
    // A kernel without the call is reported like a file system without it, so that callers test
    // for one value.
    if (renamed != 0 && errno == ENOSYS) errno = EINVAL;
    return renamed;
}

Disk& Disk::current()
{
    static Disk real;
    // Read once, so that a change by `use` between the test and the return cannot yield null.
    Disk* replacement = replacementDisk;
    return replacement ? *replacement : real;
}

void Disk::use(Disk* disk)
{
    replacementDisk = disk;
}

// Takes over the descriptor. A negative one throws by `errno`, which lets callers pass the result
// of an open straight in, provided that nothing comes between.
File::File(const QString& path, int descriptor) : path_(path), descriptor_(descriptor)
{
    if (descriptor < 0) failByErrno(path);
    systemPath_ = QFile::encodeName(path);
}

// Looks before opening, since merely opening a device can have effects, and looks again at what
// was opened, since the name may have changed hands in between.
std::optional<File> File::openPlain(const QString& path, const QString& role)
{
    const QByteArray systemPath = QFile::encodeName(path);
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
        if (errno == ENOENT) return std::nullopt;
        failByErrno(path);
    }
    judge(status);
    // Without waiting, should a pipe have been laid at the name since.
    constexpr int how = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Writing is tried first; only a refusal for lack of rights or a read-only file system falls
    // back to reading.
    int descriptor = ::open(systemPath.constData(), O_RDWR | how);
    if (descriptor < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        descriptor = ::open(systemPath.constData(), O_RDONLY | how);
    // Removed since the look above, which counts as never having been there.
    if (descriptor < 0 && errno == ENOENT) return std::nullopt;
    if (descriptor < 0 && errno == ELOOP) refuse("a link");
    // From here the descriptor is closed however the method ends; any failure to open not handled
    // above is thrown by the constructor.
    File file(path, descriptor);
    if (::fstat(descriptor, &status) != 0) failByErrno(path);
    judge(status);
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return file;
}

// Opening and making take turns, because another desk may make the file after the open failed, or
// remove it after the making failed. After 100 rounds without success the file is reported as in
// use.
File File::create(const QString& path)
{
    const QString folderPath = QFileInfo(path).absolutePath();
    const File folder = openFolder(folderPath);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // One found is as its owner left it, once it has been given its rights.
        const int found = createdOnceMade(path);
        // Any failure but a missing file ends the loop here: the constructor throws for the
        // negative descriptor.
        if (found >= 0 || errno != ENOENT) return {path, found};
        const int made = madeWithRights(folder.descriptor_, QDir(folderPath).filePath(QFileInfo(path).fileName()),
                                        [&](int made) { shareRights(folder.descriptor_, {}, made, Made::File, path); });
        // Another desk's, made in the same moment, is opened.
        if (made < 0 && errno != EEXIST) failToMake(path);
        if (made >= 0) return {path, made};
    }
    fail(TableFault::InUse, path);
}

File File::createNew(const QString& path, const QString& inPlaceOf)
{
    const int made = Disk::current().createNew(path);
    if (made < 0) failToMake(path);
    // Owned before the rights are given, so that a refusal closes it as well.
    File file{path, made};
    try {
        shareRightsIn(path, inPlaceOf, file.descriptor_);
    } catch (const TableError&) {
        ::unlink(file.systemPath_.constData());
        throw;
    }
    return file;
}

// The -1 left behind keeps the other's destructor from closing the descriptor a second time.
File::File(File&& other) noexcept
    : path_(other.path_), systemPath_(other.systemPath_), descriptor_(std::exchange(other.descriptor_, -1))
{
}

// Swaps, so the file held here before stays open, with its locks, until `other` is destroyed.
File& File::operator=(File&& other) noexcept
{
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

// Asks the open file, not its path, so it stays with this file after a rename. When it differs
// from `versionAtPath`, the file has changed between the two calls or another lies at the path.
File::Version File::version() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) failByErrno(path_);
    learnSizeByReading(descriptor_, status);
    return versionOf(status);
}

// The device belongs to it, since inode numbers repeat from one file system to another.
FileIdentity File::identity() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) failByErrno(path_);
    return {status.st_dev, status.st_ino};
}

// 0 once its last name has been removed while it is still open.
int File::names() const
{
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) failByErrno(path_);
    return static_cast<int>(status.st_nlink);
}

File::Version File::versionAtPath() const
{
    struct stat status {};
    if (::stat(systemPath_.constData(), &status) != 0) {
        // Nothing at the path, or a link that leads nowhere, is another file's version; a server out of reach says
        // nothing of the file.
        if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG) return {};
        failByErrno(path_);
    }
    // This very file, whose size is learnt as its own.
    struct stat own {};
    if (talvo::mayBeServedFromCache(descriptor_) && ::fstat(descriptor_, &own) == 0 && own.st_dev == status.st_dev &&
        own.st_ino == status.st_ino)
        learnSizeByReading(descriptor_, status);
    return versionOf(status);
}

// A read may give fewer bytes than asked for, hence the loop. Reading 10 bytes at offset 95 of a
// 100-byte file gets 5, then 0 at offset 100, and the last 5 are filled with zeros.
void File::read(Offset offset, std::span<char> into) const
{
    while (!into.empty()) {
        const qint64 done = Disk::current().read(path_, descriptor_, offset, into);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) failByErrno(path_);
        if (done == 0) {
            std::memset(into.data(), 0, into.size());
            return;
        }
        offset += done;
        into = into.subspan(done);
    }
}

std::pair<Offset, Offset> File::heldFrom(Offset from, Offset end) const
{
    return file_calls::heldFrom(path_, descriptor_, from, end);
}

// Goes on after a partial write from where it stopped. It is not all or nothing: when a later
// round fails, the bytes of earlier rounds are in the file already.
void File::write(Offset offset, std::string_view bytes)
{
    while (!bytes.empty()) {
        const qint64 done = Disk::current().write(path_, descriptor_, offset, bytes);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) failByErrno(path_);
        offset += done;
        bytes.remove_prefix(done);
    }
}

void File::truncate(Offset size)
{
    if (Disk::current().truncate(path_, descriptor_, size) == 0) return;
    // The system's answer for a file open for reading only, which is the user's lack of the right to write it.
    if (errno == EINVAL && !isWritable()) errno = EACCES;
    failByErrno(path_);
}

void File::reserve(Offset offset, Offset length)
{
    // A length of zero is answered here, since the system refuses it as invalid.
    if (length <= 0 || Disk::current().allocate(path_, descriptor_, offset, length) == 0) return;
    // A share or an older file system that cannot reserve room says so at the write.
    if (errno != EOPNOTSUPP && errno != ENOSYS && errno != EINVAL) failByErrno(path_);
}

bool File::setMode(unsigned mode)
{
    return ::fchmod(descriptor_, static_cast<mode_t>(mode)) == 0;
}

bool File::setGroup(unsigned group)
{
    // An owner of -1 leaves the owner as it is.
    return ::fchown(descriptor_, static_cast<uid_t>(-1), static_cast<gid_t>(group)) == 0;
}

bool File::isWritable() const
{
    // The access mode is a value within the flags and reading only is 0, so it has to be masked
    // out and compared, not tested as a bit.
    return (::fcntl(descriptor_, F_GETFL) & O_ACCMODE) != O_RDONLY;
}

// The descriptor is replaced by that of a new opening, so locks taken through the old one do not
// carry over and have to be taken again. On failure the old descriptor stays in use.
void File::makeWritable()
{
    if (isWritable()) return;
    // The very file open already, never another laid at its name since.
    const int reopened =
        ::open(QString("/proc/self/fd/%1").arg(descriptor_).toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (reopened < 0)
        throw TableError(
            TableFault::InputOutput,
            QString("File '%1' cannot be written: %2.").arg(path_, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(std::exchange(descriptor_, reopened));
}

void File::sync()
{
    // Some servers cannot sync a folder, and have no need to.
    if (Disk::current().sync(path_, descriptor_) != 0 && errno != EINVAL) failByErrno(path_);
}

bool File::tryLock(Offset first, Offset count, Lock lock)
{
    if (setLock(descriptor_, first, count, lock) == 0) return true;
    // An interrupted call counts as not locked, and the caller may try again. An exclusive lock on
    // a file open for reading only fails with `EBADF`, which is thrown as a denied permission.
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) failByErrno(path_);
    return false;
}

// Holds only for the moment of asking: another may lock or unlock right after. Locks taken through
// this same open file do not count.
bool File::isLockedAgainst(Offset first, Offset count, Lock lock) const
{
    struct flock range {};
    range.l_type = lock == Lock::Exclusive ? F_WRLCK : F_RDLCK;
    range.l_start = first;
    range.l_len = count;
    if (::fcntl(descriptor_, F_OFD_GETLK, &range) != 0) failByErrno(path_);
    // The call overwrites `range` with a lock that stands in the way, or sets only its type to
    // unlocked when there is none.
    return range.l_type != F_UNLCK;
}

// The result is ignored, so that it can be called while an exception is on its way.
void File::unlock(Offset first, Offset count) noexcept
{
    setLock(descriptor_, first, count, Lock::None);
}

void renameFile(const QString& from, const QString& to)
{
    if (Disk::current().rename(from, to) != 0) failByErrno(from);
}

void renameInPlaceOf(const QString& from, const QString& to)
{
    // Opened only to have a descriptor to give the rights to; a pipe at the name does not make it
    // wait.
    const int moved =
        ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (moved < 0) failByErrno(from);
    try {
        shareRightsIn(to, {}, moved);
    } catch (const TableError&) {
        ::close(moved);
        throw;
    }
    ::close(moved);
    // Last, so that the file never lies at `to` without its rights, and a refusal leaves both
    // names as they were.
    renameFile(from, to);
}

void removeFile(const QString& path)
{
    if (Disk::current().remove(path) != 0 && errno != ENOENT) failByErrno(path);
}

void syncFolder(const QString& path)
{
    File::openFolder(path).sync();
}

File File::openFolder(const QString& path)
{
    const QByteArray systemPath = QFile::encodeName(path);
    // Anything but a folder fails with `ENOTDIR`, which is thrown as not found.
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
        default: return "File '%1' cannot be read or written.";
        }
    };
    // The fault travels with the words, so that callers can tell the cases apart without reading
    // the message.
    throw TableError(fault, QString(words()).arg(path));
}

}  // namespace talvo
