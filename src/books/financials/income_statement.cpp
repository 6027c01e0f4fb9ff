/*
 * Produces three views of income and expense from the ledger. The income statement takes
 * calculated balances and passes the chart through merging, totals, groups, master folding and
 * percentages, in an order that matters because each step reads what earlier ones left in the
 * rows. The recap scans the postings of a period and sums the company's share for each unit. The
 * monthly report spreads account amounts over twelve columns. Credits count as positive in the
 * recap and the monthly report.
 */
#include "books/financials/chart_totals.h"
#include "books/financials/ledger_pass.h"
#include "books/financials/statements.h"
#include "books/financials/unit_shares.h"
#include "books/ledger/posting.h"
#include "books/ledger/trade_invoice.h"
#include "books/masters/on_file.h"
#include "books/mods/m_gl.h"
#include "catalogue/accounts.h"
#include "catalogue/glmhed.h"
#include "catalogue/unit.h"

#include <algorithm>

namespace talvo {
namespace {

/// One of the statement's four columns of figures.
struct Figures {
    Column<Decimal> amount;
    Column<Decimal> percent;
    Column<Decimal> net;
    Column<Decimal> netPercent;
};

// `setPercentages` works through this table, and `getReport_Income` widens the chart by the last
// three columns of each entry. The first column is a balance that the chart already has.
constexpr Figures allFigures[]{{gl::glbal, statement::mtdgper, statement::totglmtd, statement::totmtdgper},
                               {gl::ytdbal, statement::ytdgper, statement::totglytd, statement::totytdgper},
                               {gl::compmtd, statement::mtdcper, statement::ctotglmtd, statement::totmtdcper},
                               {gl::compytd, statement::ytdcper, statement::ctotglytd, statement::totytdcper}};

Condition ofCompany(const Column<QString>& column, const QString& comp)
{
    return comp == allCompanies ? Condition() : equalIfGiven(column, comp);
}

void groupGLs(Cursor& chart)
{
    int group = 0;
    QString heading;
    for (Record& row : chart) {
        // A non-posting row opens a new group with itself, unlike on the balance sheet: heading,
        // posting, posting, total, heading get 1, 1, 1, 2, 3. A row marked in `glms` stays in the
        // group it stands in.
        if (row[gl::gltype] != accountType::posting && row[gl::glms].isEmpty()) ++group;
        if (row[gl::gltype] == accountType::heading) heading = row[gl::gldesc];
        row.set(statement::n_group, group).set(statement::header, heading);
    }
}

void flagHeadingsWithCompanyInterest(Cursor& chart)
{
    for (const char* digit : {"4", "5"}) {
        const Cursor accounts = chart.where(startsWith(gl::glnum, digit));
        // Reads the company columns as `getReport_Income` left them, so accounts whose interest
        // was set to zero there do not raise the flag.
        const bool hasInterest = accounts.sum(gl::compmtd) + accounts.sum(gl::compytd) != 0;
        for (Record& row : chart) {
            if (row[gl::glnum].startsWith(digit) && row[gl::gltype] == accountType::heading)
                row.set(statement::glzeroamt, hasInterest);
        }
    }
}

/// `accounts` are the posting accounts before the subs went into their masters. Gross sales are their first group.
void setPercentages(Cursor& chart, const Cursor& accounts, int firstGroup)
{
    const Cursor sales = accounts.where(statement::n_group == firstGroup);
    for (const Figures& figures : allFigures) {
        const Decimal gross = sales.sum(figures.amount);
        const Decimal net = accounts.sum(figures.amount);
        for (Record& row : chart) {
            // With sales of 2,000, a line of 500 gets 25.00 and a net of 300 gets 15.00. The line
            // percentage is 0 unless sales are positive, while the net percentage is 0 only when
            // sales are zero: sales of -200 and a net of -50 still give 25.00.
            row.set(figures.percent, gross > 0 ? divide(row[figures.amount] * 100, gross, 2) : 0)
                .set(figures.net, net)
                .set(figures.netPercent, gross != 0 ? divide(net * 100, gross, 2) : 0);
        }
    }
}

// The company's part of a posting, credits positive. A distributed posting has that part in
// `co_amt`, which takes its sign from `isCredit`: 40 counts as 40 on a credit and as -40
// otherwise. One not yet distributed is worked out from its unit if the unit is known and the
// status is above 0; anything else counts in full.
Decimal recapShare(const Record& posting, const UnitShares& units)
{
    if (UnitShares::wasDistributed(posting)) return isCredit(posting) ? posting[tran::co_amt] : -posting[tran::co_amt];
    return units.unitOf(posting) && posting[tran::status] > 0 ? units.company(posting) : signedAmount(posting);
}

}  // namespace

CheckedReport getReport_Income(DataSession& session, const ParamObject& params)
{
    const bool isConsolidated = params.comp == allCompanies;
    const ParamObject incomeAccounts{.comp = isConsolidated ? "" : params.comp,
                                     .date = params.date,
                                     .begGL = "30000",
                                     .begDate = params.begDate,
                                     .endDate = params.endDate};
    // Payroll transactions are skipped exactly when `isInGeneralLedger` gives a condition that
    // restricts something.
    CheckedReport report = GL(session).calcBalances(
        incomeAccounts, {.skipPayrollTransactions = !isInGeneralLedger(session).isEmpty(), .checkSanity = true});

    Cursor chart = report.rows.where(ofCompany(gl::comp, params.comp) && gl::glnum >= incomeAccounts.begGL);
    if (isConsolidated) chart = consolidated(std::move(chart));
    std::vector<Field> added{glmhed::compname, statement::n_group, statement::header, statement::footer,
                             statement::glzeroamt};
    for (const Figures& figures : allFigures)
        added.insert(added.end(), {figures.percent, figures.net, figures.netPercent});
    for (Record& row : chart.widen(added)) {
        // The caller's account range does not select the lines of the statement; it names the
        // accounts whose company columns are cleared. Both ends are included, and the accounts'
        // other balances stay.
        if (row[gl::glnum] >= params.begGL && row[gl::glnum] <= params.endGL)
            row.set(gl::compmtd, 0).set(gl::compytd, 0);
    }
    // `calcGLTypes` may append a closing total, so it runs before the groups are numbered and that
    // row gets a group and heading too.
    calcGLTypes(chart);
    groupGLs(chart);
    flagHeadingsWithCompanyInterest(chart);

    // Both values are taken before the masters are folded. Afterwards the sub rows are gone, and
    // amounts moved into a master that is not a posting account would be missing from sales and
    // net.
    const Cursor accounts = chart.where(gl::gltype == accountType::posting);
    const int firstGroup = chart.empty() ? 0 : chart[0][statement::n_group];
    calcMasterAccounts(chart);
    setPercentages(chart, accounts, firstGroup);

    // Rows of every kind go when all four figures are zero. The text of a heading that goes is
    // still in `statement::header` of the lines below it.
    report.rows = chart.where(gl::glbal != 0 || gl::ytdbal != 0 || gl::compmtd != 0 || gl::compytd != 0);
    if (const std::optional<CompanyHeading> company = findCompanyHeading(session, params.comp);
        company && !isConsolidated) {
        for (Record& row : report.rows) row.set(glmhed::compname, company->name);
    }
    return report;
}

Cursor getReport_Income_Recap(DataSession& session, const ParamObject& params)
{
    const UnitShares units(session);
    // The bounds are compared as text, so "75999" is below "76" and taken, while "76000" is not.
    const Condition accounts =
        startsWith(tran::glnum, "3") || startsWith(tran::glnum, "5") || (tran::glnum >= "7" && tran::glnum < "76");
    const Condition read = countsInBalances() && within(tran::trandt, params.begDate, params.endDate) && accounts &&
                           ofCompany(tran::comp, params.comp) && tran::fromytd != flag::yes && tran::co_amt != -1 &&
                           tran::wi_amt != -1;

    Cursor recap(Schema{tran::comp, tran::lease, Column<QString>("uname", 30), statement::n_group, statement::crev,
                        statement::ctax, statement::cexp});
    // Holds row numbers rather than pointers, since rows are appended during the scan.
    // `recap.size()` is read before the append and is therefore the number of the new row.
    std::map<std::pair<QString, QString>, int> rowOfUnit;
    session.scan(tran::table, read, [&](const Record& posting) {
        const auto [entry, isNew] = rowOfUnit.try_emplace({posting[tran::comp], posting[tran::lease]}, recap.size());
        if (isNew) {
            Record& row = recap.append().set(tran::comp, posting[tran::comp]).set(tran::lease, posting[tran::lease]);
            row.set(statement::crev, 0).set(statement::ctax, 0).set(statement::cexp, 0);
            if (const Record* unit = units.unitOf(posting)) row.set(view::uname, (*unit)[unit::name]);
            // Only the shown cells change; the map key keeps the blank lease, so later postings
            // without a unit find this same row. Group 1 sorts it behind the company's units.
            if (row[tran::lease].isEmpty())
                row.set(tran::lease, "No Unit")
                    .set(statement::n_group, 1)
                    .set(view::uname, "Transaction with no unit no.");
        }
        const QString glnum = posting[tran::glnum];
        const Column<Decimal>& column = account::isRevenue(glnum)         ? statement::crev
                                        : account::isProductionTax(glnum) ? statement::ctax
                                                                          : statement::cexp;
        recap[entry->second].add(column, recapShare(posting, units));
    });
    // Sorting has to wait for the end of the scan, because it makes the row numbers in `rowOfUnit`
    // invalid.
    recap.sortBy({tran::comp, statement::n_group, tran::lease});
    return recap;
}

Cursor getReport_IncomeMonth(DataSession& session, const QString& comp, const Condition& where)
{
    const Condition accounts = (tran::glnum >= "3" && tran::glnum < "6") || startsWith(tran::glnum, "7");
    // Indexed by month number, 1 to 12, with element 0 unused. The year is not kept, so March of
    // two years would share one column; `where` has to limit the period.
    std::map<QString, std::array<Decimal, 13>> months;
    session.scan(tran::table, isLive() && accounts && ofCompany(tran::comp, comp) && where, [&](const Record& posting) {
        months[posting[tran::glnum]][posting[tran::trandt].month()] += signedAmount(posting);
    });

    std::vector<Field> columns{gl::glnum, gl::gldesc, statement::n_group, statement::header};
    columns.insert(columns.end(), statement::m.begin() + 1, statement::m.end());
    Cursor report{Schema(columns)};
    int group = 0;
    QString heading;
    QString previous;
    for (const Record& account : session.select(gl::table, ofCompany(gl::comp, comp), {gl::glnum, gl::comp})) {
        // Rows come in account order, so the charts of several companies give the same number in
        // succession. The first one supplies the description and kind, and the amounts already
        // cover the other companies.
        if (std::exchange(previous, account[gl::glnum]) == account[gl::glnum]) continue;
        if (account[gl::gltype] == accountType::heading) {
            ++group;
            heading = account[gl::gldesc];
        }
        const auto amounts = months.find(account[gl::glnum]);
        // An account without postings gets no row, but one whose postings cancel out does. The
        // heading is taken up before this test, so a heading without amounts still names the lines
        // below it.
        if (amounts == months.end()) continue;
        Record& row = report.append(account).set(statement::n_group, group).set(statement::header, heading);
        for (int month = 1; month <= 12; ++month) row.set(statement::m[month], amounts->second[month]);
    }
    return report;
}

}  // namespace talvo
