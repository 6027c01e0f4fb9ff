#include "data/tag_search.h"

#include "base/text.h"

#include <algorithm>
#include <utility>

namespace talvo {
namespace {

using Node = Condition::Node;
using Kind = Node::Kind;
using Nodes = std::vector<const Node*>;
/// What a way of searching found: its walks, whose rows are held against their entries only once it is chosen.
using Walks = std::vector<Table::TagEntries>;
using Found = std::optional<Walks>;

size_t sizeOf(const Found& found)
{
    size_t size = 0;
    for (const Table::TagEntries& walk : *found) size += walk.recnos.size();
    return size;
}

/// Fetching rows one by one beats a pass while they are less than this part of the table.
constexpr int passShare = 8;
/// So few rows are fetched without asking whether another tag would find fewer.
constexpr size_t fewRows = 32;

struct KeyRange {
    Key from;
    Key to;
};

struct Seek {
    QString tag;
    std::vector<KeyRange> ranges;
    int strength = 0;  ///< Two for each equal column, and one for a range after them.
};

void gather(const Node& node, Kind joint, Nodes& into)
{
    if (node.kind != joint) return into.push_back(&node);
    for (const Condition& operand : node.operands) gather(*operand.node(), joint, into);
}

/// The value as a term of a key, when the key can say it. Text that is cut only widens the search.
std::optional<Value> termFor(const Field& column, const Value& value)
{
    if (column.type == FieldType::Date) return value.date();
    if (column.type == FieldType::Character) {
        const QString text = value.text().left(column.width);
        return std::ranges::all_of(text, inCodePage) ? std::optional<Value>(text) : std::nullopt;
    }
    const Decimal number = value.number();
    const bool fits = number == number.truncate(0) && number.abs() <= std::numeric_limits<qint32>::max();
    return fits ? std::optional<Value>(number) : std::nullopt;
}

/// The fewest values of which the tests make `column` one.
std::optional<std::vector<Value>> equalTerms(const Field& column, const Nodes& tests)
{
    std::optional<std::vector<Value>> fewest;
    for (const Node* test : tests) {
        if (test->column != column.name || test->comparison != Comparison::Equal) continue;
        std::vector<Value> terms;
        for (const Value& value : test->values) {
            if (const std::optional<Value> term = termFor(column, value)) terms.push_back(*term);
        }
        if (terms.size() == test->values.size() && (!fewest || terms.size() < fewest->size())) fewest = terms;
    }
    return fewest;
}

/// The tightest bounds that the tests put on `column`; None where it is open.
std::pair<Value, Value> boundTerms(const Field& column, const Nodes& tests)
{
    Value low;
    Value high;
    const auto raise = [&](const Value& term) { low = low.isNone() ? term : std::max(low, term); };
    const auto lower = [&](const Value& term) { high = high.isNone() ? term : std::min(high, term); };
    for (const Node* test : tests) {
        if (test->kind != Kind::Compare || test->column != column.name) continue;
        const std::optional<Value> term = termFor(column, test->values[0]);
        if (!term) continue;
        const Comparison how = test->comparison;
        if (how == Comparison::Greater || how == Comparison::GreaterOrEqual) raise(*term);
        if (how == Comparison::Less || how == Comparison::LessOrEqual) lower(*term);
        if (how == Comparison::StartsWith && column.type == FieldType::Character) {
            raise(padRight(term->text(), column.width, QChar(0)));
            lower(padRight(term->text(), column.width, QChar(0xFF)));
        }
    }
    return {low, high};
}

Seek seekFor(const QString& tag, const std::vector<const Field*>& columns, const Nodes& tests)
{
    Seek seek{tag, {KeyRange{}}};
    for (const Field* column : columns) {
        const std::optional<std::vector<Value>> terms = equalTerms(*column, tests);
        if (!terms || (terms->size() > 1 && seek.ranges.size() > 1)) {
            const auto [low, high] = boundTerms(*column, tests);
            for (KeyRange& range : seek.ranges) {
                if (!low.isNone()) range.from.push_back(low);
                if (!high.isNone()) range.to.push_back(high);
            }
            seek.strength += !low.isNone() || !high.isNone();
            break;
        }
        std::vector<KeyRange> longer;
        for (const KeyRange& range : seek.ranges) {
            for (const Value& term : *terms) {
                longer.push_back(range);
                longer.back().from.push_back(term);
                longer.back().to.push_back(term);
            }
        }
        seek.ranges = std::move(longer);
        seek.strength += 2;
    }
    return seek;
}

/// All that `find` gives for the parts, unless that is more than `limit` or it gives up on one.
/// Walks that gave more than `limit` go to `tooLong`.
template <class Part, class Find>
Found unionOf(const std::vector<Part>& parts, size_t limit, Walks& tooLong, const Find& find)
{
    if (parts.size() > std::max(limit, fewRows)) return std::nullopt;
    Walks all;
    size_t size = 0;
    for (const Part& part : parts) {
        Found found = find(part, limit - size);
        if (!found) return std::nullopt;
        size += sizeOf(found);
        if (size > limit) {
            std::ranges::move(all, std::back_inserter(tooLong));
            std::ranges::move(*found, std::back_inserter(tooLong));
            return std::nullopt;
        }
        std::ranges::move(*found, std::back_inserter(all));
    }
    return all;
}

}  // namespace

TagSearch::TagSearch(Table table) : table_(std::move(table)), schema_(table_.schema())
{
    for (const Tag& tag : table_.tags()) {
        const QStringList terms = tag.expression.split('+');
        UsableTag usable{tag.name};
        for (const QString& term : terms) {
            const Field* column = schema_.find(term.trimmed());
            const bool alone = column && terms.size() == 1;
            const bool keepsOrder = alone && (column->type == FieldType::Integer || column->type == FieldType::Date);
            if (!keepsOrder && !(column && column->type == FieldType::Character)) break;
            usable.columns.push_back(column);
        }
        if (!usable.columns.empty()) tags_.push_back(std::move(usable));
    }
}

auto TagSearch::plan(const Condition& condition) const -> Plan
{
    if (condition.isEmpty()) return {};
    tooLong_.clear();
    const Found found = search(*condition.node(), std::max<size_t>(table_.count() / passShare, fewRows));
    // The walks kept are held against their rows. When none is kept, the pass over the table holds those that grew
    // too long against the rows as it reads them. A walk beaten by a shorter one costs no row reads.
    if (!found) return {std::nullopt, Table::PassCheck(table_, std::exchange(tooLong_, {}))};
    tooLong_.clear();
    std::vector<int> rows;
    for (const Table::TagEntries& walk : *found) {
        table_.checkEntries(walk);
        rows.insert(rows.end(), walk.recnos.begin(), walk.recnos.end());
    }
    std::ranges::sort(rows);
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return {std::move(rows), {}};
}

std::optional<std::vector<int>> TagSearch::candidates(const Condition& condition) const
{
    Plan found = plan(condition);
    found.unmet.finish();
    return std::move(found.recnos);
}

auto TagSearch::search(const Node& node, size_t limit) const -> Found
{
    Nodes tests;
    gather(node, Kind::And, tests);
    if (std::ranges::count(tests, Kind::Never, &Node::kind) > 0) return Walks{};

    std::vector<Seek> seeks;
    for (const UsableTag& tag : tags_) seeks.push_back(seekFor(tag.name, tag.columns, tests));
    std::erase_if(seeks, [](const Seek& seek) { return seek.strength == 0; });
    std::ranges::stable_sort(seeks, std::greater(), &Seek::strength);

    // No tag knows how many rows it will give, so each way is tried until it has found more than the best so far.
    Found best;
    const auto settles = [&](Found found) {
        if (found) limit = sizeOf(best = std::move(found));
        return best && limit <= fewRows;
    };
    for (const Seek& seek : seeks) {
        const auto inRange = [&](const KeyRange& range, size_t most) {
            return Found(Walks{table_.entries(seek.tag, range.from, range.to, static_cast<int>(most) + 1)});
        };
        if (settles(unionOf(seek.ranges, limit, tooLong_, inRange))) return best;
    }
    for (const Node* test : tests) {
        if (test->kind != Kind::Or) continue;
        Nodes choices;
        gather(*test, Kind::Or, choices);
        if (settles(unionOf(choices, limit, tooLong_,
                            [&](const Node* choice, size_t most) { return search(*choice, most); })))
            break;
    }
    return best;
}

}  // namespace talvo
