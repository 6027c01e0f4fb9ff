// All of the table engine's access to files. Every call that changes one goes through `Disk`, which tests replace
// in order to make any of them fail. Nothing is mapped into memory, since the folder may lie on a server.
#pragma once

#include "xbase/errors.h"

#include <QStringList>

#include <chrono>
#include <span>
#include <string_view>

namespace talvo {

using Offset = qint64;

/// The system's calls, with their results and `errno`. `path` says which file a descriptor stands for.
class Disk {
public:
    virtual ~Disk() = default;

    virtual int create(const QString& path);
    /// Only where nothing lies at `path`, not even a link.
    virtual int createNew(const QString& path);
    virtual qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes);
    virtual int truncate(const QString& path, int descriptor, Offset size);
    /// Of a file or a folder.
    virtual int sync(const QString& path, int descriptor);
    virtual int rename(const QString& from, const QString& to);
    /// Swaps two files or folders at one stroke; -1 where the file system cannot, as a network share may not.
    virtual int exchange(const QString& first, const QString& second);
    virtual int remove(const QString& path);

    /// How long a lock is waited for.
    virtual std::chrono::milliseconds patience() const { return std::chrono::seconds(30); }

    static Disk& current();
    /// Null goes back to the real one.
    static void use(Disk* disk);
};

enum class Lock { None, Shared, Exclusive };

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

    /// For writing too, where that is allowed.
    static File open(const QString& path);
    /// Opens the file, making an empty one when there is none.
    static File create(const QString& path);
    /// Makes an empty file; fails where anything lies at `path` already, a link too, so that it is never written
    /// through.
    static File createNew(const QString& path);
    /// Good only for `sync`.
    static File openFolder(const QString& path);
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    const QString& path() const { return path_; }
    QString name() const;
    Version version() const;
    /// Of whatever file has this one's path now; all zero when none has.
    Version versionAtPath() const;

    /// What lies past the end of the file reads as zeros.
    void read(Offset offset, std::span<char> into) const;
    void write(Offset offset, std::string_view bytes);
    void truncate(Offset size);
    void sync();

    /// Locks belong to this open file, not to the process. False when someone else's lock is in the way.
    bool tryLock(Offset first, Offset count, Lock lock);
    void unlock(Offset first, Offset count) noexcept;

private:
    File(const QString& path, int descriptor);

    QString path_;
    QByteArray systemPath_;
    int descriptor_;
};

void renameFile(const QString& from, const QString& to);
/// Does nothing when there is no such file.
void removeFile(const QString& path);
/// Makes the folder's new, renamed and removed entries survive a power cut.
void syncFolder(const QString& path);

/// Files written whole under names of their own beside where they go, and renamed into place together at `commit`:
/// a link or another name of a file that lies at a target, or is laid there meanwhile, is replaced, never written
/// through. What was not committed is removed.
class StagedFiles {
public:
    StagedFiles() = default;
    StagedFiles(const StagedFiles&) = delete;
    ~StagedFiles();

    /// The file that will take the place of `path`, empty.
    File create(const QString& path);
    /// The last made goes first, so that a table is in place only once its memos are.
    void commit();

private:
    QStringList targets_;
};

/// Writes `bytes` as the whole of the file at `path`, staged and renamed into place. Failures are thrown.
void replaceWhole(const QString& path, std::string_view bytes);

/// Throws `fault` in its usual words.
[[noreturn]] void fail(TableFault fault, const QString& path);

}  // namespace talvo
