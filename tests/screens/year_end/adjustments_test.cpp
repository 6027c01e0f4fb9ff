// The revenue checker and the adjustments of the year's owner, vendor and employee figures, from the EOY menu.
#include "catalogue/emp.h"
#include "catalogue/install.h"
#include "catalogue/jibhist.h"
#include "catalogue/payhrs.h"
#include "catalogue/qtrytd.h"
#include "catalogue/tran.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"

namespace talvo {
namespace {

// Sets up one owner and one paid vendor whose figures agree at the start, so that a difference
// found later comes from the adjustment the test made. Vendor 00200 has no payments and serves as
// the wrong vendor.
class AdjustmentScreens : public ScreenTest {
protected:
    AdjustmentScreens()
    {
        addAccount("76330");
        addUnit("WELL1");
        addOwner("10001");
        addInterest("10001", "WELL1", ownerType::royalty, 0.1_d);
        // Revenue of 1000 less tax of 70 leaves 930, which is exactly the check posted below. The
        // checker passes the owner because of this match, so the three amounts must be changed
        // together.
        addRow(jibhist::table, {{jibhist::comp, "01"},
                                {jibhist::owner, "10001"},
                                {jibhist::lnumber, "WELL1"},
                                {jibhist::upd_date, QDate(2021, 3, 31)},
                                {jibhist::rev, 1000},
                                {jibhist::tax, -70},
                                {jibhist::erb, "B"}});
        post({{tran::reference, "10001"},
              {tran::typ, source::owner},
              {tran::glnum, "76330"},
              {tran::cd, side::debit},
              {tran::gltranamt, 930},
              {tran::desc, "CK#0000001001 RV 10001"},
              {tran::trandt, QDate(2021, 4, 10)}});
        addVendor("00100");
        addVendor("00200");
        // The payment of 500 is the starting figure under Service on the vendor form. Its number
        // ends in S, as does VENDOR-ADJ-S, the number of the service adjustment.
        post({{tran::reference, "00100"},
              {tran::typ, source::vendor},
              {tran::doctype, DocType::Payment},
              {tran::docnum, "1234S"},
              {tran::glnum, "21000"},
              {tran::cd, side::credit},
              {tran::gltranamt, 500},
              {tran::trandt, QDate(2021, 5, 1)}});
    }

    void post(const Values& values)
    {
        // The common fields come first and the caller's values follow them, so a caller may name a
        // field again: the payroll row puts TranCode::Payroll after the TranCode::AP given here.
        Values all{{tran::tran_id, getKey(session, "TRAN")}, {tran::comp, "01"}, {tran::tran_code, TranCode::AP}};
        all.insert(all.end(), values.begin(), values.end());
        addRow(tran::table, all);
    }

    void runChecker()
    {
        // Returns with the checker's form open and empty; the caller types the company and the
        // offset account.
        menu("EOY > * Owner 1099 Sanity Checker 2021 > Run Sanity Checker");
        expectMessage("If you have more than one company please run the checker for each company.");
    }

    // Compares the whole number, so "VENDOR-ADJ-S" does not pick up the rows of "VENDOR-ADJ-SP".
    // The rows keep their order in the table, which the tests use to tell the two halves of a pair
    // apart.
    std::vector<Record> adjustmentRows(const QString& docnum)
    {
        std::vector<Record> found;
        for (const Record& row : rows(tran::table)) {
            if (row[tran::docnum] == docnum) found.push_back(row);
        }
        return found;
    }
};

TEST_F(AdjustmentScreens, TheCheckerPassesAnOwnerPaidInFullAndListsItOnceItsRevenueIsAdjusted)
{
    runChecker();
    EXPECT_EQ(caption(), "Owner 1099 Revenue Checker - 2021");
    shot("checker");
    press("OK");
    expectMessage("Company");  // required: a run for no company would rebuild every company
    type("Company", "01");
    type("GL Used for Revenue Offset", "76330");
    press("OK");
    expectMessage("1099 Sanity passed for Company 01");
    expectMessage("Sanity check complete.  1 owners with revenue were checked.");

    menu("EOY > Adjust Owner 1099 Values");
    type("Company", "01");
    type("Owner", "10001");
    type("Unit", "WELL1");
    type("Get Data for Year", "2021");
    type("Adjustment Date", "06/30/2021");
    press("Get Owner's JIB Values");
    // Get dates the adjustment in the year that it loaded.
    EXPECT_EQ(text("Adjustment Date"), "01/01/2021");
    // The tax is stored as -70 and shown as 70.00, so what is typed on this form is an amount
    // without the sign of the deduction.
    EXPECT_EQ(text("Gross Revenue#1"), "1,000.00");
    EXPECT_EQ(text("Tax#1"), "70.00");
    shot("owner-adjustment");
    // The new total is typed, not the change. Saving leaves the old history row alone and adds one
    // marked X with the difference, 1250 - 1000 = 250.
    type("Gross Revenue#1", "1250");
    press("Save");
    expectMessage("Adjustments have been made...");
    EXPECT_FALSE(isEnabled("Save"));
    std::vector<Record> history;
    for (const Record& row : rows(jibhist::table)) {
        if (row[jibhist::erb] == "X") history.push_back(row);
    }
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history[0][jibhist::rev], Decimal(250));
    EXPECT_EQ(history[0][jibhist::upd_date], QDate(2021, 1, 1));
    closeWindow();

    runChecker();
    type("Company", "01");
    type("GL Used for Revenue Offset", "76330");
    press("OK");
    // The owner now has 1250 of revenue, while the check of 930 and the tax of 70 still come to
    // 1000. The checker therefore opens a listing in place of the message that the company passed.
    EXPECT_EQ(caption(), "Print Preview");
    shot("checker-listing");
    press("Print");
    const QString listing = printToPdf();
    // The closing message appears after the preview is closed, so the listing has to be printed
    // before this.
    closeWindow();
    expectMessage("Sanity check complete.  1 owners with revenue were checked.");
    EXPECT_THAT(pdfText(listing).toStdString(), testing::ContainsRegex("10001 +1,250.00 .*1,000.00 .* 1"));
}

TEST_F(AdjustmentScreens, AnOwnerWithoutAnInterestInTheUnitHasNothingToAdjust)
{
    addUnit("WELL2");
    menu("EOY > Adjust Owner 1099 Values");
    type("Company", "01");
    type("Owner", "10001");
    type("Unit", "WELL1");
    // WELL1 is loaded first so that the form holds figures. The refusal for WELL2 must clear them
    // and switch Save off, or the figures of WELL1 could be saved under WELL2.
    press("Get Owner's JIB Values");
    type("Unit", "WELL2");
    press("Get Owner's JIB Values");
    expectMessage("Owner 10001 has no interest in unit WELL2, so there is nothing to adjust.");
    EXPECT_FALSE(isEnabled("Save"));
    EXPECT_EQ(text("Gross Revenue#1"), "0.00");
}

TEST_F(AdjustmentScreens, AServiceAdjustmentIsAPairOnPayablesAndTheAdjustmentReportListsItsRows)
{
    menu("EOY > Adjust Vendor 1099 Values");
    type("Company", "01");
    type("Vendor", "00100");
    type("Get Data for Year", "2021");
    press("Get Vendor's 1099 Values");
    EXPECT_EQ(text("Service"), "500.00");
    shot("vendor-adjustment");
    // The form shows 500 and is given 650, so the pair to be posted is for 150. The first save is
    // refused, because a changed figure needs an account, and writes nothing: two rows are found
    // after the later save, not four.
    type("Service", "650");
    press("Save");
    expectMessage("G/L Account for Service amount");  // the account that takes the difference
    type("G/L#1", "21000");
    type("Substitute Payments", "20");
    type("G/L#5", "21000");
    // The figures shown are vendor 00100's: they cannot be saved for another.
    type("Vendor", "00200");
    press("Save");
    expectMessage("The figures shown are those of 01 00100.");
    // With the vendor typed back the same figures can be saved; they need not be fetched again.
    type("Vendor", "00100");
    press("Save");
    expectMessage("Adjustments have been made...");
    expectMessage("To print your 'Vendor Adjustment Report' go to EOY - Vendor 1099 listing");

    const std::vector<Record> service = adjustmentRows("VENDOR-ADJ-S");
    ASSERT_EQ(service.size(), 2U);
    for (const Record& row : service) {
        EXPECT_EQ(row[tran::glnum], "21000");
        EXPECT_EQ(row[tran::gltranamt], Decimal(150));
        EXPECT_EQ(row[tran::trandt], QDate(2021, 1, 1));
    }
    // The original payment is a credit on 21000, so a credit of 150 raises the figure to 650. Its
    // counterpart is on the same account here, so the two rows differ in their side and not in the
    // account.
    EXPECT_EQ(service[0][tran::cd], side::credit);
    EXPECT_EQ(adjustmentRows("VENDOR-ADJ-SP").size(), 2U);

    // Saving empties the form. Fetching the vendor again proves that the new figures come from the
    // rows posted and not from what was typed.
    EXPECT_EQ(text("Vendor"), "");
    type("Vendor", "00100");
    press("Get Vendor's 1099 Values");
    EXPECT_EQ(text("Service"), "650.00");
    EXPECT_EQ(text("Substitute Payments"), "20.00");
    press("Cancel");

    menu("EOY > Vendor 1099 Listing");
    type("Tax Year", "2021");
    type("Company", "01");
    tick("Adjustment Report");
    press("View");
    EXPECT_EQ(caption(), "Print Preview");
    press("Print");
    const QString report = printToPdf();
    closeWindow();
    const std::string text = pdfText(report).toStdString();
    // The report shows a credit as a negative amount. The blank after the S keeps this pattern
    // from matching a VENDOR-ADJ-SP row. The ordinary payment, 1234S, is no adjustment and must
    // not be listed.
    EXPECT_THAT(text, testing::ContainsRegex("VENDOR-ADJ-S .*-150.00"));
    EXPECT_THAT(text, testing::ContainsRegex("VENDOR-ADJ-SP .*-20.00"));
    EXPECT_THAT(text, testing::Not(testing::HasSubstr("1234S")));
}

// Adds an employee with one FICA posting of 1000 on the account named in the payroll settings.
class PayAdjustmentScreens : public AdjustmentScreens {
protected:
    PayAdjustmentScreens()
    {
        addRow(emp::table, {{emp::comp, "01"}, {emp::enumb, "00001"}, {emp::ename, "Hand 00001"}});
        addRow(qtrytd::table, {{qtrytd::comp, "01"}, {qtrytd::enumb, "00001"}});
        settings = rows(install::table)[0];
        post({{tran::tran_code, TranCode::Payroll},
              {tran::typ, source::employee},
              {tran::reference, "00001"},
              {tran::doctype, DocType::StateTaxWithheld},
              {tran::docnum, "PAYROLL"},
              {tran::glnum, settings[install::empficagl]},
              {tran::cd, side::credit},
              {tran::gltranamt, 1000},
              {tran::desc, "P/R Tot Emp FICA"},
              {tran::trandt, QDate(2021, 4, 9)}});
    }

    void getEmployee()
    {
        menu("EOY > Adjust Employee Pay");
        type("Company", "01");
        type("Employee", "00001");
        type("Get Data for Year", "2021");
        press("Get Employee's Values");
    }

    // A copy of the first settings row, read when the fixture is built. A change made to the table
    // by a test does not show here.
    Record settings;
};

TEST_F(PayAdjustmentScreens, AFicaCorrectionPostsAPairAndTheHoursARowOfPayHistory)
{
    getEmployee();
    EXPECT_EQ(text("Empl'e FICA"), "1,000.00");
    EXPECT_FALSE(isEnabled("Add Fed Tax"));
    shot("pay-adjustment");
    // 1100 against the 1000 withheld posts a pair of 100. The hours are no money, so they go to a
    // row of pay history and add nothing to the ledger.
    type("Empl'e FICA", "1100");
    type("Regular#1", "40");
    press("Save");
    expectMessage("Adjustments have been made...");

    const std::vector<Record> pair = adjustmentRows("PAYROLL");
    ASSERT_EQ(pair.size(), 3U);  // the pay run's row, then the pair
    EXPECT_EQ(pair[1][tran::glnum], settings[install::empficagl]);
    EXPECT_EQ(pair[1][tran::cd], side::credit);
    // The employee's withholding is credited and the pay expense account debited, so the pair
    // balances.
    EXPECT_EQ(pair[2][tran::glnum], settings[install::payexpgl]);
    EXPECT_EQ(pair[2][tran::cd], side::debit);
    EXPECT_EQ(pair[2][tran::gltranamt], Decimal(100));
    const std::vector<Record> hours = rows(payhrs::table);
    ASSERT_EQ(hours.size(), 1U);
    EXPECT_EQ(hours[0][payhrs::reghrs], Decimal(40));

    type("Employee", "00001");
    press("Get Employee's Values");
    EXPECT_EQ(text("Empl'e FICA"), "1,100.00");
    EXPECT_EQ(text("Regular#1"), "40.00");
}

TEST_F(PayAdjustmentScreens, AChangeThatHasNoAccountToPostToIsRefusedAndNamed)
{
    // Done before the form opens, because the heading set here is the label of the field typed
    // below. The deduction then has a name but no account.
    change(install::table, {{install::dedpre2gl, ""}, {install::heddedpre2, "401K"}});
    getEmployee();
    type("401K", "25");
    press("Save");
    expectMessage("Pre-Tax Deduction 2 (401K) has no G/L account in the payroll settings");
    // The one row is the pay run's own: the refusal comes before anything is posted, so no half of
    // a pair is left behind.
    EXPECT_EQ(adjustmentRows("PAYROLL").size(), 1U);
}

}  // namespace
}  // namespace talvo
