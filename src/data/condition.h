// A filter on rows that carries its values, so that nothing typed can change what a query does.
//
//     const Condition open = tran::comp == company && tran::tran_id > 0 && within(tran::trandt, from, to);
//
// The same condition serves in SQL, in a scan of a table and on a cursor. Texts compare as codes.
#pragma once

#include "xbase/records/record.h"

namespace talvo {

enum class Comparison {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    StartsWith,
    StartsWithAnyCase,
    EndsWith,
    Contains
};

class Condition {
public:
    /// Every row. It drops out of `&&`.
    Condition() = default;
    Condition(const QString& column, Comparison comparison, Value value);

    /// No row.
    static Condition never();
    /// The rows that carry the deletion mark.
    static Condition deleted();
    static Condition oneOf(const QString& column, std::vector<Value> values);

    /// True for the condition that lets every row through.
    bool isEmpty() const { return !node_; }
    /// For one row; `RowFilter` is for many.
    bool matches(const Record& row) const;
    /// With its columns taken from the table that a query calls `alias`.
    Condition on(const char* alias) const;
    /// With every test of column `from` made on column `to`.
    Condition renamed(const AnyColumn& from, const AnyColumn& to) const;

    friend Condition operator&&(const Condition& a, const Condition& b);
    friend Condition operator||(const Condition& a, const Condition& b);
    friend Condition operator!(const Condition& a);
    Condition& operator&=(const Condition& other) { return *this = *this && other; }

    struct Node;
    const Node* node() const { return node_.get(); }

private:
    explicit Condition(Node node);

    std::shared_ptr<const Node> node_;
};

/// The inside of a condition, for the code that turns it into SQL or into a seek.
struct Condition::Node {
    enum class Kind { Compare, OneOf, Deleted, And, Or, Not, Never };

    Kind kind;
    std::string alias;
    std::string column;  ///< In lower case.
    Comparison comparison = Comparison::Equal;
    std::vector<Value> values;
    std::vector<Condition> operands;
};

#define TALVO_COMPARISON(op, comparison)                                                                               \
    template <class T>                                                                                                 \
    Condition operator op(const Column<T>& column, const std::type_identity_t<T>& value)                               \
    {                                                                                                                  \
        return {column.qname(), Comparison::comparison, value};                                                        \
    }
TALVO_COMPARISON(==, Equal)
TALVO_COMPARISON(!=, NotEqual)
TALVO_COMPARISON(<, Less)
TALVO_COMPARISON(<=, LessOrEqual)
TALVO_COMPARISON(>, Greater)
TALVO_COMPARISON(>=, GreaterOrEqual)
#undef TALVO_COMPARISON

template <class T>
Condition oneOf(const Column<T>& column, const std::vector<std::type_identity_t<T>>& values)
{
    return Condition::oneOf(column.qname(), std::vector<Value>(values.begin(), values.end()));
}

Condition startsWith(const Column<QString>& column, const QString& prefix);
Condition endsWith(const Column<QString>& column, const QString& suffix);
/// Equal to `value`, or anything when `value` is empty: a filter field that may be left blank.
Condition equalIfGiven(const AnyColumn& column, const Value& value);
/// From `first` to `last`, both included. An empty bound is open.
Condition within(const AnyColumn& column, const Value& first, const Value& last);

}  // namespace talvo
