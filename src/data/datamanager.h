// A position in one table, and the changes to it that wait to be committed.
//
// Nothing is locked while they wait. Moves and searches show the buffered rows in their place among the stored ones;
// a commit fails when someone else has changed one of them, in any column, since it was read.
#pragma once

#include "data/bo.h"

#include <map>

namespace talvo {

/// Which table, and in what order: record order when there is no tag.
struct Kursor {
    const TableDef& table;
    QString cDefaultTag;
};

/// A copy is a snapshot of the position and the buffer.
class datamanager {
public:
    /// Stands on the first row, which it does not read until it is asked for.
    datamanager(DataSession& session, const Kursor& kursor);

    const Table& table() const { return table_; }

    /// The current row; blank when there is none.
    Record getDataObject();
    void writeDataObject(const Record& values);
    /// False when there is no current row.
    bool setDeleted(bool deleted);
    /// An added row counts only once it has been written to, or when it is current at the commit.
    void add();
    /// Reads the current row again, unless it has buffered changes.
    void reread();

    Move goTop();
    Move goBottom();
    Move goNext();
    Move goPrevious();
    // These leave no current row when they find none.
    bool go(const Key& key, const QString& tag);
    bool locate(const Condition& condition);

    /// Writes the buffer in the caller's transaction. If that is undone, so must this object be, from a snapshot.
    void save();
    /// Keeps the buffer for another `save` only: any other use gives it up, so that it never goes with later work.
    void noteFailedSave() { failed_ = true; }
    void cancel();

private:
    using Row = std::optional<Record>;

    Row& current();
    bool standOn(Row row);
    void giveUpFailedSave();
    Row neighbour(const Row& from, bool forward) const;
    Row storedNeighbour(const Row& from, bool forward) const;
    /// Sorts as the rows do in `tag`.
    std::pair<std::string, int> placeOf(const Record& row, const QString& tag) const;
    Row firstOf(const std::vector<Record>& stored, const QString& tag,
                const std::function<bool(const Record&)>& wanted) const;

    DataSession* session_;
    const TableDef* definition_;
    Table table_;
    QString tag_;
    std::map<int, Record> buffer_;  // By record number. Added rows have numbers beyond any table's.
    Row current_;
    bool positioned_ = false;
    bool failed_ = false;
};

}  // namespace talvo
