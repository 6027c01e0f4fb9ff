/*
 * Sets the budget of each account of a unit against its cost. The balances come from `AFE`, are
 * narrowed to the chosen accounts and units, and are joined to the company and the unit, which
 * drops a balance that lacks either. `nearestInChart` then supplies the texts that stand above and
 * below each group of accounts.
 */
#include "books/financials/well_reports.h"
#include "books/mods/m_afe.h"
#include "catalogue/accounts.h"

#include <algorithm>
#include <map>

namespace talvo {
namespace {

/// The description of the nearest row of `type`, going by `step` from the first account of `group`.
QString nearestInChart(const Cursor& chart, const QString& group, int type, int step)
{
    const auto first = std::ranges::find_if(chart, [&](const Record& row) { return row[gl::glnum].startsWith(group); });
    if (first == chart.end()) return "G/L Not Found";
    // The first account itself is tested too. Headings lie above their accounts and totals below,
    // so callers step by -1 for the one and by 1 for the other.
    for (auto row = static_cast<int>(first - chart.begin()); row >= 0 && row < chart.size(); row += step) {
        if (chart[row][gl::gltype] == type) return chart[row][gl::gldesc].trimmed();
    }
    return "Header Not Found";
}

}  // namespace

Cursor getReport_WellCost(DataSession& session, ParamObject params)
{
    params.begDate = {};
    const Cursor balances = AFE(session).calcBalances(params, {.useLtdFromOE = true, .isWellCost = true}).rows;
    const Cursor chosen =
        balances.where(afe::comp == params.comp && within(afe::afenum, params.begGL, params.endGL) &&
                       equalIfGiven(afe::afenumber, params.begUnit) && (afe::afebal != 0 || afe::afelim != 0));
    Cursor rows = session.query({R"(select a.*, h.compname, u.name, u.city, u.st from ? a
                                    join glmhed h on h.compnum = a.comp
                                    join unit u on u.comp = a.comp and u.number = a.afenumber
                                    order by a.comp, a.afenumber, a.afenum)",
                                 chosen});

    const Cursor chart = session.select(gl::table, gl::comp == params.comp, {gl::glnum});
    std::map<QString, std::pair<QString, QString>> texts;
    for (Record& row : rows.widen({statement::header, statement::footer})) {
        // The first two characters make the group, and its texts are looked up once. Account 71250
        // belongs to "71", whose header starts with "71000" even if the heading found has another
        // number.
        const QString group = row[afe::afenum].left(2);
        if (!texts.contains(group)) {
            texts[group] = {group + "000 " + nearestInChart(chart, group, accountType::heading, -1),
                            nearestInChart(chart, group, accountType::groupTotal, 1)};
        }
        row.set(statement::header, texts[group].first).set(statement::footer, texts[group].second);
        // Balances arrive with credits positive, so a cost of 500.00 comes as -500.00 and is
        // turned round here.
        row.set(afe::afebal, -row[afe::afebal]);
    }
    return rows;
}

}  // namespace talvo
