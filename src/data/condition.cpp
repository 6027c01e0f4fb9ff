#include "data/condition.h"

#include "base/text.h"

#include <algorithm>

namespace talvo {
namespace {

using Node = Condition::Node;
using Kind = Node::Kind;

bool holds(const Value& cell, Comparison comparison, const Value& value)
{
    switch (comparison) {
    case Comparison::Equal: return cell == value;
    case Comparison::NotEqual: return cell != value;
    case Comparison::Less: return cell < value;
    case Comparison::LessOrEqual: return cell <= value;
    case Comparison::Greater: return cell > value;
    case Comparison::GreaterOrEqual: return cell >= value;
    case Comparison::StartsWith: return compareCodes(cell.text().left(value.text().size()), value.text()) == 0;
    case Comparison::EndsWith: return cell.text().endsWith(value.text());
    case Comparison::StartsWithAnyCase: return cell.text().startsWith(value.text(), Qt::CaseInsensitive);
    case Comparison::Contains: return cell.text().contains(value.text());
    }
    return false;
}

Value cellOf(const Record& row, const Node& node)
{
    return row.value(AnyColumn{node.column, FieldType::Character, 0, 0});
}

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
    std::ranges::sort(values);
    return Condition(Node{.kind = Kind::OneOf, .column = column.toLower().toStdString(), .values = std::move(values)});
}

bool Condition::matches(const Record& row) const
{
    if (!node_) return true;
    switch (node_->kind) {
    case Kind::Compare: return holds(cellOf(row, *node_), node_->comparison, node_->values[0]);
    case Kind::OneOf: return std::ranges::binary_search(node_->values, cellOf(row, *node_));
    case Kind::Deleted: return row.isDeleted();
    case Kind::And: return node_->operands[0].matches(row) && node_->operands[1].matches(row);
    case Kind::Or: return node_->operands[0].matches(row) || node_->operands[1].matches(row);
    case Kind::Not: return !node_->operands[0].matches(row);
    case Kind::Never: return false;
    }
    return false;
}

Condition Condition::on(const char* alias) const
{
    if (!node_) return {};
    Node copy = *node_;
    if (copy.alias.empty()) copy.alias = alias;
    for (Condition& operand : copy.operands) operand = operand.on(alias);
    return Condition(std::move(copy));
}

Condition Condition::renamed(const AnyColumn& from, const AnyColumn& to) const
{
    if (!node_) return {};
    Node copy = *node_;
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
    if (a.isEmpty() || b.isEmpty()) return {};
    return Condition(Node{.kind = Kind::Or, .operands = {a, b}});
}

Condition operator!(const Condition& a)
{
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
    Condition range;
    if (!first.isEmpty()) range &= Condition(column.qname(), Comparison::GreaterOrEqual, first);
    if (!last.isEmpty()) range &= Condition(column.qname(), Comparison::LessOrEqual, last);
    return range;
}

}  // namespace talvo
