/*
 * Checks two date windows: which actions are due soon, and which leases a listing with rental and
 * expiry ranges takes in. Both tests save rows dated around today and count what the report
 * returns.
 */
#include "books/mods/m_action.h"
#include "books/mods/m_land.h"
#include "catalogue/action.h"
#include "catalogue/glmhed.h"
#include "catalogue/land.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using LandManagement = BooksTest;

TEST_F(LandManagement, OnlyActionsOfTheComingWeekAreDue)
{
    Action actions(session);
    const auto addActionIn = [&](int days) {
        actions.newRecord();
        actions.oData().set(action::comp, "01").set(action::nextdate, today.addDays(days));
        actions.saveRecord();
    };
    addActionIn(-1);
    addActionIn(8);
    // Yesterday is past and the eighth day too far ahead. The seventh still counts, so the third
    // action saved is the one reported.
    EXPECT_FALSE(actions.checkForAction());

    addActionIn(7);
    EXPECT_TRUE(actions.checkForAction());
    const Cursor due = actions.getReport_TodaysAction();
    ASSERT_EQ(due.size(), 1);
    EXPECT_EQ(due[0][action::c_id], 3);
}

TEST_F(LandManagement, ALeaseWithoutARentalDateIsListedOnlyByARangeThatBeginsEmpty)
{
    addRow(land::table, {{land::comp, "01"}, {land::lnum, "SMITH"}, {land::expdate, today}});
    Land leases(session);
    LandListingDates dates{.dEndRent = today, .dEndExp = today};

    const Cursor listed = leases.getReport_FileMaint(leases.getViewDetail({}), dates);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0][glmhed::compname], rows(glmhed::table)[0][glmhed::compname]);

    // The lease has no rental date, and an empty date passes just while the range has no
    // beginning; even 1900 shuts it out.
    dates.dBegRent = {1900, 1, 1};
    EXPECT_TRUE(leases.getReport_FileMaint(leases.getViewDetail({}), dates).empty());
}

}  // namespace
}  // namespace talvo
