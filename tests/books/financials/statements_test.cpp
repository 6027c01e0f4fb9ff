/*
 * Posts entries to a test company's books and checks the balance sheet, trial balance, income
 * statements and account maintenance against figures worked out by hand or by the ledger program.
 * The fixture's post() books the other half of an entry to cash, so the books stay in balance. Its
 * positive amounts are credits, whereas the trial balance shows debits as positive. The books are
 * closed through 2020, which leaves 2021 an open year before the 2022 periods used here.
 */
#include "financials.h"

#include "books/financials/ledger_pass.h"
#include "books/financials/statements.h"
#include "books/financials/trial_balance.h"
#include "books/mods/m_afe.h"
#include "books/mods/m_companys.h"
#include "books/mods/m_gl.h"
#include "catalogue/accounts.h"
#include "catalogue/doi.h"
#include "support/programs.h"

#include <random>

namespace talvo {
namespace {

const QDate newYear{2022, 1, 1};
const QDate midYear{2022, 6, 30};

// Adds an account's movements to its opening balance. try_emplace stores begbal at the account's
// first row and leaves it alone on later ones, so an opening 10 with rows of 3 and 4 gives 17, not
// 27.
std::map<QString, Decimal> closingBalances(const Cursor& trialBalance)
{
    std::map<QString, Decimal> balances;
    for (const Record& line : trialBalance)
        balances.try_emplace(line[view::glnumber], line[view::begbal]).first->second += line[tran::gltranamt];
    return balances;
}

ParamObject period(const QString& comp, QDate first, QDate last)
{
    return {.comp = comp, .date = last, .begDate = first, .endDate = last};
}

// The open year 2021 earns 8000 - 3000 = 5000, which must appear as retained earnings although no
// closing was run. The 1200 of 2022 is current income, and the 999 dated one day after the period
// must stay out.
TEST_F(Financials, AnOpenYearsProfitGoesToRetainedEarnings)
{
    post(sales, 8000, {2021, 3, 1});
    post(pumping, -3000, {2021, 12, 31});
    post(sales, 1200, newYear);
    post(sales, 999, midYear.addDays(1));

    const Cursor sheet = getReport_Balance(session, "01", midYear);
    EXPECT_EQ(lineOf(sheet, gl::glnum == account::retainedEarnings)[gl::glbal], 5000);
    EXPECT_EQ(lineOf(sheet, gl::glnum == account::currentIncome)[gl::glbal], 1200);
    // Both pages must come to 6200: cash of 8000 - 3000 + 1200 on one, 5000 + 1200 on the other.
    // The last row of a page holds its total and must agree with the sum of the posting accounts.
    for (const int page : {0, 1}) {
        const Cursor side = sheet.where(statement::grp_page == page);
        EXPECT_EQ(side.where(gl::gltype == accountType::posting).sum(gl::glbal), 6200);
        EXPECT_EQ(side[side.size() - 1][gl::glbal], 6200);
    }

    // Whole maps are compared, so an extra account fails too. Pumping is absent because its 2021
    // cost has moved into retained earnings.
    const std::map<QString, Decimal> expected{{cash, 6200}, {account::retainedEarnings, -5000}, {sales, -1200}};
    EXPECT_EQ(closingBalances(getReport_TrialBalance(session, period("01", newYear, midYear), false)), expected);
}

TEST_F(Financials, TheTrialBalanceAgreesWithAnIndependentLedger)
{
    const Cursor accounts = session.select(gl::table, gl::gltype == accountType::posting);
    // The fixed seed gives the same 600 entries on every run, so a mismatch can be repeated.
    std::mt19937 random(7);
    QFile journal(programPath() + "/journal.txt");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    for (int count = 0; count < 600; ++count) {
        const QString glnum = accounts[static_cast<int>(random() % accounts.size())][gl::glnum];
        // Hundredths from -1,000,000 to 999,999, that is -10,000.00 to 9,999.99, so both debits
        // and credits occur.
        const Decimal amount = Decimal::fromUnits(static_cast<int>(random() % 2'000'000) - 1'000'000, 2);
        const QDate date = QDate(2021, 1, 1).addDays(static_cast<int>(random() % 365));
        post(glnum, amount, date);
        // post() credits a positive amount while ledger reads a positive amount as a debit, hence
        // the minus. The cash line has no amount; ledger fills in the balancing one.
        journal.write(QString("%1 entry\n  A%2  $%3\n  A%4\n")
                          .arg(date.toString("yyyy/MM/dd"), glnum, (-amount).toString(), cash)
                          .toUtf8());
    }
    journal.close();

    // ledger leaves out the --end day itself, so October 1 takes in September 30, the trial
    // balance's last day. The "A" put before the account numbers in the journal is where an output
    // line is split: amount before it, number after it.
    std::map<QString, Decimal> expected;
    for (const QString& line :
         outputOf("ledger", {"-f", journal.fileName(), "balance", "--flat", "--no-total", "--end", "2021/10/01"})
             .split('\n', Qt::SkipEmptyParts))
        expected[line.section('A', 1)] = Decimal::parseTyped(line.section('A', 0, 0)).value();
    EXPECT_GT(expected.size(), 30);
    EXPECT_EQ(closingBalances(getReport_TrialBalance(session, period("01", {2021, 7, 1}, {2021, 9, 30}), false)),
              expected);
}

// The cost is posted to the sub 78902 but must show on the master 78901, with no row for the sub.
// Against sales of 1000, -250 is -25 percent and leaves 750. Company "00" asks for the
// consolidated statement, which must give the same figures.
TEST_F(Financials, AMasterShowsItsSubsInAmountsAndPercentagesAlsoWhenConsolidated)
{
    addAccount("78901", {{gl::glms, "M"}});
    addAccount("78902", {{gl::glms, "S"}});
    post(sales, 1000, midYear);
    post("78902", -250, midYear);

    for (const char* comp : {"01", "00"}) {
        const Cursor income = getReport_Income(session, period(comp, newYear, midYear)).rows;
        const Record master = lineOf(income, gl::glnum == "78901");
        EXPECT_EQ(master[gl::glbal], -250);
        EXPECT_EQ(master[statement::mtdgper], -25);
        EXPECT_EQ(master[statement::totglmtd], 750);
        EXPECT_FALSE(income.find(gl::glnum == "78902"));
    }
}

TEST_F(Financials, AConsolidatedStatementCollectsEveryCompanysFaultsAndCarriesOverOnce)
{
    addCompany("02");
    change(glmhed::table, {{glmhed::convytd, newYear}});
    // The stored 40 belongs to company 01 alone. Year to date is 100 + 200 = 300, and the carried
    // amount lowers it once, to 260; taking it for both companies would give 220. The 7 on unit
    // GONE is reported as a fault and stays out of the 300.
    change(gl::table, {{gl::oe_compytd, 40}}, gl::comp == "01" && gl::glnum == sales);
    post(sales, 100, midYear);
    post(sales, 7, midYear, {{tran::lease, "GONE"}});
    post(sales, 200, midYear, {{tran::comp, "02"}});

    const CheckedReport income = getReport_Income(session, period("00", newYear, midYear));
    EXPECT_EQ(lineOf(income.rows, gl::glnum == sales)[gl::ytdbal], 300);
    EXPECT_EQ(lineOf(income.rows, gl::glnum == sales)[gl::compytd], 260);
    ASSERT_EQ(income.faults.size(), 2);
    EXPECT_EQ(income.faults[0][view::reason], "Unit number GONE not found in Unit file.");

    // The two charts agree at first. Changing one description in company 02 must be enough for the
    // check to name that account.
    EXPECT_TRUE(GL(session).sanity_Consolidated().empty());
    change(gl::table, {{gl::gldesc, "Crude"}}, gl::comp == "02" && gl::glnum == sales);
    EXPECT_EQ(lineOf(GL(session).sanity_Consolidated(), gl::glnum == sales)[view::reason], "Different Description");
}

TEST_F(Financials, TheMonthlyStatementUsesTheChosenCompanysChart)
{
    addCompany("02");
    // The account is added to company 02's chart, so a statement built from company 01's chart
    // would have no line for the February posting.
    addAccount("30177", {{gl::comp, "02"}});
    post("30177", 50, {2022, 2, 3}, {{tran::comp, "02"}});
    EXPECT_EQ(lineOf(getReport_IncomeMonth(session, "02", {}), gl::glnum == "30177")[statement::m[2]], 50);
}

TEST_F(Financials, RenumberingAnAccountIntoAnotherJoinsThem)
{
    addUnit("W1");
    post(tax, -10, midYear, onUnit("W1"));
    post(pumping, -5, midYear, onUnit("W1"));
    // The target account already has postings on the same unit, so this is a merge: debits of 10
    // and 5 become 15 under pumping. The old account's row stays selectable but marked deleted,
    // and the unit must end with a single pumping row in the afe table.
    GL(session).keyCodeChange("01", tax, pumping);

    EXPECT_EQ(getReport_GLDetail(session, tran::glnum == pumping).sum(tran::gltranamt), 15);
    EXPECT_TRUE(lineOf(session.select(gl::table), gl::glnum == tax).isDeleted());
    EXPECT_EQ(session.count(afe::table, afe::afenum == pumping), 1);
}

// The first day of suspense counts: beginning 179 days ago makes today day 180. A limit of 180 is
// therefore reached today, and one of 181 is not.
TEST_F(Financials, SuspenseBecomesUnclaimedOnItsLastDay)
{
    addUnit("W1");
    addOwner("10001");
    addInterest("10001", "W1", ownerType::royalty, 1, 0,
                {{doi::suspense, flag::yes}, {doi::begsusp, today.addDays(-179)}});
    EXPECT_FALSE(Companys(session).propertyCheck());
    change(glmhed::table, {{glmhed::unclaimday, 180}});
    EXPECT_TRUE(Companys(session).propertyCheck());
    change(glmhed::table, {{glmhed::unclaimday, 181}});
    EXPECT_FALSE(Companys(session).propertyCheck());
}

}  // namespace
}  // namespace talvo
