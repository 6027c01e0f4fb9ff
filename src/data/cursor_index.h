// Finds the rows of a cursor by key without a pass over it, and walks them in key order.
//
//     const CursorIndex byOwner(interests, {doi::comp, doi::owner});
//     for (const int row : byOwner.findAll({"01", "10001"})) use(interests[row]);
//
// It knows the rows as they were when it was made, and answers their positions, counted from 0.
#pragma once

#include "data/cursor.h"
#include "xbase/tables/table.h"

#include <span>

namespace talvo {

class CursorIndex {
public:
    CursorIndex(const Cursor& cursor, const std::vector<SortKey>& keys);

    /// Every row in key order; rows with equal keys keep their order.
    std::span<const int> order() const { return order_; }
    /// The rows whose first key columns equal `key`.
    std::span<const int> findAll(const Key& key) const;
    std::optional<int> find(const Key& key) const;

private:
    int compare(int row, const Key& key) const;

    std::vector<bool> descending_;
    std::vector<std::vector<Value>> columns_;
    std::vector<int> order_;
};

}  // namespace talvo
