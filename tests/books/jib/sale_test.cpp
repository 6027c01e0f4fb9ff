/*
 * Sells one owner's interests to other owners and checks interests, suspense and ledger
 * afterwards. The fixture gives owner 1 half of units A and B; a test adds suspense money, calls
 * sell, and reads the outcome as strings through interests, which works the figures out anew. A
 * sale that is refused or throws must leave those strings as they were.
 */
#include "books/jib/sellint.h"
#include "books/mods/m_doi.h"
#include "catalogue/doihist.h"
#include "catalogue/jibhist.h"
#include "report_test.h"
#include "support/pdf.h"

namespace talvo {
namespace {

using testing::ElementsAre;

struct SaleTest : LineReportTest {
    SaleTest()
    {
        for (const char* owner : {"1", "2", "3", "4", "99991"}) addOwner(owner);
        for (const char* unit : {"A", "B"}) {
            addUnit(unit);
            addInterest("1", unit, ownerType::working, 0.5_d, 0.5_d, {{doi::suspense, "Y"}});
        }
    }

    // The money belongs to unit A alone, so B's rows show 0.00 in the expected lists.
    void suspend(const Decimal& net)
    {
        addRow(jibhist::table, {{jibhist::comp, "01"},
                                {jibhist::owner, "1"},
                                {jibhist::lnumber, "A"},
                                {jibhist::erb, "R"},
                                {jibhist::suspense, 1},
                                {jibhist::netrev, net},
                                {jibhist::rev, net},
                                {jibhist::upd_date, today}});
    }

    // Without a unit the sale takes in A and B together. A receiver's fraction is a share of what
    // owner 1 holds, not of the whole unit: 0.4 of 0.5 moves 0.2.
    bool sell(std::optional<QString> unit, std::vector<Receiver> receivers)
    {
        return sellint(odoi, oprint, {"01", "1", std::move(unit), std::move(receivers), true, today, "76110"});
    }

    /// Owner, unit, revenue fraction and net suspense.
    QStringList interests()
    {
        QStringList all;
        for (const Record& row : odoi.calcJibValues({.comp = "01", .date = today}).interests)
            all << row[doi::owner] + " " + row[doi::lnumber] + " " + row[doi::rev[1]].toString(10) + " " +
                       row[doi::netsusltd].toString(2);
        return all;
    }

    DOI odoi{session};
};

TEST_F(SaleTest, TheLastOfThreeGetsWhatRoundingLeavesAndUnitAIsOneUnit)
{
    suspend(100);
    // Half of 0.3333333333 is 0.16666666665, rounded to 0.1666666667 for owners 2 and 3; owner 4
    // gets 0.5 less those two, 0.1666666666. The 100.00 goes the same way: 33.33 twice, then
    // 33.34.
    ASSERT_TRUE(sell("A", {{"2", 0.3333333333_d}, {"3", 0.3333333333_d}, {"4", 0.3333333334_d}}));
    EXPECT_THAT(interests(), ElementsAre("1 A 0.0000000000 0.00", "1 B 0.5000000000 0.00", "2 A 0.1666666667 33.33",
                                         "3 A 0.1666666667 33.33", "4 A 0.1666666666 33.34"));
}

TEST_F(SaleTest, ANegativeBalanceIsPartedAndTheOperatorsPartIsPosted)
{
    suspend(-100);
    addInterest("99991", "A", ownerType::working, 0.1_d, 0.1_d);
    ASSERT_TRUE(sell({}, {{"99991", 0.4_d}}));

    // In A the 0.2 bought joins the 0.1 that 99991 already held. Of the -100.00, -40.00 leaves
    // owner 1 but does not become suspense of 99991; it appears in the ledger below.
    EXPECT_THAT(interests(), ElementsAre("1 A 0.3000000000 -60.00", "1 B 0.3000000000 0.00",
                                         "99991 A 0.3000000000 0.00", "99991 B 0.2000000000 0.00"));
    QStringList postings;
    for (const Record& row : rows(tran::table))
        postings << row[tran::glnum] + row[tran::cd] + row[tran::gltranamt].toString(2) + " " + row[tran::reference];
    EXPECT_THAT(postings, ElementsAre("21010C40.00 1", "76110D40.00 1"));
    EXPECT_EQ(rows(doihist::table).size(), 3 + 4);
}

TEST_F(SaleTest, AnotherOwnerTypeInOneUnitRefusesItAll)
{
    addInterest("2", "B", ownerType::royalty, 0.1_d);
    const QStringList before = interests();
    // Owner 2's royalty clashes with the working interest in B alone, yet unit A and owner 3's
    // half are refused with it.
    EXPECT_FALSE(sell({}, {{"3", 0.5_d}, {"2", 0.5_d}}));
    EXPECT_EQ(interests(), before);
    EXPECT_TRUE(pdfText(printers.jobs.value(0)).contains("Unit B (R)"));
}

TEST_F(SaleTest, AFailureHalfWayMovesNeitherSuspenseNorInterest)
{
    suspend(100);
    const QStringList before = interests();
    // The first receiver is an ordinary one, so anything already written for owner 2 has to be
    // undone when the second fails.
    EXPECT_THROW(sell("A", {{"2", 0.5_d}, {"3", 1'000'000'000'000}}), Error);
    EXPECT_EQ(interests(), before);
}

}  // namespace
}  // namespace talvo
