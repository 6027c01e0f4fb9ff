/*
 * Appends dated copies of interests to a history table, which `createDoiHistBaselineRecords` fills
 * from the stored interests as long as it is empty. Rows are added and not replaced, so the stamp
 * tells one owner's snapshots in a unit apart.
 */
#include "books/masters/doi_history.h"

#include "books/ledger/op_stamp.h"
#include "catalogue/doihist.h"

namespace talvo {
namespace {

Record snapshotOf(const Table& history, const Record& interest, const QString& stamp)
{
    return history.blank().assign(interest).set(doihist::stamp, stamp);
}

}  // namespace

DoiHistory::DoiHistory(DataSession& session)
    : bo(session, {.name = "DoiHistory", .table = doihist::table, .cPKey = {doi::comp, doi::owner, doi::lnumber}})
{
}

void DoiHistory::takeSnapshot(const Record& interest)
{
    table().append(snapshotOf(table(), interest, stampAt(session().clock().now())));
}

void DoiHistory::saveDoiHist(const Record& interest)
{
    Transaction noting{session()};
    // Has to come before the snapshot: a single row in the history is enough to keep the baseline
    // from being made.
    createDoiHistBaselineRecords();
    takeSnapshot(interest);
    noting.commit();
}

void DoiHistory::createDoiHistBaselineRecords()
{
    Transaction noting{session()};
    Table history = table();
    if (history.count() > 0) return;
    const StatusScope status(session().progress(), {}, "Checking Doi History file...");
    const QString stamp = stampAt(session().clock().now());
    session().scan(doi::table, doi::comp != "",
                   [&](const Record& interest) { history.append(snapshotOf(history, interest, stamp)); });
    noting.commit();
}

}  // namespace talvo
