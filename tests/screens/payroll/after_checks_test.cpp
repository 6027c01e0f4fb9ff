// What follows the printing of a pay run's checks: their register, and the update.
#include "catalogue/paytran.h"
#include "catalogue/tran.h"
#include "pay_run_test.h"

#include <QFileInfo>

namespace talvo {
namespace {

class AfterChecks : public PayRunScreens {
protected:
    /// Forty hours paid by check 1001 of November 5th, printed to a PDF; up to the question whether a register is
    /// wanted.
    void printChecks()
    {
        enterHours("01", "40");
        press("Save");
        press("Close");

        menu("Payroll > Print Checks");
        type("Check Date", "11/05/2021");
        type("Checking G/L Account", "10100");
        tick("Select All");
        press("Print");
        expectMessage("DO NOT LOAD CHECKS");
        choose("Printer", "Print to PDF");
        EXPECT_EQ(QFileInfo(text("File")).fileName(), "Payroll Checks.pdf");
        printToPdf(programPath() + "/checks.pdf");
        printOneCheck(1001);
    }
};

// Printed to a PDF, the checks and then their register are each proposed a file of their own name.
TEST_F(AfterChecks, TheRegisterIsProposedAFileOfItsOwnName)
{
    printChecks();
    expectMessage("Do you want a Check Register?", Yes);
    expectMessage("Please make sure you don't still have checks in printer.");
    choose("Printer", "Print to PDF");
    EXPECT_EQ(QFileInfo(text("File")).fileName(), "Payroll Check Register.pdf");
    shot("register-printer");
    printToPdf(programPath() + "/register.pdf");
    expectMessage("print the Check Register again?", No);
    expectMessage("UPDATE the Payroll checks now?", No);
    EXPECT_TRUE(QFileInfo::exists(programPath() + "/register.pdf"));
}

TEST_F(AfterChecks, EnterOnACheckBoxRunsTheUpdate)
{
    printChecks();
    expectMessage("Check Register", No);
    expectMessage("UPDATE the Payroll checks now?", No);
    menu("Payroll > Update Checks");
    type("Transaction Date to Assign Update", "11/05/2021");
    tick("Want a Printout of the Update", false);
    ASSERT_EQ(focused(), "Want a Printout of the Update");
    key("Enter");
    expectMessage("Backup finished!");
    expectMessage("Payroll update is complete.");
    EXPECT_EQ(session.table(paytran::table).count(), 0);
}

// Another day of the checks' quarter is asked about, No by default: Enter leaves the run as it was, with no backup,
// and the date to be typed again; Yes then updates on that day.
TEST_F(AfterChecks, AnUpdateOnAnotherDayOfTheQuarterIsAskedAboutAndNoLeavesTheRun)
{
    printChecks();
    expectMessage("Check Register", No);
    expectMessage("UPDATE the Payroll checks now?", No);
    const qint64 pending = session.table(paytran::table).count();
    const auto update = [this] {
        menu("Payroll > Update Checks");
        type("Transaction Date to Assign Update", "11/03/2021");
        tick("Want a Printout of the Update", false);
        press("OK");
    };
    update();
    const QString question = "The update is dated 11/03/2021, before the checks of this run (11/05/2021).";
    EXPECT_TRUE(message().contains("line 1 of the Form 941")) << qPrintable(message());
    keyInMessage(question, "Enter");
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(caption(), "Payroll Update");
    EXPECT_EQ(focused(), "Transaction Date to Assign Update");
    press("Close");
    EXPECT_EQ(session.table(paytran::table).count(), pending);
    EXPECT_EQ(session.count(tran::table, tran::tran_id > 0), 0);
    EXPECT_FALSE(QFileInfo::exists(dataPath() + "/PAYTRAN.PAC"));

    update();
    expectMessage(question, Yes);
    expectMessage("Backup finished!");
    expectMessage("Payroll update is complete.");
    EXPECT_EQ(session.table(paytran::table).count(), 0);
    EXPECT_GT(session.count(tran::table, tran::tran_id > 0 && tran::trandt == QDate(2021, 11, 3)), 0);
}

}  // namespace
}  // namespace talvo
