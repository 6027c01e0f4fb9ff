// What stands behind a `Directory`: one user's locks on a folder, and the open transaction's files.
// The locks are bytes of one lock file; docs/file-formats.md tells how they work together.
#pragma once

#include "xbase/files/journal.h"

#include <functional>
#include <map>
#include <optional>

namespace talvo {

class OpenTable;

/// `message` with each file that a commit stages or sets aside named as the file it was to take the place of, since
/// the user never gave those names.
QString withoutStagedNames(QString message);

class Folder {
public:
    using Action = std::function<void()>;

    explicit Folder(const QString& path);
    Folder(const Folder&) = delete;
    ~Folder();

    const QString& path() const { return path_; }
    /// The tables that are open, by their file name in capitals.
    std::map<QString, std::weak_ptr<OpenTable>>& tables() { return tables_; }

    /// False for a folder that was never used, or is not there.
    bool hasLockFile() const;
    /// Says how this user has the table open. Throws at once when another user is in the way.
    void use(const QString& fileName, Lock lock);
    void stopUsing(const QString& fileName) noexcept;
    /// Whether another user has `fileName` open, asked without a lock of this user's.
    bool isUsedByOthers(const QString& fileName);
    /// Whether this user may read the folder's books and not change them: its lock file, through which every change
    /// passes, is not his to write, or there is none and the folder is not his to write in, or the workstation's
    /// client of a network file system answers from its cache.
    bool mayOnlyRead();

    /// Whether the folder's client of a network file system was last seen to answer from its cache, which its files
    /// are then read past wherever they can be.
    bool clientMayCache() const { return cachingClient_.has_value(); }

    void beginRead();
    void endRead() noexcept;
    /// Grows each time the folder is locked anew, when files may have been replaced.
    quint64 visit() const { return visit_; }
    /// Grows each time others have committed, when nothing read before can be trusted.
    quint64 era() const { return era_; }

    void begin();
    /// Answers the actions that were waiting for it, when it was the outermost.
    std::vector<Action> commit();
    void rollBack() noexcept;
    bool inTransaction() const { return depth() > 0; }
    void afterCommit(Action action) { actions_.push_back(std::move(action)); }
    /// Makes the next writes to `file` part of the open transaction, which keeps it and its table open.
    void join(const std::shared_ptr<PagedFile>& file, const std::shared_ptr<OpenTable>& table);

    // Whole files are replaced inside a transaction, but at once.
    /// An empty file under a name of its own, which `replace` can give the name `fileName`.
    File stage(const QString& fileName);
    /// Sets aside the files called `removed` or one of the new names, and makes the renames, all or none.
    void replace(const std::vector<Rename>& renames, QStringList removed);
    /// Clears away what a replacement, finished or not, has left.
    void removeLeftovers() noexcept;
    /// Takes the way back of a commit that was cut off, and clears away what its replacement left, as the next
    /// writer would, so that a table it had set aside is in its place again. Leaves all to a writer at work, who has
    /// done so. Answers why it cannot be done, in words; none when it is done or there is nothing to do.
    std::optional<QString> settle();

    /// Why the way back of an unfinished commit cannot be taken, in words; none when there is none or it can.
    std::optional<QString> journalProblem();
    /// Keeps such a way back aside, so that the books can be used as that commit left them.
    void setAsideJournal();

private:
    class CommitLock;

    void openLockFile();
    /// Why the books may only be read through this workstation's client of a network file system, if they may.
    const std::optional<QString>& cachingClient();
    void refuseSecondName(const File& lockFile) const;
    void waitFor(Offset first, Offset count, Lock lock);
    bool catchUp();
    void recover();
    void apply(const std::vector<PagedFile*>& files, const std::vector<Rename>& renames);
    void endTransaction() noexcept;
    bool threadHolds(bool Folder::*lock) const;
    void noteLocks() noexcept;
    int depth() const { return static_cast<int>(actionsBefore_.size()); }
    Journal journal() { return {*lockFile_, path_, &verdict_}; }

    QString path_;
    std::optional<File> lockFile_;  // None in a folder that cannot be written.
    quint64 lockFileInode_ = 0;
    std::optional<QString> cachingClient_;  // Why the books may only be read through this workstation's client.
    /// Of its journal, judged once for each of its stamps: every table open would otherwise judge it again.
    std::optional<Journal::Verdict> verdict_;
    std::map<QString, std::weak_ptr<OpenTable>> tables_;
    std::map<QString, Lock> uses_;
    std::vector<std::shared_ptr<PagedFile>> joined_;
    std::vector<std::shared_ptr<OpenTable>> joinedTables_;
    std::vector<Action> actions_;
    std::vector<size_t> actionsBefore_;  // For each open transaction, how many there were when it began.
    quint64 stamp_ = 0;
    quint64 visit_ = 0;
    quint64 era_ = 0;
    int reads_ = 0;
    bool holdsReadLock_ = false;
    bool holdsWriterLock_ = false;
};

}  // namespace talvo
