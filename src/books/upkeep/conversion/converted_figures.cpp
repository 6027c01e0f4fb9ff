/*
 * Recomputes the production of units and the balances of unit charts from the converted ledger.
 * Interests are recalculated and the cached figures zeroed first; one scan of the postings then
 * feeds two running totals, indexed by unit and by chart account. Finally each cursor row takes
 * its total, has its carried-over column adjusted by the same total, and is stored.
 */
#include "books/upkeep/conversion/converted_figures.h"

#include "books/financials/ledger_pass.h"
#include "books/masters/afe.h"
#include "books/masters/units.h"
#include "catalogue/codes.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "data/session.h"

namespace talvo {
namespace {

/// Oil and gas of each unit, gross balance of each account of a unit's chart.
struct Sums {
    explicit Sums(DataSession& books)
        : units(books.select(unit::table, {}, {unit::comp, unit::number})),
          accounts(books.select(afe::table, {}, {afe::comp, afe::afenumber, afe::afenum})),
          unitIndex(units, {unit::comp, unit::number}, {tran::comp, tran::lease}),
          accountIndex(accounts, {afe::comp, afe::afenumber, afe::afenum}, {tran::comp, tran::lease, tran::glnum}),
          produced(units.size()), balances(accounts.size())
    {
    }

    // Volumes are taken before the status test, so a posting with status 0 still counts towards
    // production but not towards a balance. A posting whose unit or account is not found adds
    // nothing there.
    void add(const Record& posting)
    {
        if (posting[tran::glnum].startsWith('3')) {
            const int row = unitIndex.find(posting);
            const Decimal& volume = posting[tran::produnits];
            // Debits reverse production: 120 credited and 20 debited leave 100.
            const Decimal signedVolume = posting[tran::cd] == side::debit ? -volume : volume;
            if (row >= 0 && posting[tran::prod] == product::oil) produced[row].first += signedVolume;
            if (row >= 0 && posting[tran::prod] == product::gas) produced[row].second += signedVolume;
        }
        if (posting[tran::status] == 0) return;
        const int row = accountIndex.find(posting);
        const Decimal& amount = posting[tran::gltranamt];
        if (row >= 0) balances[row] += posting[tran::cd] == side::credit ? amount : -amount;
    }

    // The constructor relies on this order: the cursors are filled before the indexes and totals
    // that are built from them.
    Cursor units;
    Cursor accounts;
    ChartIndex unitIndex;
    ChartIndex accountIndex;
    std::vector<std::pair<Decimal, Decimal>> produced;
    std::vector<Decimal> balances;
};

}  // namespace

void settleConvertedFigures(DataSession& books)
{
    b_Units units(books);
    units.calcInterest();
    units.zeroProduction();
    b_AFE(books).zeroBalances();

    // Opened only after the resets above, because the loops below start from the column values
    // these cursors hold.
    Sums sums(books);
    // Live rows only, and none of the earlier edition's current ledger, whose figures were not in its totals yet.
    books.scan(tran::table, tran::tran_id > 0, [&](const Record& posting) {
        if (!posting[tran::fromtran]) sums.add(posting);
    });

    for (int row = 0; row < sums.units.size(); ++row) {
        const auto& [oil, gas] = sums.produced[row];
        Record& unit = sums.units[row];
        unit.set(unit::oilltd, oil).set(unit::gasltd, gas);
        // With 1000 carried over and 300 in the postings, oe_oilltd becomes 700.
        unit.set(unit::oe_oilltd, unit[unit::oe_oilltd] - oil).set(unit::oe_gasltd, unit[unit::oe_gasltd] - gas);
    }
    storeBalances(books, unit::table, sums.units, {unit::oilltd, unit::gasltd, unit::oe_oilltd, unit::oe_gasltd});
    for (int row = 0; row < sums.accounts.size(); ++row) {
        Record& account = sums.accounts[row];
        // Added here, not subtracted, because debits count negative in balances: a net debit of
        // 200 takes an oe_afebal of 500 to 300.
        account.set(afe::afebal, sums.balances[row]).set(afe::oe_afebal, account[afe::oe_afebal] + sums.balances[row]);
    }
    storeBalances(books, afe::table, sums.accounts, {afe::afebal, afe::oe_afebal});
}

void settleConvertedFigures(const DataSession& session, const QString& folder)
{
    // Only this copy is pointed at the folder, so the caller's session stays on its own books.
    Workplace workplace = session.workplace();
    workplace.cDataDirectory = folder;
    DataSession books(workplace);
    settleConvertedFigures(books);
}

}  // namespace talvo
