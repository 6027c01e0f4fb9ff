#include "xbase/files/folder.h"

#include "base/machine.h"
#include "base/paths.h"
#include "xbase/bytes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace talvo {
namespace {

constexpr char lockFileName[] = "TALVO.LCK";
constexpr char stagedSuffix[] = ".talvo-new";
constexpr char asideSuffix[] = ".talvo-old";

// The locked bytes lie far past the journal, because an SMB server refuses reads and writes of a locked byte.
constexpr Offset turnByte = Offset{1} << 40;  // Held by the writer that is next.
constexpr Offset writerByte = turnByte + 1;
constexpr Offset gateByte = turnByte + 2;  // Keeps new readers out while a commit waits for the present ones.
constexpr Offset readByte = turnByte + 3;
constexpr Offset firstUseByte = Offset{1} << 41;

/// Waiting for one of these could never end.
thread_local std::vector<const Folder*> lockedByThisThread;

Offset useByte(const QString& fileName)
{
    return firstUseByte + static_cast<Offset>(checksumOf(viewOf(fileName.toUpper().toUtf8())) % firstUseByte);
}

/// The folders that this process has open as books, with how many users each. Never destroyed, since a folder may
/// outlive the statics of this file at the end of the process.
std::mutex openFoldersGuard;
std::map<QString, int>& openFolders()
{
    static auto* folders = new std::map<QString, int>;
    return *folders;
}

/// A file of `folder` other than `except` that is `file` under another name, if there is one.
std::optional<QString> otherNameIn(const QString& folder, const FileIdentity& file, const QString& except)
{
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        struct stat status {};
        if (entry == QFileInfo(except) ||
            ::lstat(QFile::encodeName(entry.absoluteFilePath()).constData(), &status) != 0)
            continue;
        if (FileIdentity{status.st_dev, status.st_ino} == file) return entry.absoluteFilePath();
    }
    return std::nullopt;
}

/// Where the link at `link` leads, where that is a table, index or memo, or any file of a folder of books that this
/// process has open or of the link's own folder, but a lock file: no copy of such a file serves as a lock file.
/// Empty where it leads elsewhere.
QString fileOfBooksAt(const QString& link)
{
    const QFileInfo target(QFileInfo(link).canonicalFilePath());
    if (target.filePath().isEmpty() || !target.isFile()) return {};
    if (target.fileName().compare(lockFileName, Qt::CaseInsensitive) == 0) return {};
    static const QStringList kinds{"dbf", "cdx", "fpt"};
    if (kinds.contains(target.suffix(), Qt::CaseInsensitive)) return target.filePath();
    QStringList folders{QFileInfo(QFileInfo(link).absolutePath()).canonicalFilePath()};
    {
        const std::scoped_lock guard(openFoldersGuard);
        for (const auto& [folder, users] : openFolders()) folders << QFileInfo(folder).canonicalFilePath();
    }
    return folders.contains(target.absolutePath()) ? target.filePath() : QString();
}

[[noreturn]] void unreachable(const QString& path)
{
    throw TableError(
        TableFault::InputOutput,
        QString("File '%1' cannot be looked up: %2.").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

/// Something lies at `path`, if only a link that leads nowhere. Only a look-up that finds nothing says that nothing
/// lies there: a server out of reach says nothing of the file.
bool liesAt(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0) return true;
    if (errno == ENOENT || errno == ENOTDIR) return false;
    unreachable(path);
}

/// The folder is there, as a folder; its look-up failing otherwise than by finding nothing is told as it failed.
bool isFolder(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) return S_ISDIR(status.st_mode);
    if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP || errno == ENAMETOOLONG) return false;
    unreachable(path);
}

[[noreturn]] void busy(const QString& folder)
{
    throw TableError(TableFault::InUse,
                     QString("The files in '%1' are in use by another user. Please try again.").arg(folder));
}

}  // namespace

QString readOnlyRefusal(const QString& folder)
{
    return QString("%1 Nothing has been changed in '%2'.")
        .arg(cachingClientRefusal(folder).value_or(readOnlyBooks), folder);
}

QString withoutStagedNames(QString message)
{
    static const QRegularExpression staged(
        QString(R"((\w)(?:\.\d+)?(?:%1|%2)\b)")
            .arg(QRegularExpression::escape(stagedSuffix), QRegularExpression::escape(asideSuffix)));
    return message.replace(staged, "\\1");
}

/// Shuts out all readers.
class Folder::CommitLock {
public:
    explicit CommitLock(Folder& folder) : folder_(folder)
    {
        if (folder.threadHolds(&Folder::holdsReadLock_)) busy(folder.path_);
        folder.waitFor(gateByte, 1, Lock::Exclusive);
        try {
            folder.waitFor(readByte, 1, Lock::Exclusive);
        } catch (...) {
            folder.lockFile_->unlock(gateByte, 1);
            throw;
        }
    }
    ~CommitLock() { folder_.lockFile_->unlock(gateByte, 2); }

private:
    Folder& folder_;
};

Folder::Folder(const QString& path) : path_(QDir(path).absolutePath())
{
    const std::scoped_lock guard(openFoldersGuard);
    ++openFolders()[path_];
}

Folder::~Folder()
{
    const std::scoped_lock guard(openFoldersGuard);
    if (--openFolders()[path_] == 0) openFolders().erase(path_);
}

/// Also when the lock file was removed or replaced: locks on the old one would shut nobody out.
void Folder::openLockFile()
{
    if (lockFile_ && (holdsReadLock_ || holdsWriterLock_ || lockFile_->versionAtPath().inode == lockFileInode_)) return;
    lockFile_.reset();
    verdict_.reset();
    ++era_;
    if (!isFolder(path_)) fail(TableFault::NotFound, path_);
    cachingClient();
    const QString path = pathIn(path_, lockFileName);
    // The journal is written into it, so a link laid at its name, or a file of the books given that name as well,
    // would take the journal.
    const QString role = "the lock file of a folder must be a file of its own";
    std::optional<File> found;
    try {
        found = File::openPlainOnceMade(path, role);
        if (found && found->names() > 1) refuseSecondName(*found);
    } catch (const TableError& refused) {
        if (!refused.message().endsWith(role + '.')) throw;
        // No workstation uses such a lock file, so it can be mended while none has the books open.
        const bool linked = QFileInfo(path).isSymLink();
        const QString ofBooks = linked ? fileOfBooksAt(path) : QString();
        throw TableError(
            refused.fault(),
            refused.message() + "\n" +
                (!ofBooks.isEmpty()
                     ? QString("It leads to %1, a file of the books, which a copy would take for the lock file. Close "
                               "Talvo 2021 on every workstation, and remove the link %2 (the file it leads to stays); "
                               "the program makes a new one.")
                           .arg(ofBooks, lockFileName)
                 : linked ? QString("Close Talvo 2021 on every workstation, and put a copy of the file that the link "
                                    "leads to in its place (remove the link where it leads to no file); the program "
                                    "then uses it.")
                          : QString("Close Talvo 2021 on every workstation, and remove %1 (or rename it, to keep it); "
                                    "the program makes a new one.")
                                .arg(lockFileName)));
    }
    if (found) {
        lockFile_ = std::move(found);
    } else if (QFileInfo(path_).isWritable()) {
        lockFile_ = File::create(path);
        syncFolder(path_);
    } else {
        return;
    }
    lockFileInode_ = lockFile_->version().inode;
    for (const auto& [fileName, lock] : uses_) lockFile_->tryLock(useByte(fileName), 1, lock);
}

/// Only where the other name is a file of this folder or of books that this process has open, that the journal and
/// the locks would harm; a name elsewhere is left alone.
void Folder::refuseSecondName(const File& lockFile) const
{
    QStringList folders{path_};
    {
        const std::scoped_lock guard(openFoldersGuard);
        for (const auto& [folder, users] : openFolders())
            if (folder != path_) folders << folder;
    }
    for (const QString& folder : folders) {
        if (const std::optional<QString> other = otherNameIn(folder, lockFile.identity(), lockFile.path()))
            throw TableError(TableFault::InputOutput,
                             QString("File '%1' is another name of '%2', and the lock file of a folder must be a "
                                     "file of its own.")
                                 .arg(lockFile.path(), *other));
    }
}

bool Folder::hasLockFile() const
{
    // A link that leads nowhere stands in the way all the same.
    return liesAt(pathIn(path_, lockFileName));
}

/// Asked anew at every change, and never kept with the lock file: the volume's caches may be turned on while the
/// books are open, and the mount made again over them, under open tables, by a client of other options, while the
/// lock file keeps its number. Answering from what it asked before where neither changed, it costs a save a look-up
/// of the folder, the mount table and the name of the stack, which the client answers without the server.
const std::optional<QString>& Folder::cachingClient()
{
    cachingClient_ = cachingClientRefusal(path_);
    return cachingClient_;
}

void Folder::use(const QString& fileName, Lock lock)
{
    openLockFile();
    // Only a change needs a table to itself, and a lock file open for reading only can give none.
    if (lock == Lock::Exclusive && ((lockFile_ && !lockFile_->isWritable()) || cachingClient()))
        throw TableError(TableFault::ReadOnly, readOnlyRefusal(path_));
    if (lockFile_ && !lockFile_->tryLock(useByte(fileName), 1, lock)) fail(TableFault::InUse, pathIn(path_, fileName));
    uses_[fileName.toUpper()] = lock;
}

void Folder::stopUsing(const QString& fileName) noexcept
{
    if (lockFile_) lockFile_->unlock(useByte(fileName), 1);
    uses_.erase(fileName.toUpper());
}

bool Folder::isUsedByOthers(const QString& fileName)
{
    openLockFile();
    return lockFile_ && lockFile_->isLockedAgainst(useByte(fileName), 1, Lock::Exclusive);
}

bool Folder::mayOnlyRead()
{
    openLockFile();
    if (cachingClient()) return true;
    return lockFile_ ? !lockFile_->isWritable() : isFolder(path_);
}

void Folder::waitFor(Offset first, Offset count, Lock lock)
{
    using namespace std::chrono;
    if (lockFile_->tryLock(first, count, lock)) return;
    const auto deadline = steady_clock::now() + Disk::current().patience();
    for (microseconds pause(50); !lockFile_->tryLock(first, count, lock); pause = std::min(pause * 2, 10'000us)) {
        if (steady_clock::now() > deadline) busy(path_);
        std::this_thread::sleep_for(pause);
    }
}

bool Folder::threadHolds(bool Folder::*lock) const
{
    return std::ranges::any_of(lockedByThisThread, [&](const Folder* other) {
        return other->*lock && other->lockFileInode_ == lockFileInode_ && QFileInfo(other->path_) == QFileInfo(path_);
    });
}

void Folder::noteLocks() noexcept
{
    std::erase(lockedByThisThread, this);
    if (holdsReadLock_ || holdsWriterLock_) lockedByThisThread.push_back(this);
}

std::optional<QString> Folder::journalProblem()
{
    openLockFile();
    return lockFile_ ? journal().problem() : std::nullopt;
}

void Folder::setAsideJournal()
{
    openLockFile();
    if (!lockFile_) return;
    const CommitLock lock(*this);
    if (journal().problem()) journal().setAside();
}

/// False when a commit was left unfinished.
bool Folder::catchUp()
{
    // Another workstation's commit is seen by the stamp it left, which a client that caches would give as it was.
    if (cachingClient_) lockFile_->dropCachedPages();
    const Journal::Header header = journal().header();
    if (std::exchange(stamp_, header.stamp) != header.stamp) ++era_;
    return header.length == 0;
}

void Folder::recover()
{
    while (!catchUp()) {
        // What it would take back and what it would write over may be what its client cached, not what is there.
        if (cachingClient()) throw TableError(TableFault::ReadOnly, readOnlyRefusal(path_));
        const CommitLock lock(*this);
        journal().recover();
    }
}

void Folder::beginRead()
{
    if (reads_ == 0 && !inTransaction()) {
        openLockFile();
        ++visit_;
    }
    while (lockFile_ && !holdsReadLock_ && !holdsWriterLock_) {
        // A commit at the gate is waiting for this thread's other reader, so this one must not wait for it.
        if (threadHolds(&Folder::holdsReadLock_))
            waitFor(readByte, 1, Lock::Shared);
        else
            waitFor(gateByte, 2, Lock::Shared);
        lockFile_->unlock(gateByte, 1);
        try {
            holdsReadLock_ = catchUp();
        } catch (...) {
            lockFile_->unlock(readByte, 1);
            throw;
        }
        if (holdsReadLock_) {
            noteLocks();
        } else {
            lockFile_->unlock(readByte, 1);
            recover();
        }
    }
    ++reads_;
}

void Folder::endRead() noexcept
{
    if (--reads_ > 0 || !holdsReadLock_) return;
    lockFile_->unlock(readByte, 1);
    holdsReadLock_ = false;
    noteLocks();
}

void Folder::begin()
{
    if (!inTransaction()) {
        if (reads_ > 0) throw Error(QString("The files in '%1' cannot be changed while they are read.").arg(path_));
        openLockFile();
        if (!lockFile_ || !lockFile_->isWritable() || cachingClient())
            throw TableError(TableFault::ReadOnly, readOnlyRefusal(path_));
        if (threadHolds(&Folder::holdsWriterLock_) || threadHolds(&Folder::holdsReadLock_)) busy(path_);
        try {
            waitFor(turnByte, 1, Lock::Exclusive);
            waitFor(writerByte, 1, Lock::Exclusive);
            lockFile_->unlock(turnByte, 1);
            recover();
        } catch (...) {
            lockFile_->unlock(turnByte, 2);
            throw;
        }
        holdsWriterLock_ = true;
        noteLocks();
        ++visit_;
    }
    actionsBefore_.push_back(actions_.size());
}

void Folder::join(const std::shared_ptr<PagedFile>& file, const std::shared_ptr<OpenTable>& table)
{
    if (std::ranges::find(joined_, file) == joined_.end()) {
        joined_.push_back(file);
        joinedTables_.push_back(table);
    }
    file->enter(depth());
}

std::vector<Folder::Action> Folder::commit()
{
    if (depth() > 1) {
        for (const auto& file : joined_) file->keep(depth());
        actionsBefore_.pop_back();
        return {};
    }
    std::vector<PagedFile*> changed;
    for (const auto& file : joined_) {
        if (file->isChanged()) changed.push_back(file.get());
    }
    if (!changed.empty()) apply(changed, {});
    actionsBefore_.pop_back();
    endTransaction();
    return std::exchange(actions_, {});
}

void Folder::apply(const std::vector<PagedFile*>& files, const std::vector<Rename>& renames)
{
    recover();
    // Writing pages into a file that a program without our locks has changed meanwhile would ruin it.
    for (const PagedFile* file : files) {
        if (!file->isIntact()) fail(TableFault::Changed, file->path());
    }
    const CommitLock lock(*this);
    stamp_ = journal().commit(files, renames);
    for (PagedFile* file : files) file->settle();
}

void Folder::rollBack() noexcept
{
    for (const auto& file : joined_) file->undo(depth());
    actions_.resize(actionsBefore_.back());
    actionsBefore_.pop_back();
    if (!inTransaction()) endTransaction();
}

void Folder::endTransaction() noexcept
{
    joined_.clear();
    joinedTables_.clear();
    try {
        // A read that outlives the transaction keeps its moment.
        holdsReadLock_ = reads_ > 0 && lockFile_->tryLock(readByte, 1, Lock::Shared);
    } catch (const TableError&) {
        // Its next read asks again, and reports the failure.
    }
    lockFile_->unlock(writerByte, 1);
    holdsWriterLock_ = false;
    noteLocks();
}

File Folder::stage(const QString& fileName)
{
    recover();
    const QString path = path_ + '/' + commitsOwnName(path_, fileName, stagedSuffix);
    // The name is the program's own: a file left there, a link, a pipe or another name of a file laid there is
    // nobody's file, and would stand in the way of every commit of the table, so it is removed, never written through.
    removeFile(path);
    return File::createNew(path, QFileInfo(pathIn(path_, fileName)).fileName());
}

void Folder::replace(const std::vector<Rename>& renames, QStringList removed)
{
    recover();
    for (const Rename& rename : renames) removed.push_back(rename.to);
    std::vector<Rename> steps;
    for (const QString& name : removed) {
        const QString spelled = QFileInfo(pathIn(path_, name)).fileName();
        // A link is set aside as it stands, as the way back puts it back, whether it leads to a file or not.
        if (!liesAt(path_ + '/' + spelled) || std::ranges::count(steps, spelled, &Rename::from) > 0) continue;
        steps.push_back({spelled, commitsOwnName(path_, spelled, asideSuffix)});
        removeFile(path_ + '/' + steps.back().to);
    }
    // A file takes the name it is given, whatever the spelling of the one whose place it takes.
    for (const Rename& rename : renames) steps.push_back(rename);
    if (steps.empty()) return;
    syncFolder(path_);
    ++visit_;
    apply({}, steps);
}

std::optional<QString> Folder::settle()
{
    if (inTransaction() || reads_ > 0) return std::nullopt;
    try {
        if (!isFolder(path_) || !hasLockFile()) return std::nullopt;
        openLockFile();
        if (lockFile_ && cachingClient()) {
            if (journal().header().length == 0) return std::nullopt;
            return QString("The last change to the books in '%1' was cut off, and cannot be taken back on this "
                           "workstation. %2")
                .arg(path_, *cachingClient_);
        }
        if (!lockFile_ || threadHolds(&Folder::holdsWriterLock_) || threadHolds(&Folder::holdsReadLock_))
            return std::nullopt;
        const bool cutOff = journal().header().length != 0;
        try {
            // A writer at work has taken the way back when it began, and its commit is waited for by the readers.
            if (!lockFile_->tryLock(writerByte, 1, Lock::Exclusive)) return std::nullopt;
        } catch (const TableError&) {
            if (!cutOff) return std::nullopt;
            return QString("The last change to the books in '%1' was cut off, and cannot be taken back here, since "
                           "its lock file %2 cannot be written. Start the program where the folder can be written.")
                .arg(path_, pathIn(path_, lockFileName));
        }
        holdsWriterLock_ = true;
        noteLocks();
        std::optional<QString> problem;
        try {
            recover();
        } catch (const Error& error) {
            problem = withoutStagedNames(error.message());
        }
        if (!problem) removeLeftovers();
        lockFile_->unlock(writerByte, 1);
        holdsWriterLock_ = false;
        noteLocks();
        return problem;
    } catch (const Error& error) {
        return withoutStagedNames(error.message());
    }
}

void Folder::removeLeftovers() noexcept
{
    try {
        recover();
        const QStringList patterns{QString('*') + stagedSuffix, QString('*') + asideSuffix};
        for (const QString& name : QDir(path_).entryList(patterns, QDir::Files | QDir::System))
            removeFile(path_ + '/' + name);
    } catch (const TableError&) {
        // They wait for the next replacement.
    }
}

}  // namespace talvo
