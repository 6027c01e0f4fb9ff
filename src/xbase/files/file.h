// All of the table engine's access to files. Every call that changes one goes through `Disk`, which tests replace
// in order to make any of them fail. Nothing is mapped into memory, since the folder may lie on a server.
#pragma once

#include "base/staging.h"
#include "xbase/errors.h"

#include <QStringList>

#include <chrono>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace talvo {

using Offset = qint64;

/// The system's calls, with their results and `errno`. `path` says which file a descriptor stands for.
class Disk {
public:
    virtual ~Disk() = default;

    /// The file at `path`, opened for writing; -1 with `ENOENT` where none lies there, for `File::create` to make it.
    /// Never through a link at `path`, nor into a file that has another name as well or is not a plain file.
    virtual int create(const QString& path);
    /// Only where nothing lies at `path`, not even a link.
    virtual int createNew(const QString& path);
    virtual qint64 read(const QString& path, int descriptor, Offset offset, std::span<char> into);
    /// `lseek` with `SEEK_DATA` or `SEEK_HOLE`: where the next stretch of bytes that the file holds on the disk, or
    /// the next hole, begins at or after `offset`.
    virtual Offset seek(const QString& path, int descriptor, Offset offset, int whence);
    virtual qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes);
    virtual int truncate(const QString& path, int descriptor, Offset size);
    /// Gives the file room on the disk for its bytes from `offset` on, without changing what it holds or its size.
    virtual int allocate(const QString& path, int descriptor, Offset offset, Offset length);
    /// Of a file or a folder.
    virtual int sync(const QString& path, int descriptor);
    virtual int rename(const QString& from, const QString& to);
    /// Swaps two files or folders at one stroke; -1 where the file system cannot, as a network share may not.
    virtual int exchange(const QString& first, const QString& second);
    virtual int remove(const QString& path);
    /// The same in the open folder `folder`, whatever becomes of the path that led to it. Each `path` is the folder's
    /// path with a name of it joined, for messages; the name is its last part.
    virtual int createNewAt(int folder, const QString& path);
    /// An empty file in `folder` that has no name yet, to be given the name of `path` by `nameAt` once it has its
    /// rights, so that no other desk opens it without them; -1 with `EOPNOTSUPP` where the file system cannot make one.
    virtual int createUnnamedAt(int folder, const QString& path);
    /// Gives such a file its name, only where nothing lies at it, not even a link.
    virtual int nameAt(int descriptor, int folder, const QString& path);
    /// Renames `from` to `to`, only where nothing lies at `to`; -1 with `EINVAL` where the file system cannot.
    virtual int renameNewAt(int folder, const QString& from, const QString& to);
    virtual int renameAt(int folder, const QString& from, const QString& to);
    /// Moves the name of `from` in the open folder `folder` to that of `to` in the open folder `into`.
    virtual int moveAt(int folder, const QString& from, int into, const QString& to);
    virtual int removeAt(int folder, const QString& path);
    /// Opens the name of `path` in the open folder `folder` with `flags`, as `openat` does. The opener passes each name
    /// on the way to a file of the books through it, one at a time, after it has judged what lies there.
    virtual int openAt(int folder, const QString& path, int flags);

    /// How long a lock is waited for.
    virtual std::chrono::milliseconds patience() const { return std::chrono::seconds(30); }

    static Disk& current();
    /// Null goes back to the real one.
    static void use(Disk* disk);
};

enum class Lock { None, Shared, Exclusive };

/// Where a file lies, whatever name or link reaches it.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

/// An open file. Failures are thrown as `TableError`.
class File {
public:
    /// Changes whenever the file is written or another takes its place.
    struct Version {
        quint64 inode = 0;
        Offset size = 0;
        qint64 changed = 0;
        bool operator==(const Version&) const = default;
    };

    /// For writing too, where that is allowed. A link at `path`, and each link on the way to its file, is followed
    /// where it is the user's own or root's, and anyone else's only to a file within the books that he may read and
    /// write himself, as every file of the books is (`xbase/files/opener.h`): anything else is refused in words that
    /// name the link and say where it leads.
    static File open(const QString& path);
    /// Opens the file, making an empty one when there is none, with the rights of the folder's users
    /// (`giveSharedRights`), which it has before it has its name. Where another makes one in the same moment, that one
    /// is opened.
    static File create(const QString& path);
    /// Makes an empty file; fails where anything lies at `path` already, a link too, so that it is never written
    /// through. It takes the rights of the folder's users, as the file `inPlaceOf` of its folder that it is to take
    /// the place of (refused in words where it may not), or as a new file when that is empty.
    static File createNew(const QString& path, const QString& inPlaceOf = {});
    /// Good only for `sync`.
    static File openFolder(const QString& path);
    /// The plain file that lies at `path`, for writing too where that is allowed; none where nothing lies there. A
    /// link there is not followed, and a pipe or a device is not opened: they are refused in words, "File '...' is a
    /// link, and " followed by `role`, a clause that says what the file must be ("the lock file ... must be a file of
    /// its own").
    static std::optional<File> openPlain(const QString& path, const QString& role);
    /// As `openPlain`, for a file that another desk may be making at its name where the file system can make none
    /// otherwise (the lock file): a file that refuses this user while it is that young is opened again once it has
    /// the rights it was given, so that only those rights make it one that he may only read.
    static std::optional<File> openPlainOnceMade(const QString& path, const QString& role);
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    const QString& path() const { return path_; }
    QString name() const;
    Version version() const;
    /// Its version with the size read again past the pages that the system keeps of the file, where a client of a
    /// file server may have given one that it cached.
    Version freshVersion() const;
    /// Lets go of the pages that the system keeps of the file, so that a client of a file server reads it anew.
    void dropCachedPages() const;
    /// Whether its file system's client may answer from a cache, a file's size among them: a quick test, by the kind
    /// of file system alone.
    bool mayBeServedFromCache() const;
    /// Whether what its client gives may be what it cached rather than what the server holds: so for every file of a
    /// network file system but one whose client is judged to read from the server. Dearer than the test above.
    bool clientMayAnswerFromCache() const;
    FileIdentity identity() const;
    /// How many names it has in all the folders of its disk.
    int names() const;
    /// Of whatever file has this one's path now; all zero when none has. Throws where the path cannot be looked up.
    Version versionAtPath() const;

    /// What lies past the end of the file reads as zeros.
    void read(Offset offset, std::span<char> into) const;
    /// The first stretch of bytes from `from` to `end` that the file holds on the disk, as its start and end; the
    /// rest, a hole, reads as zeros. `{end, end}` where it holds none there. Where the file system cannot tell, all of
    /// it is held.
    std::pair<Offset, Offset> heldFrom(Offset from, Offset end) const;
    void write(Offset offset, std::string_view bytes);
    void truncate(Offset size);
    /// Makes sure that writing these bytes, within its size, will find room on the disk; a full disk is thrown as
    /// `TableFault::DiskFull`. Where the file system cannot say so beforehand, nothing is done.
    void reserve(Offset offset, Offset length);
    void sync();
    /// Gives the file these permission bits, as `chmod` takes them; false where the file system keeps none of its
    /// own, as a share may not.
    bool setMode(unsigned mode);
    /// Gives the file this group; false where the user may not, not being one of it.
    bool setGroup(unsigned group);
    /// False for a file that could be opened for reading only.
    bool isWritable() const;
    /// Opens such a file again for writing too, where the user has been given the right since; throws in words that
    /// name the file and what the system says where he may not.
    void makeWritable();

    /// Locks belong to this open file, not to the process. False when someone else's lock is in the way.
    bool tryLock(Offset first, Offset count, Lock lock);
    /// Whether someone else's lock stands in the way of `lock`, asked without taking it, so that it may be asked of a
    /// file open for reading only.
    bool isLockedAgainst(Offset first, Offset count, Lock lock) const;
    void unlock(Offset first, Offset count) noexcept;

private:
    friend class HeldFolder;
    friend class StagedFiles;
    File(const QString& path, int descriptor);

    QString path_;
    QByteArray systemPath_;
    int descriptor_;
};

void renameFile(const QString& from, const QString& to);
/// Renames `from`, a file of this user's, into the place of `to`, whose group, rights and access list it takes
/// first (`giveSharedRights`), so that whoever could write the file replaced still can; where `to` is a file that
/// this user may not write, the rename is refused in words and nothing is moved.
void renameInPlaceOf(const QString& from, const QString& to);
/// Does nothing when there is no such file.
void removeFile(const QString& path);
/// Makes the folder's new, renamed and removed entries survive a power cut.
void syncFolder(const QString& path);

/// What lies at a name in a folder, a link there not followed.
enum class EntryKind { None, Plain, Folder, Link, Other };

/// A folder held open: files are made, renamed and removed in it by name, so that they go to this very folder
/// whatever becomes meanwhile of the path that led to it. Failures are thrown as `TableError`.
class HeldFolder {
public:
    /// Opens the folder at `path`, an absolute path already resolved: a link met on the way now was laid since, and
    /// is refused.
    static HeldFolder open(const QString& path);
    /// Opens the folder that `path` reaches, through whatever links lie on the way.
    static HeldFolder reached(const QString& path);
    /// A copy holds the same folder open on its own.
    HeldFolder(const HeldFolder& other);
    HeldFolder& operator=(const HeldFolder& other);
    HeldFolder(HeldFolder&&) noexcept = default;
    HeldFolder& operator=(HeldFolder&&) noexcept = default;

    const QString& path() const { return folder_.path(); }
    /// A path that leads to this very folder for as long as it is held, whatever becomes of the path that led to it:
    /// the system's own name of the open folder. A call that takes a path (a `Directory` of the tables there) works in
    /// the held folder through it; messages name it by `path`.
    QString heldPath() const;
    /// The path of `name` in it, for messages.
    QString filePath(const QString& name) const;
    FileIdentity identity() const;
    /// Its own identity, then that of the folder that holds it, and so on up to the root, whatever their names are now.
    std::vector<FileIdentity> lineage() const;

    EntryKind kindOf(const QString& name) const;
    /// None where nothing, or only a link, lies at `name`.
    std::optional<FileIdentity> identityOf(const QString& name) const;
    /// The permission bits of the plain file at `name`; none for anything else, a link included.
    std::optional<unsigned> modeOf(const QString& name) const;
    /// The name of what lies there already in any letter case, or `name` itself when nothing does.
    QString spelled(const QString& name) const;

    /// Makes an empty file at `name`, where nothing may lie, not even a link, with the rights of the folder's users
    /// (`giveSharedRights`), which it has before it has its name. It is known by `shownAs` in messages, its path when
    /// that is empty.
    File createNew(const QString& name, const QString& shownAs = {}) const;
    /// Makes a folder at `name`, where nothing may lie (a link there is not followed), with the rights of the folder's
    /// users, and answers it held.
    HeldFolder makeFolder(const QString& name) const;
    /// Failures name the file at `to`.
    void rename(const QString& from, const QString& to) const;
    /// Moves `name` into the held folder `into`, under the same name there. Failures name the file moved.
    void moveInto(const QString& name, const HeldFolder& into) const;
    /// Does nothing where nothing lies at `name`. Failures name `shownAs`, the path of `name` when that is empty.
    void remove(const QString& name, const QString& shownAs = {}) const;
    /// Makes its new, renamed and removed entries survive a power cut.
    void sync() const;

    /// The folder that the program keeps at `name` in this one, which others may write in: made where nothing lies
    /// there; through a link only where the link is the user's own or root's, as the system follows links in a folder
    /// that others write in. A link of anyone else, or what is no folder, is refused in words that name it and the
    /// link's owner.
    HeldFolder keptFolder(const QString& name) const;
    /// The plain file at `name`, opened for reading only; none where nothing lies there. A link there, a folder, a
    /// pipe or a device is refused in words that say what lies there.
    std::optional<File> openPlain(const QString& name) const;
    /// The same, but through a link that leads to a plain file in this folder or in a folder within it, as the books'
    /// tables may be; another's link only to a file that he may read and write himself.
    std::optional<File> openWithin(const QString& name) const;

private:
    friend class StagedFiles;
    explicit HeldFolder(File folder) : folder_(std::move(folder)) {}
    int descriptor() const { return folder_.descriptor_; }
    /// `createNew`, for a file that is to take the place of `target`.
    File createInPlaceOf(const QString& name, const QString& target, const QString& shownAs) const;

    File folder_;
};

/// Files written whole under names of their own in one folder, and renamed into place together at `commit`: a link
/// or another name of a file that lies at a target, or is laid there meanwhile, is replaced, never written through.
/// What was not committed is removed.
class StagedFiles {
public:
    /// In `folder`, which outlives it.
    explicit StagedFiles(const HeldFolder& folder) : folder_(folder) {}
    StagedFiles(const StagedFiles&) = delete;
    ~StagedFiles();

    /// The file that will take the place of `name`, empty. Messages name it by that name.
    File create(const QString& name);
    /// The last made goes first, so that a table is in place only once its memos are. The folder is synced. Only the
    /// very files that `create` made are put in place.
    void commit();

private:
    struct Staged {
        QString target;
        QString name;
        File held;  // Keeps its lock, whatever becomes of the caller's.
    };

    const HeldFolder& folder_;
    std::vector<Staged> staged_;
};

/// Writes `bytes` as the whole of the file `name` in `folder`, staged and renamed into place. Failures are thrown.
void replaceWhole(const HeldFolder& folder, const QString& name, std::string_view bytes);
/// The same at `path`, in the folder that its folder's path reaches.
void replaceWhole(const QString& path, std::string_view bytes);

/// Throws `fault` in its usual words.
[[noreturn]] void fail(TableFault fault, const QString& path);

}  // namespace talvo
