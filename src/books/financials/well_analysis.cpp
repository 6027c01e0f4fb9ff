/*
 * Builds the rows of a thirteen-month analysis of units, either one for each posting or summed by
 * account. `detailRows` joins the postings to their unit and account, puts each amount in its
 * month's column and fills in empty tax and expense sections. `summarised` then folds those rows
 * together and works out the company's and the working interests' parts of the sums. Both lay out
 * their rows with `withMonths`, so the two forms share the columns that follow their own.
 */
#include "base/dates.h"
#include "books/financials/ledger_pass.h"
#include "books/financials/well_reports.h"
#include "books/ledger/posting.h"
#include "books/masters/on_file.h"
#include "books/mods/m_units.h"
#include "catalogue/accounts.h"
#include "catalogue/glmhed.h"

#include <set>

namespace talvo {
namespace {

// The month of the report and the twelve before it, so that it can be set beside the same month a
// year earlier.
constexpr int monthCount = 13;
constexpr int taxGroup = 5;
constexpr int expenseGroup = 7;
constexpr Column<QString> ucomp{"ucomp", 2};
constexpr Column<int> n_group1{"n_group1"};

/// `columns`, then the units' interests, the months' amounts and their production.
Schema withMonths(std::vector<Field> columns)
{
    columns.insert(columns.end(),
                   {tran::comp, glmhed::compname, tran::lease, unit::name, tran::glnum, gl::gldesc, well::grp_gl,
                    statement::grp_gltype, well::grp_desc, unit::wipercent, unit::crpercent, unit::cepercent});
    for (int month = 0; month < monthCount; ++month) {
        columns.emplace_back(statement::m[month]);
        // A summary adds many units' production together.
        for (const auto* volume : {&unit::omonth, &unit::gmonth})
            columns.emplace_back(Column<Decimal>((*volume)[month].name, 15, 2));
    }
    return columns;
}

// Needs the chart in account order. A heading opens the next group, and a group total writes its
// description back over the rows above it, itself included, until the group number changes. Rows
// ahead of the first heading are group 0, and with two totals in one group the later description
// wins.
Cursor chartInGroups(DataSession& session, const QString& comp)
{
    Cursor chart =
        session.select(gl::table, gl::comp == comp, {gl::glnum}).widen({statement::grp_gltype, well::grp_desc});
    int group = 0;
    for (int row = 0; row < chart.size(); ++row) {
        if (chart[row][gl::gltype] == accountType::heading) ++group;
        chart[row].set(statement::grp_gltype, group);
        if (chart[row][gl::gltype] != accountType::groupTotal) continue;
        for (int above = row; above >= 0 && chart[above][statement::grp_gltype] == group; --above)
            chart[above].set(well::grp_desc, chart[row][gl::gldesc]);
    }
    return chart;
}

void zeroMonths(Record& row)
{
    for (const Column<Decimal>& month : statement::m) row.set(month, 0);
}

/// Every unit shows a section for taxes and one for expenses, also when it has none.
void addMissingSections(Cursor& rows)
{
    // The rows are surveyed before the first one is appended, since the additions must not be
    // surveyed themselves. A unit without a single row is not in this map and gets no sections.
    std::map<QString, std::pair<int, std::set<int>>> firstRowAndGroups;
    for (int row = 0; row < rows.size(); ++row)
        firstRowAndGroups.try_emplace(rows[row][tran::lease], row, std::set<int>())
            .first->second.second.insert(rows[row][well::grp_gl]);
    for (const auto& [lease, found] : firstRowAndGroups) {
        for (const auto& [group, glnum] : {std::pair(taxGroup, "50000"), std::pair(expenseGroup, "71000")}) {
            if (found.second.contains(group)) continue;
            // The copy brings along the unit's name, interests and monthly production; what
            // belonged to the posting is cleared below.
            Record& empty = rows.append(rows[found.first]).set(tran::glnum, glnum).set(well::grp_gl, group);
            zeroMonths(
                empty.set(tran::produnits, 0).set(tran::gltranamt, 0).set(gl::gldesc, "").set(well::grp_desc, ""));
        }
    }
}

/// Revenue and tax count in the month of production, an expense in the month of its posting.
void placeInMonth(Record& row, QDate firstDay)
{
    zeroMonths(row);
    const QDate date = row[row[well::grp_gl] == expenseGroup ? tran::trandt : tran::proddt];
    // With a first day of 1 March 2023, a date in January 2024 gives 12 + 1 - 3 = 10, and March
    // 2024 gives 12, the last column.
    const int month = (date.year() - firstDay.year()) * 12 + date.month() - firstDay.month();
    // An expense is selected by its production date but placed by its posting date, so it can fall
    // outside the columns. Its row then keeps zeros.
    if (month >= 0 && month < monthCount) row.set(statement::m[month], row[tran::gltranamt]);
}

Cursor detailRows(DataSession& session, const ParamObject& params)
{
    const Cursor units =
        Units(session).calcProduction(params, {.calcMonthlyProduction = true}).where(unit::closed == 0);
    const Cursor chart = chartInGroups(session, params.comp);
    const ChartIndex unitIndex(units, {unit::comp, unit::number}, {tran::comp, tran::lease});
    const ChartIndex chartIndex(chart, {gl::comp, gl::glnum}, {tran::comp, tran::glnum});
    const std::optional<CompanyHeading> company = findCompanyHeading(session, params.comp);

    Cursor rows(withMonths({tran::cd, tran::trandt, tran::prod, tran::proddt, tran::produnits, tran::uprice,
                            tran::gltranamt, tran::n_group, n_group1, ucomp, unit::number}));
    // Without a company heading the answer is empty but has its full set of columns.
    if (!company) return rows;
    // For a report date of 20 March 2024 this is 1 March 2023, and the range below runs to the end
    // of March 2024.
    const QDate firstDay = getBegMonth(params.date).addYears(-1);
    const Condition produced = tran::tran_id > 0 && tran::comp == params.comp &&
                               within(tran::lease, params.begUnit, params.endUnit) &&
                               within(tran::proddt, firstDay, getEndMonth(params.date));
    session.scan(tran::table, produced, [&](const Record& posting) {
        const int unit = unitIndex.find(posting);
        const int account = chartIndex.find(posting);
        // Closed units are not in `units`, so their postings end here. The test must precede the
        // next line, which uses both positions as subscripts.
        if (unit < 0 || account < 0 || !account::isUnitLevel(posting[tran::glnum])) return;
        Record& row = rows.append().assign(units[unit]).assign(chart[account]).assign(posting);
        // `placeInMonth` reads the signed amount and the group, so both are set before it is
        // called. Account 71000 gives group 7.
        row.set(tran::gltranamt, signedAmount(posting)).set(well::grp_gl, posting[tran::glnum][0].digitValue());
        row.set(glmhed::compname, company->name).set(ucomp, params.comp).set(n_group1, posting[tran::n_group]);
        placeInMonth(row, firstDay);
    });
    addMissingSections(rows);
    rows.sortBy({tran::lease, tran::glnum});
    return rows;
}

/// One row for each account and set of interests.
Cursor summarised(const Cursor& details)
{
    std::vector<Field> shares;
    for (const auto* series : {&well::cea, &well::cra, &well::wia})
        shares.insert(shares.end(), series->begin(), series->end());
    Cursor summary(withMonths(shares));

    std::map<Key, int> rowOfKey;
    std::set<std::pair<int, QString>> unitsCounted;
    for (const Record& detail : details) {
        // The interests are part of the key because they multiply the summed amounts later. Units
        // with working interests of 0.5 and 0.25 therefore get separate rows for the same account.
        const Key key{detail[tran::glnum], detail[gl::gldesc], detail[unit::cepercent], detail[unit::wipercent],
                      detail[unit::crpercent]};
        const auto [entry, isNew] = rowOfKey.try_emplace(key, summary.size());
        // A unit's production is repeated on each of its detail rows, so it is added once for each
        // summary row. The unit is noted for a new row too; otherwise its second posting would add
        // the same production again.
        const bool isNewUnit = unitsCounted.emplace(entry->second, detail[tran::lease]).second;
        if (isNew) {
            summary.append(detail).set(tran::lease, "Summary").set(unit::name, "");
            continue;
        }
        Record& row = summary[entry->second];
        for (int month = 0; month < monthCount; ++month) {
            row.add(statement::m[month], detail[statement::m[month]]);
            if (isNewUnit)
                row.add(unit::omonth[month], detail[unit::omonth[month]])
                    .add(unit::gmonth[month], detail[unit::gmonth[month]]);
        }
    }

    Condition hasAmounts = Condition::never();
    for (int month = 0; month < monthCount; ++month) {
        hasAmounts = hasAmounts || statement::m[month] != 0;
        // The shares are taken from the finished sums, not added up row by row: 200.00 at an
        // interest of 0.25 gives 50.00.
        for (Record& row : summary) {
            const Decimal amount = row[statement::m[month]];
            row.set(well::cea[month], amount * row[unit::cepercent])
                .set(well::cra[month], amount * row[unit::crpercent]);
            row.set(well::wia[month], amount * row[unit::wipercent]);
        }
    }
    // Rows with zeros in all thirteen months drop out, such as a section that was added only to
    // fill a gap.
    return summary.where(hasAmounts).sortBy({tran::glnum});
}

}  // namespace

Cursor getReport_AfeMonth(DataSession& session, ParamObject params, bool summary)
{
    params.kind = ParamKind::TranProd;
    // The months follow from `params.date` alone, so the other two dates are cleared before the
    // production is calculated.
    params.begDate = params.endDate = {};
    Cursor details = detailRows(session, params);
    return summary ? summarised(details) : std::move(details);
}

}  // namespace talvo
