/*
 * Finds the rows of a table or cursor that may meet a plan's constraints and walks over them.
 * `Scan::start` tries a record number first, then the plan's hashes if enough has been spent, and
 * then tags, the column map or a whole pass. After it, `next` has to return true before `cell` or
 * `recno` is asked. Plans belong to the source, so its scans share their costs and hashes. An
 * unset `Chosen` stands for all rows, an empty one for none.
 */
#include "data/query/source.h"

#include <algorithm>

namespace talvo {
namespace {

/// A seek takes about as long as a pass over this many rows.
constexpr int seekCost = 50;

size_t combined(size_t hash, const Cell& cell)
{
    // The order counts: cell hashes 2 and 5 give 2 * 31 + 5 = 67, but 5 and 2 give 157. Rows and
    // operands must therefore be combined in the order of the plan's constraints.
    return hash * 31 + cell.hash();
}

/// Whether `Condition` compares a column with this value just as SQLite does.
bool comparesAlike(const Field& field, const Value& value)
{
    // Answering false costs time but loses no rows, because `conditionOf` then leaves the
    // comparison out and SQLite makes it.
    switch (field.type) {
    case FieldType::DateTime: return false;
    // SQLite sees a date as text, so a spelling such as 2024-3-9 would not equal the stored day
    // there.
    case FieldType::Date:
        return value.type() == Value::Type::Text && value.text() == value.date().toString(Qt::ISODate);
    case FieldType::Logical: return value.type() == Value::Type::Number && (value == 0 || value == 1);
    default: return value.type() == (field.isText() ? Value::Type::Text : Value::Type::Number);
    }
}

}  // namespace

// `moment_` is declared before the table, its tags and the count, so these are set up while the
// lock is held, and the lock is released after the table and tags are gone.
Source::Source(const Table& table, Carrier& carrier)
    : carrier_(carrier), moment_(std::in_place, table.directory()), table_(table), tags_(table),
      schema_(table.schema()), count_(table.count())
{
}

// Keeps a pointer and takes the size once, so the cursor has to outlive the source and keep its
// rows meanwhile.
Source::Source(const Cursor& cursor, Carrier& carrier)
    : carrier_(carrier), cursor_(&cursor), schema_(cursor.schema()), count_(cursor.size())
{
}

// Defined here because deleting the scans needs the complete `Scan`, which the header defines
// after `Source`.
Source::~Source() = default;

int Source::addPlan(std::vector<Constraint> constraints)
{
    // Plans are appended and not removed, so a number stays valid as long as the source.
    plans_.push_back({std::move(constraints)});
    return static_cast<int>(plans_.size()) - 1;
}

Source::Scan& Source::takeScan()
{
    // `scans_` owns the scans and `idle_` just points to them. A table joined to itself has two
    // open at once and so gets two different ones.
    if (idle_.empty()) return *scans_.emplace_back(std::make_unique<Scan>(*this));
    Scan* scan = idle_.back();
    idle_.pop_back();
    return *scan;
}

Source::Scan::Scan(Source& source) : source_(source)
{
    // Without a table there is no reader, and its absence tells the other methods to walk over the
    // cursor.
    if (source.table_) reader_.emplace(*source.table_);
}

void Source::Scan::start(int planNumber, const std::vector<Operand>& operands)
{
    Plan& plan = source_.plans_[planNumber];
    // Must come first: `begin` applies whatever filter is set, and one left from the last asking
    // would hide rows.
    filter_.reset();
    if (Chosen rows = findByRecno(plan, operands)) return begin(std::move(rows));
    // With 1000 rows and 5 found by each asking, one asking costs 50 + 5 * 50 / 5 = 100, so the
    // eleventh comes here with 1000 spent. An asking that takes a whole pass spends 1000 at once,
    // so the second comes here.
    if (plan.spent >= source_.count_) {
        if (reader_) reader_->keepIfSmall();
        if (Chosen rows = findByHash(plan, operands)) return begin(std::move(rows));
    }

    Condition condition;
    for (size_t at = 0; at < operands.size(); ++at) {
        condition &= conditionOf(plan.constraints[at], operands[at]);
        plan.spent += static_cast<qint64>(operands[at].list.size()) * seekCost;
    }
    Chosen rows = source_.tags_ ? source_.tags_->candidates(condition) : std::nullopt;
    // If this finds no narrower choice either, `rows` stays unset and the scan passes over the
    // whole source.
    if (!rows && source_.table_) rows = rowsByColumnMap(*source_.table_, condition);
    plan.spent += rows ? seekCost + static_cast<qint64>(rows->size()) * seekCost / 5 : source_.count_;
    if (!condition.isEmpty()) filter_.emplace(condition, source_.schema_);
    begin(std::move(rows));
}

void Source::Scan::begin(Chosen chosen)
{
    // The reader gets a pointer to the filter, which therefore stays in the scan until the next
    // `start`.
    if (reader_) return reader_->start(std::move(chosen), filter_ ? &*filter_ : nullptr);
    chosen_ = std::move(chosen);
    taken_ = 0;
}

bool Source::Scan::next()
{
    if (reader_) return reader_->next();
    for (const int end = chosen_ ? static_cast<int>(chosen_->size()) : source_.count_; taken_ < end;) {
        // Record numbers count from 1, while the cursor is indexed from 0.
        recno_ = chosen_ ? (*chosen_)[taken_] : taken_ + 1;
        ++taken_;
        if (!filter_ || filter_->matches((*source_.cursor_)[recno_ - 1])) return true;
    }
    return false;
}

Cell Source::Scan::cell(int column)
{
    const std::vector<Field>& fields = source_.schema_.fields();
    const char* bytes = reader_ ? reader_->bytes() : (*source_.cursor_)[recno_ - 1].bytes().data();
    // The two columns after the schema's are the record number and the deletion mark, an asterisk
    // in the row's first byte, given as 1 or 0.
    if (column >= static_cast<int>(fields.size()))
        return {.type = Cell::Type::Whole, .whole = column == source_.recnoColumn() ? recno() : bytes[0] == '*'};

    const Field& field = fields[column];
    if (const std::optional<Cell> stored = source_.carrier_.cellOf(field, bytes)) return *stored;
    const Value value = (reader_ ? reader_->record() : (*source_.cursor_)[recno_ - 1]).value(field);
    return source_.carrier_.cellOf(value.isNone() ? Value(0) : value);
}

bool Source::Scan::isHashed(const Constraint& constraint) const
{
    // `hashRows` and `findByHash` both ask this, so they combine the same columns.
    return constraint.comparison == Comparison::Equal && !constraint.isList &&
           constraint.column < source_.recnoColumn();
}

bool Source::Scan::isComparable(const Constraint& constraint, const Cell& cell) const
{
    const Field& field = source_.schema_.fields()[constraint.column];
    const bool holdsText = !field.isNumber() && field.type != FieldType::Logical;
    // SQLite may convert '5' to 5 before comparing, but the hashes of the two cells need not
    // agree, so unlike kinds must not be looked up by hash.
    return cell.type == Cell::Type::Null || holdsText == (cell.type == Cell::Type::Text);
}

Source::Scan::Chosen Source::Scan::findByRecno(const Plan& plan, const std::vector<Operand>& operands) const
{
    for (size_t at = 0; at < operands.size(); ++at) {
        const Constraint& constraint = plan.constraints[at];
        const Cell& wanted = operands[at].cell;
        if (constraint.column != source_.recnoColumn() || constraint.comparison != Comparison::Equal) continue;
        if (wanted.type != Cell::Type::Whole) continue;
        // Tested before narrowing to int. Of 1000 rows, 7 gives that one row, while 0 or 1001
        // gives an empty list and thus no rows.
        const bool exists = wanted.whole >= 1 && wanted.whole <= source_.count_;
        return std::vector<int>(exists ? 1 : 0, static_cast<int>(wanted.whole));
    }
    return std::nullopt;
}

Source::Scan::Chosen Source::Scan::findByHash(Plan& plan, const std::vector<Operand>& operands)
{
    std::optional<size_t> hash;
    for (size_t at = 0; at < operands.size(); ++at) {
        if (!isHashed(plan.constraints[at])) continue;
        if (!isComparable(plan.constraints[at], operands[at].cell)) return std::nullopt;
        hash = combined(hash.value_or(0), operands[at].cell);
    }
    if (!hash) return std::nullopt;
    if (!plan.hashed) hashRows(plan);

    std::vector<int> rows;
    // Row numbers start at 1, so the pair with 0 sorts before all entries of this hash. Their
    // numbers ascend, which keeps the record order. Rows whose hashes merely coincide are given
    // too.
    for (auto entry = std::ranges::lower_bound(*plan.hashed, std::pair(*hash, 0));
         entry != plan.hashed->end() && entry->first == *hash; ++entry)
        rows.push_back(entry->second);
    return rows;
}

void Source::Scan::hashRows(Plan& plan)
{
    plan.hashed.emplace().reserve(source_.count_);
    // Walks with this very scan, which `start` sets to the found rows afterwards. It relies on the
    // filter being unset, as the hashes must cover all rows for later operands.
    for (begin(std::nullopt); next();) {
        size_t hash = 0;
        for (const Constraint& constraint : plan.constraints) {
            if (isHashed(constraint)) hash = combined(hash, cell(constraint.column));
        }
        plan.hashed->emplace_back(hash, recno());
    }
    std::ranges::sort(*plan.hashed);
}

Condition Source::Scan::conditionOf(const Constraint& constraint, const Operand& operand) const
{
    // A comparison with NULL is not true for any row.
    if (!constraint.isList && operand.cell.type == Cell::Type::Null) return Condition::never();
    if (constraint.column >= source_.recnoColumn()) return {};
    const Field& field = source_.schema_.fields()[constraint.column];
    const auto alike = [&](const Value& value) { return comparesAlike(field, value); };
    // One value that compares differently drops the whole list, since leaving out just that value
    // could lose rows.
    if (constraint.isList)
        return std::ranges::all_of(operand.list, alike) ? Condition::oneOf(field.qname(), operand.list) : Condition();
    const Value value = source_.carrier_.valueOf(operand.cell);
    return alike(value) ? Condition(field.qname(), constraint.comparison, value) : Condition();
}

}  // namespace talvo
