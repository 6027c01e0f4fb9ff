/*
 * Builds the profit and loss of the chosen units. Balances by account are joined to the chart,
 * summed into one master unit if asked, and then walked in account order to give them groups,
 * headings and totals. For the company's interest, the accounts in the caller's range also yield
 * extra rows of income from the owners. The units' names and production are joined on last, once
 * the rows without amounts are gone.
 */
#include "books/financials/well_reports.h"
#include "books/mods/m_afe.h"
#include "books/mods/m_units.h"
#include "catalogue/accounts.h"
#include "data/cursor_index.h"

namespace talvo {
namespace {

using Level = WellPLOptions::Level;

/// A unit's production, and that times the report's interest.
constexpr std::pair<Column<Decimal>, Column<Decimal>> volumes[]{
    {unit::oilmon, Column<Decimal>("oilmtdper", 15, 2)}, {unit::oilytd, Column<Decimal>("oilytdper", 15, 2)},
    {unit::oilltd, Column<Decimal>("oilltdper", 15, 2)}, {unit::gasmon, Column<Decimal>("gasmtdper", 15, 2)},
    {unit::gasytd, Column<Decimal>("gasytdper", 15, 2)}, {unit::gasltd, Column<Decimal>("gasltdper", 15, 2)}};

std::vector<Field> unitColumns()
{
    std::vector<Field> columns{well::unitname, unit::masunit, unit::lease, unit::prosp};
    for (const auto& [whole, share] : volumes) columns.insert(columns.end(), {whole, share});
    return columns;
}

/// The columns that order and group the units at `level`, the widest first.
std::vector<SortKey> levelsFrom(Level level)
{
    const std::vector<SortKey> all{unit::prosp, unit::lease, unit::masunit, afe::afenumber};
    // This relies on `Level` running in the reverse order of the keys. `Unit` is 0 and takes the
    // last key alone; `Lease` is 2 and takes the last three, from the lease down to the unit's
    // number.
    return {all.end() - 1 - static_cast<int>(level), all.end()};
}

Cursor chosenUnits(DataSession& session, const ParamObject& params, const UnitParamObject& choice,
                   const WellPLOptions& options)
{
    Condition chosen = unit::closed == 0 && choice.buildWhere();
    // The front key is the one the report is grouped by, so a unit that leaves it blank has no
    // group to stand in and is left out.
    if (options.level != Level::Unit)
        chosen &= Condition(levelsFrom(options.level).front().name, Comparison::NotEqual, "");

    Cursor units(Schema(unitColumns()).with({unit::number}));
    for (const Record& unit : Units(session).calcProduction(params, {.calcProductionTotals = true}).where(chosen)) {
        Record& row = units.append(unit).set(well::unitname, unit[unit::name]);
        const Decimal interest = unit[options.companyInterest ? unit::comrevper : unit::totwi];
        for (const auto& [whole, share] : volumes) row.set(share, unit[whole] * interest);
    }
    return units;
}

Cursor asOneUnit(const Cursor& units, const QString& masterUnit)
{
    Cursor master(units.schema());
    Record& row = master.append().set(unit::number, masterUnit).set(unit::masunit, masterUnit);
    // The shares are added up unit by unit, as the interests may differ. Units with 100 at 0.5 and
    // 300 at 0.25 give 50 + 75 = 125, which no single interest need yield.
    for (const auto& [whole, share] : volumes) row.set(whole, units.sum(whole)).set(share, units.sum(share));
    return master;
}

// The sort brings equal accounts together, so a row need only be compared with the last sum. The
// description counts as well as the number: accounts described differently by two units stay
// apart. Columns other than the balances come from the first row.
Cursor summedByAccount(Cursor accounts, const QString& masterUnit)
{
    Cursor sums(accounts.schema());
    for (const Record& row : accounts.sortBy({afe::afenum, afe::afedesc})) {
        Record* last = sums.empty() ? nullptr : &sums[sums.size() - 1];
        if (last && (*last)[afe::afenum] == row[afe::afenum] && (*last)[afe::afedesc] == row[afe::afedesc]) {
            for (const Column<Decimal>& balance : afeBalances) last->add(balance, row[balance]);
        } else {
            sums.append(row).set(afe::afenumber, masterUnit);
        }
    }
    return sums;
}

/// What the owners are charged on these accounts is the company's income.
Record companyCharge(Record row, int group)
{
    // The row is a copy, so the expense itself stays in the report. A charge with a balance of
    // -500.00 becomes 500.00 of company income, and the whole balances are zeroed so that the
    // amount is not counted there again.
    row.set(well::grp_ste, "S").set(statement::n_group, group).set(statement::header, "Company Charges to Owners");
    row.set(afe::compmtd, -row[afe::afemonbal])
        .set(afe::compytd, -row[afe::afeytdbal])
        .set(afe::compltd, -row[afe::afebal]);
    return row.set(afe::afemonbal, 0).set(afe::afeytdbal, 0).set(afe::afebal, 0);
}

/// Gives each row its group, heading and section. Answers a row for each account that meets `charged`.
Cursor groupAccounts(Cursor& accounts, const std::optional<Condition>& charged)
{
    // Charges are gathered apart and appended by the caller, because the loop below walks
    // `accounts` itself.
    Cursor charges(accounts.schema());
    QString unit;
    QString heading;
    int group = 0;
    int chargeGroup = 0;
    for (Record& row : accounts) {
        const QString glnum = row[afe::afenum];
        // The rows must come ordered by unit and then account, as the group numbers start afresh
        // whenever the unit changes.
        if (std::exchange(unit, row[afe::afenumber]) != row[afe::afenumber]) group = chargeGroup = 0;
        if (row[gl::gltype] == accountType::heading) {
            heading = row[afe::afedesc];
            ++group;
            // The charges take the number of the unit's first heading in the 7 accounts, and that
            // heading moves up by one, so they sort just ahead of it. After two earlier headings
            // the charges become group 3 and the expenses group 4.
            if (charged && chargeGroup == 0 && glnum.startsWith('7')) chargeGroup = group++;
        }
        row.set(statement::n_group, group).set(statement::header, heading);
        if (account::isUnitLevel(glnum)) row.set(well::grp_ste, account::isBillableExpense(glnum) ? "E" : "S");
        // A nonzero `chargeGroup` implies that `charged` is set. An account ahead of that first
        // heading gives no charge, even within the range.
        if (chargeGroup != 0 && charged->matches(row)) charges.append(companyCharge(row, chargeGroup));
    }

    QString total;
    // A total follows the accounts it closes, so the walk goes from the end upwards and carries
    // each total to the rows above it. Rows after the last total have an empty footer.
    for (int row = accounts.size() - 1; row >= 0; --row) {
        if (accounts[row][gl::gltype] == accountType::groupTotal) total = accounts[row][afe::afedesc];
        accounts[row].set(statement::footer, total);
    }
    return charges;
}

void addUnits(Cursor& rows, const Cursor& units, Level level)
{
    const CursorIndex byNumber(units, {unit::number});
    // `value()` relies on each account's unit being among `units`. The query admits only chosen
    // units, and for a master unit both sides carry its number.
    for (Record& row : rows.widen(unitColumns())) row.assign(units[byNumber.find({row[afe::afenumber]}).value()]);

    std::vector<SortKey> order = levelsFrom(level);
    order.emplace_back(statement::n_group);
    QString unit;
    for (Record& row : rows.sortBy(order)) {
        // Production stands on a unit's first row only, so that totals count it once.
        if (std::exchange(unit, row[afe::afenumber]) != row[afe::afenumber]) continue;
        for (const auto& [whole, share] : volumes) row.set(whole, 0).set(share, 0);
    }
}

}  // namespace

CheckedReport getReport_Well_PL(DataSession& session, ParamObject params, const UnitParamObject& units,
                                const WellPLOptions& options)
{
    // The account range picks the charges, not the accounts of the report. It is therefore saved
    // here and cleared before the balances are calculated.
    std::optional<Condition> charged = afe::afenum >= params.begGL && afe::afenum <= params.endGL;
    if (!options.companyInterest) charged.reset();
    params.begGL = params.endGL = {};

    CheckedReport report = AFE(session).calcBalances(params, {.checkSanity = true, .useLtdFromOE = true});
    Cursor chosen = chosenUnits(session, params, units, options);
    // An account missing from the chart stays in the report under a substitute type and
    // description. The order by unit and account is what `groupAccounts` depends on.
    Cursor accounts = session.query(Sql{
        R"(select a.comp, a.afenumber, a.afenum, a.afedesc, a.afemonbal, a.afeytdbal, a.afebal, a.workmtd, a.workytd,
                      a.workltd, a.compmtd, a.compytd, a.compltd, h.compname, coalesce(g.gltype, 2) as gltype,
                      coalesce(g.gldesc, 'Not Found') as gldesc
               from ? a
               join glmhed h on h.compnum = a.comp
               left join gl g on g.comp = a.comp and g.glnum = a.afenum
               where a.comp = ? and a.afenumber in (select number from ?) order by a.afenumber, a.afenum)",
        report.rows, params.comp, chosen}
                                        .typed({gl::gltype, gl::gldesc}));
    if (options.isMaster) {
        // Accounts and units are replaced together, since `addUnits` matches them by number.
        accounts = summedByAccount(std::move(accounts), units.masUnit);
        chosen = asOneUnit(chosen, units.masUnit);
    }
    accounts.widen({statement::n_group, statement::header, statement::footer, well::grp_ste});
    accounts.appendAll(groupAccounts(accounts, charged));

    const Condition hasShare = options.companyInterest ? afe::compmtd != 0 || afe::compytd != 0 || afe::compltd != 0
                                                       : afe::workmtd != 0 || afe::workytd != 0 || afe::workltd != 0;
    // Headings and totals had to be present while the groups were formed; from here on a row needs
    // an amount to stay. The filter also comes before `addUnits`, which puts production on a
    // unit's first row: dropping that row later would lose it.
    report.rows = accounts.where(hasShare || afe::afemonbal != 0 || afe::afeytdbal != 0 || afe::afebal != 0);
    addUnits(report.rows, chosen, options.level);
    return report;
}

}  // namespace talvo
