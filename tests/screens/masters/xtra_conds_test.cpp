/*
 * Opens the option dialogs of two listings directly, without their menus, and checks which options
 * lock or clear each other, what an accepted dialog reports and what the next one starts with.
 */
#include "screens/masters/xtra_conds.h"

#include "masters_test.h"

namespace talvo {
namespace {

TEST_F(MastersTest, TheInterestListingsOptionsInterlockAndOnlyOkKeepsThem)
{
    const QString shortList = R"(Print Only Name\Address\Percentage\Type)";
    QString layout;
    const auto ask = [&] {
        run([&] {
            doi_xtra_cond dialog;
            // The layout is taken only from an accepted dialog, so Cancel leaves the earlier
            // value.
            if (dialog.run()) layout = dialog.layoutName();
        });
    };
    ask();
    EXPECT_FALSE(isEnabled(shortList));
    tick("Print Comments");
    choose("Print Owner Information");
    tick(shortList);
    shot("doi-conditions");
    EXPECT_TRUE(isTicked("Unit Number Order"));
    EXPECT_TRUE(isTicked("Print Tax Percentage"));
    // Ticking the short list has cleared the comments ticked above.
    EXPECT_FALSE(isTicked("Print Comments"));
    press("OK");
    EXPECT_EQ(layout, "DOI_Rept5b.frx");

    ask();
    choose("Print Percentage only");
    EXPECT_FALSE(isTicked(shortList));
    EXPECT_TRUE(isEnabled("Print Comments"));
    press("Cancel");
    // The change to percentages was cancelled, so the options accepted before it return.
    ask();
    EXPECT_TRUE(isTicked(shortList));
    EXPECT_FALSE(isEnabled("Owner Number Order"));
    press("Cancel");
}

TEST_F(MastersTest, TheEmployeeListingAlwaysStartsAtTheWorkingQuarter)
{
    std::pair<int, int> period;
    const auto ask = [&] {
        run([&] {
            emp_xtra_cond dialog;
            if (dialog.run()) period = {dialog.quarter(), dialog.year()};
        });
    };
    ask();
    choose("Quarter/Year", "1");
    press("OK");
    EXPECT_EQ(period, std::pair(1, 2021));
    // Quarter 1 was accepted last time, yet the dialog opens at quarter 3 again.
    ask();
    press("OK");
    EXPECT_EQ(period, std::pair(3, 2021));
}

}  // namespace
}  // namespace talvo
