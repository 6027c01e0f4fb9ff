/*
 * Checks the owners' shares in a unit, the snapshots kept of them, and the money worked out from
 * history. The fixture gives one unit two owners whose revenue shares add up to 1. The tests then
 * write history and invoice rows straight into the tables, call the interests object, and read
 * back what it returned or stored. Figures are summed again from history at each rebuild, so
 * applied money and adjustments have to leave rows behind that the next rebuild finds.
 */
#include "books/mods/m_customers.h"
#include "books/mods/m_doi.h"
#include "catalogue/doihist.h"
#include "catalogue/install.h"
#include "catalogue/unit.h"
#include "postings_test.h"

namespace talvo {
namespace {

using testing::ElementsAre;

class DoiTest : public PostingsTest {
protected:
    DoiTest()
    {
        addUnit("WELL1");
        addOwner("10001");
        addOwner("10002");
        addInterest("10001", "WELL1", ownerType::working, 0.875_d, 1, {{doi::orgpre, 500}});
        addInterest("10002", "WELL1", ownerType::royalty, 0.125_d);
    }

    Record figures() { return interests.calcJibValues(wholeCompany).interests[0]; }
    QStringList payments(const QStringList& columns)
    {
        return showAll(session.select(tran::table, tran::doctype == DocType::Payment), columns);
    }

    const UnitKey well{"01", "WELL1"};
    const OwnerTypes everyone{true, true, true};
    DOI interests{session};
};

TEST_F(DoiTest, TheFirstDeckThatIsNeitherWholeNorEmptyIsNamed)
{
    Record edited = rows(doi::table)[0];
    EXPECT_EQ(interests.isValidPercent(edited), "");
    EXPECT_EQ(interests.isValidPercent(edited.set(doi::rev[3], 0.95_d)), "Revenue 3 (0.9500000000)");
    // Revenue 3 is still 0.95, since set changes the record in place, yet Expense 1 is named: the
    // lower deck comes first. A sum of 0.9999999999 is not rounded up to a whole.
    EXPECT_EQ(interests.isValidPercent(edited.set(doi::exp[1], 0.9999999999_d)), "Expense 1 (0.9999999999)");
}

TEST_F(DoiTest, CopyingAgainPaysNobodyTwice)
{
    addCompany("02");
    const UnitKey target{"02", "NEW"};
    EXPECT_EQ(interests.copySetOfDOIOwners(well, target, {.overriding = true}), 0);
    EXPECT_EQ(interests.copySetOfDOIOwners(well, target, {.working = true}), 1);
    EXPECT_EQ(interests.copyOwnersToUnitCheck(target, everyone), CopyCheck::HasWorking);
    EXPECT_EQ(interests.copyOwnersToUnitCheck(target, {.royalty = true}), CopyCheck::Clear);
    // The working owner is there already, so this adds the royalty owner alone. The prepayment of
    // 500 stays with the old unit, hence orgpre 0 in the new rows.
    interests.copySetOfDOIOwners(well, target, everyone);
    interests.copyOwnersToUnit(well, target, everyone);

    EXPECT_THAT(showAll(session.select(doi::table, doi::comp == "02"), {"owner", "rev1", "orgpre"}),
                ElementsAre("10001|0.875|0", "10002|0.125|0"));
    EXPECT_THAT(showAll(session.select(cust::table, cust::comp == "02"), {"name"}),
                ElementsAre("Owner 10001", "Owner 10002"));
    EXPECT_EQ(session.count(doihist::table, doi::comp == "02"), 2);
}

TEST_F(DoiTest, ADeckOfExpensesIsCopiedOnlyWithTheWorkingInterests)
{
    change(doi::table, {{doi::exp[1], 0.5_d}});
    // Revenue and expense are asked for, tax is not. The royalty owner gets 0.125, but no expense
    // moves because working interests are not among the chosen kinds. Once they are, the whole
    // expense deck goes over, the royalty owner's 0.5 included.
    interests.copyStatusToStatus(well, 1, 2, {.royalty = true}, {true, false, true});
    EXPECT_THAT(showAll(rows(doi::table), {"rev2", "tax2", "exp2"}), ElementsAre("0|0|0", "0.125|0|0"));
    interests.copyStatusToStatus(well, 1, 2, everyone, {.exp = true});
    EXPECT_THAT(showAll(rows(doi::table), {"exp2"}), ElementsAre("0.5", "0.5"));
}

TEST_F(DoiTest, OnlyASaveThatSucceedsLeavesASnapshot)
{
    // A stamp is the Julian day number and the seconds since midnight: 2021-12-31 is day 2459580,
    // and five seconds past midnight gives 2459580-5.
    clock.set({{2021, 12, 31}, {0, 0, 5}});
    ASSERT_TRUE(interests.editRecord({"01", "10001", "WELL1"}));
    interests.oData().set(doi::rev[1], 0.8_d);
    interests.saveRecord();

    // The record carries save_id 7 while the table now holds 8, as after a save by someone else.
    // The save is refused and 0.7 leaves no snapshot.
    interests.oData().set(doi::rev[1], 0.7_d).set(doi::save_id, 7);
    change(doi::table, {{doi::save_id, 8}});
    EXPECT_THROW(interests.saveRecord(), TableError);
    EXPECT_THAT(showAll(rows(doihist::table), {"owner", "rev1", "stamp"}),
                ElementsAre("10001|0.875|2459580-5", "10002|0.125|2459580-5", "10001|0.8|2459580-5"));
}

TEST_F(DoiTest, TheFiguresAreRebuiltFromTheHistory)
{
    const QDate lastYear(2020, 12, 31);
    using namespace jibhist;
    // Deductions are stored negative and shown positive. The prepaid balance reaches back over the
    // years, 500 - 120 - 80 = 300, while expense 71 for the year is 30 without last year's 90.
    addHistory(lastYear, Suspense::None, {{rev, 9000}, {tax, -900}, {jibhist::exp[71], -90}, {prepay, 120}});
    addHistory(today, Suspense::None,
               {{rev, 100}, {tax, -7}, {jibhist::exp[71], -30}, {jibhist::exp[75], -5}, {prepay, 80}});
    // The minchktype "A" keeps this 800 out of the year's taxes.
    addHistory(today, Suspense::None, {{tax, -800}, {minchktype, "A"}});
    addHistory(lastYear, Suspense::Held, {{rev, 50}, {netrev, 45}, {tax, -5}});
    // Counts for the year but not for the month: net suspense is 45 + 16 + 9 = 70 to date, 25 for
    // the year and 9 for the month.
    addHistory({2021, 1, 1}, Suspense::Held, {{rev, 20}, {netrev, 16}, {tax, -2}, {fedtax, 2}});
    addHistory(today, Suspense::Held, {{rev, 10}, {netrev, 9}, {tax, -1}});
    // Released money belongs to the year of its rel_date, so this tax joins the current year: 7 +
    // 60 = 67.
    addHistory(lastYear, Suspense::Released, {{rev, 600}, {tax, -60}, {fedtax, 6}, {rel_date, QDate(2021, 1, 5)}});
    addHistory(today, Suspense::None, {{rev, 1}, {lnumber, "GONE"}});

    const QStringList paid{"balpre", "grevrelytd", "taxrelytd", "exp71ytd", "totexpytd"};
    const QStringList held{"grssusltd", "netsusltd", "netsusytd", "netsusmon", "taxsusltd", "taxsusytd", "taxsusmon"};
    EXPECT_EQ(show(figures(), paid), "300|102|67|30|35");
    EXPECT_EQ(show(figures(), held), "80|70|25|9|8|3|1");
    EXPECT_EQ(show(rows(doi::table)[0], paid), "300|102|67|30|35");
    EXPECT_EQ(interests.getReport_JibHist({.comp = "01", .begDate = today}).size(), 3);
    EXPECT_THAT(showAll(interests.getReport_Prepay(wholeCompany, false), {"name", "balpre"}),
                ElementsAre("Owner 10001|300"));

    // The reference range limits the history that counts, not the rows returned: row 0 is still
    // owner 10001, whose balance without history is the original 500.
    EXPECT_EQ(show(interests.calcJibValues({.comp = "01", .date = today, .begReference = "10002"}).interests[0], paid),
              "500|0|0|0|0");
}

TEST_F(DoiTest, AnAdjustmentSurvivesTheNextRebuild)
{
    addHistory(today, Suspense::Held, {{jibhist::netrev, 40}});
    const Record before = figures();
    Record after = before;
    after.set(doi::grevrelytd, 150).set(doi::taxrelytd, 9).set(doi::expytd[73], 4).set(doi::balpre, 450);
    after.set(doi::netsusltd, 0).set(doi::taxsusltd, 3).set(doi::grssusltd, 2);
    interests.adjustValues({"01", "10001", "WELL1", today}, before, after);
    // Equal records hold no difference to write. The count of 3 is the row added above and two
    // from the first adjustment.
    interests.adjustValues({"01", "10001", "WELL1", today}, after, after);

    EXPECT_EQ(table(jibhist::table).count(), 3);
    const QStringList edited{"grevrelytd", "taxrelytd", "exp73ytd", "balpre", "netsusltd", "taxsusltd", "grssusltd"};
    EXPECT_EQ(show(figures(), edited), show(after, edited));
}

TEST_F(DoiTest, TheListingIsFreshForEveryCompanyInIt)
{
    addCompany("02");
    addUnit("WELL1", {{unit::comp, "02"}});
    interests.copySetOfDOIOwners(well, {"02", "WELL1"}, {.working = true});
    addHistory(today, Suspense::None, {{jibhist::rev, 1}});
    addHistory(today, Suspense::None, {{jibhist::rev, 2}, {jibhist::comp, "02"}});
    change(install::table, {{install::expdesc[8], "PAYOUT"}});

    const Cursor all = interests.getViewDetail({});
    EXPECT_THAT(showAll(interests.getReport_FileMaint(all, {}), {"comp", "custname", "grevrelytd", "expdesc8"}),
                ElementsAre("01|Owner 10001|1|PAYOUT", "01|Owner 10002|0|PAYOUT", "02|Owner 10001|2|PAYOUT"));
    // These owners have no share in deck 2, so status 2 lists nobody unless zero shares are asked
    // for.
    EXPECT_TRUE(interests.getReport_FileMaint(all, {.nStatus = 2}).empty());
    change(unit::table, {{unit::closed, 1}}, unit::comp == "01");
    // The cursor was taken before the unit closed, yet both rows of company 01 drop out: the
    // report looks at the unit when it runs.
    EXPECT_EQ(interests.getReport_FileMaint(all, {}).size(), 1);
    EXPECT_EQ(interests.getReport_FileMaint(all, {.nStatus = 2, .bZeroP = true, .bInactive = true}).size(), 3);
}

TEST_F(DoiTest, PrepaymentsAreReceivedAndMoved)
{
    addInterest("10001", "WELL2", ownerType::working, 1);
    Prepayment money{
        .comp = "01", .reference = "10001", .lease = "NOWHERE", .gltranamt = 100, .trandt = today, .glPrepay = "21015"};
    // Nothing is posted for a lease in which the owner has no interest. The four transactions
    // below are two for the receipt and two for the transfer.
    EXPECT_FALSE(interests.addPrepay(money, "10100"));
    money.lease = "WELL1";
    EXPECT_TRUE(interests.addPrepay(money, "10100"));
    money.gltranamt = 30;
    interests.transferPrepay(money, "WELL2");

    EXPECT_THAT(showAll(rows(doi::table), {"orgpre"}), ElementsAre("570", "0", "30"));
    EXPECT_EQ(table(tran::table).count(), 4);
    EXPECT_THAT(showAll(interests.getReport_AddPrepay(), {"glnum", "cd", "uname"}),
                ElementsAre("21015|C|Unit WELL1", "10100|D|Unit WELL1"));
}

TEST_F(DoiTest, APrepaymentPaysTheOlderInvoiceFirst)
{
    change(doi::table, {{doi::orgpre, 100}});
    EXPECT_EQ(interests.applyPrepayToAR(well, "10001", today, "21015"), Applied::NothingOwed);
    bill("B", 60);
    bill("A", 70, {{tran::trandt, today.addDays(-9)}});
    bill("ELSEWHERE", 5, {{tran::lease, "WELL2"}});

    EXPECT_EQ(interests.applyPrepayToAR(well, "10001", today, "21015"), Applied::Done);
    // The 100 pays B's 60 in full and 40 of A, although A has the earlier trandt; B was posted
    // first and both share one inv_date. The invoice of WELL2 gets nothing.
    EXPECT_THAT(
        payments({"docnum", "glnum", "cd", "gltranamt", "lease", "typ", "tran_code1"}),
        ElementsAre("B|21015|D|60|WELL1|O|65", "B|11300|C|60||O|65", "A|21015|D|40|WELL1|O|65", "A|11300|C|40||O|65"));
    EXPECT_EQ(figures()[doi::balpre], 0);
    EXPECT_EQ(interests.applyPrepayToAR(well, "10001", today, "21015"), Applied::NothingToApply);
}

TEST_F(DoiTest, SuspenseIsAppliedWholeAndItsPaymentsFollowARenumberedOwner)
{
    addHistory(today, Suspense::Held, {{jibhist::rev, 55}, {jibhist::netrev, 50}, {jibhist::tax, -5}});
    EXPECT_EQ(interests.applySuspenseToAR(well, "10001", today), Applied::NoInvoices);
    bill("1", 60);
    bill("2C", 30, {{tran::cd, side::debit}});
    // Owed is 60 - 30 = 30, less than the 50 held, and suspense is not split. Invoice 3 raises the
    // debt to 70, and the 50 then leaves 10 open on invoice 1.
    EXPECT_EQ(interests.applySuspenseToAR(well, "10001", today), Applied::MoreThanOwed);
    bill("3", 40);
    EXPECT_EQ(interests.applySuspenseToAR(well, "10001", today), Applied::Done);
    EXPECT_EQ(show(figures(), {"netsusltd", "grevrelytd", "taxrelytd"}), "0|50|5");
    EXPECT_EQ(rows(jibhist::table).back()[jibhist::stamp], "PAIDAR");

    table(doihist::table).append(rows(doi::table)[0]);
    // A vendor with the owner's number: typ tells them apart, so renumbering the owner has to
    // leave this row alone.
    post({{tran::typ, source::vendor}, {tran::reference, "10001"}});
    Customers owners(session);
    owners.keyCodeChange("01", "10001", "20002");
    EXPECT_THAT(showAll(owners.getArBalances(wholeCompany), {"reference", "docnum", "invbal"}),
                ElementsAre("20002|1|10", "20002|2C|-30", "20002|3|40"));
    EXPECT_THAT(payments({"reference", "glnum"}), ElementsAre("20002|21010", "20002|11300"));
    EXPECT_EQ(rows(tran::table).back()[tran::reference], "10001");
    EXPECT_EQ(rows(doihist::table)[0][doi::owner], "20002");
}

}  // namespace
}  // namespace talvo
