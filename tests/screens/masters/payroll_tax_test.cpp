#include "catalogue/paytax.h"
#include "masters_test.h"

namespace talvo {
namespace {

using PayrollTaxScreen = MastersTest;

TEST_F(PayrollTaxScreen, OnlyTheStateUnemploymentFiguresAreTypedAndTheBoundsStayAsShipped)
{
    change(paytax::table, {{paytax::sover[9], 0}});
    menu("File Maintenance > Payroll Tax Table");
    shot("payroll-tax");
    EXPECT_EQ(cell(7, "But less than", "Single or Married Filing Separately"), "999,999.99");
    EXPECT_EQ(cell(7, "But less than", "Head of Household"), "99,999,999.00");
    EXPECT_EQ(cell(2, "But less than", "Married Filing Jointly"), "93,250.00");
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
    const std::string printed = this->printed("payroll-tax");
    EXPECT_THAT(printed, testing::HasSubstr("527,550.00"));
    EXPECT_THAT(printed, testing::HasSubstr("12,000.00"));
}

}  // namespace
}  // namespace talvo
