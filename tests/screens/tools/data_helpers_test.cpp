/*
 * Checks the tool that changes the update type of one day's rows, from its menu entry to the row
 * read back.
 */
#include "catalogue/jibhist.h"
#include "screen_support/screen_test.h"

namespace talvo {
namespace {

using DataHelperScreens = ScreenTest;

TEST_F(DataHelperScreens, TheUpdateTypeOfOneDayIsChangedAfterTheBackupQuestion)
{
    addRow(jibhist::table, {{jibhist::owner, "10001"}, {jibhist::upd_date, QDate(2021, 2, 1)}, {jibhist::erb, "R"}});
    menu("Tools > Data Tools > Data Helpers (Please Contact Kvo before using these) > Change JIBHIST Last Update Type");
    type("Tran Date used for last Orvantis Edition update of Operating Statements", "02/01/2021");
    choose("Expense");
    shot("jibhist-helper");
    press("OK");
    expectMessage("Make sure you have made a backup");
    expectMessage("I have made a backup", Yes);
    // The one row laid above bears the date typed in, so the count is 1, and its type goes from R
    // to E.
    expectMessage("1 records were changed.");
    expectMessage("Task completed.");
    EXPECT_EQ(rows(jibhist::table).front()[jibhist::erb], "E");
}

}  // namespace
}  // namespace talvo
