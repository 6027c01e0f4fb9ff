// A week's payroll through the screens: hours, checks from 1001, the update, and the restore.
#include "pay_run_test.h"
#include "books/mods/m_employees.h"
#include "catalogue/bank.h"
#include "catalogue/emp.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payhrs.h"
#include "catalogue/paytax.h"
#include "catalogue/paytran.h"
#include "catalogue/qtrytd.h"

#include <QDir>
#include <QFile>

namespace talvo {
namespace {

TEST_F(PayRunScreens, FortyHoursFromCheck1001ToTheLedgerAndBack)
{
    enterHours("01", "40");
    EXPECT_EQ(text("Total Fed Tax"), "44.15");
    EXPECT_EQ(text("Fica Tax"), "24.80");
    EXPECT_EQ(text("Medicare Tax"), "5.80");
    EXPECT_EQ(text("Net Pay"), "325.25");
    shot("hours");
    press("Save");
    press("Close");

    chooseChecks({2021, 11, 5});
    EXPECT_EQ(cell(0, "Check Amount"), "325.25");
    printAndGoToUpdate(1001);

    EXPECT_EQ(text("Transaction Date to Assign Update"), "11/05/2021");  // the checks' date
    tick("Want a Printout of the Update", false);
    shot("update");
    press("OK");
    expectMessage("Backup finished!");
    expectMessage("Payroll update is complete.");
    EXPECT_EQ(livePostings(), 9);
    EXPECT_EQ(session.count(bank::table, bank::b_id > 0), 1);
    EXPECT_TRUE(QFile::exists(QDir(dataPath()).filePath("eft_01_11052021.eft")));

    menu("Payroll > Update Checks");
    expectMessage("No records in temporary file PAQTRYTD or PAYTRAN for updating.");

    menu("Payroll > Restore Payroll Backup");
    expectMessage("RESTORE this Backup made before Payroll Update?", Yes);
    expectMessage("Restore finished for Payroll Update data files.");
    EXPECT_EQ(livePostings(), 0);
    EXPECT_EQ(session.count(bank::table, bank::b_id > 0), 0);
}

TEST_F(PayRunScreens, AViewedRunIsShownAndLeavesTheSameRowsForTheUpdate)
{
    enterHours("01", "40");
    press("Save");
    press("Close");
    menu("Payroll > Print Checks");
    type("Checking G/L Account", "10100");
    press("View");
    expectMessage("Please select Employee(s) to print for.");
    tick("Select All");
    press("View");
    expectMessage("Total Checks required = 1", Yes);
    type("Enter Beginning Check Number", "1001");
    press("OK");
    expectMessage("Printing Payroll Checks", Yes);
    ASSERT_EQ(caption(), "Print Preview");
    EXPECT_TRUE(screenText().contains("***325*Dollars*And*25*Cents***")) << qPrintable(screenText());
    press("Close");
    expectMessage("Print Again?", No);
    expectMessage("Check Register", No);
    expectMessage("UPDATE the Payroll checks now?", No);
    EXPECT_EQ(session.table(paytran::table).count(), 9);
}

// The view of the checks closes by the letter of its Close, as the preview of a report does, and the run goes on.
TEST_F(PayRunScreens, TheViewOfTheChecksClosesByTheLetterOfItsClose)
{
    enterHours("01", "40");
    press("Save");
    press("Close");
    menu("Payroll > Print Checks");
    type("Checking G/L Account", "10100");
    tick("Select All");
    press("View");
    expectMessage("Total Checks required = 1", Yes);
    type("Enter Beginning Check Number", "1001");
    press("OK");
    expectMessage("Printing Payroll Checks", Yes);
    ASSERT_EQ(caption(), "Print Preview");
    key("Alt+C");
    expectMessage("Print Again?", No);
    expectMessage("Check Register", No);
    expectMessage("UPDATE the Payroll checks now?", No);
}

TEST_F(PayRunScreens, AYearOfChecksWorkedOnOneWorkingDateIsWithheldAsDayByDayAndStopsAtTheMaximum)
{
    // A wage base of 1,000.00: 62.00 of Social Security at most. The working date stays January 1st while the
    // checks are dated in the later quarters, whose postings the year to date must hold all the same.
    change(paytax::table, {{paytax::ficalim, 1'000}});
    clock.set({QDate(2021, 1, 1), QTime(9, 0)});
    struct Check {
        QDate paid;
        const char* fica;  ///< As it is withheld when the working date is the check's.
    };
    const std::vector<Check> checks{{{2021, 4, 9}, "24.80"},
                                    {{2021, 7, 9}, "24.80"},
                                    {{2021, 10, 8}, "12.40"},  // reaches the base: what is left to 62.00
                                    {{2021, 12, 10}, "0.00"}};
    for (const Check& check : checks) {
        enterHours("01", "40");
        EXPECT_EQ(text("Fica Tax"), check.fica) << qPrintable(check.paid.toString());
        EXPECT_EQ(text("Comp Fica"), check.fica) << qPrintable(check.paid.toString());
        EXPECT_EQ(text("Medicare Tax"), "5.80");  // no base
        press("Save");
        press("Close");
        payOn(check.paid);
    }
    Employees employees(session);
    const Record year = employees.freshYear("01", "00001", 2021);
    EXPECT_EQ(year[qtrytd::yempfica], 62);
    EXPECT_EQ(year[qtrytd::ycomfica], 62);
    EXPECT_EQ(year[qtrytd::yempfiwag], 1'000);
    EXPECT_EQ(year[qtrytd::yempmewag], 1'600);
}

TEST_F(PayRunScreens, AtTheWageBaseAPayHistoryThatTheLedgerLacksIsNotWithheldOnTheCheck)
{
    // 142,500.00 of wages brought in without their tax: the week's 400.00 reaches the base with 300.00, and the
    // check withholds its own 18.60 of each share, not the year's 8,853.60.
    addRow(payhrs::table, {{payhrs::comp, "01"},
                           {payhrs::enumb, "00001"},
                           {payhrs::upd_date, QDate(2021, 6, 30)},
                           {payhrs::totpay, 142'500},
                           {payhrs::empfiwag, 142'500},
                           {payhrs::empmewag, 142'500}});
    enterHours("01", "40");
    EXPECT_EQ(text("Fica Tax"), "18.60");
    EXPECT_EQ(text("Comp Fica"), "18.60");
    EXPECT_EQ(text("Net Pay"), "331.45");
}

TEST_F(PayRunScreens, AChecksDateInAnotherYearThanItsWithholdingIsRefused)
{
    clock.set({QDate(2021, 12, 31), QTime(9, 0)});
    enterHours("01", "40");
    press("Save");
    press("Close");
    menu("Payroll > Print Checks");
    type("Check Date", "01/07/2022");
    type("Checking G/L Account", "10100");
    tick("Select All");
    press("Print");
    shot("another-year-refused");
    expectMessage("worked out on the year to date of 2021, the year of the working date, so no check can be dated "
                  "01/07/2022.");
    shot("another-year");
    EXPECT_EQ(caption(), "Print - Payroll Checks");  // nothing printed, and the date to mend
    type("Check Date", "12/31/2021");
    press("Print");
    expectMessage("DO NOT LOAD CHECKS");
    printToPdf();
    expectMessage("Alignment Check", No);
    expectMessage("Total Checks required = 1", No);
}

TEST_F(PayRunScreens, UpdateChecksProposesTheChecksDateAndRefusesOneInAnotherQuarter)
{
    clock.set({QDate(2021, 4, 1), QTime(9, 0)});
    enterHours("01", "40");
    press("Save");
    press("Close");
    chooseChecks({2021, 3, 31});
    printAndGoToUpdate(1001);

    EXPECT_EQ(text("Transaction Date to Assign Update"), "03/31/2021");
    type("Transaction Date to Assign Update", "04/01/2021");
    tick("Want a Printout of the Update", false);
    press("OK");
    shot("update-in-another-quarter");
    expectMessage("The checks of this run are dated 03/31/2021, in the first quarter of 2021, so the update cannot be "
                  "dated 04/01/2021, in the second quarter of 2021");
    EXPECT_EQ(caption(), "Payroll Update");
    EXPECT_EQ(livePostings(), 0);

    type("Transaction Date to Assign Update", "03/31/2021");
    press("OK");
    while (message().contains("failure.")) expectMessage("failure.", Yes);
    expectMessage("Backup finished!");
    expectMessage("Payroll update is complete.");
    EXPECT_EQ(session.count(tran::table, tran::tran_id > 0 && tran::trandt == QDate(2021, 3, 31)), 9);
}

TEST_F(PayRunScreens, HoursAreRefusedBeyondTheLeaveAndForASecondCompany)
{
    enterHours("01", "40");
    press("Cancel");
    press("Pay");
    type("Vacation Hrs", "9");
    expectMessage("This employee has only 8 Vacation hours left.");
    type("Vacation Hrs", "8");
    press("Calculate Tax");
    press("Save");
    press("Close");
    ASSERT_EQ(session.table(paqtrytd::table).count(), 1);

    addCompany("02");
    menu("Payroll > Enter Hours");
    type("Company", "02");
    press("OK");
    expectMessage("Checks were not printed for Payroll hours entered previously.");
    press("Cancel");

    // Checks that were printed but never updated are offered for removal, and No leaves them.
    addRow(paytran::table, {{paytran::tcomp, "01"}, {paytran::tglnum, "10100"}, {paytran::tgltranamt, 1}});
    menu("Payroll > Enter Hours");
    expectMessage("the last Payroll checks in temporary files were never updated.", No);
    EXPECT_EQ(session.table(paytran::table).count(), 1);
}

// Pay underlines the a of its caption, since First, Prior, Next and Last take its P: Alt+A presses it though the A/P
// pad of the menu bar has A too, and Alt+Y, which no button of the form takes, opens the Payroll pad.
TEST_F(PayRunScreens, PaysLetterPressesItBeforeTheMenuBarsPad)
{
    menu("Payroll > Enter Hours");
    type("Company", "01");
    press("OK");
    EXPECT_FALSE(isEnabled("Regular Hrs"));
    key("Alt+A");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(isEnabled("Regular Hrs"));
    key("Alt+Y");
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(QApplication::activePopupWidget()->inherits("QMenu"));
    key("Esc");
}

}  // namespace
}  // namespace talvo
