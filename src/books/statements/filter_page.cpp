#include "books/statements/filter_page.h"

#include "base/dates.h"
#include "books/statements/run_tables.h"
#include "catalogue/statement_options.h"

namespace talvo {
namespace {

void filterLine(Prt& oprt, const QString& label, const QString& value)
{
    constexpr int labelWidth = 57;
    oprt.line(padRight(label, labelWidth, '.') + " " + typed(value));
}

void ranges(Prt& oprt, const RunParameters& run)
{
    filterLine(oprt, "Beginning Owner Number", run.begown);
    filterLine(oprt, "Ending Owner Number", run.endown);
    filterLine(oprt, "Beginning Unit Number", run.begunit);
    filterLine(oprt, "Ending Unit Number", run.endunit);
}

void choices(Prt& oprt, const RunParameters& run)
{
    filterLine(oprt, "Print, Display or File", run.mpdf);
    filterLine(oprt, "Company Number", run.mcompnum);
    filterLine(oprt, "Print Working Int, Royalty or Override (W/R/O)", run.mwro);
    ranges(oprt, run);
    filterLine(oprt, "Beginning JIB expenses", run.begcat + "xxx");
    filterLine(oprt, "Ending JIB expenses", run.endcat + "xxx");
    filterLine(oprt, "Beginning Transaction Date to process", dateText(run.begdate));
    filterLine(oprt, "Ending Transaction Date to process", dateText(run.enddate));
    filterLine(oprt, "NetOut Current Expenses & Prior Balances from Revenues", flag::of(run.donetout));
    filterLine(oprt, "Print Prior Balances", flag::of(run.listbal));
    filterLine(oprt, "Subtract Negative Sales from Check", flag::of(run.subtneg));
    filterLine(oprt, "Production Month", run.prodmonth);
    filterLine(oprt, "Operating Month", run.opmonth);
    filterLine(oprt, "Statement Date", run.stmdate);
    filterLine(oprt, "Revenue only, Expenses only, Both (R/E/B)", run.typreport);
    filterLine(oprt, "Print One Unit per page", flag::of(run.perpage));
    filterLine(oprt, "Override Minimum Check Amt Specified in Cust File", flag::of(run.relowhd));
    if (run.relowhd) filterLine(oprt, "Minimum Check Amount", run.minchkamt.toString(2));
    if (run.relowhd && run.minchkamt.isZero() && run.hasRevenue()) {
        oprt.line({});
        oprt.line("Withheld Balances will be released for all Owners of this filter.");
    }
    filterLine(oprt, "Check DOI Status", flag::of(run.mcheckdoistatus));
}

void format(Prt& oprt, const QString& opsetup)
{
    using enum StatementOption;
    const auto answer = [&](const QString& question, bool yes) { oprt.line(question + " ? (Y/N) " + flag::of(yes)); };
    const auto option = [&](const QString& question, StatementOption which) {
        answer(question, hasOption(opsetup, which));
    };
    oprt.line("    FORMAT OF OPERATING STATEMENTS (Use Set-Up Utility to Change Format)");
    oprt.line({});
    oprt.line("(DESCRIPTION OF DETAIL)--TO DESCRIBE EACH TRANSACTION, PRINT THE:");
    option("                  General Ledger Number", AccountNumber);
    option("             General Ledger Description", AccountDescription);
    option("               User-Defined Description", UserDescription);
    option("                            Unit Number", UnitNumber);
    option("                              Unit Name", UnitName);
    option(" Include County & State after Unit Name", CountyAndState);
    option("                            Vendor Name", VendorName);
    option("     Owner's share of Oil or Gas Volume", OwnerVolume);
    oprt.line({});
    oprt.line("(NEG. EXPENSES)--WHEN PRINTING FOR BOTH REVENUE AND EXPENSES, PRINT:");
    option("            Expenses as Negative Values", NegativeExpenses);
    oprt.line({});
    oprt.line("(SUB-TOTALS)--PRINT A SUB-TOTAL ON EVERY UNIT FOR:");
    option("                    the Revenue and Tax", RevenueSubtotals);
    option("                  each Expense Category", ExpenseGroupSubtotals);
    option("                           All Expenses", ExpenseSubtotals);
    oprt.line("(OTHER OPTIONS)");
    option("            Print Company Email, Phone and Fax number", CompanyContacts);
    option("             Take Heading off after first page", HeadingOnFirstPageOnly);
    answer("           Print Owner Summary as Single Block", !hasOption(opsetup, SplitOwnerSummary));
    option("                  Print for Owners on Suspense", SuspenseOwners);
    option("           Print for Owners with Minimum Check", MinimumCheckOwners);
    option("Print Owner Address1 and Address2 on same line", AddressOnOneLine);
    option("   Print Total Amount Recieved in Last 30 Days", ReceivedInLast30Days);
}

}  // namespace

void prtCond(Prt& oprt, const RunParameters& run, const QString& opsetup, const QDateTime& now)
{
    oprt.line("<PRE>");
    oprt.line(QStringList{"FILTER FOR OPERATING STATEMENTS ON", dateText(now.date()), "at", timeOfRun(now.time()),
                          "   PAGE 0"}
                  .join(' '));
    oprt.line({});
    choices(oprt, run);
    for (int i = 0; i < 4; ++i) oprt.line({});
    format(oprt, opsetup);
    oprt.line("</PRE>");
}

void prtCond_SUSReports(Prt& oprt, const RunParameters& run)
{
    oprt.line("<PRE>");
    oprt.line("FILTER FOR SUSPENSE REPORT");
    oprt.line({});
    filterLine(oprt, "Company Number", run.mcompnum);
    ranges(oprt, run);
    filterLine(oprt, "Statement Date", run.stmdate);
    oprt.line("</PRE>");
}

}  // namespace talvo
