/*
 * Recomputes the balances of the unit charts from the ledger and stores them. One Account is set
 * up for each chart row, a single scan of the postings adds to these accounts, and only then are
 * the totals written into the rows. Chart and accounts are matched by position alone, so neither
 * may be sorted or filtered before the totals are in. The maintenance report runs the same
 * calculation for its chosen accounts and joins the result to the form's rows.
 */
#include "books/masters/afe.h"

#include "books/financials/ledger_pass.h"
#include "books/financials/unit_shares.h"
#include "books/ledger/posting.h"
#include "books/masters/fiscal_year.h"
#include "books/masters/master_rows.h"
#include "catalogue/accounts.h"
#include "catalogue/install.h"

namespace talvo {
namespace {

struct Balance {
    Decimal period;
    Decimal year;
    Decimal life;

    // Life takes every amount. With a period of March and a year from January 1, 100 posted on
    // February 10 goes into year and life but not into period.
    void add(const Decimal& amount, bool inPeriod, bool inYear)
    {
        life += amount;
        if (inYear) year += amount;
        if (inPeriod) period += amount;
    }
};

struct Account {
    bool isChosen;
    QDate yearStart;
    Balance gross;
    Balance company;
    Balance working;
};

// Starts the balances below zero by the amount carried over, so that the scan's postings cancel
// it: with 500 carried over and postings of 700, life ends at 200. The year's shares are treated
// so only in the year of conversion, as in other years the carried amount is no part of them.
void takeOutCarriedOver(Account& account, const Record& row, bool isConversionYear)
{
    account.gross.life = -row[afe::oe_afebal];
    account.company.life = -row[afe::oe_compltd];
    account.working.life = -row[afe::oe_workltd];
    if (!isConversionYear) return;
    account.company.year = -row[afe::oe_compytd];
    account.working.year = -row[afe::oe_workytd];
}

// Relies on the order of afeBalances: period, year and life of gross, then of the company, then of
// the working interest. A column moved there must be moved here too.
void setBalances(Record& row, const Account& account)
{
    auto column = afeBalances.begin();
    for (const Balance& balance : {account.gross, account.company, account.working}) {
        for (const Decimal& amount : {balance.period, balance.year, balance.life}) row.set(*column++, amount);
    }
}

// One posting can give several faults. The date and the company chart are checked for each
// posting, the rest only for a unit-level account with a lease.
void sanity(const Record& posting, bool inCompanyChart, bool inUnitChart, bool hasUnit, PostingFaults& faults)
{
    const QString glnum = posting[tran::glnum];
    if (!posting[tran::trandt].isValid()) faults.add(posting, "Invalid date.");
    if (!inCompanyChart) faults.add(posting, "G/L number " + glnum + " not found in Company Chart of Accounts.");
    if (!account::isUnitLevel(glnum) || posting[tran::lease].isEmpty()) return;
    if (!hasUnit) faults.add(posting, "Unit number " + posting[tran::lease] + " not found in Unit file.");
    if (!inUnitChart) faults.add(posting, "G/L number " + glnum + " not found in Unit Chart of Accounts.");
    if (posting[tran::status] == 0) faults.add(posting, "DOI Status to use for this transaction is zero.");
}

/// The company and the ranges of `params`, over the units' whole life.
Condition lifeToDate(DataSession& session, ParamObject params, bool isWellCost)
{
    if (!params.endDate.isValid()) params.endDate = periodOf(params).second;
    // With this setting, life also counts postings after the period. They stay out of period and
    // year, which the scan tests against the last day itself.
    if (!isWellCost && session.locate(install::table, install::ltduseall == true)) params.endDate = {};
    // An opening date would cut the earlier postings off from life to date.
    params.begDate = {};
    return countsInBalances() && params.buildWhere();
}

}  // namespace

CheckedReport b_AFE::calcBalances(const ParamObject& params, const UnitBalanceOptions& options)
{
    const StatusScope status(session().progress(), {}, "Calculating data...");
    const auto [first, last] = periodOf(params);
    const UnitShares units(session());
    Cursor chart = session().select(afe::table, {}, properties().cDefaultOrder);
    // The second list names the posting's columns in the order of the chart's key. A find gives
    // the row's position, or a negative number when the chart lacks the account.
    const ChartIndex index(chart, {afe::comp, afe::afenumber, afe::afenum}, {tran::comp, tran::lease, tran::glnum});
    const ChartIndex companyChart(session().select(gl::table), {gl::comp, gl::glnum}, {tran::comp, tran::glnum});

    FiscalYearStarts yearStarts(session(), last);
    std::vector<Account> accounts;
    for (const Record& row : chart) {
        // The start of the year is kept per account because it depends on the company.
        accounts.push_back({!options.isFileMaint || params.where.matches(row), yearStarts.of(row[afe::comp])});
        if (!options.useLtdFromOE) continue;
        // The year of conversion is looked up only for rows that carry a year's amount.
        const bool carriesYear = row[afe::oe_compytd] != 0 || row[afe::oe_workytd] != 0;
        takeOutCarriedOver(accounts.back(), row,
                           carriesYear && getYearConverted(session(), row[afe::comp]) == first.year());
    }

    PostingFaults faults;
    session().scan(tran::table, lifeToDate(session(), params, options.isWellCost), [&](const Record& posting) {
        const int row = index.find(posting);
        // This comes before the checks, so file maintenance reports faults of its chosen accounts
        // only.
        if (options.isFileMaint && (row < 0 || !accounts[row].isChosen)) return;
        const bool hasUnit = units.unitOf(posting) != nullptr;
        if (options.checkSanity) sanity(posting, companyChart.find(posting) >= 0, row >= 0, hasUnit, faults);
        // Must follow the checks, which report just such postings: no chart row, or a status of
        // zero.
        if (row < 0 || posting[tran::status] == 0) return;

        Account& account = accounts[row];
        const QDate date = posting[tran::trandt];
        const bool inPeriod = date >= first && date <= last;
        const bool inYear = date >= account.yearStart && date <= last;
        account.gross.add(signedAmount(posting), inPeriod, inYear);
        // Without a unit there are no shares to work out, so the posting counts in gross alone.
        if (!hasUnit) return;
        account.company.add(units.company(posting), inPeriod, inYear);
        account.working.add(units.working(posting), inPeriod, inYear);
    });

    for (int row = 0; row < chart.size(); ++row) setBalances(chart[row], accounts[row]);
    storeBalances(session(), afe::table, chart, afeBalances);
    return {std::move(chart), faults.sortedBy({tran::comp, tran::trandt, tran::lease, tran::glnum})};
}

void b_AFE::zeroBalances()
{
    StatusScope status(session().progress());
    session().update(afe::table, {}, [&](Record& row) {
        status.say("Init data... " + row[afe::afenumber] + " - " + row[afe::afenum]);
        zeroAmounts(row, afeBalances);
    });
}

CheckedReport b_AFE::getReport_FileMaint(const Cursor& rows, const std::vector<SortKey>& order)
{
    ParamObject params = getParamObjectX(session());
    params.where = cSaveWhere;
    CheckedReport report = calcBalances(params, {.checkSanity = true, .isFileMaint = true});
    // The form's rows already have columns such as afebal, so the fresh figures get names ending
    // in 1. A row without its company or unit drops out of the inner joins.
    report.rows = session().query({R"(select t.*, h.compname, u.name as unitname, b.afebal as afebal1,
                                             b.afemonbal as afemonbal1, b.afeytdbal as afeytdbal1, b.workmtd as workmtd1,
                                             b.workytd as workytd1, b.workltd as workltd1, b.compmtd as compmtd1,
                                             b.compytd as compytd1, b.compltd as compltd1
                                      from ? t
                                      join ? b on b.comp = t.comp and b.afenumber = t.afenumber and b.afenum = t.afenum
                                      join glmhed h on h.compnum = t.comp
                                      join unit u on u.comp = t.comp and u.number = t.afenumber)",
                                   rows, report.rows});
    // The join promises no order, so the sort has to come after it.
    report.rows.sortBy(order);
    return report;
}

}  // namespace talvo
