/*
 * Checks a vendor's yearly 1099 figures, the corrections made to them, edits shared between
 * workstations, insurance warnings and renumbering. The fixture starts with one vendor, 50001, and
 * the tests post payables against it. The yearly figures are calculated from those postings, so a
 * test posts first and then calculates again to see the effect.
 */
#include "books/mods/m_vendors.h"
#include "postings_test.h"

namespace talvo {
namespace {

using testing::ElementsAre;

class VendorsTest : public PostingsTest {
protected:
    VendorsTest() { addVendor("50001"); }

    void postAP(DocType type, const QString& docnum, const QString& cd, int amount, const QString& glnum = "10100")
    {
        post({{tran::tran_code, TranCode::AP},
              {tran::typ, source::vendor},
              {tran::reference, "50001"},
              {tran::doctype, type},
              {tran::docnum, docnum},
              {tran::cd, cd},
              {tran::gltranamt, amount},
              {tran::glnum, glnum}});
    }
    // Takes the first vendor's row, which is 50001 as long as no test adds one that sorts before
    // it.
    Record year() { return vendors.calcBalances(wholeCompany)[0]; }

    // The order here is that of the figures in the expected strings and of the values that the
    // correction test assigns by index.
    const QStringList boxes{"ytd1099r", "ytd1099s", "ytd1099o", "ytd1099ap", "ytd1099sp", "bwhdamt", "taxwhdamt"};
    Vendors vendors{session};
};

TEST_F(VendorsTest, PaymentsCountInTheBoxThatTheInvoiceNumberNames)
{
    // Amounts double from 1 to 128, so any sum shows which payments went into it.
    int amount = 1;
    for (const char* docnum : {"1R", "1S", "1O", "1A", "1AP", "1SP", "1", "1C"})
        postAP(DocType::Payment, docnum, side::credit, std::exchange(amount, amount * 2));
    postAP(DocType::FedTaxWithheld, "1R", side::credit, 100, "21040");
    // 1A and 1AP share a box, 8 + 16 = 24, while the 64 and 128 of "1" and "1C" count in none. The
    // 100 withheld counts in its own box and again as paid on 1R: 1 + 100 = 101.
    EXPECT_EQ(show(year(), boxes), "101|2|4|24|32|100|0");
    EXPECT_EQ(show(vendors.calcBalances({.date = today.addYears(1)})[0], boxes), "0|0|0|0|0|0|0");
}

TEST_F(VendorsTest, AVoidedPaymentWithADiscountLeavesNothingAndAJedLowersPurchases)
{
    postAP(DocType::Invoice, "1S", side::debit, 1000);
    postAP(DocType::JEC, "1S", side::debit, 5);
    postAP(DocType::JED, "1S", side::credit, 50);
    postAP(DocType::Payment, "1S", side::credit, 935);
    postAP(DocType::Discount, "1S", side::credit, 20, "44444");
    postAP(DocType::VoidedCheck, "1S", side::debit, 935);
    // The void reverses the discount as well as the check. Taken as a voided payment, these 20
    // would leave the service box at -20 instead of 0.
    postAP(DocType::VoidedCheck, "1S", side::debit, 20, "44444");
    // Purchases are 1000 + 5 - 50 = 955; payment, discount and void do not touch them.
    EXPECT_THAT(showAll(vendors.getReport_FileMaint(vendors.getViewDetail({})), {"ytdbal", "service"}),
                ElementsAre("955|0"));
}

TEST_F(VendorsTest, CorrectedTotalsComeOutOfTheNextCalculation)
{
    postAP(DocType::Payment, "1S", side::credit, 500);
    const Record before = year();
    Record after = before;
    // Every box gets a different value, so a correction that lands in the wrong one shows.
    for (int box = 0; box < boxes.size(); ++box) after.setValue(boxes[box], 10 + box);
    vendors.adjustValues({today, "76110", "76110", "76110", "76110", "76110"}, before, after);

    EXPECT_EQ(show(year(), boxes), "10|11|12|13|14|15|16");
    EXPECT_THAT(
        showAll(session.select(tran::table, tran::docnum == "VENDOR-ADJ-S"), {"glnum", "cd", "gltranamt", "inv_id"}),
        ElementsAre("76110|D|489|2", "21000|C|489|2"));
}

TEST_F(VendorsTest, AnEditKeepsWhatWasPostedMeanwhile)
{
    ASSERT_TRUE(vendors.editRecord({"01", "50001"}));
    vendors.oData().set(vendor::name, "Renamed");
    // The balance changes while the edit is open; saving must write the new name without putting
    // the old balance back.
    const auto other = otherWorkstation();
    EXPECT_TRUE(Vendors(other->session).updateBalance("01", "50001", 75));
    // A number that is only the beginning of an existing one finds no vendor.
    EXPECT_FALSE(Vendors(other->session).updateBalance("01", "5000", 1));
    vendors.saveRecord();
    EXPECT_EQ(show(rows(vendor::table)[0], {"name", "balance"}), "Renamed|75");
}

TEST_F(VendorsTest, InsuranceIsWarnedOfFromFourDaysAhead)
{
    EXPECT_EQ(vendors.getInsuranceMessage("01", "50001"), "");
    for (const auto& [expiry, ending] : {std::pair(QDate(), "expire date is blank."),
                                         {today.addDays(-1), "expired on 07/14/2021"},
                                         {today, "expires today."},
                                         {today.addDays(4), "expires on 07/19/2021"}}) {
        change(vendor::table, {{vendor::certify, flag::yes}, {vendor::certexp, expiry}});
        EXPECT_EQ(vendors.getInsuranceMessage("01", "50001"), QString("Vendor Vendor 50001 Insurance ") + ending);
    }
    // The certify flag is still set from the loop, so the silence comes from the date being five
    // days off.
    change(vendor::table, {{vendor::certexp, today.addDays(5)}});
    EXPECT_EQ(vendors.getInsuranceMessage("01", "50001"), "");
}

TEST_F(VendorsTest, RenumberingLeavesAnOwnerOfTheSameNumberAlone)
{
    postAP(DocType::Invoice, "1", side::debit, 1);
    // This posting carries the same reference but belongs to an owner, so it must keep 50001.
    bill("1", 1, {{tran::reference, "50001"}});
    vendors.keyCodeChange("01", "50001", "60001");
    EXPECT_THAT(showAll(rows(tran::table), {"reference"}), ElementsAre("60001", "50001"));
    EXPECT_TRUE(vendors.isDuplicate({"01", "60001"}));
}

}  // namespace
}  // namespace talvo
