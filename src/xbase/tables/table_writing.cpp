// Changing a table's rows, and rewriting its files.
#include "xbase/tables/table.h"

#include "xbase/tables/replacement.h"

#include <QRegularExpression>

#include <cstring>

namespace talvo {
namespace {

using Renamed = std::vector<std::pair<QString, QString>>;

// Columns with a slot are compared by their text, since the row's own bytes do not hold it. For
// others equal bytes settle the matter without decoding, and unequal bytes still count as the same
// when they read as the same value.
bool differs(const Record& a, const Field& inA, const Record& b, const Field& inB)
{
    if (inA.slot >= 0 || inB.slot >= 0) return a.text(inA) != b.text(inB);
    return a.bytes(inA) != b.bytes(inB) && a.value(inA) != b.value(inB);
}

/// `stored` with what was changed in `row`; nothing when that conflicts with what others have changed.
std::optional<Record> merged(const Record& stored, const Record& row, Conflict conflict)
{
    const Record original = row.original();
    // Only `SameRow` treats a mark set or cleared by someone else as a conflict. Otherwise the
    // stored mark stays, unless this change touches it too.
    if (conflict == Conflict::SameRow && stored.isDeleted() != original.isDeleted()) return std::nullopt;
    Record result = stored;
    if (row.isDeleted() != original.isDeleted()) result.setDeleted(row.isDeleted());

    const bool sameColumns = row.schema() == stored.schema();
    for (const Field& field : row.schema().fields()) {
        const bool changed = row.isChanged(field);
        // `SameRow` must also compare the columns that this change leaves alone; in the other
        // modes they simply keep their stored values.
        if (!changed && conflict != Conflict::SameRow) continue;
        const Field* column = sameColumns ? &field : stored.schema().find(field.qname());
        // A row may come with other columns than the table's; those that the table lacks are
        // passed over, even when changed.
        if (!column) continue;
        // If the row was read with 5, now holds 6, and the table meanwhile has 7, this yields
        // nothing, except under `Never`, where 6 is written over the 7.
        if (conflict != Conflict::Never && differs(original, field, stored, *column)) return std::nullopt;
        if (changed) result.setValue(*column, row.value(field));
    }
    return result;
}

// Puts the changed texts into the memo file and their pointers into a copy of the row's bytes. The
// copy is loaded only after the loop, which still asks `row` what was changed and for its texts.
// Unchanged memos keep their old pointers.
void storeChangedMemos(Record& row, MemoFile& memos)
{
    std::string bytes(row.bytes());
    for (const Field& field : row.schema().fields()) {
        if (field.type == FieldType::Memo && row.isChanged(field)) memos.store(bytes, field, row.text(field));
    }
    row.load(row.recno(), bytes);
}

void checkExclusive(const OpenTable& table)
{
    if (!table.isExclusive()) throw Error(QString("File '%1' must be opened exclusively.").arg(table.names().rows));
}

// Each name is replaced at most once, by the first pair that matches, so the pairs a to b and b to
// a swap two columns.
QString newNameOf(const QString& name, const Renamed& renamed)
{
    for (const auto& [from, to] : renamed) {
        if (from.compare(name, Qt::CaseInsensitive) == 0) return to;
    }
    return name;
}

/// The tags that can still be made for `schema`, under the columns' new names.
std::vector<Tag> survivingTags(const std::vector<Tag>& tags, const Schema& schema, const Renamed& renamed)
{
    static const QRegularExpression wordBoundary("\\b");
    std::vector<Tag> surviving;
    for (Tag tag : tags) {
        // Splitting at word boundaries keeps the signs between the words, so joining restores the
        // expression. With `name` renamed to `title`, `upper(name)+surname` becomes
        // `upper(title)+surname`.
        QStringList words = tag.expression.split(wordBoundary);
        for (QString& word : words) word = newNameOf(word, renamed);
        tag.expression = words.join(QString());
        // `_deleted` is accepted although no column bears that name.
        const auto isThere = [&schema](const QString& name) { return name == "_deleted" || schema.find(name); };
        if (std::ranges::all_of(Expression(tag.expression).names(), isThere)) surviving.push_back(tag);
    }
    return surviving;
}

/// The same bytes under the columns' new names. An old column whose name another one takes gets none.
Schema withNewNames(const Schema& schema, const Renamed& renamed)
{
    std::vector<Field> fields = schema.fields();
    for (Field& field : fields) {
        const QString name = newNameOf(field.qname(), renamed).toLower();
        const auto takesName = [&](const auto& names) {
            return names.second.toLower() == name && names.first.toLower() != name && schema.find(names.first);
        };
        // If b is renamed to a while an old a stays, the old a loses its name here, so that only
        // b's values reach the new a. In a swap both columns have new names and neither is
        // blanked. A pair whose old column does not exist takes nothing.
        field.name = name == field.qname() && std::ranges::any_of(renamed, takesName) ? "" : name.toStdString();
    }
    return fields;
}

/// How the bytes of one layout's rows become those of another's: whole runs of columns that keep their form are
/// copied as they stand, the deletion mark with them, and the others converted value by value.
struct RowTransfer {
    RowTransfer(const Schema& from, const Schema& to)
    {
        // The first run is the deletion mark in byte 0; columns that follow it directly in both
        // layouts extend it.
        runs.push_back({0, 0, 1});
        for (const Field& source : from.fields()) {
            const Field* target = to.find(AnyColumn{source.name, source.type, 0, 0});
            if (!target) continue;
            // A column with a slot is never copied as bytes, since its text lies outside the row.
            const bool asStored = source.slot < 0 && target->slot < 0 && source.type == target->type &&
                                  source.width == target->width && source.decimals == target->decimals;
            if (!asStored) {
                converted.emplace_back(&source, target);
                continue;
            }
            Run& last = runs.back();
            // Columns of widths 10 and 5 at offsets 1 and 11 in both layouts join the mark in one
            // run of 16 bytes. A column dropped or inserted between them starts a new run.
            if (last.from + last.size == source.offset && last.to + last.size == target->offset)
                last.size += source.width;
            else
                runs.push_back({source.offset, target->offset, source.width});
        }
    }

    // `target` must already have the full length of a new row, as nothing is resized or checked
    // here. Bytes that no run covers keep what they held.
    void copy(std::string_view source, std::string& target) const
    {
        for (const Run& run : runs) std::memcpy(target.data() + run.to, source.data() + run.from, run.size);
    }

    struct Run {
        int from;
        int to;
        int size;
    };
    std::vector<Run> runs;
    // Old column first. The pointers lead into the two schemas, which must therefore outlive this
    // object.
    std::vector<std::pair<const Field*, const Field*>> converted;
};

}  // namespace

Record Table::append(const Record& row)
{
    Transaction transaction(state_->table->folder());
    const std::shared_ptr<TableFiles> files = state_->table->join();
    IndexFile* index = files->index();
    // The new number is taken before the row is added: with 41 rows stored, this one becomes 42,
    // and the index entry is made from the same record.
    Record stored = storedForm(row, files->rows.schema(), files->memos, files->rows.count() + 1);
    if (index) index->add(stored);
    files->rows.append(stored.bytes());
    transaction.commit();
    return stored;
}

void Table::appendFrom(const Table& source, const Filter& keep)
{
    // Opened before the scan, because a visitor may write only within a transaction that was
    // already open. The one that each `append` opens joins it.
    Transaction transaction(state_->table->folder());
    source.scan([&](const Record& row) {
        if (!keep || keep(row)) append(row);
    });
    transaction.commit();
}

void Table::update(Record& row, Conflict conflict)
{
    if (row.recno() == 0) throw Error(QString("The record is not in '%1' yet.").arg(path()));
    if (!row.isChanged()) return;
    Transaction transaction(state_->table->folder());
    const std::shared_ptr<TableFiles> files = state_->table->join();
    IndexFile* index = files->index();

    Record before(files->rows.schema());
    // A row that can no longer be read and a conflicting one end alike, in the `Changed` failure,
    // before anything is written.
    std::optional<Record> after = files->read(row.recno(), before) ? merged(before, row, conflict) : std::nullopt;
    if (!after) fail(TableFault::Changed, path());
    // Comes before the row is written, since storing the memos changes the pointers in its bytes.
    if (files->memos) storeChangedMemos(*after, *files->memos);
    if (index) index->change(before, *after);
    files->rows.write(row.recno(), after->bytes());
    transaction.commit();

    // The caller's record is touched only after the commit, so a failure before it leaves the
    // changes in place. A record with other columns keeps its own schema and takes the values
    // over, with the mark set separately.
    if (row.schema() == after->schema())
        row = std::move(*after);
    else
        row.assign(*after).setDeleted(after->isDeleted());
    row.markStored(row.recno());
}

void Table::zap()
{
    Transaction transaction(state_->table->folder());
    const std::shared_ptr<TableFiles> files = state_->table->join();
    if (IndexFile* index = files->index()) index->clear();
    if (files->memos) files->memos->clear();
    files->rows.clear();
    transaction.commit();
}

// The remaining rows close up, so record numbers from before may name other rows: when row 2 of 3
// is removed, row 3 becomes row 2. An unsound index yields no tags, so the last argument tells
// that case from a table without any.
void Table::pack()
{
    OpenTable& table = *state_->table;
    checkExclusive(table);
    Replacement replacement(table.folder());
    const auto unmarkedRows = [this](const Visitor& add) {
        scan([&add](const Record& row) {
            if (!row.isDeleted()) add(row);
        });
    };
    replacement.writeTable(table.names().rows, {schema(), tags(), unmarkedRows, !table.files()->hasSoundIndex()});
    replacement.finish();
}

void Table::reindex(const std::vector<Tag>& tags)
{
    OpenTable& table = *state_->table;
    checkExclusive(table);
    // An index file counts only once the table's header says so, which makes it safe to bring the file first.
    Transaction transaction(table.folder());
    // Without tags no index file is written, and only the header's flag is cleared.
    if (!tags.empty()) {
        Replacement replacement(table.folder());
        replacement.writeIndex(table.names().rows, tags);
        replacement.finish();
    }
    table.join()->rows.setIndexed(!tags.empty());
    transaction.commit();
}

void Table::restructure(const Schema& schema, const Renamed& renamed)
{
    restructureWith(schema, {.renamed = renamed});
}

// Each old row is copied run by run into a blank new one, then its remaining columns are converted
// by value, and `fill` comes last, so it sees and may overrule both. `relabelled` shows the old
// bytes under the new names, which is how the two layouts are matched.
void Table::restructureWith(const Schema& schema, const Restructuring& how)
{
    OpenTable& table = *state_->table;
    checkExclusive(table);
    Replacement replacement(table.folder());
    Record relabelled(withNewNames(this->schema(), how.renamed));
    const RowTransfer transfer(relabelled.schema(), schema);
    const Record blank(schema);
    std::string bytes;
    Record filled = blank;
    std::vector<std::pair<const Field*, const Field*>> converted;
    for (const auto& pair : transfer.converted)
        if (!how.given.contains(pair.second->qname(), Qt::CaseInsensitive)) converted.push_back(pair);
    std::vector<size_t> memos;
    // Renaming leaves the order of the columns alone, so one position finds a memo both in
    // `relabelled` and in the scanned row.
    for (size_t i = 0; i < relabelled.schema().fields().size(); ++i) {
        if (relabelled.schema().fields()[i].type == FieldType::Memo) memos.push_back(i);
    }
    const auto rows = [&](const Visitor& add) {
        scan([&](const Record& row) {
            if (!transfer.converted.empty()) {
                relabelled.load(row.recno(), row.bytes());
                for (const size_t i : memos)
                    relabelled.loadMemo(relabelled.schema().fields()[i], row.text(row.schema().fields()[i]));
            }
            // Starting from the blank row each time keeps values of the previous row out of new
            // columns and of those in `how.given`.
            bytes = blank.bytes();
            transfer.copy(row.bytes(), bytes);
            if (schema.slotCount() > 0) filled = blank;  // Memos that the old rows lack start empty.
            filled.load(0, bytes);
            for (const auto& [from, to] : converted) filled.setValue(*to, relabelled.value(*from));
            if (how.fill) how.fill(row, filled);
            add(filled);
        });
    };
    // A table that is to go without its tags for a while must still read as indexed, so that it is rebuilt.
    const bool wasIndexed = table.files()->rows.isIndexed();
    std::vector<Tag> newTags = how.buildTags ? survivingTags(tags(), schema, how.renamed) : std::vector<Tag>{};
    // Without `buildTags`, a table that had an index is written as one whose index is missing,
    // while one that had none stays without.
    const bool indexIsMissing = how.buildTags ? !table.files()->hasSoundIndex() : wasIndexed;
    replacement.writeTable(table.names().rows, {schema, std::move(newTags), rows, indexIsMissing});
    replacement.finish();
}

}  // namespace talvo
