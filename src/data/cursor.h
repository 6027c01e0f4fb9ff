// Rows in memory: the result of a query, the lines of a document being edited, the data of a grid or a report.
// A cursor is a value. Changing it changes no table.
#pragma once

#include "xbase/records/record.h"

#include <functional>

namespace talvo {

class Condition;

/// A column to sort by.
struct SortKey {
    SortKey(const AnyColumn& column, bool descending = false) : name(column.qname()), descending(descending) {}
    SortKey(QString name, bool descending = false) : name(std::move(name)), descending(descending) {}

    QString name;
    bool descending;
};

class Cursor {
public:
    Cursor() = default;
    explicit Cursor(Schema schema) : schema_(std::move(schema)) {}

    const Schema& schema() const { return schema_; }
    int size() const { return static_cast<int>(rows_.size()); }
    bool empty() const { return rows_.empty(); }

    /// Counted from 0.
    Record& operator[](int row) { return rows_.at(row); }
    const Record& operator[](int row) const { return rows_.at(row); }
    auto begin() { return rows_.begin(); }
    auto end() { return rows_.end(); }
    auto begin() const { return rows_.begin(); }
    auto end() const { return rows_.end(); }

    /// Adds a blank row. The reference holds until rows are next added or removed.
    Record& append();
    /// Adds a row with the values of `source`, matched by column name, and its deletion mark. A row of the same
    /// layout is kept whole, record number included, so that it can still be handed to `Table::update`.
    Record& append(const Record& source);
    void appendAll(const Cursor& source);
    void remove(int row);
    void removeIf(const std::function<bool(const Record&)>& unwanted);
    void clear() { rows_.clear(); }

    /// Adds blank columns, or gives columns that it has another width or type.
    Cursor& widen(const std::vector<Field>& columns);
    /// Rows that are equal in all the keys keep their order.
    Cursor& sortBy(const std::vector<SortKey>& keys);

    /// The first row that meets `condition`, or null.
    Record* find(const Condition& condition);
    const Record* find(const Condition& condition) const;
    Cursor where(const Condition& condition) const;
    Decimal sum(const Column<Decimal>& column) const;

private:
    Schema schema_;
    std::vector<Record> rows_;
};

}  // namespace talvo
