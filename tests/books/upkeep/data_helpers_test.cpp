/*
 * Runs fix6242 three times over the same three rows: while another workstation has the table open,
 * then with its question answered No, then answered Yes. The rows are read back after the last
 * run, so they show what all three runs together did.
 */
#include "books/upkeep/data_helpers.h"

#include "catalogue/jibhist.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using testing::ElementsAre;

using DataHelpersTest = BooksTest;

TEST_F(DataHelpersTest, TheUpdateTypeChangesOnlyOnThatUpdatesRowsAndNotWhileTheHistoryIsOpenElsewhere)
{
    const QDate update(2021, 6, 30);
    addRow(jibhist::table, {{jibhist::comp, "01"}, {jibhist::upd_date, update}, {jibhist::erb, "B"}});
    addRow(jibhist::table, {{jibhist::comp, "01"}, {jibhist::upd_date, update}, {jibhist::erb, "R"}});
    addRow(jibhist::table, {{jibhist::comp, "01"}, {jibhist::upd_date, update.addDays(-30)}, {jibhist::erb, "B"}});
    {
        // The other workstation lasts until the end of this block; if it outlived it, the later
        // runs would meet the same refusal.
        auto colleague = otherWorkstation();
        colleague->session.table(jibhist::table);
        dialogs.willAnswer({Answer::Yes});
        fix6242(session, update, "R");
        EXPECT_EQ(dialogs.takeShown().back(),
                  "Could not open JIBHIST for exclusive use.  Close all open Talvo forms and try again");
    }
    dialogs.willAnswer({Answer::No});
    fix6242(session, update, "R");
    dialogs.willAnswer({Answer::Yes});
    fix6242(session, update, "R");
    // The refused run's messages are already taken, so two of these come from the No run and four
    // from the Yes run. One record is counted, not two, because the second row of that date
    // already holds "R".
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("Make sure you have made a backup, before using data Helpers.",
                                                 "I have made a backup and would like to run data Helper now.",
                                                 "Make sure you have made a backup, before using data Helpers.",
                                                 "I have made a backup and would like to run data Helper now.",
                                                 "1 records were changed.", "Task completed."));
    std::vector<QString> types;
    for (const Record& row : rows(jibhist::table)) types.push_back(row[jibhist::erb]);
    EXPECT_THAT(types, ElementsAre("R", "R", "B"));
}

}  // namespace
}  // namespace talvo
