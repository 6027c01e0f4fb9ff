/*
 * Holds rows by value in one vector and brings added or widened rows to the cursor's schema.
 * Searches build one `RowFilter` per call, and sorting goes through a temporary `CursorIndex`.
 * Adding, removing or sorting moves rows about, so pointers from `find` do not outlast it.
 */
#include "data/cursor.h"

#include "data/cursor_index.h"
#include "data/row_filter.h"

#include <algorithm>

namespace talvo {

Record& Cursor::append()
{
    return rows_.emplace_back(schema_);
}

Record& Cursor::append(const Record& source)
{
    // The new row is complete before the vector grows, so `source` may be a row of this same
    // cursor.
    Record row = source.schema() == schema_ ? source : Record(schema_).assign(source).setDeleted(source.isDeleted());
    return rows_.emplace_back(std::move(row));
}

void Cursor::appendAll(const Cursor& source)
{
    // The end is fixed before the loop, so a cursor appended to itself doubles once and stops.
    for (int row = 0, end = source.size(); row < end; ++row) append(source[row]);
}

void Cursor::remove(int row)
{
    if (row >= 0 && row < size()) rows_.erase(rows_.begin() + row);
}

void Cursor::removeIf(const std::function<bool(const Record&)>& unwanted)
{
    std::erase_if(rows_, unwanted);
}

Cursor& Cursor::widen(const std::vector<Field>& columns)
{
    schema_ = schema_.with(columns);
    for (Record& row : rows_) row = Record(schema_).assign(row).setDeleted(row.isDeleted());
    return *this;
}

Cursor& Cursor::sortBy(const std::vector<SortKey>& keys)
{
    if (keys.empty()) return *this;
    const CursorIndex index(*this, keys);
    std::vector<Record> sorted;
    sorted.reserve(rows_.size());
    // The index has its own copies of the key values, so rows can be moved out while its order is
    // walked. Order 2, 0, 1 puts the old row 2 first.
    for (const int row : index.order()) sorted.push_back(std::move(rows_[row]));
    rows_ = std::move(sorted);
    return *this;
}

Record* Cursor::find(const Condition& condition)
{
    return const_cast<Record*>(std::as_const(*this).find(condition));
}

const Record* Cursor::find(const Condition& condition) const
{
    if (empty()) return nullptr;
    const RowFilter filter(condition, schema_);
    const auto found = std::ranges::find_if(rows_, [&](const Record& row) { return filter.matches(row); });
    return found == rows_.end() ? nullptr : &*found;
}

Cursor Cursor::where(const Condition& condition) const
{
    Cursor chosen(schema_);
    if (empty()) return chosen;
    const RowFilter filter(condition, schema_);
    for (const Record& row : rows_) {
        if (filter.matches(row)) chosen.rows_.push_back(row);
    }
    return chosen;
}

Decimal Cursor::sum(const Column<Decimal>& column) const
{
    // Rows marked as deleted count too.
    Decimal total;
    for (const Record& row : rows_) total += row[column];
    return total;
}

}  // namespace talvo
