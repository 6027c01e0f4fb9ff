/*
 * Builds row filters as trees of constant nodes that conditions share; a condition without a node
 * lets every row through. The logical operators settle that case before they join nodes, while
 * `on` and `renamed` rebuild a tree from copies and leave the one they were called on unchanged.
 * Matching is left to `RowFilter`, which `matches` builds anew on each call.
 */
#include "data/condition.h"

#include "data/row_filter.h"

#include <algorithm>

namespace talvo {
namespace {

using Node = Condition::Node;
using Kind = Node::Kind;

}  // namespace

Condition::Condition(Node node) : node_(std::make_shared<const Node>(std::move(node))) {}

Condition::Condition(const QString& column, Comparison comparison, Value value)
    : Condition(Node{.kind = Kind::Compare,
                     .column = column.toLower().toStdString(),
                     .comparison = comparison,
                     .values = {std::move(value)}})
{
}

Condition Condition::never()
{
    return Condition(Node{.kind = Kind::Never});
}

Condition Condition::deleted()
{
    return Condition(Node{.kind = Kind::Deleted});
}

Condition Condition::oneOf(const QString& column, std::vector<Value> values)
{
    // Puts the values in order whatever order the caller gave; duplicates stay.
    std::ranges::sort(values);
    return Condition(Node{.kind = Kind::OneOf, .column = column.toLower().toStdString(), .values = std::move(values)});
}

bool Condition::matches(const Record& row) const
{
    return !node_ || RowFilter(*this, row.schema()).matches(row);
}

Condition Condition::on(const char* alias) const
{
    if (!node_) return {};
    Node copy = *node_;
    // An alias already given stays: after `on("a")`, a further `on("b")` changes nothing in that
    // node.
    if (copy.alias.empty()) copy.alias = alias;
    for (Condition& operand : copy.operands) operand = operand.on(alias);
    return Condition(std::move(copy));
}

Condition Condition::renamed(const AnyColumn& from, const AnyColumn& to) const
{
    if (!node_) return {};
    Node copy = *node_;
    // An exact comparison, so `from.name` must be in lower case, as the nodes' names are.
    if (copy.column == from.name) copy.column = to.name;
    for (Condition& operand : copy.operands) operand = operand.renamed(from, to);
    return Condition(std::move(copy));
}

Condition operator&&(const Condition& a, const Condition& b)
{
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() ? b : a;
    return Condition(Node{.kind = Kind::And, .operands = {a, b}});
}

Condition operator||(const Condition& a, const Condition& b)
{
    // One side that passes every row makes the whole pass every row, so the other is dropped.
    if (a.isEmpty() || b.isEmpty()) return {};
    return Condition(Node{.kind = Kind::Or, .operands = {a, b}});
}

Condition operator!(const Condition& a)
{
    // `!never()` remains a Not node, so `isEmpty()` is false for it.
    return a.isEmpty() ? Condition::never() : Condition(Node{.kind = Kind::Not, .operands = {a}});
}

Condition startsWith(const Column<QString>& column, const QString& prefix)
{
    return {column.qname(), Comparison::StartsWith, prefix};
}

Condition endsWith(const Column<QString>& column, const QString& suffix)
{
    return {column.qname(), Comparison::EndsWith, suffix};
}

Condition equalIfGiven(const AnyColumn& column, const Value& value)
{
    return value.isEmpty() ? Condition() : Condition(column.qname(), Comparison::Equal, value);
}

Condition within(const AnyColumn& column, const Value& first, const Value& last)
{
    // With only `first` given, the result is the single test column >= first; with neither, it
    // stays empty and passes every row.
    Condition range;
    if (!first.isEmpty()) range &= Condition(column.qname(), Comparison::GreaterOrEqual, first);
    if (!last.isEmpty()) range &= Condition(column.qname(), Comparison::LessOrEqual, last);
    return range;
}

}  // namespace talvo
