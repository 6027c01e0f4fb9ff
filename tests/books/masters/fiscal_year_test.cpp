/*
 * Checks facts looked up by company or country code: where a fiscal year begins, a company's
 * heading, and a country's name. Tests rewrite the heading row and ask again, also for codes that
 * are not on file.
 */
#include "books/masters/fiscal_year.h"
#include "books/masters/on_file.h"
#include "catalogue/glmhed.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using CompanyFactsTest = BooksTest;

TEST_F(CompanyFactsTest, AFiscalYearBeginsTheDayAfterTheLastOneEnds)
{
    // Just the month and day of the stored end matter, not its year. An end of February 28 gives
    // March 1 even in 2020, which has a February 29.
    const std::array<QDate, 3> endDayAndBeginning[] = {
        {QDate(2010, 12, 31), QDate(2021, 12, 31), QDate(2021, 1, 1)},
        {QDate(2010, 6, 30), QDate(2021, 6, 30), QDate(2020, 7, 1)},
        {QDate(2010, 6, 30), QDate(2021, 7, 1), QDate(2021, 7, 1)},
        {QDate(2012, 2, 29), QDate(2021, 3, 1), QDate(2021, 3, 1)},
        {QDate(2010, 2, 28), QDate(2021, 2, 1), QDate(2020, 3, 1)},
    };
    for (const auto& [end, day, beginning] : endDayAndBeginning) {
        change(glmhed::table, {{glmhed::fiscalyear, end}});
        EXPECT_EQ(getBegFiscalDateX(session, "01", day), beginning);
        // The year passed is the one in which the fiscal year ends: 2020-07-01 is asked for as
        // 2021.
        EXPECT_EQ(getBegFiscalDate(session, "01", beginning.addYears(1).addDays(-1).year()), beginning);
    }
    EXPECT_EQ(getFiscalMMDD(session, "01"), "2/28");
    EXPECT_EQ(getFiscalMMDD(session, "77"), "01/01");
    EXPECT_EQ(getBegFiscalDate(session, "77", 2021), QDate(1, 1, 1));
    EXPECT_EQ(getLastYearClosed(session, "77"), 1);
}

TEST_F(CompanyFactsTest, HeadingsAndCountriesAreFoundByCode)
{
    addCompany("00");
    change(glmhed::table, {{glmhed::compname, ""}});
    EXPECT_EQ(onFile(session, "01").name, "No Name");
    EXPECT_EQ(onFile(session, "77").name, "");
    // Company 00 is refused with a message although its row exists; the unknown 77 gives an empty
    // name silently.
    EXPECT_EQ(onFile(session, "00").name, "");
    EXPECT_THAT(dialogs.takeShown(), testing::ElementsAre("Cannot use Company 00."));
    EXPECT_EQ(getCountry(session, "CA"), "Canada");
    EXPECT_EQ(getCountry(session, "C"), "");
}

}  // namespace
}  // namespace talvo
