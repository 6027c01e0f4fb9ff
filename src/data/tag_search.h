// Narrows a condition down to a few rows by the table's tags, where that is quicker than a pass over the table.
#pragma once

#include "data/condition.h"
#include "xbase/tables/table.h"

namespace talvo {

class TagSearch {
public:
    explicit TagSearch(Table table);

    /// How to find the rows that meet a condition.
    struct Plan {
        /// Ascending record numbers that include every row meeting it; none when a pass is the better way.
        std::optional<std::vector<int>> recnos;
        /// For that pass: the entries of the walks that were given up, which it holds against their rows.
        Table::PassCheck unmet;
    };
    Plan plan(const Condition& condition) const;
    /// What `plan` finds, with the entries of walks given up already held against their rows.
    std::optional<std::vector<int>> candidates(const Condition& condition) const;

private:
    /// A tag with the plain columns that its key begins with.
    struct UsableTag {
        QString name;
        std::vector<const Field*> columns;
    };

    /// The walks that find the rows, not yet held against them.
    std::optional<std::vector<Table::TagEntries>> search(const Condition::Node& node, size_t limit) const;

    Table table_;
    Schema schema_;
    std::vector<UsableTag> tags_;
    /// Walks of the current search that found more rows than it could use.
    mutable std::vector<Table::TagEntries> tooLong_;
};

}  // namespace talvo
