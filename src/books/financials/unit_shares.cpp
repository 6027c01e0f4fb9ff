/*
 * Works out what part of a posting falls to the operating company and what to the working
 * interests. The constructor loads the units once, keyed by company and number, and later
 * questions look them up there. Shares that a posting already stores go before a fresh calculation
 * from its account, its deck and the unit's fractions.
 */
#include "books/financials/unit_shares.h"

#include "books/ledger/posting.h"
#include "books/mods/m_units.h"
#include "catalogue/accounts.h"
#include "catalogue/unit.h"

namespace talvo {
namespace {

/// Marks a converted row that carries no share.
constexpr int noShare = -1;

// An account that is not unit level counts in full, whatever its deck. For the others the deck
// indexes the unit's series, so it is first held to 1 to `deckCount`; outside that the fraction is
// 0.
Decimal fractionOf(const Record& unit, const QString& glnum, int deck, bool ofCompany)
{
    if (!account::isUnitLevel(glnum)) return 1;
    if (deck < 1 || deck > deckCount) return 0;
    if (account::isRevenue(glnum)) return unit[(ofCompany ? unit::crev : unit::wrev)[deck]];
    if (account::isProductionTax(glnum)) return unit[(ofCompany ? unit::ctax : unit::wtax)[deck]];
    return unit[(ofCompany ? unit::cexp : unit::wexp)[deck]];
}

}  // namespace

UnitShares::UnitShares(DataSession& session, Storing storing)
{
    Units units(session);
    for (const Record& row : storing == Storing::Fractions ? units.calcInterest() : units.interestShares())
        units_.insert({row[unit::comp], row[unit::number]}, row);
}

const Record* UnitShares::unitOf(const Record& posting) const
{
    const auto found = units_.constFind({posting[tran::comp], posting[tran::lease]});
    return found == units_.cend() ? nullptr : &*found;
}

Decimal UnitShares::company(const Record& posting) const
{
    return share(posting, true);
}

Decimal UnitShares::working(const Record& posting) const
{
    return share(posting, false);
}

void UnitShares::fixShares(Record& posting) const
{
    for (const auto& [column, share] : sharesOf(posting)) posting.set(column, share);
}

std::vector<std::pair<Column<Decimal>, Decimal>> UnitShares::sharesOf(const Record& posting) const
{
    const Record* unit = unitOf(posting);
    if (!unit) return {};
    std::vector<std::pair<Column<Decimal>, Decimal>> shares;
    for (const bool ofCompany : {true, false}) {
        const Decimal fraction = fractionOf(*unit, posting[tran::glnum], posting[tran::status], ofCompany);
        // The sign is left as in `gltranamt`; `share` applies debit or credit on reading. An
        // amount of 250.00 at a fraction of 0.375 gives 93.75.
        shares.emplace_back(ofCompany ? tran::co_amt : tran::wi_amt, (posting[tran::gltranamt] * fraction).round(2));
    }
    return shares;
}

bool UnitShares::wasDistributed(const Record& posting)
{
    // Conversion counts as a converted row's first use.
    return posting[tran::opupd] > (posting[tran::isconvert] ? 1 : 0);
}

Decimal UnitShares::share(const Record& posting, bool ofCompany) const
{
    const Decimal stored = posting[ofCompany ? tran::co_amt : tran::wi_amt];
    if (stored == noShare) return 0;
    if (posting[tran::lease].isEmpty()) return signedAmount(posting);
    // A zero counts as a stored share once the posting was distributed. Before that it means that
    // no share is fixed yet, and the unit's present fractions apply.
    if (!stored.isZero() || wasDistributed(posting)) return isCredit(posting) ? stored : -stored;

    const Record* unit = unitOf(posting);
    if (!unit) return 0;
    return (signedAmount(posting) * fractionOf(*unit, posting[tran::glnum], posting[tran::status], ofCompany)).round(2);
}

}  // namespace talvo
