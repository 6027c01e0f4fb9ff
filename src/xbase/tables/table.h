// A handle on one table with its memo and index files. It has no position: rows come and go as `Record` values.
//
// Reads see rows marked deleted, and the open transaction's own writes. A write joins the directory's open
// transaction, or else is one by itself. Failures are thrown as `TableError`.
#pragma once

#include "xbase/errors.h"
#include "xbase/indexes/tag.h"
#include "xbase/records/record.h"

#include <QStringList>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace talvo {

class Directory;

enum class Access { Shared, Exclusive };

/// What makes `Table::update` refuse.
enum class Conflict {
    SameColumn,  ///< A column that this change writes was changed by someone else.
    SameRow,     ///< Anything in the row was.
    Never,
};

class Table {
public:
    using Visitor = std::function<void(const Record&)>;
    using Filter = std::function<bool(const Record&)>;

    /// The file's name in capitals, without ".DBF".
    QString name() const;
    QString path() const;
    Directory directory() const;
    Schema schema() const;
    /// In the order of their making, with names in lower case. None while the index is missing or damaged.
    std::vector<Tag> tags() const;
    /// Throws what a seek or a write would when the index is missing or damaged. Reading in record order still works.
    void checkIndex() const;
    /// Holds every entry of every tag against the keys of the rows: one line in words for each tag that differs, or
    /// for an index that cannot be read. Empty when all is well or there is no index. Reads the whole table once.
    QStringList indexFaults() const;
    int count() const;

    Record blank() const { return Record(schema()); }
    /// Row `recno`, counted from 1.
    Record read(int recno) const;

    /// Visits every row in record order, all as of one moment. The record is valid only during the call. `visit`
    /// may read tables, and write them if a transaction was open before the scan; it must not wait for the user.
    void scan(const Visitor& visit) const;
    /// Likewise in the order of `tag`, from the first key that begins with `from` or lies after it to the last that
    /// begins with `to` or lies before it. An empty bound is open.
    void scan(const QString& tag, const Key& from, const Key& to, const Visitor& visit) const;

    /// The first row, or all rows, whose key in `tag` begins with `key`.
    std::optional<Record> find(const QString& tag, const Key& key) const;
    std::vector<Record> findAll(const QString& tag, const Key& key) const;
    /// The first row whose key is `key` or greater.
    std::optional<Record> findNearest(const QString& tag, const Key& key) const;

    /// Steps through the order of `tag`, or through record order when `tag` is empty.
    std::optional<Record> first(const QString& tag = {}) const;
    std::optional<Record> last(const QString& tag = {}) const;
    std::optional<Record> next(const QString& tag, const Record& row) const;
    std::optional<Record> previous(const QString& tag, const Record& row) const;

    /// The key that `row`, stored or not, has in `tag`. Keys compare byte by byte.
    QByteArray keyOf(const QString& tag, const Record& row) const;
    /// What the keys that a seek for `key` finds begin with.
    QByteArray prefixOf(const QString& tag, const Key& key) const;
    /// The first `limit` rows that `scan` would visit, from the index alone: its user tests each row's values.
    std::vector<int> recnos(const QString& tag, const Key& from, const Key& to,
                            int limit = std::numeric_limits<int>::max()) const;
    /// What `recnos` finds, before its rows are held against their entries: for a user who may throw it away and
    /// calls `checkEntries` on what it keeps.
    struct TagEntries {
        QString tag;
        std::vector<int> recnos;
        std::string keys;  ///< The entries' keys, one after the other.
    };
    TagEntries entries(const QString& tag, const Key& from, const Key& to,
                       int limit = std::numeric_limits<int>::max()) const;
    /// Fails as a damaged index unless each row of `found` has its entry's key.
    void checkEntries(const TagEntries& found) const;
    /// Holds the rows of walks against their entries as a pass over the table in record order meets them, for a pass
    /// that reads those rows anyway: each is read once. Made and used under one read lock. Once the table has been
    /// written its rows may rightly have other keys, and nothing more is held.
    class PassCheck {
    public:
        PassCheck();
        PassCheck(const Table& table, std::vector<TagEntries> walks);
        PassCheck(PassCheck&&) noexcept;
        PassCheck& operator=(PassCheck&&) noexcept;
        ~PassCheck();

        /// Row `recno`, as stored: fails as a damaged index unless it has the key of each entry that names it.
        void meet(int recno, std::string_view bytes)
        {
            if (static_cast<size_t>(recno) < firstEntry_.size() && firstEntry_[recno] >= 0) check(recno, bytes);
        }
        /// Holds the rows that the pass did not meet, as `checkEntries` does.
        void finish();

    private:
        void check(int recno, std::string_view bytes);

        struct State;
        std::unique_ptr<State> state_;
        /// By record number, the first entry not yet held against its row, or -1.
        std::vector<int> firstEntry_;
    };
    /// Fills `into` with the bytes of as many rows as fit, from row `first` on, for `Record::load`. Answers how many.
    int readRows(int first, std::span<char> into) const;
    /// The ascending numbers of the rows whose text column `column` holds `bytes`, filled to its width, for a user who
    /// seeks by a column that no tag has, over and over. None where one pass is the better way, or there are more
    /// than `limit`.
    std::optional<std::vector<int>> rowsHolding(const QString& column, std::string_view bytes,
                                                size_t limit = std::numeric_limits<size_t>::max()) const;

    /// Adds a row with the values, matched by column name, and the mark of `row`. Answers the stored row.
    Record append(const Record& row);
    /// Appends the rows of `source` that `keep` accepts, or all of them, in one transaction.
    void appendFrom(const Table& source, const Filter& keep = {});
    /// Writes what was changed in `row` since it was read, the deletion mark included, and nothing else.
    /// Afterwards `row` is the stored row. Writes nothing when nothing was changed.
    void update(Record& row, Conflict conflict = Conflict::SameColumn);

    /// Removes every row. Unlike the operations below, it can be part of a transaction on a shared table.
    void zap();

    // These need `Access::Exclusive`. Each leaves the old files or the new, never a mixture.
    /// Removes the rows that are marked deleted. A missing or damaged index is missing afterwards.
    void pack();
    /// Replaces the whole index by `tags`, also when the index file is missing or damaged.
    void reindex(const std::vector<Tag>& tags);
    /// How `restructure` carries the rows over.
    struct Restructuring {
        std::vector<std::pair<QString, QString>> renamed;  ///< Old name first.
        /// Gives each new row, which already holds the old one's values, what is computed from the old row.
        std::function<void(const Record& old, Record& row)> fill;
        /// False leaves the index to be rebuilt: the table reads as one whose index is missing until `reindex`.
        bool buildTags = true;
        /// Columns, by their new names, whose every value `fill` gives: the old values are not read for them, so that
        /// a value that their old type cannot read is taken by `fill` as it is stored.
        QStringList given;
    };
    /// Rewrites the table with other columns. Values follow their column's name, or its new name in `renamed`
    /// (old name first). Tags follow too; one that has lost a column is dropped.
    void restructure(const Schema& schema, const std::vector<std::pair<QString, QString>>& renamed = {});
    void restructureWith(const Schema& schema, const Restructuring& how);

private:
    friend class Directory;
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace talvo
