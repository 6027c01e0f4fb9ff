/*
 * Copies the key values into one vector per key column and sorts row positions instead of rows.
 * The searches are binary, so `compare` must rank rows just as the constructor's sort does,
 * descending keys included.
 */
#include "data/cursor_index.h"

#include <algorithm>
#include <numeric>

namespace talvo {

CursorIndex::CursorIndex(const Cursor& cursor, const std::vector<SortKey>& keys) : order_(cursor.size())
{
    for (const SortKey& key : keys) {
        const Field& field = cursor.schema().at(key.name);
        std::vector<Value>& values = columns_.emplace_back();
        values.reserve(cursor.size());
        for (const Record& row : cursor) values.push_back(row.value(field));
        descending_.push_back(key.descending);
    }
    std::iota(order_.begin(), order_.end(), 0);
    std::ranges::stable_sort(order_, [this](int a, int b) {
        for (size_t column = 0; column < columns_.size(); ++column) {
            // A tie passes to the next key. Rows that tie in all of them count as equal, which
            // lets the stable sort keep their order.
            if (const int order = columns_[column][a].compare(columns_[column][b]))
                return descending_[column] ? order > 0 : order < 0;
        }
        return false;
    });
}

std::span<const int> CursorIndex::findAll(const Key& key) const
{
    // With keys A, B, B, C, a search for B skips one position and then takes two. A key that is
    // not there gives an empty span.
    const auto first = std::ranges::partition_point(order_, [&](int row) { return compare(row, key) < 0; });
    return {first, std::partition_point(first, order_.end(), [&](int row) { return compare(row, key) == 0; })};
}

std::optional<int> CursorIndex::find(const Key& key) const
{
    const std::span<const int> rows = findAll(key);
    return rows.empty() ? std::nullopt : std::optional(rows.front());
}

int CursorIndex::compare(int row, const Key& key) const
{
    // Only the columns that the key has are compared, so an empty key matches every row.
    for (size_t column = 0; column < key.size(); ++column) {
        if (const int order = columns_.at(column)[row].compare(key[column]))
            return descending_[column] ? -order : order;
    }
    return 0;
}

}  // namespace talvo
