#include "books/ledger/posting.h"
#include "books/statements/statement_files.h"
#include "books/statements/stored_run.h"
#include "catalogue/bank.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"
#include "catalogue/invnum.h"
#include "catalogue/statement_options.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"

namespace talvo {
namespace {

using testing::ElementsAre;

class MonthlyCycleTest : public ScreenTest {
public:
    MonthlyCycleTest()
    {
        addUnit("WELL1");
        addOwner("10001", {{cust::netout, netting::none}});
        addOwner("10002");
        addOwner("10003", {{cust::netout, netting::none}});
        addInterest("10001", "WELL1", ownerType::royalty, 0.25_d);
        for (const char* owner : {"10002", "10003"}) addInterest(owner, "WELL1", ownerType::working, 0.375_d, 0.5_d);
        sumUnitShares();
        change(invnum::table, {{invnum::arcus, "100"}});
        addPosting("30100", side::credit, 1000.20_d);
        addPosting("50100", side::debit, 70.18_d);
        addPosting("74100", side::debit, 300.01_d);
    }

    void addPosting(const QString& glnum, const QString& cd, const Decimal& amount)
    {
        const int key = getKey(session, tran::table.name);
        addRow(tran::table, {{tran::tran_id, key},
                             {tran::inv_id, key},
                             {tran::tran_code, TranCode::GL},
                             {tran::comp, "01"},
                             {tran::lease, "WELL1"},
                             {tran::status, 1},
                             {tran::trandt, QDate(2021, 3, 15)},
                             {tran::glnum, glnum},
                             {tran::cd, cd},
                             {tran::gltranamt, amount}});
    }

    void askForMarch()
    {
        menu("JIB > Operating Statements");
        type("Company", "01");
        type("Beginning Date", "03/01/2021");
        type("Ending Date", "03/31/2021");
        type("OPERATING MONTH to show on Statements", "032021");
    }

    void viewMarch()
    {
        askForMarch();
        press("View");
        shot("pages");
        press("Close");
    }

    void fillInUpdate()
    {
        type("G/L Number to Debit for Prepayment", "11300");
        type("G/L Number to Credit for Checks", "10100");
        shot("update");
        clock.advance(60);
        press("OK");
    }

    /// Prints the update's listing.
    void update()
    {
        fillInUpdate();
        printToPdf();
        expectMessage("Update Successfully Completed!");
    }

    Cursor posted() { return session.select(tran::table, isLive() && tran::upd_stamp != QString()); }
    QStringList checks()
    {
        QStringList list;
        for (const Record& row : session.select(bank::table, bank::b_id > 0))
            list << row[bank::chknum] + " " + row[bank::gltranamt].toString();
        return list;
    }

    const StatementFiles files{dataPath()};
};

TEST_F(MonthlyCycleTest, MarchIsRunPaidPostedRestoredAndPostedAgain)
{
    askForMarch();
    tick("Print to file too.");
    type("File Name", "March");
    tick("and PDF.");
    shot("run");
    press("Print");
    EXPECT_TRUE(pdfText(printToPdf()).contains("198.75"));
    expectMessage("Finished Printing to File.");
    EXPECT_TRUE(files.exists("March.HTM") && files.exists("March.pdf"));

    menu("JIB > Revenue Checks");
    EXPECT_EQ(text("Check Date"), "03/31/2021");
    shot("checks");
    press("Print");
    const QString paper = printToPdf();
    expectMessage("Print an Alignment Check?", No);
    expectMessage("Total Checks required = 3", Yes);
    type("Enter Beginning Check Number", "501");
    press("OK");
    expectMessage("Revenue Checks have been printed.", No);
    expectMessage("Check Register?", No);
    EXPECT_TRUE(pdfText(paper).contains("348.76"));
    expectMessage("Do you want to UPDATE", Yes);
    update();
    EXPECT_THAT(checks(), ElementsAre("501 232.50", "502 198.75", "503 348.76"));
    EXPECT_EQ(posted().size(), 12);
    EXPECT_EQ(posted().where(tran::cd == side::debit).sum(tran::gltranamt), 1230.04_d);
    EXPECT_TRUE(files.exists("OP2021-07-15.OPS"));

    menu("JIB > Restore Operating Statement Backup");
    EXPECT_EQ(text("Owner Type"), "W/R/O");
    shot("restore");
    press("OK");
    expectMessage("has been voided");
    expectMessage("Data files will now be indexed.");
    EXPECT_TRUE(posted().empty() && checks().empty());

    menu("JIB > Update Statements & Checks");
    update();
    EXPECT_THAT(checks(), ElementsAre("501 232.50", "502 198.75", "503 348.76"));
    EXPECT_EQ(posted().where(tran::cd == side::credit).sum(tran::gltranamt), 1230.04_d);
}

TEST_F(MonthlyCycleTest, WarnsOfARunThatWaitsAndOfOneThatWasPosted)
{
    viewMarch();
    menu("JIB > Operating Statements");
    EXPECT_EQ(caption(), "Operating Statement Warning");
    shot("waiting");
    key("Alt+0");
    EXPECT_FALSE(isOpen("Print - Operating Statements"));

    menu("JIB > Update Statements & Checks");
    expectMessage("Revenue Checks not printed", No);
    update();
    menu("JIB > Update Statements & Checks");
    expectMessage("No records found");

    askForMarch();
    press("Print");
    EXPECT_TRUE(pdfText(printToPdf()).contains("DOUBLE UPDATE"));
    expectMessage("Sanity Check has failed", Yes);
    shot("double");
    press("Yes I want to Double Update");
    expectMessage("Are you really sure", No);
    press("Close");
    EXPECT_FALSE(hasStoredRun(session));
}

TEST_F(MonthlyCycleTest, TheUpdateOffersTheOwnerReportForItsRun)
{
    const QString options = rows(install::table)[0][install::opsetup];
    change(install::table, {{install::opsetup, withOption(options, StatementOption::OfferOwnerDetail, true)}});
    viewMarch();
    menu("JIB > Update Statements & Checks");
    expectMessage("Revenue Checks not printed", No);
    update();
    expectMessage("Owner Statement Report after JIB Update?", Yes);
    EXPECT_TRUE(caption().contains("after JIB Update"));
    EXPECT_TRUE(screenText().contains("03/31/2021"));
    press("Close");
    EXPECT_FALSE(isOpen("Operating Statement Update"));
}

TEST_F(MonthlyCycleTest, DeletesOnlyTheChosenStoredStatement)
{
    for (const char* name : {"OP1.OPS", "OP1.OPC"}) files.append(name, {});
    menu("JIB > Past Statements > Delete Past Statements");
    EXPECT_THAT(column("Statement"), ElementsAre("OP1.OPS"));
    shot("delete");
    for (const Answer answer : {No, Yes}) {
        press("OK");
        expectMessage("OP1.OPS", answer);
        EXPECT_EQ(files.exists("OP1.OPS"), answer == No);
    }
    press("OK");
    expectMessage("A report has not been selected");
    EXPECT_TRUE(files.exists("OP1.OPC"));
}

}  // namespace
}  // namespace talvo
