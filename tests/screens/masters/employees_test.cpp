/*
 * Drives the Employee screen through one employee's life: added as salaried, refused as a
 * duplicate, turned hourly, listed, deleted, recalled and filtered. After the steps that store
 * something, the test reads the emp and qtrytd tables through the session, so screen and books are
 * checked against each other. The steps build on one another: E0001 from the first save is the
 * record that all later ones work on.
 */
#include "catalogue/emp.h"
#include "catalogue/qtrytd.h"
#include "masters_test.h"

namespace talvo {
namespace {

class EmployeeScreen : public MastersTest {
protected:
    // Counts either the live or the deleted rows, not both together. The company is not part of
    // the condition.
    int totalsOf(const QString& number, bool deleted = false)
    {
        return session.count(qtrytd::table,
                             qtrytd::enumb == number && (deleted ? Condition::deleted() : !Condition::deleted()));
    }

    // The Employee screen must already be open.
    void addSalaried(const QString& number)
    {
        press("New");
        type("*Company", "01");
        type("*Employee Number", number);
        type("Employee Name", "Avery Stone");
        type("Filing Status (M/S/H)", "S");
        type("Hold S.S. & Medicare Tax (Y/N)", "Y");
        type("Federal Tax \"Exempt\" (Y/N)", "N");
        choose("Pay Type", "Salary");
        choose(" Pay Period ", "Bi-Weekly");
        type("Pay Rate (If Salaried, enter YEARLY Pay)", "52000");
        shot("employee-new");
        press("Save");
    }
};

TEST_F(EmployeeScreen, ASalaryIsTypedByTheYearAndKeptByTheHour)
{
    menu("File Maintenance > Employee");
    addSalaried("E0001");
    shot("employee-page");
    const Record added = stored(emp::table, emp::enumb == "E0001");
    // 52000 a year over 52 weeks of 40 hours is 52000 / 2080 = 25.
    EXPECT_EQ(added[emp::ehourrate], 25);
    EXPECT_EQ(added[emp::notes], "EMP_01_E0001_NOTE.txt");
    EXPECT_FALSE(added[emp::etermdate].isValid());
    EXPECT_EQ(text("Pay Rate (If Salaried, enter YEARLY Pay)"), "52,000.00");
    EXPECT_EQ(totalsOf("E0001"), 1);
    page("Page 2");
    shot("employee-page-2");
    page("Page 1");

    // The next one starts from him, and the same number is refused.
    press("New");
    EXPECT_EQ(text("Pay Rate (If Salaried, enter YEARLY Pay)"), "52,000.00");
    type("*Company", "01");
    type("*Employee Number", "E0001");
    type("Filing Status (M/S/H)", "M");
    type("Hold S.S. & Medicare Tax (Y/N)", "Y");
    type("Federal Tax \"Exempt\" (Y/N)", "N");
    press("Save");
    expectRefusal("The combination of this Company and Employee number has already been entered");
    // Cancel drops the refused copy, so the Edit below acts on the stored E0001.
    press("Cancel");

    // An hourly rate is kept as typed.
    press("Edit");
    choose("Pay Type", "Hourly");
    type("Pay Rate (If Salaried, enter YEARLY Pay)", "18.5");
    press("Save");
    EXPECT_EQ(stored(emp::table, emp::enumb == "E0001")[emp::epaytype], "H");
    EXPECT_EQ(stored(emp::table, emp::enumb == "E0001")[emp::ehourrate], 18.5_d);

    press("Print");
    tick("Print Emp Comment");
    press("OK");
    const std::string listing = printed("employees");
    EXPECT_THAT(listing, testing::HasSubstr("Avery Stone"));
    EXPECT_THAT(listing, testing::HasSubstr("18.50"));

    press("Delete");
    expectMessage("QTRYTD values deleted for employee E0001");
    // Deleting the employee marks the qtrytd row deleted, and Recall brings that same row back.
    EXPECT_EQ(totalsOf("E0001", true), 1);
    press("Recall");
    expectMessage("W-2 values recalled for employee ");
    EXPECT_EQ(totalsOf("E0001"), 1);

    // The pay-type filter.
    page("Filter");
    choose(" Pay Type ", "Inactive");
    press("Get Data");
    EXPECT_EQ(column("Number"), QStringList{"00040"});
    choose(" Pay Type ", "Hourly");
    press("Get Data");
    // E0001 is listed because the edit above made it Hourly.
    EXPECT_EQ(column("Number"), (QStringList{"00010", "00030", "E0001"}));
}

}  // namespace
}  // namespace talvo
