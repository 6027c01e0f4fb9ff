// The expressions of a layout. They are those of base/expression.h, with four functions more that look beyond the
// current row: sum, running, count and starts.
#pragma once

#include "base/expression.h"

#include <optional>

namespace talvo::banded {

/// A formula's place in its layout's `Formulas`.
using FormulaId = int;
inline constexpr FormulaId noFormula = -1;

/// One use of a function that looks at the rows of a group.
struct Tally {
    enum class Kind { Sum, Running, Count, Starts };

    Kind kind;
    FormulaId operand = noFormula;
    QString group;  ///< Empty for the group of the band that it stands in.
};

struct Formula {
    QString text;
    /// Reads `tallies[n]` by the name `tallyName(n)`.
    Expression expression;
    std::vector<Tally> tallies;

    static QString tallyName(size_t n) { return QString("_tally%1").arg(n); }
};

/// Text with expressions in braces: "Total for {name}".
struct Template {
    struct Piece {
        QString literal;
        FormulaId formula = noFormula;  ///< Follows the literal.
    };
    std::vector<Piece> pieces;
};

/// All the formulas of one layout, each text once. Reading one throws `Error` when it is not well formed.
class Formulas {
public:
    FormulaId add(const QString& text);
    Template addTemplate(const QString& text);

    int size() const { return static_cast<int>(all_.size()); }
    const Formula& operator[](FormulaId id) const { return all_[id]; }

private:
    Tally tally(Tally::Kind kind, QStringList arguments);

    std::vector<Formula> all_;
};

}  // namespace talvo::banded
