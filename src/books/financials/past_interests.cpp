/*
 * Works out which owners shared a posting, and by what fraction, from the interests, their
 * snapshots and the history of statement updates. The constructor loads all of it into one entry
 * for each unit, and nothing changes it afterwards, so pointers into the maps stay good while the
 * object lives. For a posting, the update that distributed it is found first; its moment then
 * selects the snapshot of each holding, and the account and status select the fraction within
 * that.
 */
#include "books/financials/past_interests.h"

#include "books/ledger/op_stamp.h"
#include "catalogue/accounts.h"
#include "catalogue/doihist.h"
#include "catalogue/jibhist.h"
#include "catalogue/tran.h"
#include "catalogue/whdinfo.h"
#include "data/param_object.h"
#include "data/session.h"

namespace talvo {
namespace {

// The text is a day count and the seconds of that day. As text "100-5" sorts before "99-86399",
// but as numbers they are 8640005 and 8639999, in the right order.
qint64 momentOf(const QString& stamp)
{
    constexpr int secondsInADay = 86400;
    return stamp.section('-', 0, 0).toLongLong() * secondsInADay + stamp.section('-', 1).toInt();
}

// The account picks the set of decks and the status the deck within it, so the caller must pass
// only postings whose status is a deck number.
const Column<Decimal>& fractionFor(const Record& posting)
{
    const QString glnum = posting[tran::glnum];
    const auto& decks = account::isRevenue(glnum) ? doi::rev : account::isProductionTax(glnum) ? doi::tax : doi::exp;
    return decks[posting[tran::status]];
}

}  // namespace

PastInterests::PastInterests(DataSession& session, const ParamObject& params)
{
    const Condition units = doi::comp == params.comp && within(doi::lnumber, params.begUnit, params.endUnit);
    const Condition holdings = units && within(doi::owner, params.begReference, params.endReference);
    session.scan(doi::table, holdings, [&](const Record& row) {
        std::optional<Record>& interest = units_[row[doi::lnumber]].holdings[row[doi::owner]].interest;
        // The scan brings deleted rows too. A live row replaces whatever was there, while a
        // deleted one is taken only when there is nothing yet, so a deleted row cannot hide a live
        // one.
        if (!interest || !row.isDeleted()) interest = row;
    });
    session.scan(doihist::table, holdings, [&](const Record& row) {
        units_[row[doi::lnumber]].holdings[row[doi::owner]].snapshots.emplace_back(momentOf(row[doihist::stamp]), row);
    });
    // An update that ended before the period cannot reach a posting within it, so it need not be
    // loaded.
    session.scan(jibhist::table, units && jibhist::stamp != "" && jibhist::san_date >= params.begDate,
                 [&](const Record& row) {
                     // History rows with the same stamp in a unit are one update, and each adds
                     // its owner to the set.
                     Update& update = units_[row[jibhist::lnumber]].updates[momentOf(row[jibhist::stamp])];
                     update.periodEnd = row[jibhist::san_date];
                     update.statementType = row[jibhist::erb];
                     update.owners.insert(row[jibhist::owner]);
                 });
    // Revenue that was held under the minimum check enters the history only when it is released.
    session.scan(whdinfo::table, whdinfo::scomp == params.comp, [&](const Record& line) {
        units_[line[whdinfo::sunit]].heldLines.emplace(line[whdinfo::sowner], line[whdinfo::strandate]);
    });
}

/// A posting does not name its update: that is the unit's first one, since the posting was entered, that reached its
/// date and its kind.
const std::pair<const PastInterests::Moment, PastInterests::Update>*
PastInterests::updateThatUsed(const Unit& unit, const Record& posting)
{
    // Only the opposite kind rules an update out; one whose type is neither of the two may have
    // taken the posting.
    const QString otherKind =
        account::isBillableExpense(posting[tran::glnum]) ? statementType::revenue : statementType::expenses;
    const QDate date = posting[tran::trandt];
    const auto reaches = [&](const auto& update) {
        // A posting of 15 May is not reached by an update up to 30 April, but is by one up to 31
        // May.
        return update.second.periodEnd >= date && update.second.statementType != otherKind;
    };
    const QDateTime entered = posting[tran::ctime];
    // Without an entry time the search starts at 0, that is, at the unit's first update.
    const auto since = unit.updates.lower_bound(entered.isValid() ? momentOf(stampAt(entered)) : 0);
    auto found = std::find_if(since, unit.updates.end(), reaches);
    // A posting that was saved again later carries that time.
    if (found == unit.updates.end()) found = std::ranges::find_if(unit.updates, reaches);
    return found == unit.updates.end() ? nullptr : &*found;
}

// A holding is created with either an interest or a snapshot, so when there are no snapshots the
// interest can be read without a test.
const Record* PastInterests::inForce(const Holding& holding, Moment moment, bool tookPart)
{
    const Record* last = nullptr;
    for (const auto& [taken, snapshot] : holding.snapshots) {
        // The last match in the order of the scan wins, which relies on the history being stored
        // oldest first.
        if (taken <= moment) last = &snapshot;
    }
    // Deleting an interest leaves no snapshot.
    if (!tookPart) return holding.interest && !holding.interest->isDeleted() ? last : nullptr;
    if (last) return last;
    // The history began after the update.
    return holding.snapshots.empty() ? &*holding.interest : &holding.snapshots.front().second;
}

std::vector<std::pair<QString, Decimal>> PastInterests::sharersOf(const Record& posting) const
{
    std::vector<std::pair<QString, Decimal>> sharers;
    const auto unit = units_.find(posting[tran::lease]);
    if (unit == units_.end()) return sharers;

    const auto* update = updateThatUsed(unit->second, posting);
    const bool isExpense = account::isBillableExpense(posting[tran::glnum]);
    const Column<Decimal>& fraction = fractionFor(posting);
    for (const auto& [owner, holding] : unit->second.holdings) {
        const Record* present = holding.interest && !holding.interest->isDeleted() ? &*holding.interest : nullptr;
        // Billable expenses fall on working interests alone. The type is that of the present row;
        // an owner known only from snapshots is not held back here.
        if (isExpense && holding.interest && (*holding.interest)[doi::owntype] != ownerType::working) continue;
        // An owner whose revenue was held back is missing from the update's own history, so a held
        // line of the posting's date counts as taking part.
        const bool tookPart = update && (update->second.owners.contains(owner) ||
                                         unit->second.heldLines.contains({owner, posting[tran::trandt]}));
        // Converted books have postings whose updates left no history.
        const Record* held = update ? inForce(holding, update->first, tookPart) : present;
        // The same column reads a present interest and a snapshot, so both tables must carry the
        // deck columns.
        if (held && !(*held)[fraction].isZero()) sharers.emplace_back(owner, (*held)[fraction]);
    }
    return sharers;
}

}  // namespace talvo
