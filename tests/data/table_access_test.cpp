/*
 * Checks exclusive opening, the tests for files in use or damaged, and the removal of marked rows.
 * A second workstation opens the bank table before each test body runs, so that the first session
 * meets a real conflict. Messages collect in `dialogs`, and `takeShown` empties that list, so each
 * check of it covers the calls since the one before.
 */
#include "base/paths.h"
#include "catalogue/bank.h"
#include "catalogue/tran.h"
#include "catalogue/vendor.h"
#include "data/table_access.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class TableAccessTest : public BooksTest {
protected:
    TableAccessTest() { other->session.table(bank::table); }

    std::unique_ptr<Workstation> other = otherWorkstation();
};

TEST_F(TableAccessTest, ExclusiveTablesAreHadAllOrNone)
{
    // Bank is in use, so the call fails as a whole; that the other workstation can then open tran
    // shows that no exclusive hold on it was left behind.
    EXPECT_FALSE(openTablesX(session, {tran::table, bank::table}));
    EXPECT_EQ(dialogs.takeShown().size(), 1);
    EXPECT_TRUE(openTables(other->session, {tran::table}));

    auto held = openTablesX(session, {vendor::table});
    ASSERT_TRUE(held);
    addVendor("A");
    EXPECT_FALSE(openTables(other->session, {vendor::table}));
    // The exclusive hold lasts as long as `held` does.
    held.reset();
    EXPECT_TRUE(openTables(other->session, {vendor::table}));
}

TEST_F(TableAccessTest, AFileInUseIsAskedAboutUntilTheUserGivesUp)
{
    session.table(tran::table);
    const QStringList files{"TRAN.DBF", "BANK.DBF"};
    const QString question = "BANK.DBF File is in use by another user.  Best choice is to have other user Exit and "
                             "retry.\n\nDo you want to retry?";
    // Two answers for each of two calls: Yes asks again, No gives up.
    dialogs.willAnswer({Answer::Yes, Answer::No, Answer::Yes, Answer::No});
    // True means trouble here, the reverse of `filesAllClosed`. TRAN.DBF, open only in the asking
    // session, raises no question.
    EXPECT_TRUE(testFiles(session, dataPath(), files));
    EXPECT_THAT(dialogs.takeShown(), ElementsAre(question, question));
    EXPECT_FALSE(filesAllClosed(session, dataPath(), files));
    EXPECT_EQ(dialogs.takeShown(), QStringList(2, dataPath() + '/' + question));
    EXPECT_FALSE(filesAllClosed(session, dataPath(), files, false));

    QStringList failed;
    // A file that does not exist counts as failed here, while `filesAllClosed` below accepts one.
    EXPECT_FALSE(areFilesClosed(session, dataPath(), {"tran", "bank", "none"}, failed));
    EXPECT_THAT(failed, ElementsAre("BANK", "NONE"));

    other->session.closeTables();
    EXPECT_FALSE(testFiles(session, dataPath(), files));
    EXPECT_TRUE(filesAllClosed(session, dataPath(), files + QStringList{"NONE.DBF"}));
    EXPECT_THAT(dialogs.takeShown(), IsEmpty());
}

TEST_F(TableAccessTest, TheSanityCheckFailsOnDamage)
{
    ASSERT_TRUE(QFile::resize(pathIn(dataPath(), "TRAN.DBF"), 10));
    ASSERT_TRUE(QFile::remove(pathIn(dataPath(), "VENDOR.CDX")));
    EXPECT_TRUE(testFiles(session, dataPath(), {"TRAN.DBF"}));
    // A missing index also fails the check, but without a message.
    EXPECT_TRUE(testFiles(session, dataPath(), {"VENDOR.DBF"}));
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("TRAN.DBF contains an improper header and is unusable. This file "
                                                 "will need to be restored from a backup.\nFile '" +
                                                 pathIn(dataPath(), "TRAN.DBF") + "' is not a table, or is damaged."));
}

TEST_F(TableAccessTest, MarkedRowsAreRemovedWithinATransaction)
{
    for (const char* number : {"A", "B", "C"}) addVendor(number);
    session.update(vendor::table, vendor::number == "B", [](Record& row) { row.setDeleted(true); });
    Transaction removing{session};
    deleteMarked(session.table(vendor::table));
    removing.commit();
    // A, B and C were rows 1, 2 and 3; with B gone, C moves up to 2.
    EXPECT_EQ(session.locate(vendor::table, vendor::comp == "01" && vendor::number == "C")->recno(), 2);
}

}  // namespace
}  // namespace talvo
