/*
 * Refreshes the calculated figures of the units: ownership shares summed from the division of
 * interest, and oil and gas volumes summed from revenue postings. Both calculations select the
 * units, index them by company and number, scan the source table once and add into a vector that
 * runs parallel to the cursor, so the cursor must keep its order until the sums are written back.
 * The maintenance report is built on a fresh production run. Copying and renumbering hand lists of
 * columns or tables to shared helpers, and those lists must keep up with the catalogue.
 */
#include "books/masters/units.h"

#include "base/dates.h"
#include "books/financials/ledger_pass.h"
#include "books/masters/master_rows.h"
#include "catalogue/afe.h"
#include "catalogue/doihist.h"
#include "catalogue/jibhist.h"
#include "catalogue/ldesc.h"
#include "catalogue/revtotal.h"
#include "catalogue/rtran.h"
#include "catalogue/scanned.h"
#include "catalogue/whdinfo.h"

namespace talvo {
namespace {

// Month columns run from 0 to 12, thirteen in all: 12 is the period's own month and 0 the same
// month a year before.
constexpr int latestMonth = 12;

struct ProductColumns {
    Column<Decimal> period;
    Column<Decimal> year;
    Column<Decimal> life;
    Column<Decimal> carriedOver;
    const Series<Decimal, 0, latestMonth>& months;
};

const ProductColumns oilColumns{unit::oilmon, unit::oilytd, unit::oilltd, unit::oe_oilltd, unit::omonth};
const ProductColumns gasColumns{unit::gasmon, unit::gasytd, unit::gasltd, unit::oe_gasltd, unit::gmonth};

struct Volumes {
    Decimal period;
    Decimal year;
    Decimal life;
    std::array<Decimal, latestMonth + 1> months;

    void writeTo(Record& row, const ProductColumns& columns, bool useLtdFromOE) const
    {
        row.set(columns.period, period).set(columns.year, year);
        // The carried-over figure is read but not changed, so a second run does not add it twice:
        // 1000 carried over and 120 posted make 1120 each time.
        row.set(columns.life, useLtdFromOE ? life + row[columns.carriedOver] : life);
        for (int month = 0; month <= latestMonth; ++month) row.set(columns.months[month], months[month]);
    }
};

struct Production {
    bool isChosen;
    QDate yearStart;
    Volumes oil;
    Volumes gas;
};

// The carried-over columns are left out because they feed the life figure: storing or zeroing
// results must not touch them. With `firstMonth` 1 the list begins at month 1, giving 15 columns
// for each product instead of 16.
Amounts productionColumns(int firstMonth = 0)
{
    Amounts all;
    for (const ProductColumns* columns : {&oilColumns, &gasColumns}) {
        all.insert(all.end(), {columns->period, columns->year, columns->life});
        all.insert(all.end(), columns->months.begin() + firstMonth, columns->months.end());
    }
    return all;
}

Condition productionPostings(ParamObject params, bool isFileMaint)
{
    const Condition sales =
        tran::inv_id >= 0 && startsWith(tran::glnum, "3") && oneOf(tran::prod, {product::oil, product::gas});
    if (isFileMaint) return sales && tran::tran_code > TranCode::None && tran::proddt > QDate();
    // The life needs the earlier postings too, so the start is moved back to year 1, and the year
    // and period are picked out during the scan. The end is worked out first, while `params` still
    // has the caller's start date.
    params.endDate = periodOf(params).second;
    params.begDate = QDate(1, 1, 1);
    return sales && tran::tran_id > 0 && params.buildWhere();
}

using Decks = Series<Decimal, 1, deckCount>;

/// One kind of an owner's fractions, and the unit's two sums of it.
struct ShareColumns {
    const Decks& owner;
    const Decks& company;
    const Decks& working;
};

const ShareColumns shareColumns[] = {
    {doi::rev, unit::crev, unit::wrev}, {doi::tax, unit::ctax, unit::wtax}, {doi::exp, unit::cexp, unit::wexp}};

}  // namespace

b_Units::b_Units(DataSession& session)
    : bo(session, {.name = "Units",
                   .table = unit::table,
                   .cPKey = {unit::comp, unit::number},
                   .cDefaultTag = unit::tag::unit,
                   .cDefaultOrder = {unit::comp, unit::number}})
{
}

namespace {

/// The columns of the units' shares: two for each of the fractions, the company's, then the working interests'.
Amounts shareFields()
{
    // These must stay the columns that `interestShares` fills; one missing here would be returned
    // but not stored.
    Amounts shares;
    for (const ShareColumns& kind : shareColumns)
        for (int deck = 1; deck <= deckCount; ++deck)
            shares.insert(shares.end(), {kind.company[deck], kind.working[deck]});
    return shares;
}

}  // namespace

Cursor b_Units::calcInterest()
{
    Cursor units = interestShares();
    storeBalances(session(), unit::table, units, shareFields());
    return units;
}

Cursor b_Units::interestShares()
{
    Amounts fractions;
    Amounts shares;  // Two for each of the fractions: the company's, then the working interests'.
    for (const ShareColumns& kind : shareColumns) {
        for (int deck = 1; deck <= deckCount; ++deck) {
            fractions.push_back(kind.owner[deck]);
            shares.insert(shares.end(), {kind.company[deck], kind.working[deck]});
        }
    }

    Cursor units = session().select(unit::table, {}, properties().cDefaultOrder);
    const ChartIndex index(units, {unit::comp, unit::number}, {doi::comp, doi::lnumber});
    // An entry stays empty until an interest names its unit, which is how a unit without owners is
    // told from one whose shares add up to zero.
    std::vector<std::vector<Decimal>> sums(units.size());
    session().scan(doi::table, {}, [&](const Record& interest) {
        const int row = index.find(interest);
        if (row < 0) return;
        sums[row].resize(shares.size());
        // The company's own working interest counts in both sums. With 0.75 held by the company
        // and 0.25 by another, both working, the company's share is 0.75 and the working share 1.
        const bool isOwn = interest[doi::cowner] == flag::yes;
        const bool isWorking = interest[doi::owntype] == ownerType::working;
        for (size_t at = 0; at < fractions.size() && (isOwn || isWorking); ++at) {
            const Decimal fraction = interest[fractions[at]];
            if (isOwn) sums[row][2 * at] += fraction;
            if (isWorking) sums[row][2 * at + 1] += fraction;
        }
    });

    for (int row = 0; row < units.size(); ++row) {
        for (size_t at = 0; at < shares.size(); ++at) units[row].set(shares[at], sums[row].empty() ? 1 : sums[row][at]);
    }
    return units;
}

Cursor b_Units::calcProduction(const ParamObject& params, const ProductionOptions& options)
{
    StatusScope status(session().progress(), {}, "Getting LTD data... ");
    const auto [first, last] = periodOf(params);
    Cursor units = session().select(unit::table, {}, properties().cDefaultOrder);
    const ChartIndex index(units, {unit::comp, unit::number}, {tran::comp, tran::lease});
    FiscalYearStarts yearStarts(session(), last);
    std::vector<Production> wells;
    for (const Record& row : units)
        wells.push_back({!options.isFileMaint || params.where.matches(row), yearStarts.of(row[unit::comp])});

    status.say("Getting YTD data... ");
    const QDate oldest = getBegMonth(last).addYears(-1);
    session().scan(tran::table, productionPostings(params, options.isFileMaint), [&](const Record& sale) {
        const int row = index.find(sale);
        if (row < 0 || !wells[row].isChosen) return;
        Volumes& volumes = sale[tran::prod] == product::oil ? wells[row].oil : wells[row].gas;
        // Debits take back what credits add: 100 credited and 30 debited leave 70.
        const Decimal quantity = sale[tran::cd] == side::debit ? -sale[tran::produnits] : sale[tran::produnits];

        const QDate produced = sale[tran::proddt];
        // Months go by production date and ignore the posting date. For a period that ends on 30
        // June 2024 `oldest` is 1 June 2023, so May 2024 lands at 12 + 5 - 6 = 11 and June 2024 at
        // 12.
        if (options.calcMonthlyProduction && produced.isValid() && produced >= oldest && produced <= last)
            volumes.months[(produced.year() - oldest.year()) * 12 + produced.month() - oldest.month()] += quantity;
        if (!options.calcProductionTotals) return;
        const QDate posted = sale[tran::trandt];
        // The selection has already set the limits for the life; only the year and the period are
        // narrowed here, by posting date. With a fiscal year from January and June as the period,
        // a February posting counts in life and year but not in period.
        volumes.life += quantity;
        if (posted >= wells[row].yearStart && posted <= last) volumes.year += quantity;
        if (posted >= first && posted <= last) volumes.period += quantity;
    });

    for (int row = 0; row < units.size(); ++row) {
        wells[row].oil.writeTo(units[row], oilColumns, options.useLtdFromOE);
        wells[row].gas.writeTo(units[row], gasColumns, options.useLtdFromOE);
    }
    storeBalances(session(), unit::table, units, productionColumns());
    return units;
}

void b_Units::zeroProduction()
{
    zeroStoredAmounts(session(), unit::table, {}, productionColumns());
}

Cursor b_Units::getReport_FileMaint(const Cursor& rows, const std::vector<SortKey>& order)
{
    // The run also stores the fresh production, so asking for the report updates the units.
    ParamObject params = getParamObjectX(session());
    params.where = cSaveWhere;
    const Cursor fresh =
        calcProduction(params, {.calcMonthlyProduction = true, .calcProductionTotals = true, .isFileMaint = true});
    std::vector<ListedFigure> figures;
    for (const Column<Decimal>& column : productionColumns()) figures.emplace_back(column, column.qname() + "a");
    return withFreshFigures(session(), rows, fresh, figures, order);
}

bool b_Units::copyUnitsToCompanyCheck(const QString& toComp) const
{
    return !isDuplicate({toComp});
}

void b_Units::copyUnitsToCompany(const QString& fromComp, const QString& toComp)
{
    Amounts zeroed = productionColumns(1);
    // `calcProduction` does not fill these four, so `productionColumns` lacks them and they are
    // named here.
    zeroed.insert(zeroed.end(), {unit::gasmont, unit::gasytdt, unit::oilmont, unit::oilytdt});
    copyToCompany(session(), unit::table, fromComp, toComp, zeroed);
}

void b_Units::keyCodeChange(const QString& comp, const QString& oldNo, const QString& newNo)
{
    // A table that keeps a unit's number needs an entry here, or its rows would go on naming the
    // old one.
    std::vector<NumberUse> uses{{tran::table, tran::comp, tran::lease},
                                {rtran::table, tran::comp, tran::lease},
                                {doi::table, doi::comp, doi::lnumber},
                                {doihist::table, doi::comp, doi::lnumber},
                                {ldesc::table, ldesc::comp, ldesc::unit},
                                {jibhist::table, jibhist::comp, jibhist::lnumber},
                                {afe::table, afe::comp, afe::afenumber},
                                {revtotal::table, revtotal::rcomp, revtotal::runit},
                                {revstub::table, revstub::scomp, revstub::sunit},
                                {whdinfo::table, whdinfo::scomp, whdinfo::sunit},
                                scannedUse(scanned::kind::unit)};
    std::ranges::copy(convertedRegisterUses(session(), tran::lease), std::back_inserter(uses));
    std::ranges::copy(lastUpdateUses(session(), revtotal::runit), std::back_inserter(uses));
    renumber(session(), {unit::table, unit::comp, unit::number}, uses, comp, oldNo, newNo);
}

}  // namespace talvo
