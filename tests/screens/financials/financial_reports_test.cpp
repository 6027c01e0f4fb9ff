/*
 * Prints the financial reports from the menu and compares whole lines of them with figures worked
 * out from the entries that the fixture posts. A test requests a report, fills in its filters, and
 * calls printed() with a report type to get the lines of that layout. Many figures can be checked
 * against one another, between the layouts of a report or between two reports, so a changed entry
 * in the fixture moves several expectations at once.
 */
#include "catalogue/afe.h"
#include "catalogue/gl.h"
#include "reports_test.h"

namespace talvo {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::StartsWith;

using FinancialReports = ReportsTest;

TEST_F(FinancialReports, TheTrialBalanceSumsToZeroInEveryLayout)
{
    request("Financials > Trial Balance");
    // The last column is the opening balance with the debits and credits of the period. The total
    // opens and closes at 0.00 because 36,259.89 stands on both sides.
    EXPECT_THAT(printed("Balances"), IsSupersetOf({"25300 Retained Earnings (700.00) 0.00 0.00 (700.00)",
                                                   "Total 0.00 36,259.89 36,259.89 0.00"}));
    EXPECT_THAT(printed("Totals"), Contains("Total 79,345.67 79,345.67"));
    EXPECT_THAT(printed("Transaction"), Contains("Report total 36,259.89 36,259.89 0.00"));
    EXPECT_THAT(printed("Detail with"), Contains(HasSubstr("12,345.67 (20,345.67)")));
    // August 1 lies after the end of the period, so the report must not start.
    type("Beginning Date", "08012021");
    press("View");
    expectMessage("cannot be later than the ending date");
}

TEST_F(FinancialReports, TheLedgerDetailKeepsToItsFilter)
{
    request("Financials > General Ledger Detail");
    type("Unit", "WELL1");
    // Debits less credits of this unit: 2,364.22 - 12,345.67 = -9,981.45, and the layout with
    // totals must come to the same.
    EXPECT_THAT(printed("Transaction"), Contains("Report total 2,364.22 12,345.67 (9,981.45)"));
    EXPECT_THAT(printed("Totals"), Contains("Total 2,364.22 12,345.67 (9,981.45)"));
}

TEST_F(FinancialReports, TheBalanceSheetBalancesAndAgreesWithTheProfitAndLoss)
{
    request("Financials > Balance Sheet");
    // The current income on the balance sheet is the year's figure of the profit and loss below,
    // 15,731.45, which the report by month splits into 8,000.00 and 7,731.45.
    EXPECT_THAT(printed(), IsSupersetOf({"TOTAL ASSETS 72,731.45", "TOTAL LIAB. AND EQUITY 72,731.45",
                                         "Current Income 15,731.45"}));
    press("Close");
    request("Financials > Company P&L");
    EXPECT_THAT(printed("Gross Totals"), Contains("NET INCOME (LOSS) 7,731.45 53.89 15,731.45 70.40"));
    EXPECT_THAT(printed("Gross and"), Contains(HasSubstr("15,731.45 70.40 1,071.28")));
    EXPECT_THAT(printed("Company Interest"), Contains(StartsWith("NET INCOME (LOSS) 1,071.28")));
    EXPECT_THAT(printed("Recap"), Contains(HasSubstr("400.00 0.00 (1,000.00) (600.00)")));
    press("Close");
    request("Financials > Company P&L by Month");
    EXPECT_THAT(printed(), Contains("NET INCOME (LOSS) 8,000.00 7,731.45 15,731.45"));
}

TEST_F(FinancialReports, ChartsThatDisagreeAreShownBeforeConsolidating)
{
    addCompany("02");
    // Gives account 10100 another description in company 02 than in company 01, which is the
    // disagreement to be found.
    change(gl::table, {{gl::gldesc, "Petty Cash"}}, gl::comp == "02" && gl::glnum == "10100");
    request("Financials > Company P&L");
    // Company 00 asks for the companies taken together, and that is when their charts are
    // compared.
    type("Company", "00");
    choose("Report Type", "Recap");
    press("Print");
    shot("Consolidated check");
    // The list of differences comes first; the question follows once it is closed, and Yes prints
    // the report all the same.
    press("Close");
    expectMessage("Consolidated Sanity check failed.", Yes);
    EXPECT_TRUE(pdfText(printToPdf()).contains("Total for company 01"));
}

TEST_F(FinancialReports, CashFlowsExplainTheChangeInCash)
{
    addAccount("76400", {{gl::gldesc, "Amortization"}, {gl::cashcode, "X"}});
    // Two accounts lose their code, so that their movement of 300.00 has to appear on a line of
    // its own instead of being left out of the sum.
    change(gl::table, {{gl::cashcode, ""}}, gl::glnum == "15900" || gl::glnum == "21000");
    // The expense of 100 lowers the net income from 7,731.45 to 7,631.45 and is added back as
    // amortization, since no cash moved. The lines then add up: 7,631.45 + 100 - 9,000 + 6,000 +
    // 300 = 5,031.45, and with the opening 58,700.00 that makes 63,731.45.
    post("76400", -100, july);
    post("15900", 100, july);
    request("Financials > Cash Flow Statement");
    EXPECT_THAT(
        printed(),
        IsSupersetOf({"Net income 7,631.45", "Amortization 100.00", "Net cash from investing activities (9,000.00)",
                      "Net cash from financing activities 6,000.00", "Accounts without a cash flow code 300.00",
                      "Net increase (decrease) in cash 5,031.45", "Cash at the beginning of the period 58,700.00",
                      "Cash at the end of the period 63,731.45"}));
}

TEST_F(FinancialReports, WellCostsStandAgainstTheirBudget)
{
    change(afe::table, {{afe::afelim, 3200}}, afe::afenumber == "WELL2" && afe::afenum == "72200");
    request("Financials > Well Cost Report");
    // 4,000 spent against a budget of 3,200 is 800 over, or 125.0 percent of it.
    EXPECT_THAT(printed(), Contains("72200 Contract Drilling 3,200.00 4,000.00 4,000.00 (800.00) 125.0"));
}

TEST_F(FinancialReports, WellProfitAndLossByUnitAndMasterUnit)
{
    request("Financials > P&L (Work & Company Int)");
    choose("Total By", "Prospect");
    // The detailed layout and its summary must end in the same net line.
    for (const char* type : {"Working Interest", "Working Interest Summary"})
        EXPECT_THAT(printed(type),
                    Contains("Net for prospect Ridge 7,981.45 15,981.45 15,981.45 5,285.16 11,685.16 11,685.16"));
    press("Close");
    request("Financials > Master Unit P&L (Work & Company Int)");
    type("Master Unit", "FIELD");
    for (const char* type : {"Company Interest", "Company Interest Summary"})
        EXPECT_THAT(printed(type),
                    Contains("NET INCOME (LOSS) 7,981.45 15,981.45 15,981.45 1,321.28 2,921.28 2,921.28"));
}

TEST_F(FinancialReports, WellAnalysisPutsAmountsInTheirMonths)
{
    request("Financials > Well Analysis");
    // The paper size may change the layout but not the figures. The last figure of a line is the
    // sum of the months before it: 8,000 + 9,981 = 17,981, and in the summary 8,000 + 7,981 =
    // 15,981.
    for (const bool legal : {false, true}) {
        tick("Legal Paper (8.5 x 14)", legal);
        EXPECT_THAT(printed("Thirteen"), Contains("NET INCOME (LOSS) 8,000 9,981 17,981"));
        EXPECT_THAT(printed("Twelve"), Contains("NET INCOME (LOSS) 8,000 8,000"));
        EXPECT_THAT(printed("Summary"), Contains("NET INCOME (LOSS) 8,000 7,981 15,981"));
    }
}

TEST_F(FinancialReports, WellDevelopmentPrintsEachOfItsKinds)
{
    // Marks all entries as distributed, whatever their account or unit.
    change(tran::table, {{tran::opupd, 1}});
    request("Financials > Well Development");
    for (const char* type : {"Development", "Maintenance", "Operating"})
        EXPECT_THAT(printed(type), Contains("Total for master unit FIELD 5,500.02"));
    EXPECT_THAT(printed("Admin"), Contains("Total 250.00"));
    // Typed last, since this filter concerns the revenue layout and no other.
    type("Owner, for Revenue", "20001");
    EXPECT_THAT(printed("Revenue"), Contains("Report total 2,869.13"));
}

}  // namespace
}  // namespace talvo
