// What a statement run leaves for the checks and the update: its totals, its stub lines and the postings that it used.
#pragma once

#include "books/statements/distribution.h"
#include "books/statements/update_posting.h"

#include <QSet>

namespace talvo {

/// "09:05am", "12:15pm", "4:40pm"
QString timeOfRun(QTime time);

class RunTables {
public:
    /// Keeps others from running statements until it goes. A damaged `JIBREC` is made anew.
    RunTables(DataSession& session, const RunParameters& run);

    void add(const OwnerStatement& owner);
    /// Replaces the rows of the three tables, all or none, so that half a run can never be posted.
    void store();
    /// Leaves no run to post.
    void discard();
    /// The figures of the run that its update could not write in the owner history, or in the shares of the postings
    /// that it used; a run with any is not stored.
    const std::vector<FigurePastField>& figuresPastFields() const { return pastFields_; }

private:
    void addUnit(const OwnerStatement& owner, const UnitStatement& unit);
    void addOwnerTotal(const OwnerStatement& owner);
    void addTrailers();
    Record& addTotal(const OwnerStatement& owner, const Shares& shares);
    Record& addStub(const OwnerStatement& owner, const QString& kind, const QString& text, const Decimal& amount);
    void addUnitStubs(const OwnerStatement& owner, const UnitStatement& unit);

    DataSession& session_;
    const RunParameters& run_;
    const QString endDate_;
    Table jibrec_;
    Cursor totals_;
    Cursor stubs_;
    std::vector<const UnitPosting*> used_;
    QSet<const UnitPosting*> isUsed_;
    const Schema history_;
    const UnitShares shares_;
    const Schema ledger_;
    std::vector<FigurePastField> pastFields_;
};

}  // namespace talvo
