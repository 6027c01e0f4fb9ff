// A layout bound to its rows and variables: which bands a row brings, and what each of them says.
//
// A run has no position. Sums come from totals kept for every row, so any band can be worked out at any time and in
// any order, and a heading can show the total of the rows that follow it.
#pragma once

#include "output/report/layout.h"
#include "output/report/report.h"

#include <unordered_map>

namespace talvo::banded {

/// Where a band stands.
struct Place {
    int row = 0;
    int level = 0;  ///< 0 for the report, 1 for its outermost group, and so on.
    int page = 1;
};

enum class Role { Before, Head, Detail, Foot };

/// A cell as it is printed.
struct Shown {
    Value value;
    QString text;
    NumberFormat format;  ///< With its places settled.
    Looks looks = 0;
    double size = 0;
    int indent = 0;
    int column = 0;
    int span = 1;  ///< Text runs on into the empty columns that follow it.

    bool isNumber() const { return value.type() == Value::Type::Number; }
    /// Never wrapped or cut.
    bool isRigid() const { return value.type() != Value::Type::Text; }
};

class Run {
public:
    using BandVisitor = std::function<void(const Band& band, Place place, Role role)>;

    /// `report` must outlive it. Throws `Error` when the layout is faulty or uses a name that the report lacks.
    explicit Run(const Report& report);
    Run(const Run&) = delete;

    const Layout& layout() const { return layout_; }
    /// At least 1: a report without rows still has its headings and totals.
    int rowCount() const { return std::max(report_.rows.size(), 1); }
    QDate date() const { return report_.date; }

    /// In the order of printing: the headings that begin at `row`, its detail, and the totals that end with it.
    void bandsAt(int row, int page, const BandVisitor& visit);

    bool holds(FormulaId test, Place place);
    QString text(const Template& words, Place place);
    Looks looks(const Style& style, Place place);
    Shown show(const Cell& cell, const Style& rowStyle, Place place);
    /// The cells of a row of columns, from left to right.
    std::vector<Shown> cells(const Row& row, Place place);
    /// The column headings, and those that stand over several of them.
    std::vector<Shown> heads(Place place);
    std::vector<Shown> headsOver(Place place);

private:
    /// What a name in a formula stands for.
    struct Source {
        enum class Kind { Constant, Field, Defined, Tally, Page, Row, Deleted };

        Kind kind = Kind::Constant;
        Value constant;
        const Field* field = nullptr;
        FormulaId formula = noFormula;
        const Tally* tally = nullptr;
        int level = -1;  ///< Of a tally that names its group.
    };
    struct Slot {
        const Cell* cell;
        int column;
        int span;
        bool repeats;
    };

    Source sourceOf(const QString& name, const Formula& formula) const;
    int levelOf(const QString& group) const;
    QString company() const;
    void refuseCircles(FormulaId id, int depth) const;
    void findGroups();
    [[noreturn]] void refuse(const QString& why) const;

    Value value(FormulaId id, Place place);
    Value read(const Source& source, Place place);
    Value tally(const Source& source, Place place);
    const std::vector<Decimal>& totalsBefore(FormulaId amount);
    std::pair<int, int> rowsOf(int level, int row) const;
    NumberFormat settled(NumberFormat format, FormulaId id) const;
    const std::vector<Slot>& slotsOf(const Row& row);
    bool repeatsRowAbove(const Cell& cell, Place place);

    const Report& report_;
    Layout layout_;
    Record blank_;
    std::vector<std::vector<Source>> sources_;  // By formula and slot.
    std::vector<std::vector<Decimal>> totals_;  // By formula, once it has been summed.
    std::vector<std::vector<int>> starts_;      // By level: the first row of each group, and then `rowCount`.
    std::unordered_map<const Row*, std::vector<Slot>> slots_;
};

}  // namespace talvo::banded
