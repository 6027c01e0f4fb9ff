// A folder of tables that several workstations share, and the transactions that change it.
#pragma once

#include "xbase/table.h"

namespace talvo {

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
    /// A new, empty table in place of any of that name, which must not be in use.
    Table create(const QString& table, const Schema& schema, const std::vector<Tag>& tags = {}) const;
    /// Removes the table with its memo and index files.
    void remove(const QString& table) const;

    bool inTransaction() const;
    /// Runs `action` once the outermost open transaction has committed and let go of its lock, or at once when none
    /// is open. It is dropped with the writes of the transaction in which it was asked for.
    void afterCommit(std::function<void()> action) const;

private:
    friend class Table;
    friend class Transaction;
    struct State;
    std::shared_ptr<State> state_;
};

/// All of its writes or none, also after a crash or on a full disk. Leaving the scope without `commit` undoes them.
///
/// It shuts out other writers from its start, so what it reads stays true until it ends; readers go on, and see
/// nothing of it until it commits. A transaction begun inside another joins it: its `commit` only hands its writes
/// to the outer one, and without `commit` only its own writes are undone.
class Transaction {
public:
    explicit Transaction(const Directory& directory);
    Transaction(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    Directory directory_;
    bool open_ = true;
};

}  // namespace talvo
