// Cleaning one company's books leaves another company's printed run for its update.
#include "books/upkeep/clean_data.h"
#include "catalogue/glmhed.h"
#include "update_test.h"

namespace talvo {
namespace {

using CleanOtherCompany = UpdateTest;

TEST_F(CleanOtherCompany, CleaningCompany02LeavesTheRunOf01WhichItsUpdateThenPosts)
{
    storeMarchRun();
    addCompany("02", {{glmhed::compname, "Second Co"}});
    addRow(tran::table, {{tran::tran_id, getKey(session, "TRAN")}, {tran::comp, "02"}, {tran::glnum, "10100"}});
    // Counted before the cleaning so that the comparison after it has a figure to hold against;
    // the update at the end is expected to empty the table.
    const int runRows = static_cast<int>(rows(revtotal::table).size());

    ASSERT_TRUE(cleanData(session, "02"));
    EXPECT_EQ(rows(revtotal::table).size(), runRows);
    // The posting added for 02 is gone, so the run was not left alone by a call that did nothing.
    EXPECT_EQ(session.count(tran::table, tran::comp == "02"), 0);
    ASSERT_TRUE(update());
    EXPECT_GT(livePostings(), 0);
    EXPECT_TRUE(rows(revtotal::table).empty());
}

}  // namespace
}  // namespace talvo
