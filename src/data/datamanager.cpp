/*
 * Merges the stored rows of a table with a buffer of changed ones, so that moves and searches see
 * a single sequence. Both take the best candidate from either source, and `standOn` makes it
 * current. Writes go to the buffer under the row's record number, and `save` carries them to the
 * table. Moves, searches and `add` first drop a buffer whose save has failed.
 */
#include "data/datamanager.h"

namespace talvo {
namespace {

// Added rows are numbered from here until they are saved. That sorts them behind stored rows with
// the same key, and among themselves in the order of adding.
constexpr int firstAdded = 1 << 30;

bool isAdded(const Record& row)
{
    return row.recno() >= firstAdded;
}

/// A master's save counter tells of other people's edits. Postings and recalculated balances change its row without
/// counting, and must neither stop an edit nor be undone by it.
Conflict conflictFor(const Table& table, const Record& row)
{
    constexpr Column<int> save_id{"save_id"};
    // The column and the record number are checked before the read. A table without the counter,
    // or a record beyond the table's end, gets `SameRow`.
    const bool nobodyElseSaved =
        row.has(save_id) && row.recno() <= table.count() && table.read(row.recno())[save_id] == row.original()[save_id];
    return nobodyElseSaved ? Conflict::SameColumn : Conflict::SameRow;
}

}  // namespace

// Keeps pointers to the session and the table definition, so both must outlive this object and its
// copies.
datamanager::datamanager(DataSession& session, const Kursor& kursor)
    : session_(&session), definition_(&kursor.table), table_(session.table(kursor.table)), tag_(kursor.cDefaultTag)
{
}

Record datamanager::getDataObject()
{
    if (!current()) return table_.blank();
    Record row = *current_;
    // The caller's copy of an added row carries record number 0, so the provisional number stays
    // inside.
    row.markStored(isAdded(row) ? 0 : row.recno());
    return row;
}

void datamanager::writeDataObject(const Record& values)
{
    if (!current()) throw Error(QString("There is no current record of %1 to write to.").arg(table_.name()));
    // On a copy, so that a value that does not fit leaves the row as it was.
    current_ = Record(*current_).assign(values);
    // This is where an added row enters the buffer. Later writes to the same row replace its
    // entry.
    buffer_.insert_or_assign(current_->recno(), *current_);
}

bool datamanager::setDeleted(bool deleted)
{
    if (!current()) return false;
    buffer_.insert_or_assign(current_->recno(), current_->setDeleted(deleted));
    return true;
}

void datamanager::add()
{
    giveUpFailedSave();
    Record row = table_.blank();
    // One more than the highest buffered number, but at least `firstAdded`: a buffer that holds
    // only record 7 still gives `firstAdded`. An added row that was not written to is not in the
    // buffer, so its number is used again.
    row.markStored(std::max(firstAdded, buffer_.empty() ? 0 : buffer_.rbegin()->first + 1));
    standOn(row);
}

void datamanager::reread()
{
    if (!positioned_ || !current_ || isAdded(*current_) || buffer_.contains(current_->recno())) return;
    // The lock spans the count and the read, so both see the table in the same state.
    const ReadLock moment(table_.directory());
    current_ = current_->recno() <= table_.count() ? Row(table_.read(current_->recno())) : std::nullopt;
}

Move datamanager::goTop()
{
    giveUpFailedSave();
    standOn(neighbour(std::nullopt, true));
    return Move::AtBeginning;
}

Move datamanager::goBottom()
{
    giveUpFailedSave();
    standOn(neighbour(std::nullopt, false));
    return Move::AtEnd;
}

Move datamanager::goNext()
{
    giveUpFailedSave();
    const Row next = current() ? neighbour(current_, true) : std::nullopt;
    // A move that finds nothing leaves the current row as it is.
    return next && standOn(next) ? Move::Moved : Move::AtEnd;
}

Move datamanager::goPrevious()
{
    giveUpFailedSave();
    // Without a current row, this steps back from behind the end and lands on the last row, while
    // `goNext` stays at the end.
    const Row previous = neighbour(current(), false);
    return previous && standOn(previous) ? Move::Moved : Move::AtBeginning;
}

bool datamanager::go(const Key& key, const QString& tag)
{
    giveUpFailedSave();
    if (buffer_.empty()) return standOn(table_.find(tag, key));
    // The first stored match may have been changed in the buffer and no longer fit, so all matches
    // are fetched. Buffered rows are tested by the key that they have now.
    const QByteArray sought = table_.prefixOf(tag, key);
    return standOn(firstOf(table_.findAll(tag, key), tag,
                           [&](const Record& row) { return table_.keyOf(tag, row).startsWith(sought); }));
}

bool datamanager::locate(const Condition& condition)
{
    giveUpFailedSave();
    if (buffer_.empty()) return standOn(session_->locate(*definition_, condition));
    const Cursor stored = session_->select(*definition_, condition);
    // The empty tag ranks the candidates by record number, whatever order the moves follow.
    return standOn(
        firstOf({stored.begin(), stored.end()}, {}, [&](const Record& row) { return condition.matches(row); }));
}

void datamanager::save()
{
    // A current added row that was not written to is missing from the buffer, and joins it here.
    if (current_ && isAdded(*current_)) buffer_.try_emplace(current_->recno(), *current_);
    const int standing = current_ ? current_->recno() : 0;
    // The map runs by record number, so updates come before appends. An appended row takes on the
    // record that the table returns, while its map key keeps the provisional number, which is what
    // `standing` is compared with. After an error, some entries may already have been replaced
    // this way.
    for (auto& [recno, row] : buffer_) {
        if (isAdded(row))
            row = table_.append(row);
        else
            table_.update(row, conflictFor(table_, row));
        if (recno == standing) current_ = row;
    }
    buffer_.clear();
    failed_ = false;
}

void datamanager::cancel()
{
    buffer_.clear();
    failed_ = false;
    // An added row has nothing stored to go back to. A stored one is read afresh, which works only
    // because the buffer is already empty: `reread` skips buffered rows.
    if (current_ && isAdded(*current_)) current_.reset();
    reread();
}

datamanager::Row& datamanager::current()
{
    if (!positioned_) goTop();
    return current_;
}

bool datamanager::standOn(Row row)
{
    // A search without a result counts as a position too, so `current` does not go to the top
    // after it.
    positioned_ = true;
    current_ = std::move(row);
    return current_.has_value();
}

void datamanager::giveUpFailedSave()
{
    if (failed_) cancel();
}

/// The row after or before `from`; from nowhere, the first or the last.
datamanager::Row datamanager::neighbour(const Row& from, bool forward) const
{
    // Stored versions of buffered rows are passed over, since their key may have changed. If B
    // among A, B, C was changed to D, the step from A skips B and finds C, and D loses to C in the
    // loop below.
    Row nearest = storedNeighbour(from, forward);
    while (nearest && buffer_.contains(nearest->recno())) nearest = storedNeighbour(nearest, forward);
    // Going backward the comparison is turned round, so "first" means nearest in the direction of
    // travel.
    const auto comesFirst = [&](const Record& a, const Record& b) {
        return forward ? placeOf(a, tag_) < placeOf(b, tag_) : placeOf(b, tag_) < placeOf(a, tag_);
    };
    for (const auto& [recno, row] : buffer_) {
        if ((!from || comesFirst(*from, row)) && (!nearest || comesFirst(row, *nearest))) nearest = row;
    }
    return nearest;
}

datamanager::Row datamanager::storedNeighbour(const Row& from, bool forward) const
{
    if (!from) return forward ? table_.first(tag_) : table_.last(tag_);
    // In record order an added row lies behind all stored ones.
    if (tag_.isEmpty() && isAdded(*from)) return forward ? std::nullopt : table_.last();
    // The step starts from the key that the row has now, not from the one that it was stored with.
    Record here = *from;
    here.markStored(here.recno());
    return forward ? table_.next(tag_, here) : table_.previous(tag_, here);
}

std::pair<std::string, int> datamanager::placeOf(const Record& row, const QString& tag) const
{
    // The record number decides between equal keys, and alone when there is no tag.
    return {tag.isEmpty() ? std::string() : table_.keyOf(tag, row).toStdString(), row.recno()};
}

/// The first in `tag` of the `stored` rows that the buffer does not replace and the buffered rows that are `wanted`.
datamanager::Row datamanager::firstOf(const std::vector<Record>& stored, const QString& tag,
                                      const std::function<bool(const Record&)>& wanted) const
{
    // Relies on `stored` being in the order of `tag`, so that the first row kept is the best of
    // them.
    const auto kept = std::ranges::find_if(stored, [&](const Record& row) { return !buffer_.contains(row.recno()); });
    Row first = kept == stored.end() ? std::nullopt : Row(*kept);
    for (const auto& [recno, row] : buffer_) {
        if (wanted(row) && (!first || placeOf(row, tag) < placeOf(*first, tag))) first = row;
    }
    return first;
}

}  // namespace talvo
