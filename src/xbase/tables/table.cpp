// Reading a table. Writing it is in table_writing.cpp.
#include "xbase/tables/table.h"

#include "base/paths.h"
#include "xbase/tables/directory.h"
#include "xbase/tables/open_table.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace talvo {
namespace {

/// A table's files, unchanged by others for as long as this lives.
class Reading {
public:
    // The lock is taken before the files are asked for, as `files` needs one. The members are
    // declared in that order, so the lock is also the last to go.
    explicit Reading(OpenTable& table) : lock_(table.folder()), files_(table.files()) {}

    TableFiles* operator->() const { return files_.get(); }

    std::optional<Record> row(int recno) const
    {
        Record found(files_->rows.schema());
        if (!files_->read(recno, found)) return std::nullopt;
        return found;
    }

    /// An index that has come apart from its table must not hand out some other row.
    std::optional<Record> rowOf(const IndexTag& tag, const std::optional<IndexEntry>& entry) const
    {
        if (!entry) return std::nullopt;
        // A number without a row is as much a sign of damage as a row whose key differs from its
        // entry's.
        std::optional<Record> found = row(static_cast<int>(entry->recno));
        if (!found || tag.keys.keyOf(*found) != entry->key) indexDamaged();
        return found;
    }

    /// The first row from `place` on, if its key begins with `prefix`.
    std::optional<Record> firstFrom(const IndexTag& tag, const IndexPlace& place, std::string_view prefix = {}) const
    {
        std::optional<IndexEntry> first;
        // The visitor ends the walk at the first entry, whether it fits or not: in key order, keys
        // that begin with `prefix` would come right at the place. An empty prefix takes whatever
        // entry is there.
        tag.tree.walk(place, [&](std::string_view key, quint32 recno) {
            if (key.starts_with(prefix)) first = {std::string(key), recno};
            return false;
        });
        return rowOf(tag, first);
    }

    std::string keyOf(const IndexTag& tag, const Record& row) const
    {
        const Schema& schema = files_->rows.schema();
        // A row laid out for another schema is first copied into one of the table's own, because
        // the key maker works on the table's columns. The deletion mark is carried over in a step
        // of its own.
        if (row.schema() == schema) return tag.keys.keyOf(row);
        return tag.keys.keyOf(Record(schema).assign(row).setDeleted(row.isDeleted()));
    }

    [[noreturn]] void indexDamaged() const { files_->indexDamaged(); }

    const std::shared_ptr<TableFiles>& files() const { return files_; }

    /// Holds each row against its entry: a key changed in the file keeps the tree in order, and would hand out rows
    /// for keys they do not have. `keys` are the entries' keys, one after the other. The rows are read in record
    /// order, neighbours together, and without their memos, which no key holds.
    void checkEntries(const IndexTag& tag, const std::vector<int>& recnos, std::string_view keys) const
    {
        // Keys of one tag are equally long, so the length follows from the total: 3 entries with
        // 30 bytes of keys have 10 each. No entries would mean a division by zero.
        const size_t length = recnos.empty() ? 0 : keys.size() / recnos.size();
        std::vector<std::pair<int, size_t>> inOrder(recnos.size());
        for (size_t at = 0; at < recnos.size(); ++at) inOrder[at] = {recnos[at], at};
        // The second number of each pair remembers where the entry's key stands in `keys`, which
        // sorting by record would otherwise lose.
        if (!std::ranges::is_sorted(recnos)) std::ranges::sort(inOrder);

        const Schema& schema = files_->rows.schema();
        const size_t rowSize = schema.rowSize();
        constexpr int blockRows = 512;
        constexpr int gapRows = 8;
        Record row(schema);
        std::string block;
        std::string key;
        for (size_t next = 0; next < inOrder.size();) {
            const int first = inOrder[next].first;
            size_t end = next + 1;
            // Small gaps are read along to save separate reads. For records 3, 5 and 14, the step
            // of 2 joins 3 and 5 in one block of three rows, while the step of 9 exceeds `gapRows`
            // and starts another. A block spans at most 512 rows, which bounds the buffer.
            while (end < inOrder.size() && inOrder[end].first - inOrder[end - 1].first <= gapRows &&
                   inOrder[end].first - first < blockRows)
                ++end;
            const int rows = inOrder[end - 1].first - first + 1;
            block.resize(static_cast<size_t>(rows) * rowSize);
            // Fewer rows than asked for means that the table ends before a row that the index
            // names.
            if (files_->rows.read(first, block) < rows) indexDamaged();
            for (; next < end; ++next) {
                const auto [recno, at] = inOrder[next];
                // With `first` 3 and rows of 20 bytes, record 5 starts at byte 40 of the block.
                row.load(recno, std::string_view(block).substr((recno - first) * rowSize, rowSize));
                key.clear();
                tag.keys.appendKey(row, key);
                if (key != keys.substr(at * length, length)) indexDamaged();
            }
        }
    }

private:
    ReadLock lock_;
    std::shared_ptr<TableFiles> files_;
};

// Where a walk starts for a key prefix. Entries with equal keys are ordered by record number and
// those begin at 1, so 0 lies before the entries with these bytes and `afterAll` behind them.
IndexPlace startOf(const KeyPrefix& prefix)
{
    return {prefix.bytes, prefix.liesAfter ? IndexPlace::afterAll : 0};
}

}  // namespace

QString Table::name() const
{
    const QString fileName = state_->table->names().rows.toUpper();
    return fileName.endsWith(".DBF") ? fileName.chopped(4) : fileName;
}

QString Table::path() const
{
    return pathIn(state_->table->folder()->path(), state_->table->names().rows);
}

Directory Table::directory() const
{
    return Directory(state_->table->folder());
}

Schema Table::schema() const
{
    return Reading(*state_->table)->rows.schema();
}

std::vector<Tag> Table::tags() const
{
    const Reading files(*state_->table);
    std::vector<Tag> tags;
    // A missing or damaged index gives an empty list here instead of an exception; `checkIndex` is
    // the one that throws.
    if (const IndexFile* index = files->hasSoundIndex() ? files->index() : nullptr) {
        for (const IndexTag& tag : index->tags()) tags.push_back(tag.tag);
    }
    return tags;
}

void Table::checkIndex() const
{
    // Asking for the index is the whole check: it throws when the index should be there and is
    // missing or damaged. A table without tags passes.
    Reading(*state_->table)->index();
}

// Works in stages, from cheap to costly: is there to be an index, can it be opened, does it hold
// just the entries that the rows call for. Only when that last test fails are the entries of each
// tag compared one by one, to count what is wrong.
QStringList Table::indexFaults() const
{
    const Reading files(*state_->table);
    if (!files->rows.isIndexed()) return {};
    if (!files->hasSoundIndex()) {
        try {
            // Called for its exception, whose message becomes the one fault reported.
            files->index();
        } catch (const TableError& failure) {
            // A missing index has nothing to hold against the rows.
            if (failure.fault() == TableFault::IndexMissing) return {};
            return {failure.message()};
        }
    }
    // A sound index, the usual case, is told apart without gathering each entry on its own.
    if (files->index()->holdsExactly([&](const Visitor& visit) { files->scan(visit); })) return {};
    using Entry = std::pair<std::string, quint32>;
    const std::vector<IndexTag>& tags = files->index()->tags();
    std::vector<std::vector<Entry>> expected(tags.size());
    // One pass over the rows makes the expected entries of all tags, at the cost of holding them
    // in memory together.
    files->scan([&](const Record& row) {
        for (size_t at = 0; at < tags.size(); ++at)
            expected[at].emplace_back(tags[at].keys.keyOf(row), static_cast<quint32>(row.recno()));
    });
    QStringList faults;
    for (size_t at = 0; at < tags.size(); ++at) {
        std::vector<Entry> found;
        tags[at].tree.walk({}, [&](std::string_view key, quint32 recno) {
            found.emplace_back(key, recno);
            return true;
        });
        // `set_difference` needs both lists sorted by the same order, here that of the pairs and
        // not the order in which the tree was walked.
        std::ranges::sort(expected[at]);
        std::ranges::sort(found);
        std::vector<Entry> wrong;
        std::ranges::set_difference(found, expected[at], std::back_inserter(wrong));
        // With 10 entries found, 2 of them wrong, 8 match; if 9 were expected, 1 row has no entry.
        // A row whose key is wrong in the index counts on both sides, and an entry held twice
        // counts once as wrong.
        const qsizetype matched = std::ssize(found) - std::ssize(wrong);
        const qsizetype missing = std::max<qsizetype>(0, std::ssize(expected[at]) - matched);
        if (wrong.empty() && missing == 0) continue;
        faults << QString("Tag %1 of %2: %3 of its %4 entries do not match their rows, and %5 rows have no entry.")
                      .arg(tags[at].tag.name.toUpper(), path())
                      .arg(wrong.size())
                      .arg(found.size())
                      .arg(missing);
    }
    return faults;
}

int Table::count() const
{
    return Reading(*state_->table)->rows.count();
}

Record Table::read(int recno) const
{
    std::optional<Record> row = Reading(*state_->table).row(recno);
    if (!row) throw TableError(TableFault::NotFound, QString("'%1' has no record %2.").arg(path()).arg(recno));
    return std::move(*row);
}

int Table::readRows(int first, std::span<char> into) const
{
    return Reading(*state_->table)->rows.read(first, into);
}

std::optional<std::vector<int>> Table::rowsHolding(const QString& column, std::string_view bytes, size_t limit) const
{
    const Reading files(*state_->table);
    const Field* field = files->rows.schema().find(column);
    // The bytes are compared with the whole column, so they must have its full width, padding
    // included.
    if (!field || field->type != FieldType::Character || std::cmp_not_equal(bytes.size(), field->width))
        return std::nullopt;
    const std::vector<int>* rows = files->rowsHolding(*field, bytes);
    // The list is copied, since the map it comes from belongs to the files. No value means that
    // the answer is not at hand or exceeds `limit`, not that no row matches, so the caller has to
    // search in another way.
    return rows && rows->size() <= limit ? std::optional(*rows) : std::nullopt;
}

void Table::scan(const Visitor& visit) const
{
    // The temporary lives to the end of the statement, so the read lock is held through all the
    // visits.
    Reading(*state_->table)->scan(visit);
}

void Table::scan(const QString& tag, const Key& from, const Key& to, const Visitor& visit) const
{
    const Reading files(*state_->table);
    const IndexTag& order = files->tag(tag);
    // The end of the range is a prefix too, and keys are compared by that many bytes. If it is
    // "SM", a key "SMITH" is still inside and "SNOW" ends the walk. An empty `to` gives an empty
    // prefix, which no key exceeds.
    const std::string last = order.keys.prefixOf(to).bytes;
    const quint32 count = files->rows.count();
    // The order is fixed beforehand, so a visitor that changes keys meets each row once.
    std::vector<IndexEntry> entries;
    order.tree.walk(startOf(order.keys.prefixOf(from)), [&](std::string_view key, quint32 recno) {
        if (key.substr(0, last.size()) > last) return false;
        if (recno < 1 || recno > count) files.indexDamaged();
        entries.push_back({std::string(key), recno});
        return true;
    });
    // Each row is held against its entry: a key changed in the file keeps the tree in order, and would hand out rows
    // for keys they do not have. Once the visitor has written the table, its rows may rightly have other keys.
    Record row(files->rows.schema());
    std::string rowKey;
    // Taken before the first visit, so that any write by the visitor shows as a different count.
    const quint64 unchanged = files->rows.pages().changeCount();
    for (const IndexEntry& entry : entries) {
        // The numbers were within the table during the walk, so a row can be absent here only if
        // the table has changed since; it is passed over.
        if (!files->read(static_cast<int>(entry.recno), row)) continue;
        rowKey.clear();
        order.keys.appendKey(row, rowKey);
        if (rowKey != entry.key && files->rows.pages().changeCount() == unchanged) files.indexDamaged();
        // The same record is loaded anew for each entry, so a visitor that wants to keep a row has
        // to copy it, as `findAll` does.
        visit(row);
    }
}

std::vector<int> Table::recnos(const QString& tag, const Key& from, const Key& to, int limit) const
{
    // This lock spans both the walk and the check, so the entries are held against the rows as
    // they were when the index was walked.
    const Reading files(*state_->table);
    TagEntries found = entries(tag, from, to, limit);
    files.checkEntries(files->tag(tag), found.recnos, found.keys);
    return std::move(found.recnos);
}

// Collects entries without reading their rows: just the record numbers are checked for range.
// Whether the keys fit the rows is left to `checkEntries` or a `PassCheck`, for which the keys are
// returned as well.
Table::TagEntries Table::entries(const QString& tag, const Key& from, const Key& to, int limit) const
{
    const Reading files(*state_->table);
    const IndexTag& order = files->tag(tag);
    const std::string last = order.keys.prefixOf(to).bytes;
    const quint32 count = files->rows.count();
    TagEntries found{tag};
    order.tree.walk(startOf(order.keys.prefixOf(from)), [&](std::string_view key, quint32 recno) {
        if (std::ssize(found.recnos) >= limit || key.substr(0, last.size()) > last) return false;
        if (recno < 1 || recno > count) files.indexDamaged();
        found.recnos.push_back(static_cast<int>(recno));
        found.keys += key;
        return true;
    });
    // Each row has an entry in a tag, so an unbounded walk must yield as many as there are rows,
    // up to the limit. With 100 rows, a limit of 30 must give 30, and 99 entries under a limit of
    // 500 show damage.
    if (from.empty() && to.empty() && found.recnos.size() != std::min<size_t>(count, limit)) files.indexDamaged();
    return found;
}

void Table::checkEntries(const TagEntries& found) const
{
    const Reading files(*state_->table);
    files.checkEntries(files->tag(found.tag), found.recnos, found.keys);
}

struct Table::PassCheck::State {
    Table table;
    /// Keeps the tags' key makers for as long as the check lasts.
    std::shared_ptr<TableFiles> files;
    std::vector<TagEntries> walks;
    std::vector<const KeyMaker*> keys;         ///< Of each walk.
    // Entries are numbered through all walks in turn; `nextEntry` and `firstEntry_` refer to these
    // numbers.
    std::vector<std::pair<int, int>> entries;  ///< Each entry's walk and place in it.
    std::vector<int> nextEntry;                ///< For each entry, the next one that names the same row, or -1.
    quint64 unchanged = 0;
    Record row;
    std::string key;
};

// Prepares to check the entries of several walks while the caller passes over the rows, sparing a
// second read of them. `check` takes each row as it comes and `finish` reads those that did not.
// The read lock ends with this constructor, so later writes are noticed by the change count.
// Without entries, `state_` stays null and `firstEntry_` empty.
Table::PassCheck::PassCheck(const Table& table, std::vector<TagEntries> walks)
{
    size_t total = 0;
    for (const TagEntries& walk : walks) total += walk.recnos.size();
    if (total == 0) return;
    const Reading files(*table.state_->table);
    state_ = std::make_unique<State>(State{.table = table,
                                           .files = files.files(),
                                           .walks = std::move(walks),
                                           .unchanged = files->rows.pages().changeCount(),
                                           .row = Record(files->rows.schema())});
    // Indexed by record number, which starts at 1, so place 0 stays unused.
    firstEntry_.assign(static_cast<size_t>(files->rows.count()) + 1, -1);
    state_->entries.reserve(total);
    state_->nextEntry.reserve(total);
    for (size_t walk = 0; walk < state_->walks.size(); ++walk) {
        const std::vector<int>& recnos = state_->walks[walk].recnos;
        state_->keys.push_back(&files->tag(state_->walks[walk].tag).keys);
        for (size_t at = 0; at < recnos.size(); ++at) {
            // The walk has made sure that each names a row of the table.
            int& first = firstEntry_[recnos[at]];
            // Puts the entry at the head of its row's chain. If entries 2 and 5 both name record
            // 7, `firstEntry_[7]` ends as 5, `nextEntry[5]` as 2 and `nextEntry[2]` as -1.
            state_->nextEntry.push_back(first);
            first = static_cast<int>(state_->entries.size());
            state_->entries.emplace_back(static_cast<int>(walk), static_cast<int>(at));
        }
    }
}

// These are defaulted here and not in the class because destroying the pointer to `State` needs
// its complete type.
Table::PassCheck::PassCheck() = default;
Table::PassCheck::PassCheck(PassCheck&&) noexcept = default;
Table::PassCheck& Table::PassCheck::operator=(PassCheck&&) noexcept = default;
Table::PassCheck::~PassCheck() = default;

// Needs a check that was made with entries, and a `recno` within the table as it was then. `bytes`
// are the stored bytes of that row.
void Table::PassCheck::check(int recno, std::string_view bytes)
{
    State& state = *state_;
    // After a write, rows may rightly differ from the entries walked before. The whole check is
    // given up, and the emptied list makes `finish` return at once.
    if (state.files->rows.pages().changeCount() != state.unchanged) {
        firstEntry_.clear();
        return;
    }
    state.row.load(recno, bytes);
    // Taking the chain out marks the row as met: a second pass over it compares nothing, and
    // `finish` leaves it out.
    for (int entry = std::exchange(firstEntry_[recno], -1); entry >= 0; entry = state.nextEntry[entry]) {
        const auto [walk, at] = state.entries[entry];
        const TagEntries& found = state.walks[walk];
        const size_t length = found.keys.size() / found.recnos.size();
        state.key.clear();
        state.keys[walk]->appendKey(state.row, state.key);
        if (std::string_view(state.key) != std::string_view(found.keys).substr(at * length, length))
            Reading(*state.table.state_->table).indexDamaged();
    }
}

void Table::PassCheck::finish()
{
    if (firstEntry_.empty()) return;
    if (state_->files->rows.pages().changeCount() != state_->unchanged) return firstEntry_.clear();
    std::vector<TagEntries> unmet;
    // One list for each walk, in the same order, so that a walk's number finds its list.
    for (const TagEntries& walk : state_->walks) unmet.push_back({walk.tag});
    // Going by record number leaves each list in ascending order, which spares `checkEntries` the
    // sorting.
    for (size_t recno = 1; recno < firstEntry_.size(); ++recno) {
        for (int entry = firstEntry_[recno]; entry >= 0; entry = state_->nextEntry[entry]) {
            const auto [walk, at] = state_->entries[entry];
            const TagEntries& found = state_->walks[walk];
            const size_t length = found.keys.size() / found.recnos.size();
            unmet[walk].recnos.push_back(static_cast<int>(recno));
            unmet[walk].keys.append(std::string_view(found.keys).substr(at * length, length));
        }
    }
    // Cleared before the checks, which may throw, so that another call does not repeat them.
    firstEntry_.clear();
    for (const TagEntries& walk : unmet) state_->table.checkEntries(walk);
}

std::optional<Record> Table::find(const QString& tag, const Key& key) const
{
    const Reading files(*state_->table);
    const IndexTag& order = files->tag(tag);
    const KeyPrefix prefix = order.keys.prefixOf(key);
    // Finds the first row whose key begins with the given one; if the entry at that place has
    // another beginning, there is no match.
    return files.firstFrom(order, startOf(prefix), prefix.bytes);
}

std::vector<Record> Table::findAll(const QString& tag, const Key& key) const
{
    std::vector<Record> rows;
    // With the same key at both ends, the range is the keys that begin with it.
    scan(tag, key, key, [&rows](const Record& row) { rows.push_back(row); });
    return rows;
}

std::optional<Record> Table::findNearest(const QString& tag, const Key& key) const
{
    const Reading files(*state_->table);
    const IndexTag& order = files->tag(tag);
    // No prefix is demanded, so without a match this gives the row that follows in the tag's
    // order, or none past the end.
    return files.firstFrom(order, startOf(order.keys.prefixOf(key)));
}

std::optional<Record> Table::first(const QString& tag) const
{
    // An empty tag name stands for record order, here and in the methods below. With a tag, the
    // empty key starts the walk at its first entry.
    return tag.isEmpty() ? Reading(*state_->table).row(1) : findNearest(tag, {});
}

std::optional<Record> Table::last(const QString& tag) const
{
    const Reading files(*state_->table);
    if (tag.isEmpty()) return files.row(files->rows.count());
    const IndexTag& order = files->tag(tag);
    // An empty key with `afterAll` lies behind the whole tree, so the entry before it is the last.
    return files.rowOf(order, order.tree.lastBefore({{}, IndexPlace::afterAll}));
}

std::optional<Record> Table::next(const QString& tag, const Record& row) const
{
    const Reading files(*state_->table);
    if (tag.isEmpty()) return files.row(row.recno() + 1);
    const IndexTag& order = files->tag(tag);
    // Rows with equal keys follow one another by record number. From record 7 with key K, the
    // search starts at K and 8, past the row's own entry, and may find K and 9 or the next key.
    return files.firstFrom(order, {files.keyOf(order, row.original()), static_cast<quint32>(row.recno()) + 1});
}

std::optional<Record> Table::previous(const QString& tag, const Record& row) const
{
    const Reading files(*state_->table);
    if (tag.isEmpty()) return files.row(row.recno() - 1);
    const IndexTag& order = files->tag(tag);
    // The place is the row's own entry, which `lastBefore` leaves out: from K and 7 it may go to K
    // and 4, or to the last entry of the key before.
    return files.rowOf(order,
                       order.tree.lastBefore({files.keyOf(order, row.original()), static_cast<quint32>(row.recno())}));
}

QByteArray Table::prefixOf(const QString& tag, const Key& key) const
{
    return QByteArray::fromStdString(Reading(*state_->table)->tag(tag).keys.prefixOf(key).bytes);
}

QByteArray Table::keyOf(const QString& tag, const Record& row) const
{
    const Reading files(*state_->table);
    return QByteArray::fromStdString(files.keyOf(files->tag(tag), row));
}

}  // namespace talvo
