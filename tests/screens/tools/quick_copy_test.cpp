/*
 * Tests the data tools that copy accounts, change a key code and clean a company, using company 01
 * and an added company 02. Each test fills in a screen, answers its questions and then reads the
 * tables to see what was really changed. The copies are run twice, because a second run must be
 * refused once the target holds accounts, and one copy is made to fail on a full disk.
 */
#include "catalogue/accounts.h"
#include "catalogue/afe.h"
#include "catalogue/cust.h"
#include "catalogue/glmhed.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/full_disk.h"

namespace talvo {
namespace {

class QuickCopyScreens : public ScreenTest {
protected:
    QuickCopyScreens()
    {
        addCompany("02", {{glmhed::compname, "Second Co"}});
        // The balances are set to nonzero amounts so that the zeros found in the copied vendor
        // prove that they were cleared.
        addVendor("00042", {{vendor::balance, 250}, {vendor::ytdbalance, 250}});
    }
};

TEST_F(QuickCopyScreens, VendorsGoToAnotherCompanyWithoutBalancesOnce)
{
    // The first pass copies and the second, with the same entries, must stop at the accounts the
    // first one made.
    for (int copy = 0; copy < 2; ++copy) {
        menu("Tools > Data Tools > Quick Copy/Delete > Copy Vendor Accounts from Company to Company");
        type("Company Number to COPY FROM", "01");
        type("Company Number to COPY TO", "02");
        if (copy == 0) shot("vendors");
        press("OK");
        expectMessage("Copy Vendors from Company", Yes);
        expectMessage(copy == 0 ? "Copy complete."
                                : "Vendor Accounts for Company Second Co already exist in Vendor File!  Cannot "
                                  "continue with copy.");
        press("Cancel");
    }
    const std::optional<Record> copied = session.locate(vendor::table, vendor::comp == "02");
    ASSERT_TRUE(copied);
    EXPECT_EQ((*copied)[vendor::number], "00042");
    EXPECT_TRUE((*copied)[vendor::balance].isZero());
    EXPECT_TRUE((*copied)[vendor::ytdbalance].isZero());
}

TEST_F(QuickCopyScreens, ACopyThatFailsSaysSoAndNothingElse)
{
    menu("Tools > Data Tools > Quick Copy/Delete > Copy Vendor Accounts from Company to Company");
    type("Company Number to COPY FROM", "01");
    type("Company Number to COPY TO", "02");
    {
        // The disk is full for the vendor file only while the copy runs; the checks below are made
        // after it has been lifted.
        const FullDisk disk("VENDOR.DBF");
        press("OK");
        expectMessage("Copy Vendors from Company", Yes);
        expectError("");
    }
    // The error has already been taken, so an empty message here means that no "Copy complete."
    // followed the failure.
    EXPECT_TRUE(message().isEmpty());
    EXPECT_FALSE(session.locate(vendor::table, vendor::comp == "02"));
}

TEST_F(QuickCopyScreens, AUnitsChartTakesTheUnitLevelAccountsOfACompanyOnce)
{
    addUnit("WELL2", {{unit::comp, "02"}});
    // The table is emptied first, so any row found afterwards comes from the copy and the loop
    // below can judge them all.
    session.table(afe::table).zap();
    for (int copy = 0; copy < 2; ++copy) {
        menu("Tools > Data Tools > Quick Copy/Delete > Copy GL Accounts From Company to Unit");
        type("Company Number to COPY FROM", "01");
        type("Company Number to COPY TO", "02");
        type("Unit", "WELL2");
        if (copy == 0) shot("chart to unit");
        press("OK");
        expectMessage("Copy G/L Accounts from Company", Yes);
        expectMessage(copy == 0 ? "Copy complete."
                                : "GL Accounts for Unit WELL2 of Company Second Co already exist.  Cannot continue "
                                  "with copy.");
        press("Cancel");
    }
    const std::vector<Record> chart = rows(afe::table);
    // Without this check an empty chart would pass the loop below unnoticed.
    ASSERT_FALSE(chart.empty());
    for (const Record& row : chart) {
        EXPECT_TRUE(account::isUnitLevel(row[afe::afenum])) << row[afe::afenum].toStdString();
        EXPECT_EQ(row[afe::comp], "02");
    }
}

TEST_F(QuickCopyScreens, TheKeyCodeChangeRefusesAShortOrUnchangedCodeAndEmptiesThePageAfterwards)
{
    addOwner("00010");
    menu("Tools > Data Tools > Key Code Change");
    page("G/L Number");
    type("Company", "01");
    type("G/L Number to be Changed", "10100");
    // The refusal comes on leaving the field, before OK is pressed: "101" has three characters
    // where five are needed. An unchanged code has the right length and is caught only at OK.
    type("New G/L Number", "101");
    expectMessage("Value must be 5 characters long.");
    type("New G/L Number", "10100");
    press("OK");
    expectMessage("The new number is the same as the number to be changed.");

    page("Cust/Owner Number");
    type("Company", "01");
    type("Cust/Owner Number to be Changed", "00010");
    type("New Cust/Owner Number", "00020");
    shot("key code change");
    press("OK");
    expectMessage("Key Code Change complete.");
    // An emptied field shows that the page is ready for another change, and the count proves that
    // the owner now stands under 00020 exactly once.
    EXPECT_EQ(text("Cust/Owner Number to be Changed"), "");
    EXPECT_EQ(session.count(cust::table, cust::number == "00020"), 1);
}

TEST_F(QuickCopyScreens, CleanDataAsksWithNoPreferredAndSaysWhichCompanyWasCleaned)
{
    // This is the only transaction the test enters, and it belongs to company 02, so cleaning that
    // company must leave the table empty.
    addRow(tran::table, {{tran::tran_id, getKey(session, "TRAN")}, {tran::comp, "02"}, {tran::glnum, "10100"}});
    menu("Tools > Data Maintenence > Clean Data");
    type("Company", "02");
    shot("clean data");
    press("OK");
    expectMessage("Are you sure you want to clean data for Company Second Co?", Yes);
    expectMessage("Company Second Co has been cleaned.");
    EXPECT_TRUE(rows(tran::table).empty());
}

}  // namespace
}  // namespace talvo
