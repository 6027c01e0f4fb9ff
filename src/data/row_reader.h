// Hands out a table's rows one at a time as stored bytes, reading neighbours together.
// Its user holds a `ReadLock` on the table's directory.
#pragma once

#include "data/row_filter.h"
#include "xbase/tables/table.h"

namespace talvo {

class RowReader {
public:
    explicit RowReader(Table table);

    /// Begins again: with the rows `chosen`, which ascend, or else with all. A pass over all holds each row against
    /// the entries of `unmet` as it reads it, and finishes `unmet` at its end. Both must outlive the reading.
    void start(std::optional<std::vector<int>> chosen, const RowFilter* filter = nullptr,
               Table::PassCheck* unmet = nullptr);
    /// Goes to the next row that passes the filter; false after the last.
    bool next();

    int recno() const { return recno_; }
    const char* bytes() const { return block_.data() + static_cast<size_t>(recno_ - first_) * rowSize_; }
    /// The whole row, with its memos.
    const Record& record();

    /// Reads the whole table once and for all if it is small, for a user who will ask for its rows over and over.
    void keepIfSmall();

private:
    int lastToRead() const;
    void read(int first, int last);

    Table table_;
    Record record_;
    int rowSize_;
    int count_;
    std::optional<std::vector<int>> chosen_;
    const RowFilter* filter_ = nullptr;
    Table::PassCheck* unmet_ = nullptr;
    int taken_ = 0;
    int recno_ = 0;
    std::vector<char> block_;
    int first_ = 0;  // The rows in the block.
    int last_ = -1;
};

}  // namespace talvo
