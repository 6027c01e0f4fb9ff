/*
 * Checks that a shipped tax table replaces the books' own row completely, that copying returns
 * false when no table is shipped and throws while another workstation has the table open, and that
 * the copied figures still pick the right bracket.
 */
#include "books/payroll/tax_tables.h"
#include "books/payroll/withholding.h"
#include "catalogue/catalogue.h"
#include "catalogue/paytax.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using TaxTablesTest = BooksTest;

TEST_F(TaxTablesTest, TheShippedTableTakesThePlaceOfTheBooksOwnWhole)
{
    Directory(programPath()).remove(shippedTaxTable(2022));
    EXPECT_FALSE(copyTaxTable(session, 2022));
    createTable(Directory(programPath()), paytax::table2022);
    // The edited limit marks the old row: still 12,345 after the refused copy, 9,000 after the
    // successful one, so none of it was merged.
    change(paytax::table, {{paytax::stunemlim, 12'345}});

    {
        const auto other = otherWorkstation();
        (void)other->session.table(paytax::table).first();
        EXPECT_THROW(copyTaxTable(session, 2022), std::exception);
        EXPECT_EQ(rows(paytax::table)[0][paytax::stunemlim], 12'345);
    }
    ASSERT_TRUE(copyTaxTable(session, 2022));
    const std::vector<Record> copied = rows(paytax::table);
    ASSERT_EQ(copied.size(), 1U);
    EXPECT_EQ(copied[0][paytax::ficalim], 147'000);
    EXPECT_EQ(copied[0][paytax::stunemlim], 9'000);

    // The head of household's top bracket can be used: 600,000 a year is 37 per cent above 550,700.
    const TaxTable table = TaxTable::of(copied[0]);
    EXPECT_EQ(taxBracket(table.headOfHousehold, 600'000), 8);
    EXPECT_EQ(table.headOfHousehold.tax[7], 161'218.50_d);
}

}  // namespace
}  // namespace talvo
