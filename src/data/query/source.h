// A table or a cursor as a query reads it: asked again and again for the rows that meet a few comparisons.
//
// It answers by a tag or by a pass. Once a join has asked so often that this has cost a whole pass, it hashes the
// compared columns, so no join is quadratic. It may give rows too many, since SQLite tests each of them again.
#pragma once

#include "data/cursor.h"
#include "data/query/cell.h"
#include "data/row_reader.h"
#include "data/tag_search.h"
#include "xbase/tables/directory.h"

namespace talvo {

class Source {
public:
    /// A comparison of a column with values that come with each asking.
    struct Constraint {
        int column;
        Comparison comparison;
        bool isList = false;  ///< IN: equal to one of several.
    };
    class Scan;

    Source(const Table& table, Carrier& carrier);
    Source(const Cursor& cursor, Carrier& carrier);
    ~Source();

    /// The columns are counted from 0; after the schema's come these two.
    const Schema& schema() const { return schema_; }
    int recnoColumn() const { return static_cast<int>(schema_.fields().size()); }
    int deletedColumn() const { return recnoColumn() + 1; }

    /// Answers the number by which `Scan::start` asks for rows in this way.
    int addPlan(std::vector<Constraint> constraints);
    const std::vector<Constraint>& constraintsOf(int plan) const { return plans_[plan].constraints; }

    /// A correlated subquery opens its table anew for every outer row, so scans are used again with what they read.
    Scan& takeScan();
    void giveBack(Scan& scan) { idle_.push_back(&scan); }

private:
    struct Plan {
        std::vector<Constraint> constraints;
        qint64 spent = 0;                                           ///< In rows of a pass.
        std::optional<std::vector<std::pair<size_t, int>>> hashed;  ///< Each row's hash and number, sorted.
    };

    Carrier& carrier_;
    std::optional<ReadLock> moment_;
    std::optional<Table> table_;
    std::optional<TagSearch> tags_;
    const Cursor* cursor_ = nullptr;
    Schema schema_;
    int count_;
    std::vector<Plan> plans_;
    std::vector<std::unique_ptr<Scan>> scans_;
    std::vector<Scan*> idle_;
};

/// One walk over rows of a source, in record order.
class Source::Scan {
public:
    /// What a constraint compares with: one cell, or the values of a list.
    struct Operand {
        Cell cell;
        std::vector<Value> list;
    };

    explicit Scan(Source& source);

    void start(int plan, const std::vector<Operand>& operands);
    bool next();
    int recno() const { return reader_ ? reader_->recno() : recno_; }
    Cell cell(int column);

private:
    using Chosen = std::optional<std::vector<int>>;

    void begin(Chosen chosen);
    bool isHashed(const Constraint& constraint) const;
    bool isComparable(const Constraint& constraint, const Cell& cell) const;
    Chosen findByRecno(const Plan& plan, const std::vector<Operand>& operands) const;
    Chosen findByHash(Plan& plan, const std::vector<Operand>& operands);
    void hashRows(Plan& plan);
    Condition conditionOf(const Constraint& constraint, const Operand& operand) const;

    Source& source_;
    std::optional<RowFilter> filter_;
    std::optional<RowReader> reader_;
    // The walk over a cursor.
    Chosen chosen_;
    int taken_ = 0;
    int recno_ = 0;
};

}  // namespace talvo
