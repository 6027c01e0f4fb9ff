/*
 * Checks the reports by well on two identical wells with known ownership, so an expected figure
 * can be worked out from the fixture's amounts. The constructor sets up owners, units and
 * interests before producing sales and costs, and the tests then read the recap, chart listing,
 * cost, analysis and profit reports for one period. Derived tests add postings or narrow the
 * account range on a copy of the shared period.
 */
#include "financials.h"

#include "books/financials/well_reports.h"
#include "books/mods/m_afe.h"
#include "catalogue/doi.h"
#include "catalogue/install.h"
#include "catalogue/unit.h"

namespace talvo {
namespace {

/// Two wells of one master unit, a quarter of each the company's.
class Wells : public Financials {
protected:
    // Per well: sales of 2 x 200 = 400, 20 barrels and a cost of 100. The interests' revenue
    // shares are 0.25 + 0.5 = 0.75 and their cost shares 0.25 + 0.75 = 1, so owners take 300 of
    // the sales and the full cost.
    Wells()
    {
        addOwner("99999");
        addOwner("10001");
        for (const char* number : {"W1", "W2"}) {
            addUnit(number, {{unit::masunit, "M"}, {unit::crpercent, 0.25_d}, {unit::comrevper, 0.25_d}});
            addInterest("99999", number, ownerType::working, 0.25_d, 0.25_d);
            addInterest("10001", number, ownerType::working, 0.5_d, 0.75_d);
            for (int sale = 0; sale < 2; ++sale) produce(sales, 200, number, 10);
            produce(pumping, -100, number, 0);
        }
    }

    void produce(const QString& glnum, const Decimal& amount, const QString& number, int barrels)
    {
        Values values = onUnit(number);
        values.insert(values.end(), {{tran::proddt, today}, {tran::prod, product::oil}, {tran::produnits, barrels}});
        post(glnum, amount, today, values);
    }

    const ParamObject july{.comp = "01", .date = today, .begDate = {2021, 7, 1}, .endDate = {2021, 7, 31}};
};

TEST_F(Wells, AStoredShareHoldsOverThePresentFraction)
{
    // The added sale of 100 carries a stored company share of 7, which must win over the present
    // quarter, 25. Revenue is thus 400 x 0.25 + 7 = 107, and cost stays 100 x 0.25.
    Values distributed = onUnit("W1");
    distributed.insert(distributed.end(), {{tran::opupd, 1}, {tran::co_amt, 7}});
    post(sales, 100, today, distributed);

    const Record well = lineOf(getReport_Income_Recap(session, july), tran::lease == "W1");
    EXPECT_EQ(well[statement::crev], 107);
    EXPECT_EQ(well[statement::cexp], -25);
}

TEST_F(Wells, TheChartListingHasBalancesAlsoWhenLifeEndsWithThePeriod)
{
    change(install::table, {{install::ltduseall, false}});
    AFE charts(session);
    const Cursor listing = charts.getReport_FileMaint(charts.getViewDetail(afe::afenumber == "W2")).rows;
    // Working owners' sales for W2: 400 x 0.75 = 300.
    EXPECT_EQ(lineOf(listing, afe::afenum == sales).value("workltd1"), 300);
    // Both wells were posted to the same accounts, and copying W1's set onto W2 must report 0.
    EXPECT_EQ(charts.copySetOfAFEFromUnit("01", "W1", "W2", "01"), 0);
}

TEST_F(Wells, CostsArePositiveUnderTheirGroup)
{
    ParamObject expenses = july;
    // The range takes in pumping, 74100, and shuts out the sales. The cost booked as -100 must be
    // shown as 100, one row per well.
    expenses.begGL = "71000";
    expenses.endGL = "75999";
    const Cursor costs = getReport_WellCost(session, expenses);
    ASSERT_EQ(costs.size(), 2);
    EXPECT_EQ(costs[0][afe::afebal], 100);
    EXPECT_TRUE(costs[0][statement::header].startsWith("74000 "));
    EXPECT_TRUE(costs[0][statement::footer].startsWith("Total", Qt::CaseInsensitive));
}

TEST_F(Wells, TheAnalysisSummaryCountsEachUnitsProductionOnce)
{
    EXPECT_EQ(getReport_AfeMonth(session, july, false).where(tran::glnum == "50000").size(), 2);

    const Cursor summary = getReport_AfeMonth(session, july, true);
    ASSERT_EQ(summary.size(), 2);
    // Both wells together: sales 4 x 200 = 800, the company's quarter 200, and 4 x 10 = 40
    // barrels. Repeating production on a unit's other accounts would raise the 40.
    EXPECT_EQ(summary[0][statement::m[12]], 800);
    EXPECT_EQ(summary[0][well::cra[12]], 200);
    EXPECT_EQ(summary[0][unit::omonth[12]], 40);
}

TEST_F(Wells, TheCompanyEarnsWhatItChargesTheOwners)
{
    ParamObject charges = july;
    // Makes pumping the account that counts as a charge to the owners.
    charges.begGL = charges.endGL = pumping;
    const Cursor master = getReport_Well_PL(session, charges, {.comp = "01", .masUnit = "M"},
                                            {true, true, WellPLOptions::Level::MasterUnit})
                              .rows;
    ASSERT_EQ(master.size(), 3);
    // The company's part of both wells: a quarter of the 800 sales, then the 2 x 100 charged to
    // owners as its own income, then a quarter of that cost. The barrels must add up to 40 across
    // the three rows, not 40 on each.
    EXPECT_EQ(master[0][afe::compmtd], 200);
    EXPECT_EQ(master[1][statement::header], "Company Charges to Owners");
    EXPECT_EQ(master[1][afe::compmtd], 200);
    EXPECT_EQ(master[2][afe::compmtd], -50);
    EXPECT_EQ(master.sum(unit::oilmon), 40);

    const Cursor working = getReport_Well_PL(session, charges, {.comp = "01"}, {}).rows;
    EXPECT_EQ(working.sum(afe::workmtd), 2 * (300 - 100));
}

}  // namespace
}  // namespace talvo
