// The small language of index keys, report layouts and typed filters: `comp + left(ename, 15)`,
// `iif(cd = "C", -amount, amount)`, `trandt >= {03/01/2021} and not empty(lease)`. See docs/expressions.md.
//
// An expression can only compute a value from the names that it is given. Its arithmetic is exact.
#pragma once

#include "base/value.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace talvo {

class Expression {
public:
    using Function = Value (*)(const std::vector<Value>& arguments);

    /// A literal, a name, or a function or operator applied to its operands.
    struct Node {
        enum class Kind { Literal, Name, Call };

        Kind kind = Kind::Literal;
        QString name;  ///< In lower case. For an operator its sign, or "and", "or", "not", "negate".
        Value literal;
        std::vector<Node> operands;
        int slot = 0;                 ///< Of a name: its place in `names()`.
        Function function = nullptr;  ///< Null for the calls that need not evaluate all their operands.
    };

    /// Gives the value of `names()[slot]`.
    using Lookup = std::function<Value(int slot)>;

    /// Throws `Error`, saying what is wrong with `text`.
    explicit Expression(const QString& text);

    const QString& text() const { return text_; }
    const Node& root() const { return *root_; }
    /// The columns and variables that it reads, each once and in lower case. `deleted()` reads "_deleted".
    const QStringList& names() const { return names_; }

    Value evaluate(const Lookup& lookup) const { return evaluate(*root_, lookup); }
    static Value evaluate(const Node& node, const Lookup& lookup);

private:
    QString text_;
    QStringList names_;
    std::shared_ptr<const Node> root_;
};

}  // namespace talvo
