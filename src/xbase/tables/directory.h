// A folder of tables that several workstations share, and the transactions that change it.
#pragma once

#include "xbase/tables/table.h"

namespace talvo {

class File;
class Folder;

/// A table to be made from another, which may lie in another directory.
struct TableCopy {
    Table source;
    QString name;
    std::optional<std::vector<Tag>> tags;  ///< Those of the source unless given.
    Table::Filter keep;                    ///< All rows, with their marks, unless given.
    /// Hands the copy's rows to its visitor in place of the source's, where given; the source gives its columns.
    std::function<void(const Table::Visitor&)> rows;
};

/// One user of a folder. Two `Directory` objects on one folder lock each other out as two workstations do.
/// Copies are the same user. A table's name is its file name in any case; ".dbf" may be left off.
class Directory {
public:
    explicit Directory(const QString& path);

    QString path() const;
    bool exists(const QString& table) const;

    /// Reads no rows. Handles on one table of one `Directory` share its files and see each other's writes; asking
    /// for `Access::Exclusive` shuts out all other users until the last exclusive handle goes.
    Table open(const QString& table, Access access = Access::Shared) const;

    // These take effect at once, wholly or not at all, and an open transaction cannot undo them. They replace any
    // table of the new name, which no other user may have open and the open transaction may not have written.
    /// A new, empty table.
    Table create(const QString& table, const Schema& schema, const std::vector<Tag>& tags = {}) const;
    /// A new table without an index, holding the rows that `rows` hands to its visitor one after another: values
    /// by column name, with their marks. It is written whole under a name of its own before it takes that place.
    void write(const QString& table, const Schema& schema,
               const std::function<void(const Table::Visitor&)>& rows) const;
    /// Makes all the copies or none, and with them writes each of `files` whole (name and bytes) and removes the
    /// tables that `removed` names, so that the folder holds all of it or none. Every row and memo is read and every
    /// index built anew, so a damaged source is refused before anything is replaced. `removed` is asked once the
    /// folder is held for this writer alone, so that what it goes by is what the folder holds as the copies take
    /// their place, not what another writer's commit has changed since.
    void copy(const std::vector<TableCopy>& copies, const std::vector<std::pair<QString, QByteArray>>& files = {},
              const std::function<QStringList()>& removed = {}) const;
    /// Files of any kind in place of those of `fileNames` (and of their other spellings), all or none, as the tables
    /// of a copy are: `write` fills each in turn, under a name of its own, before any takes its place.
    void replaceFiles(const QStringList& fileNames,
                      const std::function<void(const QString& fileName, File& file)>& write) const;
    void rename(const QString& table, const QString& newName) const;
    /// Removes the table with its memo and index files.
    void remove(const QString& table) const;

    /// Whether another user has the table open, judged without a lock of this user's, as one who may only read can.
    bool isInUse(const QString& table) const;
    /// Whether this user may read the tables and not change them; every change he tries is then refused as
    /// `TableFault::ReadOnly`.
    bool mayOnlyRead() const;

    bool inTransaction() const;
    /// See `Journal::problem` and `Journal::setAside`.
    std::optional<QString> journalProblem() const;
    void setAsideJournal() const;
    /// See `Folder::settle`; for a folder that may hold no books, where nothing is made.
    std::optional<QString> settle() const;
    /// Runs `action` once the outermost open transaction has committed and let go of its lock, or at once when none
    /// is open. It is dropped with the writes of the transaction in which it was asked for.
    void afterCommit(std::function<void()> action) const;

private:
    friend class ReadLock;
    friend class Table;
    friend class Transaction;
    explicit Directory(std::shared_ptr<Folder> folder) : folder_(std::move(folder)) {}

    std::shared_ptr<Folder> folder_;
};

/// While it lives, all reads of the directory are as of one moment, and take no lock of their own. Other users'
/// commits wait for it, so it lasts for one query or scan. No transaction can begin under it unless one was open.
class ReadLock {
public:
    explicit ReadLock(const Directory& directory) : ReadLock(directory.folder_) {}
    explicit ReadLock(std::shared_ptr<Folder> folder);
    ReadLock(const ReadLock&) = delete;
    ~ReadLock();

private:
    std::shared_ptr<Folder> folder_;
};

/// All of its writes or none, also after a crash or on a full disk. Leaving the scope without `commit` undoes them.
///
/// It shuts out other writers from its start, so what it reads stays true until it ends; readers go on, and see
/// nothing of it until it commits. A transaction begun inside another joins it: its `commit` only hands its writes
/// to the outer one, and without `commit` only its own writes are undone.
class Transaction {
public:
    explicit Transaction(const Directory& directory) : Transaction(directory.folder_) {}
    explicit Transaction(std::shared_ptr<Folder> folder);
    Transaction(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    std::shared_ptr<Folder> folder_;  // Null once it has ended.
};

/// Stops the whole process from waiting for the disk at each commit. For tests and generated books, which need not
/// survive a power cut.
void skipDiskSyncs(bool skip = true);

}  // namespace talvo
