/*
 * Checks what Customers works out for one owner from ledger postings and held amounts: balances,
 * withholding, minimum checks, and copies or renumbering of owners. Rows are written straight into
 * the tables by bill() and hold(), so each test controls exactly what the sums see. Results are
 * flattened to text with a bar between the columns, in the order of the column names given.
 */
#include "books/mods/m_customers.h"
#include "books/mods/m_doi.h"
#include "catalogue/install.h"
#include "catalogue/whdinfo.h"
#include "postings_test.h"

namespace talvo {
namespace {

using testing::ElementsAre;

class CustomersTest : public PostingsTest {
protected:
    CustomersTest() { addOwner("10001", {{cust::minckamt, 200}}); }

    // Writes the held line directly, without a check run behind it. The amount carries its own
    // sign: expenses, tax and withholding are passed as negative.
    void hold(const QString& unit, const QString& kind, const Decimal& amount, QDate date = today)
    {
        addRow(whdinfo::table, {{whdinfo::scomp, "01"},
                                {whdinfo::sowner, "10001"},
                                {whdinfo::sunit, unit},
                                {whdinfo::stype, kind},
                                {whdinfo::sosamount, amount},
                                {whdinfo::swhold, flag::yes},
                                {whdinfo::snetout, netting::combined},
                                {whdinfo::swhddate, date}});
    }
    // All that is held, then the part dated in the current month.
    QString held() { return show(owners.calcMinCheckValues(wholeCompany)[0], {"minwthytd", "minwthmon"}); }

    Customers owners{session};
};

TEST_F(CustomersTest, BilledAndWithheldComeFromTheLedger)
{
    change(install::table, {{install::ok_nr_gl, "21046"}});
    change(cust::table, {{cust::foreign1, true}, {cust::coucode1, "CA"}});
    const QDate lastYear(2020, 12, 31);
    bill("1", 100);
    bill("1", 8, {{tran::doctype, DocType::SalesTax}});
    // Neither this offset nor the payment of 50 counts as billed: the expected 108 is 100 + 8.
    bill("1", 108, {{tran::is_offset, true}, {tran::cd, side::debit}});
    bill("1", 50, {{tran::doctype, DocType::Payment}, {tran::cd, side::debit}});
    bill("0", 1000, {{tran::trandt, lastYear}});
    // Each amount is posted in both years. The withheld totals take this year's only, even when
    // earlier years are included in the balance, while the tax report adds both: 3 + 3 = 6.
    for (const auto& [glnum, amount] : {std::pair("21040", 1), {"21045", 2}, {"21046", 3}, {"", 4}}) {
        for (const QDate date : {today, lastYear})
            bill("", amount, {{tran::tran_code, TranCode::JIB}, {tran::glnum, glnum}, {tran::trandt, date}});
    }

    const QStringList totals{"balance", "ytdbalance", "bwhdamt", "taxwhdamt", "nonrtaxgwh", "nonrtaxnwh"};
    EXPECT_EQ(show(owners.calcBalances(wholeCompany)[0], totals), "108|108|1|2|3|0");
    // Now the 1000 of last year joins the balance, but not the figure for the year.
    owners.needIncludeLtd = true;
    EXPECT_EQ(show(owners.calcBalances(wholeCompany)[0], totals), "1108|108|1|2|3|0");
    EXPECT_THAT(showAll(owners.getReport_FileMaint(owners.getViewDetail({})), {"ytdbal", "ok_nonres", "country1"}),
                ElementsAre("108|3|CANADA"));
    EXPECT_THAT(showAll(owners.get_Tax_Report(wholeCompany, "21046"), {"number", "gltranamt"}), ElementsAre("10001|6"));
}

TEST_F(CustomersTest, AnInvoiceHasABalanceForEachUnit)
{
    const int invoice = bill("1", 0.1_d)[tran::inv_id];
    // The same invoice with a second unit; the payment below settles the first unit only.
    bill("1", 0.2_d, {{tran::inv_id, invoice}, {tran::lease, "WELL2"}, {tran::trandt, today.addDays(1)}});
    const Values paid{{tran::inv_id, invoice},
                      {tran::doctype, DocType::Payment},
                      {tran::cd, side::debit},
                      {tran::trandt, today.addDays(5)}};
    bill("1", 0.1_d, paid);
    bill("ORPHAN", 9, {{tran::doctype, DocType::Payment}});
    bill("OLD", 9, {{tran::fromytd, flag::yes}});

    const Cursor balances = owners.getArBalances(wholeCompany);
    // A unit paid in full stays listed with 0. A payment without an invoice line and a row brought
    // over from year to date do not appear.
    ASSERT_THAT(showAll(balances, {"lease", "invbal"}), ElementsAre("WELL1|0", "WELL2|0.2"));
    // The latest date is that of the whole invoice, taken from the line of WELL2; the payment four
    // days later is ignored.
    EXPECT_EQ(balances[0][view::max_trandt], today.addDays(1));
    EXPECT_EQ(balances[0][tran::inv_date], today);
}

TEST_F(CustomersTest, WhatIsHeldDependsOnTheNetting)
{
    hold("WELL1", lineKind::revenue, 50, today.addMonths(-1));
    hold("WELL2", lineKind::revenue, 5);
    hold("WELL2", lineKind::expense, -25);
    // E nets within each unit, so the -20 of WELL2 is dropped and 50 remains. N ignores the
    // expense: 50 + 5 = 55. C nets everything: 50 + 5 - 25 = 30, of which -20 belongs to this
    // month.
    for (const auto& [netout, expected] : {std::pair("E", "50|0"), {"N", "55|5"}, {"C", "30|-20"}}) {
        change(whdinfo::table, {{whdinfo::snetout, netout}});
        EXPECT_EQ(held(), expected);
    }

    const Record before = rows(cust::table)[0];
    // Takes the record before and after the edit; the copy keeps the first unchanged so that the
    // two can differ.
    owners.adjustMinCheck(today, before, Record(before).set(cust::minwthytd, 12));
    EXPECT_THAT(showAll(owners.getReport_MinCheckSummary(wholeCompany), {"minckamt", "minwthytd"}),
                ElementsAre("200|12"));
}

TEST_F(CustomersTest, AHeldAmountPaysInvoicesAndEntersTheHistory)
{
    addInterest("10001", "WELL1", ownerType::working, 1);
    const auto apply = [&] { return owners.applyMinCheckWhdToAR("01", "10001", today.addDays(1)); };
    // The outcomes build on each other, so the order of these steps matters: no invoice, then
    // nothing held, then 120 held against 100 owed, and at last enough owed.
    EXPECT_EQ(apply().outcome, Applied::NoInvoices);
    bill("1", 100);
    EXPECT_EQ(apply().outcome, Applied::NothingToApply);
    hold("WELL1", lineKind::revenue, 135);
    hold("WELL1", lineKind::tax, -10);
    hold("WELL1", lineKind::stateWithholding, -5);
    EXPECT_EQ(apply().outcome, Applied::MoreThanOwed);
    // Raises what is owed to 150, which makes room for the whole 120.
    bill("2", 50);

    const MinCheckApplication done = apply();
    // 135 - 10 - 5 = 120.
    EXPECT_EQ(done.held, 120);
    // The oldest invoice is filled first: 100 on the first and 20 on the second, each payment
    // followed by its counterpart without a file name. The state withholding lowers the amount
    // applied but gets no history row here.
    EXPECT_THAT(showAll(done.curReport, {"fname", "gltranamt"}),
                ElementsAre("JIBHIST|135", "JIBHIST|-10", "WHDINFO|120", "TRAN|100", "|100", "TRAN|20", "|20"));
    // The payment is dated tomorrow but keeps the date of the invoice it pays.
    EXPECT_EQ(rows(tran::table).back()[tran::inv_date], today);
    EXPECT_EQ(held(), "0|0");
    EXPECT_EQ(show(DOI(session).calcJibValues(wholeCompany).interests[0], {"grevrelytd", "taxrelytd"}), "135|10");
    // 150 owed less 120 applied.
    EXPECT_THAT(showAll(owners.printOpStmtWhdAmt("01", "10001"), {"name", "invbal"}), ElementsAre("Owner 10001|30"));

    owners.keyCodeChange("01", "10001", "20002");
    // No posting may stay under the old number, and the open 30 must be found under the new one.
    EXPECT_EQ(session.count(tran::table, tran::reference == "10001"), 0);
    EXPECT_THAT(showAll(owners.printOpStmtWhdAmt("01", "20002"), {"invbal"}), ElementsAre("30"));
}

TEST_F(CustomersTest, CopiesGetNotesOfTheirOwnAndNoMinimumCheck)
{
    EXPECT_FALSE(owners.copySetOfOwners("03", "02"));
    EXPECT_TRUE(owners.copySetOfOwners("01", "02"));
    owners.copyCustToCompany("01", "02");
    // The note file is named after the new company, so the copy does not share the notes of its
    // source, and the minimum of 200 is not carried over.
    EXPECT_THAT(showAll(session.select(cust::table, cust::comp == "02"), {"notes", "minckamt"}),
                ElementsAre("CUST_02_10001_NOTE.txt|0"));
}

}  // namespace
}  // namespace talvo
