/*
 * Copies a year's payroll tax table over the one in the books, and checks that an open form or a
 * missing shipped file stops the copy and leaves the table as it was.
 */
#include "books/payroll/tax_tables.h"
#include "catalogue/paytax.h"
#include "screen_support/screen_test.h"

namespace talvo {
namespace {

using TaxTableCopy = ScreenTest;

TEST_F(TaxTableCopy, TheYearsTableReplacesTheBooksOwnOnceEveryFormIsClosed)
{
    menu("File Maintenance > Employee");
    expectMessage("No records found.");
    expectMessage("Input data now?", No);
    menu("Payroll > Copy 2022 Tax Table");
    expectMessage("You must close all open forms, before using this Program.");
    EXPECT_EQ(rows(paytax::table)[0][paytax::ficalim], 142'800);

    press("Close");
    menu("Payroll > Copy 2022 Tax Table");
    expectMessage("2022 payroll tax table has been copied to\ndata directory " + dataPath());
    EXPECT_EQ(rows(paytax::table)[0][paytax::ficalim], 147'000);

    // With the shipped 2021 file gone there is nothing to copy, so the limit stays at the 147,000
    // of the 2022 table.
    Directory(programPath()).remove(shippedTaxTable(2021));
    menu("Payroll > Copy 2021 Tax Table");
    expectMessage("2021 payroll tax table not found.");
    EXPECT_EQ(rows(paytax::table)[0][paytax::ficalim], 147'000);
}

}  // namespace
}  // namespace talvo
