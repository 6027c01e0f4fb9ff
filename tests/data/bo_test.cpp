/*
 * Tests the business objects on top of a DataSession: moving through rows, buffering edits, saving
 * and cancelling them, and taking new keys. Payees and Register are small objects over the vendor
 * and bank tables; the first lets a test refuse moves and saves and counts the finished ones, the
 * second has its keys generated. Edits stay in the object's buffer until a save writes them, so
 * the tests compare what the object shows with what a second object or the session finds in the
 * table. The last test forks, to have two processes compete for one counter.
 */
#include "catalogue/bank.h"
#include "catalogue/nextkey.h"
#include "catalogue/vendor.h"
#include "data/bo.h"
#include "data/exceptions.h"
#include "support/child_checks.h"
#include "support/test_books.h"

#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::EndsWith;

struct Payees : bo {
    explicit Payees(DataSession& session)
        : bo(session, {.name = "Payees",
                       .table = vendor::table,
                       .cPKey = {vendor::comp, vendor::number},
                       .cDefaultTag = "vendor",
                       .cDefaultOrder = {{vendor::number, true}},
                       .cFields = {vendor::name}})
    {
    }

    // Returning false here stops a save, as it stops a move in beforeMove; a test switches both
    // through the one flag.
    bool beforeSave() override { return allowed; }
    bool beforeMove() override { return allowed; }
    void afterSave() override { ++saves; }

    void enter(const QString& number)
    {
        // The row is only buffered after these two calls; a test must still save it before the
        // table has it.
        newRecord();
        writeRecordObject(oData().set(vendor::comp, "01").set(vendor::number, number));
    }
    // Collects the numbers of the rows passed, in order. The row that start lands on is added
    // before the first step, and the result of start is ignored, so a walk ends at the first step
    // that does not return Moved and leaves the object on the last row.
    QString walk(Move (bo::*start)(), Move (bo::*step)())
    {
        QString numbers;
        (this->*start)();
        do numbers += oData()[vendor::number];
        while ((this->*step)() == Move::Moved);
        return numbers;
    }

    bool allowed = true;
    int saves = 0;
};

// Its key comes from the counter, and as a child it is saved and cancelled together with its
// parent.
struct Register : bo {
    explicit Register(DataSession& session)
        : bo(session, {.name = "Register",
                       .table = bank::table,
                       .cPKey = {bank::b_id},
                       .bAutoGeneratePK = true,
                       .bSaveOnParentSave = true,
                       .bCancelOnParentCancel = true})
    {
    }
};

using BoTest = BooksTest;

TEST_F(BoTest, MovesStopAtTheEnds)
{
    Payees payees(session);
    // The braces guarantee that the four moves are made from left to right. On an empty table they
    // all report an end, and the current record is a blank one.
    EXPECT_THAT((std::array{payees.goTop(), payees.goNext(), payees.goPrevious(), payees.goBottom()}),
                ElementsAre(Move::AtBeginning, Move::AtEnd, Move::AtBeginning, Move::AtEnd));
    EXPECT_EQ(payees.oData()[vendor::number], "");

    for (const char* number : {"B", "C", "A"}) addVendor(number);
    // A new object stands on the first row of its tag, which is A, though B was added first.
    EXPECT_EQ(Payees(session).oData()[vendor::number], "A");
    EXPECT_EQ(payees.walk(&bo::goTop, &bo::goNext), "ABC");
    EXPECT_EQ(payees.goNext(), Move::AtEnd);
    payees.allowed = false;
    EXPECT_EQ(payees.goTop(), Move::Refused);
    // The refused move leaves the object where the walk ended.
    EXPECT_EQ(payees.oData()[vendor::number], "C");
}

TEST_F(BoTest, BufferedRowsShowInTagOrderUntilTheyAreCancelled)
{
    for (const char* number : {"B", "D", "F"}) addVendor(number);
    Payees payees(session);
    payees.enter("E");
    payees.enter("A");
    // Changing the key of a stored row in the buffer must move it in the order: B disappears from
    // its old place and shows up as G at the end.
    ASSERT_TRUE(payees.editRecord({"01", "B"}));
    payees.writeRecordObject(payees.oData().set(vendor::number, "G"));

    EXPECT_EQ(payees.walk(&bo::goTop, &bo::goNext), "ADEFG");
    EXPECT_EQ(payees.walk(&bo::goBottom, &bo::goPrevious), "GFEDA");
    EXPECT_TRUE(payees.goPrimaryKey({"01", "E"}));
    EXPECT_TRUE(payees.locateOnField(vendor::number, "G"));
    EXPECT_FALSE(payees.goPrimaryKey({"01", "B"}));
    // A second object on the same session sees the table alone, without the first one's buffer.
    EXPECT_EQ(Payees(session).walk(&bo::goTop, &bo::goNext), "BDF");

    payees.cancel();
    EXPECT_EQ(payees.walk(&bo::goTop, &bo::goNext), "BDF");
}

TEST_F(BoTest, TheFirstToSaveARowWins)
{
    addVendor("A");
    const auto other = otherWorkstation();
    Payees mine(session);
    Payees theirs(other->session);
    // Reads the row before the other workstation saves it, and changes it in memory only, so the
    // save further down rests on an outdated row.
    mine.oData().set(vendor::city, "Tulsa");
    ASSERT_TRUE(theirs.saveRecord(theirs.oData().set(vendor::name, "Theirs").set(vendor::save_id, 5)));

    EXPECT_FALSE(mine.isSameSave_Id({"01", "A"}, 0));
    // A key that is not in the table counts as unchanged.
    EXPECT_TRUE(mine.isSameSave_Id({"01", "Z"}, 0));
    EXPECT_THAT([&] { mine.saveRecord(); },
                testing::Throws<TableError>(testing::Property(&TableError::fault, TableFault::Changed)));
    // The failed save keeps what was typed; only cancel drops it and takes the other workstation's
    // row instead.
    EXPECT_EQ(mine.oData()[vendor::city], "Tulsa");
    mine.cancel();
    EXPECT_EQ(mine.oData()[vendor::name], "Theirs");
    EXPECT_EQ(mine.oData()[vendor::city], "");
}

TEST_F(BoTest, ParentAndChildAreSavedTogetherOrNotAtAll)
{
    // Key 1 is used without asking the counter, which will therefore hand out 1 again.
    addRow(bank::table, {{bank::b_id, 1}});
    Payees payees(session);
    Register checks(session);
    payees.addChildBizObj(checks);
    payees.enter("A");
    checks.writeRecordObject();

    EXPECT_THROW(payees.save(), TableError);  // The child's key 1 is taken.
    EXPECT_EQ(session.count(vendor::table, {}), 0);
    // The parent's row is undone with the child's, and afterSave is not called for a save that
    // failed.
    EXPECT_EQ(payees.saves, 0);

    // Both rows are still buffered after the failure, so giving the child a free key is enough for
    // the second save.
    checks.writeRecordObject(checks.oData().set(bank::b_id, 9));
    EXPECT_TRUE(payees.save());
    EXPECT_TRUE(payees.isDuplicate({"01", "A"}));
    EXPECT_TRUE(checks.isDuplicate({9}));
    EXPECT_EQ(payees.saves, 1);
}

TEST_F(BoTest, AbandonedWorkNeverGoesWithALaterSave)
{
    addRow(bank::table, {{bank::b_id, 1}});
    Register checks(session);
    checks.newRecord();
    EXPECT_THROW(checks.saveRecord(), TableError);
    checks.newRecord();
    checks.newRecord();
    EXPECT_TRUE(checks.saveRecord());
    // Each newRecord took a key: 1 failed to save, 2 was given up by the next newRecord, and 3 was
    // saved. Had the abandoned rows stayed buffered, they would show here or make the save fail.
    EXPECT_EQ(session.queryValue({"select group_concat(b_id) from bank"}), "1,3");

    EXPECT_FALSE(checks.editRecord({77}));
    // After the failed edit there is no record to save, which is an error, while saving under the
    // absent key 77 returns false; together the calls show one dialog.
    EXPECT_THROW(checks.saveRecord(), Error);
    EXPECT_FALSE(checks.saveRecordObjectID({77}, checks.oData()));
    EXPECT_EQ(dialogs.takeShown().size(), 1);
}

TEST_F(BoTest, DeletingCommitsThePendingChangeAndViewsShowTheMark)
{
    addVendor("A");
    addVendor("B");
    Payees payees(session);
    payees.writeRecordObject(payees.oData().set(vendor::name, "Gone"));
    ASSERT_TRUE(payees.deleteRecord());

    const Cursor list = payees.getViewDetail({});
    EXPECT_EQ(list.schema(), Schema({vendor::name, view::fdeleted}));
    // The view follows cDefaultOrder, which is descending, so B comes first and A second. The name
    // is the pending one, written along with the deletion.
    EXPECT_EQ(list[1][vendor::name], "Gone");
    EXPECT_TRUE(list[1][view::fdeleted] && !list[0][view::fdeleted]);
    // A view without rows must still have its columns.
    EXPECT_EQ(payees.getViewDetail(Condition::never()).schema(), list.schema());

    ASSERT_TRUE(payees.recall());
    EXPECT_EQ(session.count(vendor::table, Condition::deleted()), 0);
}

TEST_F(BoTest, CreationNamesTheObjectWhoseTableCannotBeHad)
{
    const auto create = [&] { Payees{session}; };
    {
        // Holds the table exclusively until the end of the block; it must be let go before the
        // file is removed below.
        const Table held = Directory(dataPath()).open("vendor", Access::Exclusive);
        EXPECT_THAT(create, testing::ThrowsMessage<ExceptionCantOpenFile>(
                                testing::AllOf(testing::StartsWith("Payees cannot be opened. File "),
                                               testing::EndsWith("VENDOR.DBF' is in use by another user."))));
    }
    Directory(dataPath()).remove("vendor");
    EXPECT_THAT(create, testing::ThrowsMessage<ExceptionFileNotFound>("Payees not found."));
    EXPECT_THAT(dialogs.takeShown().join('|').toStdString(), EndsWith("VENDOR.DBF is not found."));
}

TEST_F(BoTest, CreationCostsNoFileAccessOnceTheTableIsOpen)
{
    // Opens the table before its folder is renamed, so the object can only be created from what
    // the session already holds.
    session.table(vendor::table);
    ASSERT_TRUE(QDir().rename(dataPath(), dataPath() + " gone"));
    Payees payees(session);
    EXPECT_THROW(payees.oData(), TableError);  // Which shows that any access would have failed.
}

TEST_F(BoTest, KeysAreCountedByTableAndGoBackWithTheirTransaction)
{
    EXPECT_EQ(getKey(session, "Mail"), 1);
    {
        // Never committed, so the end of the block takes the counter back from 2 to 1 and the next
        // caller is given 2 again.
        const Transaction abandoned{session};
        EXPECT_EQ(getKey(session, "MAIL"), 2);
    }
    EXPECT_EQ(getKey(session, "mail"), 2);
    // The counter's name is compared whole, without regard to case: MAILS starts its own count.
    EXPECT_EQ(getKey(session, "MAILS"), 1);
}

TEST_F(BoTest, TwoProcessesNeverTakeTheSameKey)
{
    constexpr int keysEach = 150;
    const auto takeKeys = [&] {
        // Made inside the lambda so that each process opens a session of its own after the fork
        // instead of sharing an inherited one.
        Workstation desk(dataPath(), programPath(), 2);
        // Both find the counter missing at first. The unique tag refuses a key that is given twice.
        for (int taken = 0; taken < keysEach; ++taken) {
            Table checks = desk.session.table(bank::table);
            checks.append(checks.blank().set(bank::b_id, getKey(desk.session, "RACE")));
        }
    };
    const pid_t other = forkChecked();
    if (other == 0) {
        EXPECT_NO_THROW(takeKeys());
        // The child must leave here, or it would go on to run the rest of the test program. Its
        // failures are unknown to the parent's test run, so they travel in the exit status.
        _exit(failedSinceFork());
    }
    EXPECT_NO_THROW(takeKeys());
    // Starts as a failure, so a status that is not filled in cannot pass for success.
    int status = -1;
    waitChecked(other, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(session.queryValue({"select count(distinct b_id) from bank"}), 2 * keysEach);
    // Both processes may find no counter, yet only one row for it may come of that.
    EXPECT_EQ(session.count(nextkey::table, nextkey::tablename == "RACE"), 1);
}

}  // namespace
}  // namespace talvo
