/*
 * Tests the Payroll Tax Table screen and the State Tax Table window opened from it. The first test
 * edits the state unemployment figures and checks that the bracket bounds in paytax are left
 * alone. The second builds a state table with columns of its own, works on it through the grid,
 * and opens the file again to see what was stored.
 */
#include "catalogue/paytax.h"
#include "masters_test.h"

namespace talvo {
namespace {

using PayrollTaxScreen = MastersTest;

TEST_F(PayrollTaxScreen, OnlyTheStateUnemploymentFiguresAreTypedAndTheBoundsStayAsShipped)
{
    // A 0 set beforehand shows whether Save writes to the bounds: it must still be 0 afterwards.
    change(paytax::table, {{paytax::sover[9], 0}});
    menu("File Maintenance > Payroll Tax Table");
    shot("payroll-tax");
    EXPECT_EQ(cell(7, "But less than", "Single or Married Filing Separately"), "999,999.99");
    EXPECT_EQ(cell(7, "But less than", "Head of Household"), "99,999,999.00");
    EXPECT_EQ(cell(2, "But less than", "Married Filing Jointly"), "93,250.00");
    // No state table has been created here; the next test creates one before it opens this screen,
    // and can press the button.
    EXPECT_FALSE(isEnabled("State Tax Table"));

    press("Edit");
    EXPECT_FALSE(isEnabled("FICA Limit"));
    type("State  UnEmp Limit", "12000");
    type("State  UnEmp Rate", "0.031");
    press("Save");
    const Record stored = rows(paytax::table)[0];
    EXPECT_EQ(stored[paytax::stunemlim], 12'000);
    EXPECT_EQ(stored[paytax::stunemtax], 0.031_d);
    EXPECT_EQ(stored[paytax::sover[9]], 0);
    EXPECT_EQ(stored[paytax::mover[9]], 99'999'999);

    press("Print");
    // The local variable hides the inherited method of the same name, so the call needs this->.
    const std::string printed = this->printed("payroll-tax");
    EXPECT_THAT(printed, testing::HasSubstr("527,550.00"));
    EXPECT_THAT(printed, testing::HasSubstr("12,000.00"));
}

// The books' own state table, whatever its columns, as it stands: its rows are changed, added and deleted in it.
TEST_F(PayrollTaxScreen, TheStateTaxTableOfTheBooksIsShownAndEditedAsItStands)
{
    const Schema columns({Field("state", FieldType::Character, 2), Field("rate", FieldType::Numeric, 7, 4),
                          Field("exempt", FieldType::Numeric, 10, 2), Field("effective", FieldType::Date)});
    Table states = session.dataDirectory().create("ST_TAX", columns);
    states.append(states.blank().setValue("state", "OK").setValue("rate", 0.05_d).setValue("exempt", 1000));
    states.append(states.blank().setValue("state", "TX").setValue("rate", 0).setValue("exempt", 0));

    menu("File Maintenance > Payroll Tax Table");
    press("State Tax Table");
    ASSERT_EQ(caption(), "State Tax Table");
    EXPECT_EQ(column("STATE"), QStringList({"OK", "TX"}));
    // The format follows the column: four decimals for rate turn 0.05 into 0.0500, and two for
    // exempt give 1,000.00.
    EXPECT_EQ(cell(0, "RATE"), "0.0500");
    EXPECT_EQ(cell(0, "EXEMPT"), "1,000.00");

    press("2 Edit");
    // The grid counts rows from 0 and the table's read from 1, so row 0 here is read(1) below.
    typeCell(0, "EXEMPT", "1250");
    typeCell(1, "EFFECTIVE", "01/01/2022");
    press("Save");
    press("1 Add");
    typeCell(2, "STATE", "KS");
    typeCell(2, "RATE", "0.057");
    shot("state-tax");
    press("Save");
    selectRow(1);
    press("3 Delete");

    const Table stored = session.dataDirectory().open("st_tax");
    // Still three, because a deleted row is only marked; that is also why Recall can bring it
    // back.
    ASSERT_EQ(stored.count(), 3);
    EXPECT_EQ(stored.read(1).value("exempt"), Value(1250_d));
    EXPECT_EQ(stored.read(2).value("effective"), Value(QDate(2022, 1, 1)));
    EXPECT_TRUE(stored.read(2).isDeleted());
    EXPECT_EQ(stored.read(3).value("state"), Value("KS"));
    EXPECT_EQ(stored.read(3).value("rate"), Value(0.057_d));

    press("3 Recall");
    // Opened afresh, so that the answer comes from the table as it is after the recall.
    EXPECT_FALSE(session.dataDirectory().open("st_tax").read(2).isDeleted());
    press("Close");
    EXPECT_TRUE(isEnabled("State Tax Table"));
}

}  // namespace
}  // namespace talvo
