#include "data/cursor.h"

#include "data/condition.h"

#include <algorithm>
#include <numeric>

namespace talvo {

Record& Cursor::append()
{
    return rows_.emplace_back(schema_);
}

Record& Cursor::append(const Record& source)
{
    Record row = source.schema() == schema_ ? source : Record(schema_).assign(source).setDeleted(source.isDeleted());
    return rows_.emplace_back(std::move(row));
}

void Cursor::appendAll(const Cursor& source)
{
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
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // One stable pass for each key, the last first, holds only one column's values in memory at a time.
    std::vector<Value> values(rows_.size());
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        const Field& field = schema_.at(key->name);
        std::ranges::transform(rows_, values.begin(), [&](const Record& row) { return row.value(field); });
        std::ranges::stable_sort(
            order, [&](size_t a, size_t b) { return key->descending ? values[b] < values[a] : values[a] < values[b]; });
    }
    std::vector<Record> sorted;
    sorted.reserve(rows_.size());
    for (const size_t row : order) sorted.push_back(std::move(rows_[row]));
    rows_ = std::move(sorted);
    return *this;
}

Record* Cursor::find(const Condition& condition)
{
    return const_cast<Record*>(std::as_const(*this).find(condition));
}

const Record* Cursor::find(const Condition& condition) const
{
    const auto found = std::ranges::find_if(rows_, [&](const Record& row) { return condition.matches(row); });
    return found == rows_.end() ? nullptr : &*found;
}

Cursor Cursor::where(const Condition& condition) const
{
    Cursor chosen(schema_);
    for (const Record& row : rows_) {
        if (condition.matches(row)) chosen.rows_.push_back(row);
    }
    return chosen;
}

Decimal Cursor::sum(const Column<Decimal>& column) const
{
    Decimal total;
    for (const Record& row : rows_) total += row[column];
    return total;
}

}  // namespace talvo
