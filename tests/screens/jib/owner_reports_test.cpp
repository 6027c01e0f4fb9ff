/*
 * Posts small sets of ledger rows and held-revenue rows into the sample books, drives the JIB
 * report and tool screens over them, and checks the text of the PDFs they print. post() and
 * holdRevenue() write straight to the tables, so a test calls them before the button that reads
 * the data. open() picks a menu entry and fills in company 01, and printed() then prints whatever
 * request window is open. The last test sells part of an interest and compares the printed share
 * with the stored ones.
 */
#include "books/mods/m_invoice.h"
#include "catalogue/doi.h"
#include "catalogue/unit.h"
#include "catalogue/whdinfo.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"

namespace talvo {
namespace {

class OwnerReportsTest : public SampleScreenTest {
public:
    /// One document of two rows.
    void post(const QString& debit, const QString& credit, const Decimal& amount, TranCode code = TranCode::JIB)
    {
        // One Record serves both postings: the credit goes in first, then the debit marked as the
        // offset, so the two have equal amounts and the document balances.
        Invoice ledger(session);
        Record row = ledger.getNewTran();
        setValues(row, {{tran::comp, "01"},
                        {tran::lease, "BRANDT-1"},
                        {tran::status, 1},
                        {tran::typ, "O"},
                        {tran::docnum, "7"},
                        {tran::reference, "20005"},
                        {tran::trandt, today},
                        {tran::gltranamt, amount}});
        ledger.addTransferedSuspense(row.set(tran::tran_code, code).set(tran::glnum, credit).set(tran::cd, "C"));
        ledger.addTransferedSuspense(row.set(tran::glnum, debit).set(tran::cd, "D").set(tran::is_offset, true));
    }

    void holdRevenue()
    {
        // The amounts agree with each other: 1000 at 0.0125 is the 12.50 withheld, the figure that
        // the withhold detail prints and that the A/R tool pays out.
        addRow(whdinfo::table, {{whdinfo::scomp, "01"},
                                {whdinfo::sowner, "20005"},
                                {whdinfo::sunit, "BRANDT-1"},
                                {whdinfo::sclass, "R"},
                                {whdinfo::stype, "3"},
                                {whdinfo::sosamount, 12.5_d},
                                {whdinfo::samount, 1000},
                                {whdinfo::spercent, 0.0125_d},
                                {whdinfo::swhold, "Y"},
                                {whdinfo::swhddate, today},
                                {whdinfo::strandate, today}});
    }

    void open(const QString& entry)
    {
        menu(entry);
        type("Company", "01");
    }

    QString printed()
    {
        shot("request");
        press("Print");
        return pdfText(printToPdf()).simplified();
    }
};

TEST_F(OwnerReportsTest, PreliminaryReportsShowTheMonth)
{
    post("10100", "30100", 10'000);
    open("JIB > Preliminary Reports > Statement Summary");
    press("Print");
    // Without dates the request is refused and the window stays open, so the dates can be typed
    // into it and Print pressed again.
    expectMessage("valid Beginning and Ending date");
    type("Beginning Date", "07/01/2021");
    type("Ending Date", "07/31/2021");
    shot("summary");
    press("Print");
    expectMessage("Verify Sanity", Yes);
    EXPECT_TRUE(pdfText(printToPdf()).simplified().contains("TOTAL REVENUE ----------------> 10,000.00"));
    press("Close");

    open("JIB > Preliminary Reports > Owners Share by Unit");
    EXPECT_EQ(text("Ending G/L Number"), "75999");
    EXPECT_TRUE(printed().contains("ALL UNITS DISBURSEMENT TOT 10000.00"));
}

TEST_F(OwnerReportsTest, WithholdingReportsShowWhatWasKeptBack)
{
    post("10100", "21045", 33.25_d);
    holdRevenue();
    open("JIB > Other Reports > Tax Withholding");
    EXPECT_TRUE(printed().contains("Total --> 0.00 33.25"));
    press("Close");

    // open() does not fit here, because the Company to fill in is on the Other States page, which
    // has to be shown first.
    menu("JIB > Other Reports > Non-Resident State Tax Reports");
    page("Other States");
    type("Company", "01");
    EXPECT_TRUE(printed().contains("Recipient: 20005"));
    press("Close");

    open("JIB > Other Reports > Min Check Withhold Detail");
    EXPECT_TRUE(printed().contains("12.50 Withhold 07/15/2021"));
}

TEST_F(OwnerReportsTest, WhatIsHeldPaysAnInvoice)
{
    open("JIB > Tools for Statements > Apply to A/R > Apply Min Check W/H to A/R");
    type("Owner", "20005");
    press("OK");
    // With nothing held yet the tool stops here and keeps the owner that was typed, so the second
    // OK runs on the rows added in between.
    expectMessage("No records are found in WHDINFO");
    holdRevenue();
    post("11300", "76110", 40, TranCode::AR);
    shot("apply");
    press("OK");
    expectMessage("Apply A/R is complete.");
    // The invoice is 40.00 and 12.50 is held, so 27.50 stays open. A preview may or may not be
    // left after each print, hence the check before Close.
    for (const char* text : {"Pay A/R from Min Chk Whd", "27.50"}) {
        press("Print");
        EXPECT_TRUE(pdfText(printToPdf()).contains(text)) << text;
        if (isOpen("Print Preview")) press("Close");
    }
    EXPECT_FALSE(isTicked("Print Update"));
}

TEST_F(OwnerReportsTest, SellsOnlyTheSharesOfTheRowsInUse)
{
    addUnit("NEW");
    addInterest("10001", "NEW", ownerType::working, 0.5_d, 0.5_d);
    open("Tools > Data Tools > Sell Owner's Interest");
    type("Owner Selling Interest", "10001");
    type("Unit (Blank = All Units)", "NEW");
    type("# of Owners receiving the interest", "2");
    for (const auto& [owner, refusal] : {std::pair{"10001", "Cannot be same"}, {"", "Please enter an Owner"}}) {
        type("Owner 1", owner);
        expectMessage(refusal);
    }
    type("Owner 1", "10002");
    type("Percent 1", ".25");
    type("Owner 2", "10003");
    type("Percent 2", ".5");
    shot("sale");
    // Lowering the count to 1 takes the second buyer's .5 out of the sale although it is still
    // typed in. The seller gives up 0.5 x 0.25 = 0.125 and keeps 0.375.
    type("# of Owners receiving the interest", "1");
    type("G/L Number for Update", "76110");
    press("OK");
    expectMessage("has transferred");
    press("Close");
    expectMessage("not printed", Yes);
    EXPECT_TRUE(pdfText(printToPdf()).contains("0.3750000000"));
    // A sale only moves shares, so the unit's total stays 0.375 + 0.125 = 0.5. This sum would hold
    // with two buyers as well; it is the printed 0.375 that shows the second was left out.
    EXPECT_EQ(session.select(doi::table, doi::lnumber == "NEW").sum(doi::rev[1]), 0.5_d);
    EXPECT_EQ(text("Owner 1"), "");
}

}  // namespace
}  // namespace talvo
