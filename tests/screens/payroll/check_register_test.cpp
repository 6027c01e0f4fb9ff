// The registers printed after a pay run's checks, as a bookkeeper files them.
#include "catalogue/emp.h"
#include "screen_support/screen_test.h"

#include <QFileInfo>

namespace talvo {
namespace {

class CheckRegister : public ScreenTest {
protected:
    CheckRegister() { addEmployee("00001", {{emp::ename, "JOHN DOE"}, {emp::ehourrate, 10}, {emp::epayperiod, "W"}}); }
};

// Printed to a PDF, the checks and then their register are each proposed a file of their own name.
TEST_F(CheckRegister, IsProposedAFileOfItsOwnName)
{
    menu("Payroll > Enter Hours");
    type("Company", "01");
    press("OK");
    press("Pay");
    type("Regular Hrs", "40");
    press("Calculate Tax");
    press("Save");
    press("Close");

    menu("Payroll > Print Checks");
    type("Checking G/L Account", "10100");
    tick("Select All");
    press("Print");
    expectMessage("DO NOT LOAD CHECKS");
    choose("Printer", "Print to PDF");
    EXPECT_EQ(QFileInfo(text("File")).fileName(), "Payroll Checks.pdf");
    printToPdf(programPath() + "/checks.pdf");
    expectMessage("Alignment Check", No);
    expectMessage("Total Checks required = 1", Yes);
    type("Enter Beginning Check Number", "1001");
    press("OK");
    expectMessage("Printing Payroll Checks", Yes);
    expectMessage("Print Again?", No);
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

}  // namespace
}  // namespace talvo
