/*
 * Builds a balance sheet as of a date from the ledger postings, for one company or for all
 * companies merged. One pass gives the balance-sheet accounts their balances and sums the income
 * that is not closed yet. The income accounts then leave the sheet, and their profit comes back on
 * the retained-earnings and current-income rows before totals and masters are worked out. Credits
 * count as positive until the last loop, which turns the sign of the assets.
 */
#include "books/financials/chart_totals.h"
#include "books/financials/ledger_pass.h"
#include "books/financials/statements.h"
#include "books/ledger/posting.h"
#include "books/masters/fiscal_year.h"
#include "books/masters/on_file.h"
#include "catalogue/accounts.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"

namespace talvo {
namespace {

/// The profit that no closing entry has moved into equity yet.
struct OpenIncome {
    Decimal current;
    Decimal retained;
};

/// Gives the balance-sheet accounts of `chart` their balances, in one pass that also sums the income accounts.
OpenIncome calcLifeToDate(DataSession& session, Cursor& chart, const QString& comp, QDate endDate)
{
    // Entry i belongs to row i of `chart`, and the row number that `index` finds serves both, so
    // the chart must keep its order until the balances are written back.
    struct Account {
        bool isIncome;
        QDate yearStart;
        Decimal balance;
    };
    FiscalYearStarts yearStarts(session, endDate);
    std::vector<Account> accounts;
    for (const Record& row : chart)
        accounts.push_back({!account::isBalanceSheet(row[gl::glnum]), yearStarts.of(row[gl::comp]), 0});

    const bool skips2007 = session.locate(install::table, install::balcon08 == true).has_value();
    const QDate firstOpen = firstOpenDay(session, comp, skips2007);
    const ChartIndex index(chart, {gl::comp, gl::glnum}, {tran::comp, tran::glnum});
    const Condition read = countsInBalances() && isInGeneralLedger(session) && tran::trandt <= endDate;

    OpenIncome income;
    session.scan(tran::table, read, [&](const Record& posting) {
        const int row = index.find(posting);
        if (row < 0) return;
        Account& account = accounts[row];
        if (!account.isIncome) {
            account.balance += signedAmount(posting);
        } else if (!lacksDeck(posting)) {
            // With a year that starts on 1 January 2011 and `firstOpen` on 1 January 2010, a
            // posting of March 2011 is current, one of June 2010 is retained, and one of 2009 is
            // left out, because closing has already put it into equity.
            const QDate date = posting[tran::trandt];
            if (date >= account.yearStart)
                income.current += signedAmount(posting);
            else if (date >= firstOpen)
                income.retained += signedAmount(posting);
        }
    });

    for (int row = 0; row < chart.size(); ++row) {
        for (const Column<Decimal>& balance : glBalances) chart[row].set(balance, 0);
        chart[row].set(gl::glbal, accounts[row].balance);
    }
    storeBalances(session, gl::table, chart, glBalances);
    return income;
}

void addOpenIncome(Cursor& sheet, const QString& comp, const OpenIncome& income)
{
    // Runs on the merged sheet, as `income` already covers every company in the chart and must be
    // added once.
    if (Record* retained = sheet.find(gl::glnum == account::retainedEarnings))
        retained->add(gl::glbal, income.retained);

    Record* current = sheet.find(gl::glnum == account::currentIncome);
    if (!current) {
        current = &sheet.append();
        current->set(gl::comp, comp).set(gl::glnum, account::currentIncome).set(gl::gldesc, "Current Income");
        current->set(gl::glcol, 1);
    }
    // The row must count as a posting account and stand in account order, since `calcGLTypes` sums
    // what lies above each total.
    current->set(gl::gltype, accountType::posting).add(gl::glbal, income.current);
    sheet.sortBy({gl::glnum});
}

}  // namespace

// The first day whose income no closing has taken up: a last closed year of 2010 and a fiscal year
// from 1 April give 1 April 2011. Of `aYearsStart` only the month and day matter.
QDate firstOpenDay(DataSession& session, const QString& comp, bool skips2007)
{
    constexpr int earliestYear = 100;
    const int lastClosed = getLastYearClosed(session, comp);
    const QDate aYearsStart = getBegFiscalDate(session, comp, 2001);
    // The books of calendar-year companies that were converted after closing 2006 hold 2007 in their opening balances.
    if (skips2007 && lastClosed == 2006 && aYearsStart.dayOfYear() == 1) return {2008, 1, 1};
    return {std::max(lastClosed + 1, earliestYear), aYearsStart.month(), aYearsStart.day()};
}

Cursor getReport_Balance(DataSession& session, const QString& comp, QDate endDate)
{
    const StatusScope status(session.progress(), {}, "Getting data...");
    const bool isConsolidated = comp == allCompanies;
    Cursor sheet = session.select(gl::table, !Condition::deleted() && (isConsolidated ? Condition() : gl::comp == comp),
                                  {gl::glnum});
    // Needs the income accounts still in the sheet, or their postings would find no row and the
    // profit would be lost.
    const OpenIncome income = calcLifeToDate(session, sheet, comp, endDate);

    sheet.removeIf([](const Record& row) { return !account::isBalanceSheet(row[gl::glnum]); });
    if (isConsolidated) sheet = consolidated(std::move(sheet));
    addOpenIncome(sheet, comp, income);
    calcGLTypes(sheet);
    calcMasterAccounts(sheet);

    int group = 0;
    for (Record& row : sheet.widen({statement::grp_gltype, statement::grp_page})) {
        const bool isAsset = row[gl::glnum] < u"20000";
        // The group is set before it is raised, so a total closes its own group: posting, posting,
        // total, posting get 0, 0, 0, 1.
        row.set(statement::grp_gltype, group).set(statement::grp_page, isAsset ? 0 : 1);
        if (row[gl::gltype] != accountType::posting) ++group;
        if (isAsset) row.set(gl::glbal, -row[gl::glbal]);
    }
    return sheet.where(gl::glbal != 0 || gl::gltype != accountType::posting);
}

}  // namespace talvo
