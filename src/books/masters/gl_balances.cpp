/*
 * Works out account balances in one pass over the ledger and stores them in the chart.
 * calcBalances reads the chart, prepares a running total for each of its rows, adds each posting
 * to the row that the index finds, and then writes the totals back. The chart and the totals are
 * parallel lists, so neither may be reordered before the totals are written. The maintenance
 * report runs the same pass for chosen accounts and joins the result to the form's rows.
 */
#include "books/masters/gl.h"

#include "books/financials/ledger_pass.h"
#include "books/financials/unit_shares.h"
#include "books/ledger/posting.h"
#include "books/masters/fiscal_year.h"
#include "catalogue/accounts.h"

namespace talvo {
namespace {

// Running totals of the chart row at the same position. `yearStart` is kept here because companies
// may begin their years on different days.
struct Account {
    bool isChosen = true;
    QDate yearStart;
    Decimal glbal;
    Decimal ytdbal;
    Decimal compmtd;
    Decimal compytd;
};

void sanity(const Record& posting, bool isInChart, const UnitShares& units, PostingFaults& faults)
{
    if (!posting[tran::trandt].isValid()) faults.add(posting, "Invalid date.");
    if (!isInChart)
        faults.add(posting, "G/L number " + posting[tran::glnum] + " not found in company chart of accounts.");
    // The remaining checks concern units, so a posting without a lease, or on an account that is
    // not at unit level, is done here.
    if (posting[tran::lease].isEmpty() || !account::isUnitLevel(posting[tran::glnum])) return;
    if (!units.unitOf(posting)) faults.add(posting, "Unit number " + posting[tran::lease] + " not found in Unit file.");
    if (posting[tran::status] == 0) faults.add(posting, "DOI Status to use for this transaction is zero.");
}

/// What the earlier edition had already counted in the company's share, while the period is near the conversion.
Decimal carriedOver(DataSession& session, const Record& account, QDate periodStart)
{
    if (account[gl::oe_compytd].isZero()) return 0;
    // With a conversion year of 2001, periods that start in 2001 or 2000 give 0 or 1 and count the
    // amount; one that starts in 2002 gives -1 and does not.
    const int yearsAhead = getYearConverted(session, account[gl::comp]) - periodStart.year();
    return yearsAhead == 0 || yearsAhead == 1 ? account[gl::oe_compytd] : 0;
}

}  // namespace

CheckedReport b_GL::calcBalances(const ParamObject& params, const BalanceOptions& options)
{
    const StatusScope status(session().progress(), {}, "Getting data...");
    const auto [first, last] = periodOf(params);
    const UnitShares units(session());
    Cursor chart = session().select(gl::table, {}, {gl::comp, gl::glnum});
    const ChartIndex index(chart, {gl::comp, gl::glnum}, {tran::comp, tran::glnum});

    FiscalYearStarts yearStarts(session(), last);
    std::vector<Account> accounts;
    QDate earliest = first;
    for (const Record& row : chart) {
        // A null date sorts before every valid one, so with `useLtd` each valid posting date
        // passes the year test. The carried amount starts the total as a negative: 300 carried
        // over and shares of 1,000 make 700.
        accounts.push_back({.isChosen = !options.isFileMaint || params.where.matches(row),
                            .yearStart = options.useLtd ? QDate() : yearStarts.of(row[gl::comp]),
                            .compytd = -carriedOver(session(), row, first)});
        // The scan must reach back to the earliest year start among the companies asked for, or
        // their year to date would lack its first months. For March 2023 and a year that began
        // 7/1/2022, it starts at 7/1/2022.
        if (params.comp.isEmpty() || row[gl::comp] == params.comp)
            earliest = std::min(earliest, accounts.back().yearStart);
    }

    ParamObject read = params;
    read.begDate = earliest;
    read.endDate = last;
    PostingFaults faults;
    session().scan(tran::table, countsInBalances() && read.buildWhere(), [&](const Record& posting) {
        const int row = index.find(posting);
        // Comes before the checks, so a maintenance report names no faults of accounts that it
        // does not show.
        if (options.isFileMaint && (row < 0 || !accounts[row].isChosen)) return;
        // Checked before the exits below, so that a posting without an account is still reported
        // although it cannot be added anywhere.
        if (options.checkSanity) sanity(posting, row >= 0, units, faults);
        if (row < 0 || lacksDeck(posting)) return;
        if (options.skipPayrollTransactions && posting[tran::tran_code] == TranCode::Payroll) return;

        Account& account = accounts[row];
        const QDate date = posting[tran::trandt];
        const Decimal amount = signedAmount(posting);
        const Decimal share = units.company(posting);
        // The two tests are independent, as the period may begin before or after the fiscal year.
        // In the March example, a posting of November 2022 enters only the year to date, and one
        // of March enters all four totals.
        if (date >= account.yearStart) {
            account.ytdbal += amount;
            account.compytd += share;
        }
        if (date >= first) {
            account.glbal += amount;
            account.compmtd += share;
        }
    });

    // Rows without postings are written as well, so no figure from an earlier run stays behind.
    for (int row = 0; row < chart.size(); ++row) {
        const Account& account = accounts[row];
        chart[row].set(gl::glbal, account.glbal).set(gl::ytdbal, account.ytdbal);
        chart[row].set(gl::compmtd, account.compmtd).set(gl::compytd, account.compytd);
    }
    storeBalances(session(), gl::table, chart, glBalances);
    return {std::move(chart), faults.sortedBy({tran::tran_id})};
}

void b_GL::zeroBalances()
{
    Cursor chart = session().select(gl::table);
    for (Record& row : chart) {
        for (const Column<Decimal>& balance : glBalances) row.set(balance, 0);
    }
    storeBalances(session(), gl::table, chart, glBalances);
}

CheckedReport b_GL::getReport_FileMaint(const Cursor& rows, const std::vector<SortKey>& order)
{
    ParamObject params = getParamObjectX(session());
    params.where = cSaveWhere;
    CheckedReport report = calcBalances(
        params,
        {.skipPayrollTransactions = !isInGeneralLedger(session()).isEmpty(), .checkSanity = true, .isFileMaint = true});
    // The form's rows may carry older balances of their own, so the fresh ones get separate names.
    // Both joins are inner: a row without a match in the chart or without a company heading drops
    // out. The faults stay as calcBalances found them.
    report.rows = session().query({R"(select t.*, h.compname, b.glbal as glbal1, b.ytdbal as ytdbal1,
                                             b.compmtd as compmtd1, b.compytd as compytd1
                                      from ? t
                                      join ? b on b.comp = t.comp and b.glnum = t.glnum
                                      join glmhed h on h.compnum = t.comp)",
                                   rows, report.rows});
    report.rows.sortBy(order);
    return report;
}

}  // namespace talvo
