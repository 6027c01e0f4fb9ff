/*
 * Checks two kinds of withholding report against rows put straight into the tables: the minimum
 * check detail, which can also delete released rows, and the state tax list. The tests run a
 * report into the fixture's oprint and then read its text, or the rows left in the table. As lines
 * squeezes the blanks, the expected strings fix the figures and their order, not the column
 * positions.
 */
#include "books/jib/min_check_detail.h"
#include "books/jib/withholding_reports.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"
#include "catalogue/whdinfo.h"
#include "report_test.h"

namespace talvo {
namespace {

using testing::ElementsAre;

struct Withheld : LineReportTest {
    // The defaults describe a row of owner 1 that is still withheld; a swhold of "N" marks a
    // released one.
    void hold(const QString& unit, const QString& type, const QString& kind, const Decimal& amount,
              const QString& swhold = "Y", const QString& owner = "1")
    {
        addRow(whdinfo::table, {{whdinfo::scomp, "01"},
                                {whdinfo::sowner, owner},
                                {whdinfo::sunit, unit},
                                {whdinfo::sclass, type},
                                {whdinfo::stype, kind},
                                {whdinfo::sosamount, amount},
                                {whdinfo::snetout, "N"},
                                {whdinfo::swhold, swhold},
                                {whdinfo::swhddate, today}});
    }
};

TEST_F(Withheld, EachClassTotalsItsOwnLinesAndAnAdjustmentCountsOnce)
{
    hold("A", "W", "3", 10);
    hold("A", "W", "7", -4);
    hold("B", "R", "3", 7);
    hold("", "X", "B", 2);
    EXPECT_FALSE(MinCheckDetail(session, {.mcompnum = "01", .menddate = today}).whdinfo(oprint));

    // The -4.00 stands in its own column and does not lower the total, which stays 10.00 instead
    // of becoming 6.00.
    EXPECT_EQ(lines("W. I.").value(0), "Min. Chk Whd W. I. 10.00 0.00 0.00 0.00 -4.00 0.00 0.00 0.00 0.00 10.00");
    EXPECT_EQ(lines("R. I.").value(0), "R. I. 7.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 7.00");
    EXPECT_EQ(lines("Adjust").value(0), "Adjust 2.00 2.00");
    // 10 + 7 + 2 makes 19.00. The figure turns up on an earlier line too, so the second match is
    // taken; value gives an empty string if there is none, which fails the comparison without a
    // crash.
    EXPECT_EQ(lines("19.00").value(1), "19.00 0.00 0.00 0.00 -4.00 0.00 0.00 0.00 0.00 19.00");
}

TEST_F(Withheld, DropsOnlyTheReleasedLinesOfTheRange)
{
    hold("A", "R", "3", 1, "N");
    hold("A", "R", "3", 2, "Y");
    hold("A", "R", "3", 4, "N", "10");
    // Owner 10 sorts after the end of the range, owner 1, so its released 4 has to stay.
    MinCheckDetail detail(session, {.mcompnum = "01", .menddate = today, .endown = "1", .clearwhd = true});
    ASSERT_TRUE(detail.whdinfo(oprint));
    dialogs.willAnswer({Answer::No, Answer::Yes});
    // The three rows add up to 7. No keeps them all; Yes removes just the released 1 of owner 1,
    // and 2 + 4 = 6 is left.
    for (const int left : {7, 6}) {
        detail.zwhdinfo();
        EXPECT_EQ(session.select(whdinfo::table).sum(whdinfo::sosamount), left);
    }
}

TEST_F(Withheld, StateReportWorksTheRevenueBackFromTheRate)
{
    addOwner("1");
    Cursor withheld = session.select(cust::table);
    // The report takes the tax from the ledger's amount column, which is added here to the
    // customer rows.
    withheld.widen({tran::gltranamt})[0].set(tran::gltranamt, 13.5_d);
    change(install::table, {{install::nonrrateg, 6.75_d}, {install::twhdrate, 0}});
    // 13.50 / 0.0675 is 200.00, the revenue that Oklahoma's report shows beside the tax. The other
    // kind runs with a twhdrate of 0, and its total has the tax alone.
    for (const StateTax kind : {StateTax::Oklahoma, StateTax::Other}) oktaxco(oprint, {kind, {.comp = "01"}}, withheld);

    EXPECT_THAT(lines("Totals:"), ElementsAre("Totals: 200.00 13.50", "Totals: 13.50"));
    EXPECT_THAT(lines("%"), ElementsAre("6.75% on Revenue Paid from Non-Resident's of the State of Oklahoma"));
}

// The company's list counts its heading as 20 lines of the 55-line page, so its first page holds 35 owners, and no
// page more lines than it counts: both quarters are said on one line.
TEST_F(Withheld, TheCompanysListHoldsThirtyFiveOwnersOnItsFirstPage)
{
    // Numbers are padded to run from 10001 to 10036, so "Owner 1" matches each of them in the
    // filters below.
    for (int n = 1; n <= 36; ++n) addOwner(QString("1%1").arg(n, 4, 10, QChar('0')));
    Cursor withheld = session.select(cust::table);
    for (Record& owner : withheld.widen({tran::gltranamt})) owner.set(tran::gltranamt, 6.75_d);
    change(install::table, {{install::nonrrateg, 6.75_d}});
    oktaxco(oprint, {StateTax::Oklahoma, {.comp = "01", .begDate = {2021, 1, 1}, .endDate = {2021, 3, 31}}}, withheld);

    const QStringList pages = oprint.out().text().split('\f');
    ASSERT_EQ(pages.size(), 2);
    const QStringList first = pages[0].split('\n');
    EXPECT_EQ(first.filter("Owner 1").size(), 35);
    // Splitting yields one piece more than there are line ends, hence the 1 taken off.
    EXPECT_LE(first.size() - 1, 55);
    EXPECT_EQ(pages[1].split('\n').filter("Owner 1").size(), 1);
    // The heading is repeated on the second page, so the quarter line comes twice, while the count
    // of owners comes once.
    EXPECT_THAT(lines("Quarter:"), ElementsAre("Beginning Quarter:01/01/2021 Ending Quarter:03/31/2021",
                                               "Beginning Quarter:01/01/2021 Ending Quarter:03/31/2021"));
    EXPECT_THAT(lines("Total Number of Owners:"), ElementsAre("Total Number of Owners: 36"));
}

}  // namespace
}  // namespace talvo
