/*
 * Checks a unit's interest shares, its production totals, the renumbering of a unit and the
 * cascades of deletes and recalls against a small set of books. A test first adds companies,
 * units, interests and postings through the fixture's helpers, then calls a method of the masters
 * on the same session. It compares what that method returns, and in several tests the rows it
 * leaves in the tables, as strings with a bar between the columns. The expected strings depend on
 * the order in which rows were added, so a new row in a setup can shift them.
 */
#include "books/mods/m_afe.h"
#include "books/mods/m_doi.h"
#include "books/mods/m_gl.h"
#include "books/mods/m_invoice.h"
#include "books/mods/m_units.h"
#include "books/mods/m_vendors.h"
#include "catalogue/afe.h"
#include "catalogue/doihist.h"
#include "catalogue/gl.h"
#include "catalogue/glmhed.h"
#include "catalogue/jibrec.h"
#include "catalogue/vendor.h"
#include "postings_test.h"

namespace talvo {
namespace {

using testing::ElementsAre;

class UnitsTest : public PostingsTest {
protected:
    // The month produced and the day posted are separate because the totals and the monthly
    // columns follow different dates. A debit takes barrels away again.
    void sellOil(QDate produced, QDate posted, int barrels, const QString& cd = side::credit)
    {
        post({{tran::glnum, "30100"},
              {tran::lease, "WELL1"},
              {tran::prod, product::oil},
              {tran::proddt, produced},
              {tran::trandt, posted},
              {tran::produnits, barrels},
              {tran::cd, cd}});
    }

    Units units{session};
};

TEST_F(UnitsTest, SharesFollowTheInterests)
{
    for (const char* number : {"NOBODY", "ROYAL", "WELL1"}) addUnit(number);
    addInterest("10001", "ROYAL", ownerType::royalty, 1);
    addInterest("99999", "WELL1", ownerType::working, 0.25_d, 0.3_d);
    addInterest("10001", "WELL1", ownerType::working, 0.5_d, 0.7_d);
    addInterest("10002", "WELL1", ownerType::royalty, 0.25_d);

    // These names set the order of the figures in the expected strings, so both must change
    // together.
    const QStringList shares{"crev1", "wrev1", "cexp1", "wexp1", "wtax8"};
    // A unit without interests comes out as 1 throughout, one with only a royalty as 0. For WELL1
    // the working interests add up to 0.25 + 0.5 = 0.75 of revenue and 0.3 + 0.7 = 1 of expense;
    // 99999 alone gives the 0.25 and 0.3.
    EXPECT_THAT(showAll(units.calcInterest(), shares), ElementsAre("1|1|1|1|1", "0|0|0|0|0", "0.25|0.75|0.3|1|0"));
    // The calculation also stores its figures in the unit's row; WELL1 is the third one added.
    EXPECT_EQ(show(rows(unit::table)[2], shares), "0.25|0.75|0.3|1|0");
}

TEST_F(UnitsTest, AStatementUpdateFixesTheSharesOfThePostingsThatItUsed)
{
    addUnit("WELL1");
    addInterest("99999", "WELL1", ownerType::working, 0, 0, {{doi::rev[2], 0.25_d}});
    addInterest("10001", "WELL1", ownerType::working, 0, 0, {{doi::rev[2], 0.5_d}});
    // The first element spells out std::pair so that the type of the braced list can be deduced.
    // Each posting is also copied to the jibrec table, which marks it as used by the statement.
    for (const auto& [glnum, lease] : {std::pair("30100", "WELL1"), {"10100", "WELL1"}, {"30100", "GONE"}}) {
        table(jibrec::table)
            .append(
                post({{tran::glnum, glnum}, {tran::lease, lease}, {tran::status, 2}, {tran::gltranamt, 1000.02_d}}));
    }
    // Same account and lease as the first posting but absent from jibrec, so it must keep its
    // zeros.
    post({{tran::glnum, "30100"}, {tran::lease, "WELL1"}, {tran::status, 2}, {tran::gltranamt, 5}});

    Invoice(session).updateRecordsUsedForThisJIB();
    // On 30100 the shares round half a cent up: 0.25 of 1000.02 is 250.005, giving 250.01, and
    // 0.75 is 750.015, giving 750.02. On 10100 both take the whole amount, and a lease without a
    // unit gets 0 but is still marked.
    EXPECT_THAT(showAll(rows(tran::table), {"opupd", "co_amt", "wi_amt"}),
                ElementsAre("1|250.01|750.02", "1|1000.02|1000.02", "1|0|0", "0|0|0"));
}

TEST_F(UnitsTest, ProductionOfTheYearBeginsWithTheFiscalYearThatHoldsThePeriod)
{
    // With a fiscal year ending June 30, the sale posted on that day falls in the old year and the
    // one posted on July 1 in the new.
    change(glmhed::table, {{glmhed::fiscalyear, QDate(2021, 6, 30)}});
    addUnit("WELL1", {{unit::oe_oilltd, 500}});
    sellOil({2021, 5, 1}, {2021, 6, 30}, 1);
    sellOil({2021, 6, 1}, {2021, 7, 1}, 20);
    sellOil({2021, 8, 1}, {2021, 9, 5}, 400);
    sellOil({2021, 8, 1}, {2021, 9, 6}, 100, side::debit);
    sellOil({2021, 9, 1}, {2021, 10, 1}, 7000);

    const Cursor wells = units.calcProduction({.comp = "01", .date = {2021, 9, 15}}, {.calcProductionTotals = true});
    // The month is 400 - 100 = 300 by posting date, though the oil was produced in August. The
    // year adds the 20 of July 1 to make 320, and life to date is 500 brought forward + 1 + 320 =
    // 821. The 7000 posted in October stay out.
    EXPECT_EQ(show(wells[0], {"oilmon", "oilytd", "oilltd", "gasltd", "omonth11"}), "300|320|821|0|0");
}

TEST_F(UnitsTest, TheListingShowsThirteenWholeMonths)
{
    addUnit("WELL1");
    addUnit("WELL2");
    sellOil({2020, 6, 30}, {2020, 8, 1}, 1);
    sellOil({2020, 7, 1}, {2020, 8, 1}, 20);
    sellOil({2021, 1, 31}, {2021, 2, 1}, 300);
    sellOil({2021, 7, 31}, {2021, 8, 1}, 4000);

    const Cursor listing = units.getReport_FileMaint(units.getViewDetail(unit::number == "WELL1"));
    // The monthly columns go by production date: July 2020 holds 20 without the barrel of June 30,
    // and July 2021 holds the 4000 posted in August. All four sales make up the 4321.
    EXPECT_THAT(showAll(listing, {"number", "omonth0a", "omonth6a", "omonth12a", "oilytda", "oilltda"}),
                ElementsAre("WELL1|20|300|4000|300|4321"));
}

TEST_F(UnitsTest, RenumberingReachesEveryTableOfOneCompany)
{
    addCompany("02");
    addUnit("WELL1");
    units.copyUnitsToCompany("01", "02");
    // The check refuses a company that already has units, as 02 does after the copy.
    EXPECT_FALSE(units.copyUnitsToCompanyCheck("02"));
    table(doihist::table).append(addInterest("10001", "WELL1", ownerType::working, 1));
    addHistory(today, Suspense::None, {});
    post({{tran::lease, "WELL1"}});
    post({{tran::lease, "WELL1"}, {tran::comp, "02"}});
    // A longer number that begins with WELL1 shows that only the whole lease number is matched.
    post({{tran::lease, "WELL10"}});

    units.keyCodeChange("01", "WELL1", "NEWWELL1");
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("Key Code Change complete."));
    EXPECT_THAT(showAll(rows(tran::table), {"lease"}), ElementsAre("NEWWELL1", "WELL1", "WELL10"));
    // Its notes take the name of its new number, and the other company's unit keeps its own.
    EXPECT_THAT(showAll(rows(unit::table), {"number", "notes"}),
                ElementsAre("NEWWELL1|UNIT_01_NEWWELL1_NOTE.txt", "WELL1|UNIT_02_WELL1_NOTE.txt"));
    for (const TableDef* file : {&doi::table, &doihist::table, &jibhist::table})
        EXPECT_THAT(showAll(rows(*file), {"lnumber"}), ElementsAre("NEWWELL1"));
    EXPECT_EQ(session.count(afe::table, afe::afenumber == "WELL1"), 0);

    addUnit("WELL2");
    // NEWWELL1 is taken by the unit renumbered above, so a second unit may not move onto it.
    EXPECT_THROW(units.keyCodeChange("01", "WELL2", "NEWWELL1"), Error);
}

// What deleting or recalling a unit or a company offers to do to its other files.
TEST_F(UnitsTest, TheCascadesOfAUnitAndACompanyCountTheRowsThatTheyChange)
{
    // Every cascade below needs at least two rows that it covers and one that it must leave alone,
    // hence the second company, the second unit and the vendor 50001 in both companies.
    addCompany("02");
    for (const char* number : {"WELL1", "WELL2"}) addUnit(number);
    for (const char* owner : {"10001", "10002", "10003"}) addInterest(owner, "WELL1", ownerType::working, 0.25_d);
    addInterest("10001", "WELL2", ownerType::working, 1);
    for (const char* number : {"50001", "50002"}) addVendor(number);
    addVendor("50001", {{vendor::comp, "02"}});

    AFE charts{session};
    DOI owners{session};
    GL accounts{session};
    Vendors vendors{session};
    // One delete and recall pair with the rows it should reach. `oneRow` must pick exactly one of
    // `rows`, since the expected count is one less than all; both functions return the number of
    // rows they changed.
    struct Cascade {
        const TableDef& definition;
        Condition rows;
        Condition oneRow;
        std::function<int()> remove;
        std::function<int()> recall;
    };
    const Cascade cascades[] = {
        {afe::table, afe::comp == "01" && afe::afenumber == "WELL1", afe::afenum == "30100",
         [&] { return charts.deleteAFEforUnit("WELL1", "01"); },
         [&] { return charts.recallAFEforUnit("WELL1", "01"); }},
        {doi::table, doi::comp == "01" && doi::lnumber == "WELL1", doi::owner == "10002",
         [&] { return owners.deleteDOIforUnit("WELL1", "01"); },
         [&] { return owners.recallDOIforUnit("WELL1", "01"); }},
        {gl::table, gl::comp == "01", gl::glnum == "30100", [&] { return accounts.deleteGLForCompany("01"); },
         [&] { return accounts.recallGLForCompany("01"); }},
        {vendor::table, vendor::comp == "01", vendor::number == "50002",
         [&] { return vendors.deleteVendorForCompany("01"); }, [&] { return vendors.recallVendorForCompany("01"); }},
    };
    for (const Cascade& cascade : cascades) {
        SCOPED_TRACE(cascade.definition.name);
        const int all = session.count(cascade.definition, cascade.rows);
        const int others = session.count(cascade.definition, !cascade.rows);
        ASSERT_GT(all, 1);
        ASSERT_GT(others, 0);
        // One row is deleted beforehand, so the cascade has one fewer to change. For the interests
        // of WELL1 that is 3 rows: the delete reports 2, and a repeat reports 0.
        session.update(cascade.definition, cascade.rows && cascade.oneRow, [](Record& row) { row.setDeleted(true); });

        EXPECT_EQ(cascade.remove(), all - 1);
        EXPECT_EQ(cascade.remove(), 0);
        EXPECT_EQ(session.count(cascade.definition, cascade.rows && Condition::deleted()), all);
        // The recall brings back the row deleted beforehand too, as nothing tells it apart from
        // those the cascade deleted.
        EXPECT_EQ(cascade.recall(), all);
        EXPECT_EQ(cascade.recall(), 0);
        EXPECT_EQ(session.count(cascade.definition, Condition::deleted()), 0);
        EXPECT_EQ(session.count(cascade.definition, !cascade.rows), others);
    }
}

}  // namespace
}  // namespace talvo
