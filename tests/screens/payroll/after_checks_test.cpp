// What follows the printing of a pay run's checks: their register, and the update.
#include "catalogue/paytran.h"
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

}  // namespace
}  // namespace talvo
