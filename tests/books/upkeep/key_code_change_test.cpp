#include "books/upkeep/key_code_change.h"

#include "books/masters/master_rows.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/emp.h"
#include "catalogue/jibhist.h"
#include "catalogue/paytran.h"
#include "catalogue/scanned.h"
#include "catalogue/tran.h"
#include "support/full_disk.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using testing::ElementsAre;

class KeyCodeChangeTest : public BooksTest {
protected:
    KeyCodeChangeTest()
    {
        addUnit("WELL1");
        addOwner("00010");
        addOwner("00030");
        addInterest("00010", "WELL1", ownerType::working, 0.5_d, 1);
        for (const QString& owner : {"00010", "00030"}) {
            addRow(tran::table, {{tran::tran_id, owner.toInt()},
                                 {tran::comp, "01"},
                                 {tran::reference, owner},
                                 {tran::typ, source::owner},
                                 {tran::glnum, "10100"},
                                 {tran::gltranamt, 100},
                                 {tran::cd, "D"}});
        }
        addRow(jibhist::table, {{jibhist::comp, "01"}, {jibhist::owner, "00010"}, {jibhist::lnumber, "WELL1"}});
        addRow(scanned::table, {{scanned::comp, "01"}, {scanned::reference, "00010"}, {scanned::typ, "O"}});
        addRow(scanned::table, {{scanned::comp, "01"}, {scanned::reference, "00010"}, {scanned::typ, "V"}});
        session.dataDirectory().create(convertedReceivables.name, tran::table.schema());
        addRow(convertedReceivables, {{tran::comp, "01"}, {tran::reference, "00010"}, {tran::typ, source::owner}});
        addRow(paytran::table, {{paytran::tcomp, "01"}, {paytran::tglnum, "10100"}});
    }

    /// How many rows of these tables name the owner.
    std::vector<int> uses(const QString& owner)
    {
        return {session.count(tran::table, tran::reference == owner),
                session.count(doi::table, doi::owner == owner),
                session.count(jibhist::table, jibhist::owner == owner),
                session.count(scanned::table, scanned::reference == owner && scanned::typ == "O"),
                session.count(convertedReceivables, tran::reference == owner),
                session.count(cust::table, cust::number == owner)};
    }

    KeyCodeRequest owner10To20{CodeKind::Owner, "01", "00010", "00020"};
};

TEST_F(KeyCodeChangeTest, AnOwnerMovesInEveryTableAndOthersStay)
{
    ASSERT_THAT(uses("00010"), ElementsAre(1, 1, 1, 1, 1, 1));
    EXPECT_TRUE(changeKeyCode(session, owner10To20));
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("Key Code Change complete."));
    EXPECT_THAT(uses("00010"), ElementsAre(0, 0, 0, 0, 0, 0));
    EXPECT_THAT(uses("00020"), ElementsAre(1, 1, 1, 1, 1, 1));
    EXPECT_THAT(uses("00030"), ElementsAre(1, 0, 0, 0, 0, 1));
    // A vendor's scan that happens to carry the same number is not the owner's.
    EXPECT_EQ(session.count(scanned::table, scanned::reference == "00010" && scanned::typ == "V"), 1);
}

TEST_F(KeyCodeChangeTest, AnAccountMovesInThePrintedPayroll)
{
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Account, "01", "10100", "10200"}));
    EXPECT_EQ(session.count(paytran::table, paytran::tglnum == "10200"), 1);
    EXPECT_EQ(session.count(tran::table, tran::glnum == "10100"), 0);
}

TEST_F(KeyCodeChangeTest, AnEmployeeTakesHisScansAndPrintedPayrollAlong)
{
    addRow(emp::table, {{emp::comp, "01"}, {emp::enumb, "00010"}});
    addRow(paytran::table, {{paytran::tcomp, "01"}, {paytran::treference, "00010"}});
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Employee, "01", "00010", "00020"}));
    EXPECT_EQ(session.count(emp::table, emp::enumb == "00020"), 1);
    EXPECT_EQ(session.count(paytran::table, paytran::treference == "00020"), 1);
    // The owner's scan with that number is not the employee's.
    EXPECT_EQ(session.count(scanned::table, scanned::reference == "00010"), 2);
    addRow(scanned::table, {{scanned::comp, "01"}, {scanned::reference, "00020"}, {scanned::typ, "E"}});
    EXPECT_TRUE(changeKeyCode(session, {CodeKind::Employee, "01", "00020", "00030"}));
    EXPECT_EQ(session.count(scanned::table, scanned::reference == "00030" && scanned::typ == "E"), 1);
}

TEST_F(KeyCodeChangeTest, ATableOpenElsewhereOrAFailureHalfWayChangesNothing)
{
    {
        auto colleague = otherWorkstation();
        colleague->session.table(tran::table);
        EXPECT_FALSE(changeKeyCode(session, owner10To20));
        EXPECT_TRUE(dialogs.takeShown().back().startsWith("Files cannot be opened for Exclusive use."));
    }
    {
        const FullDisk disk("JIBHIST.DBF");
        EXPECT_THROW(changeKeyCode(session, owner10To20), Error);
    }
    EXPECT_THAT(uses("00010"), ElementsAre(1, 1, 1, 1, 1, 1));
    EXPECT_THAT(uses("00020"), ElementsAre(0, 0, 0, 0, 0, 0));
}

}  // namespace
}  // namespace talvo
