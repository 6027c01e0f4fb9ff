// What a statement update writes besides the ledger: the owners' history, from which their running figures are rebuilt,
// and the stub lines that are held under the minimum check. All of it joins the update's transaction.
#pragma once

#include "books/masters/whd_info.h"
#include "books/statements/update_listing.h"

namespace talvo {

class UpdateHistory {
public:
    UpdateHistory(DataSession& session, const StatementUpdate& update);

    /// A history row of this update, to be filled, given its codes by `withCode`, and handed to `add`.
    Record newRow(const QString& owner, const QString& unit) const;
    /// Notes in `row` the step that is writing to it.
    static Record& withCode(Record& row, const QString& code);
    /// Unless no step wrote to it.
    void add(const Record& row);

    /// Marks all that the interest has in suspense as released, unless the run paid none of it.
    void releasePastSuspense(const Record& unitRow);

    struct Released {
        Decimal revenue;
        Decimal tax;
    };
    /// Releases the owner's held lines, whose revenue and tax only now count as received.
    Released releaseWithheldLines(const QString& owner);
    /// Keeps the run's held stub lines. What is held for each owner of `withheld` grows by exactly that amount.
    void holdStubLines(const std::map<QString, Decimal>& withheld);

private:
    DataSession& session_;
    const StatementUpdate& update_;
    Table history_;
    WhdInfo oWhdInfo_;
    std::map<std::pair<QString, QString>, std::vector<Record>> inSuspense_;  // By owner and unit.
};

}  // namespace talvo
