/*
 * Walks a table's rows, all or a chosen ascending list, through one block of bytes in memory. When
 * next reaches a row outside the block, lastToRead decides how far to read on and read replaces
 * the block. start leaves the block alone, so a table that keepIfSmall has loaded serves later
 * passes from memory.
 */
#include "data/row_reader.h"

#include <utility>

namespace talvo {
namespace {

/// Small enough to stay in the processor's cache.
constexpr int blockBytes = 256 * 1024;
/// Reading past this many unwanted bytes costs about as much as a read of its own.
constexpr int gapBytes = 4 * 1024;
constexpr qint64 smallTableBytes = 16 * 1024 * 1024;

}  // namespace

RowReader::RowReader(Table table)
    : table_(std::move(table)), record_(table_.blank()), rowSize_(record_.schema().rowSize()), count_(table_.count())
{
}

void RowReader::start(std::optional<std::vector<int>> chosen, const RowFilter* filter, Table::PassCheck* unmet)
{
    chosen_ = std::move(chosen);
    filter_ = filter;
    unmet_ = unmet;
    taken_ = 0;
}

bool RowReader::next()
{
    for (const int end = chosen_ ? static_cast<int>(chosen_->size()) : count_; taken_ < end;) {
        recno_ = chosen_ ? (*chosen_)[taken_] : taken_ + 1;
        // Counted before the read, because lastToRead looks for the following wanted rows from
        // taken_ on.
        ++taken_;
        if (recno_ < first_ || recno_ > last_) read(recno_, lastToRead());
        if (unmet_) unmet_->meet(recno_, {bytes(), static_cast<size_t>(rowSize_)});
        if (!filter_ || (filter_->needsRecord() ? filter_->matches(record()) : filter_->matches(bytes(), recno_)))
            return true;
    }
    // Cleared as it is finished, so that another call after the end does not finish it twice.
    if (unmet_) std::exchange(unmet_, nullptr)->finish();
    return false;
}

const Record& RowReader::record()
{
    if (record_.recno() == recno_) return record_;
    if (record_.schema().slotCount() > 0)
        record_ = table_.read(recno_);
    else
        record_.load(recno_, {bytes(), static_cast<size_t>(rowSize_)});
    return record_;
}

void RowReader::keepIfSmall()
{
    const bool kept = first_ == 1 && last_ == count_;
    if (!kept && count_ > 0 && qint64{count_} * rowSize_ <= smallTableBytes) read(1, count_);
}

int RowReader::lastToRead() const
{
    const int farthest = std::min(count_, recno_ + blockBytes / rowSize_);
    if (!chosen_) return farthest;
    int last = recno_;
    for (auto wanted = chosen_->begin() + taken_; wanted != chosen_->end(); ++wanted) {
        // With rows of 200 bytes, 4096 / 200 allows 20 unwanted rows between two wanted ones; a
        // wider gap ends the block.
        if (*wanted > farthest || *wanted - last > 1 + gapBytes / rowSize_) break;
        last = *wanted;
    }
    return last;
}

void RowReader::read(int first, int last)
{
    const int wanted = last - first + 1;
    block_.resize(static_cast<size_t>(wanted) * rowSize_);
    // Marks the block as empty before its bytes are replaced, so that after a failed read no row
    // is taken from it.
    last_ = -1;
    if (first < 1 || last > count_ || table_.readRows(first, block_) < wanted) {
        throw TableError(TableFault::IndexDamaged,
                         QString("The index of %1 does not match the table.").arg(table_.path()));
    }
    first_ = first;
    last_ = last;
}

}  // namespace talvo
