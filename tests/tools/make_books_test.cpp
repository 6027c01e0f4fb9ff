/*
 * Checks the makers of the starter, sample and large books by reading back what they wrote. The
 * fixture begins with empty folders, so the tests call the makers themselves. The large books are
 * made anew for each of their tests in small sizes, so that row counts can be worked out by hand
 * and the ledger added up against the bank, vendor and billing tables.
 */
#include "base/error.h"
#include "catalogue/accounts.h"
#include "catalogue/bank.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/gl.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/payhrs.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "support/test_books.h"
#include "tools/books/make_books.h"

namespace talvo {
namespace {

using testing::Each;
using testing::Pair;

// Debits count as positive and anything else as negative, so a balanced document adds up to zero:
// 100 debited and 100 credited give 100 - 100.
Decimal debitOf(const Record& posting)
{
    return posting[tran::cd] == side::debit ? posting[tran::gltranamt] : -posting[tran::gltranamt];
}

class MadeBooks : public BooksTest {
protected:
    MadeBooks() : BooksTest(Kind::None) {}

    void expectPostingAccount(const QString& glnum)
    {
        const auto line = table(gl::table).find(gl::tag::gl, {firstCompany, glnum});
        EXPECT_TRUE(line && (*line)[gl::gltype] == accountType::posting) << qPrintable(glnum);
    }

    // Adds up the interests of each unit: `rev[1]`, `tax[1]` and `exp[1]` must each come to
    // exactly 1, and the unit's own `wexp[1]` must be 1. Shares of 0.875 and 0.125 pass, 0.875
    // alone does not.
    void expectEveryUnitWhollyOwned()
    {
        for (const Record& well : rows(unit::table)) {
            SCOPED_TRACE(qPrintable(well[unit::number]));
            Decimal revenue, tax, expense;
            for (const Record& interest :
                 table(doi::table).findAll(doi::tag::doia, {well[unit::comp], well[unit::number]})) {
                const Key key{interest[doi::comp], interest[doi::owner], interest[doi::lnumber]};
                // A second row for the same company, owner and unit would count a share twice.
                EXPECT_EQ(table(doi::table).findAll(doi::tag::doi, key).size(), 1U);
                EXPECT_TRUE(table(cust::table).find(cust::tag::cust, {key[0], key[1]}));
                revenue += interest[doi::rev[1]];
                tax += interest[doi::tax[1]];
                expense += interest[doi::exp[1]];
            }
            EXPECT_THAT((std::array{revenue, tax, expense, well[unit::wexp[1]]}), Each(Decimal(1)));
        }
    }
};

TEST_F(MadeBooks, TheStarterHasEveryAccountThatTheProgramOrItsSettingsNameAndAYearOfTheWorkingDate)
{
    makeStarterBooks(dataPath(), QDate(2026, 12, 30));
    // The year comes from the date passed in, not from the fixture's `today` in 2021.
    EXPECT_EQ(rows(glmhed::table).at(0)[glmhed::fiscalyear], QDate(2026, 12, 31));

    using namespace account;
    for (const QString& glnum :
         {receivable, payable, suspense, minimumCheck, federalWithholding, stateWithholding, salesTax, freight,
          retainedEarnings, currentIncome, discountIncome, prepayment, expenseOffset, revenueOffset})
        expectPostingAccount(glnum);
    const Record settings = rows(install::table).at(0);
    // Going through the schema, rather than a list of names, also takes in account fields that are
    // added to the settings later.
    for (const Field& field : settings.schema().fields())
        if (field.name.ends_with("gl") && field.width == 5) expectPostingAccount(settings.text(field));
}

TEST_F(MadeBooks, NeverReplaceBooksThatAreThere)
{
    makeStarterBooks(dataPath(), today);
    addOwner("10001");

    EXPECT_THROW(makeSampleMasters(dataPath(), today), Error);
    EXPECT_THROW(makeLargeBooks(dataPath(), today), Error);

    // The owner added above is still the only one, so neither refused maker added to this table or
    // emptied it.
    EXPECT_EQ(rows(cust::table).size(), 1U);
}

TEST_F(MadeBooks, TheSampleWellsAreWhollyOwned)
{
    makeSampleMasters(dataPath(), today);

    EXPECT_EQ(rows(unit::table).size(), 6U);
    expectEveryUnitWhollyOwned();
    for (const Record& supplier : rows(vendor::table)) expectPostingAccount(supplier[vendor::gl]);
}

class LargeBooks : public MadeBooks {
protected:
    LargeBooks() { makeLargeBooks(dataPath(), today, sizes); }

    // Set before the constructor's body runs, although declared after it, so the maker already
    // gets these sizes.
    const LargeSizes sizes{
        .units = 10, .owners = 40, .interests = 120, .vendors = 20, .months = 6, .postings = 3'001, .employees = 3};
};

TEST_F(LargeBooks, HaveTheSizesAskedFor)
{
    EXPECT_EQ(table(cust::table).count(), sizes.owners);
    EXPECT_EQ(table(doi::table).count(), sizes.interests);
    EXPECT_EQ(table(jibhist::table).count(), sizes.interests * sizes.months);
    EXPECT_EQ(table(tran::table).count(), sizes.postings);
    // Every other Friday of the seven months.
    EXPECT_EQ(table(payhrs::table).count(), 3 * 15);
    expectEveryUnitWhollyOwned();

    // Ten such postings for each of ten units make 100, and none may be older than June 2021, the
    // month before `today`.
    const Condition toDistribute = tran::status > 0 && tran::opupd == 0;
    EXPECT_EQ(session.count(tran::table, toDistribute), 10 * sizes.units);
    EXPECT_EQ(session.count(tran::table, toDistribute && tran::trandt < QDate{2021, 6, 1}), 0);
    // With 3,001 postings the next key is 3,002, just past those in use.
    EXPECT_EQ(getKey(session, "TRAN"), sizes.postings + 1);
    EXPECT_EQ(getKey(session, "BANK"), table(bank::table).count() + 1);
}

TEST_F(LargeBooks, BalanceAndAgreeWithTheirRegisters)
{
    std::map<int, Decimal> documents;
    std::map<QString, Decimal> accounts;
    for (const Record& posting : rows(tran::table)) {
        documents[posting[tran::inv_id]] += debitOf(posting);
        accounts[posting[tran::glnum]] += debitOf(posting);
        // Zero means that there is no offset; any other number must lead to a row that is marked
        // as one and belongs to the same document.
        if (const int offset = posting[tran::offset_id]) {
            const Record other = table(tran::table).find(tran::tag::tran, {offset}).value();
            EXPECT_TRUE(other[tran::is_offset] && other[tran::inv_id] == posting[tran::inv_id]);
        }
    }
    EXPECT_THAT(documents, Each(Pair(testing::_, Decimal(0))));
    for (const auto& [glnum, balance] : accounts) expectPostingAccount(glnum);

    Decimal cash, owed, billed;
    for (const Record& movement : rows(bank::table)) cash += debitOf(movement);
    for (const Record& supplier : rows(vendor::table)) owed += supplier[vendor::balance];
    // The operator's own share is left out, since only what the other owners bear is compared with
    // `expenseOffset`.
    for (const Record& history : rows(jibhist::table))
        if (!isOperatorAccount(history[jibhist::owner]))
            for (const auto& group : jibhist::exp) billed += history[group];
    EXPECT_EQ(cash, accounts["10100"] + accounts["10200"]);
    // What is owed is a credit, hence negative in `accounts`, while the vendors' balances are
    // positive.
    EXPECT_EQ(owed, -accounts[account::payable]);
    EXPECT_EQ(billed, accounts[account::expenseOffset]);

    // Most bills are settled, and the last month's are open.
    EXPECT_GT(owed, 0);
    // `billed` is negative, hence the minus: if it is -50,000, the receivables may be anything
    // from 0 up to, but not including, 5,000.
    EXPECT_THAT(accounts[account::receivable], testing::AllOf(testing::Ge(Decimal(0)), testing::Lt(-billed * 0.1_d)));
}

}  // namespace
}  // namespace talvo
