/*
 * Exercises the company and unit charts of accounts: adding accounts, renaming them, and printing
 * both charts. The company chart is the source, and the tests follow how an account or a
 * description gets from there to the rows of the units, which are kept in the afe table. Expected
 * results are mostly read from the tables after Save, since the screens ask before they copy.
 * Balances come from postings that postPumping() writes directly.
 */
#include "catalogue/afe.h"
#include "catalogue/gl.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "masters_test.h"

namespace talvo {
namespace {

using testing::HasSubstr;
using testing::Not;

class ChartScreens : public MastersTest {
protected:
    // Adds a single debit to 74100, with no offsetting credit. Only the accounts and balances of
    // that one unit are looked at, so the entry need not balance.
    void postPumping(const QString& unit, const Decimal& amount)
    {
        addRow(tran::table, {{tran::comp, "01"},
                             {tran::glnum, "74100"},
                             {tran::lease, unit},
                             {tran::status, 1},
                             {tran::tran_code, TranCode::AP},
                             {tran::cd, side::debit},
                             {tran::gltranamt, amount},
                             {tran::trandt, today},
                             {tran::tran_id, getKey(session, "tran")}});
    }
    // Stops at Save without looking at the outcome. After a refusal the entry stays open, and the
    // caller can correct the fields in place.
    void addAccountOnScreen(const QString& glnum)
    {
        press("New");
        type("*Company", "01");
        type("*G/L Number", glnum);
        type("Description", "Helium");
        press("Save");
    }
};

TEST_F(ChartScreens, OnlyAUnitLevelAccountIsOfferedToTheUnits)
{
    menu("File Maintenance > Company Chart of Accounts");
    shot("gl-list");
    addAccountOnScreen("30100");
    expectRefusal("The combination of this Company and GL number");
    type("*G/L Number", "3099");
    press("Save");
    expectRefusal("G/L Number must be 5 characters long.");
    type("*G/L Number", "30999");
    shot("gl-new");
    press("Save");
    expectMessage("Copy this GL number to All", Yes);
    // One new row for each unit of the company shows that the copy reached them all and made no
    // duplicates.
    EXPECT_EQ(session.count(afe::table, afe::afenum == "30999"), session.count(unit::table, unit::comp == "01"));

    // No question about copying is expected for this account, in contrast to 30999 above.
    addAccountOnScreen("76998");
    EXPECT_EQ(stored(gl::table, gl::glnum == "76998")[gl::gltype], 2);
}

TEST_F(ChartScreens, ADescriptionReachesTheUnitsOnlyWithItsAccount)
{
    menu("File Maintenance > Company Chart of Accounts");
    selectRow(findRow("74100"));
    const auto rename = [this] {
        type("Description", "Pumper");
        press("Save");
        expectMessage("Change the Desc. in the Unit Chart of Accounts?", Yes);
    };
    press("Edit");
    // Changes the stored save_id after Edit has read the row, as another user's save would. The
    // save must then fail, and the units must keep their old description although the question was
    // answered Yes.
    change(gl::table, {{gl::save_id, 3}}, gl::glnum == "74100");
    rename();
    expectMessage("Record has been modified");
    EXPECT_EQ(session.count(afe::table, afe::afedesc == "Pumper"), 0);

    // Cancel and a second Edit read the row with its new save_id, so the same renaming now goes
    // through.
    press("Cancel");
    press("Edit");
    rename();
    expectMessage("Description changed in Unit Chart of Accounts for Gl # 74100");
    EXPECT_EQ(session.count(afe::table, afe::afedesc == "Pumper"), session.count(unit::table, unit::comp == "01"));
}

TEST_F(ChartScreens, TheCompanyChartPrintsBalancesOrOnlyAccounts)
{
    postPumping("BRANDT-1", 1250);
    menu("File Maintenance > Company Chart of Accounts");
    press("Print");
    shot("gl-conditions");
    press("OK");
    const std::string balances = printed("gl__rept");
    EXPECT_THAT(balances, HasSubstr("1,250.00"));
    // Account 30100 has no postings, so it is left out until Show Zero Balance Accounts is ticked
    // for the second print.
    EXPECT_THAT(balances, Not(HasSubstr("30100")));

    press("Print");
    tick("Show Zero Balance Accounts");
    tick("Show GL Number and Description Only");
    choose("G/L Description Order");
    press("OK");
    const std::string accounts = printed("gl__other");
    EXPECT_THAT(accounts, HasSubstr("30100"));
    EXPECT_THAT(accounts, Not(HasSubstr("1,250.00")));
}

TEST_F(ChartScreens, AUnitsAccountTakesItsDescriptionAndKeepsItsKey)
{
    // The company account has to exist first, as the unit's row takes its description from it;
    // nothing is typed for that below.
    addAccount("74998", {{gl::gldesc, "Helium"}});
    menu("File Maintenance > Unit Chart of Accounts");
    shot("afe-list");
    press("New");
    type("*Company", "01");
    press("Save");
    expectRefusal("Unit");
    type("Unit", "BRANDT-1");
    type("G/L Number", "74100");
    press("Save");
    expectRefusal("The combination of this Company, Unit, and GL number");
    type("G/L Number", "74998");
    press("Save");
    press("Edit");
    // Editing starts in the amount because the key can no longer be changed. typeText() writes to
    // whatever has the focus, so this check also guards the next line.
    EXPECT_EQ(focused(), "Budgeted Amount");
    typeText("900");
    shot("afe-edit");
    press("Save");
    const Record row = stored(afe::table, afe::afenum == "74998");
    EXPECT_EQ(row[afe::afedesc], "Helium");
    EXPECT_EQ(row[afe::afelim], 900);
}

TEST_F(ChartScreens, TheUnitChartShowsFaultyPostingsFirst)
{
    postPumping("BRANDT-1", 1250);
    menu("File Maintenance > Unit Chart of Accounts");
    press("Print");
    press("OK");
    EXPECT_THAT(printed("afe_rept"), HasSubstr("(1,250.00)"));

    // Status 0 makes the posting a faulty one. Its list opens in a preview ahead of the chart, and
    // the chart itself comes only after that preview is closed.
    change(tran::table, {{tran::status, 0}});
    press("Print");
    choose("Display Order");
    tick("Show Zero Balance Accounts");
    press("OK");
    EXPECT_EQ(caption(), "Print Preview");
    press("Print");
    EXPECT_THAT(printed("SanFail"), HasSubstr("BRANDT-1"));
    press("Close");
    EXPECT_THAT(printed("afe_other"), HasSubstr("30100"));
}

}  // namespace
}  // namespace talvo
