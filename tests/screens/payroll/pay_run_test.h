// The fixture of a week's payroll through the screens: the small tax table of the tests, an employee paid 10.00 an
// hour every week with 8 hours of leave, and the steps of entering his hours, printing his check and updating it.
#pragma once

#include "catalogue/emp.h"
#include "catalogue/paytax.h"
#include "catalogue/tran.h"
#include "screen_support/screen_test.h"

namespace talvo {

class PayRunScreens : public ScreenTest {
protected:
    PayRunScreens()
    {
        // The small table of the tests: 12 per cent from 10,000.00 to 40,000.00 a year, above 1,000.00 of tax.
        Values rates{{paytax::ficalim, 142'800},   {paytax::empfica, 0.062_d},  {paytax::compfica, 0.062_d},
                     {paytax::empmed, 0.0145_d},   {paytax::compmed, 0.0145_d}, {paytax::addempmed, 0.009_d},
                     {paytax::empmedwag, 200'000}, {paytax::feexmpamt, 4'300}};
        for (const auto* brackets :
             {&paytax::sover, &paytax::stax, &paytax::splus, &paytax::mover, &paytax::mtax, &paytax::mplus})
            for (const Column<Decimal>& column : *brackets) rates.emplace_back(column, 0);
        for (const auto* brackets : {&paytax::hover, &paytax::htax, &paytax::hplus})
            for (const Column<Decimal>& column : *brackets) rates.emplace_back(column, 0);
        rates.insert(
            rates.end(),
            {{paytax::sover[2], 10'000}, {paytax::sover[3], 40'000}, {paytax::stax[2], 1'000}, {paytax::splus[2], 12}});
        change(paytax::table, rates);
        addEmployee("00001",
                    {{emp::ename, "JOHN DOE"}, {emp::ehourrate, 10}, {emp::epayperiod, "W"}, {emp::evacbal, 8}});
    }

    void enterHours(const QString& company, const QString& hours)
    {
        menu("Payroll > Enter Hours");
        type("Company", company);
        press("OK");
        press("Pay");
        type("Regular Hrs", hours);
        press("Calculate Tax");
    }

    int livePostings() { return session.count(tran::table, tran::tran_id > 0); }

    /// Once the printer is chosen: the one check of the run, numbered `number`, printed once.
    void printOneCheck(int number)
    {
        expectMessage("Alignment Check", No);
        expectMessage("Total Checks required = 1", Yes);
        type("Enter Beginning Check Number", QString::number(number));
        press("OK");
        expectMessage("Printing Payroll Checks", Yes);
        expectMessage("Print Again?", No);
    }

    /// Print Checks with every employee ticked, paid from 10100 on `paid`.
    void chooseChecks(const QDate& paid)
    {
        menu("Payroll > Print Checks");
        type("Check Date", paid.toString("MM/dd/yyyy"));
        type("Checking G/L Account", "10100");
        tick("Select All");
    }

    /// Prints the one check chosen, numbered `number`, and answers Yes to its update.
    void printAndGoToUpdate(int number)
    {
        press("Print");
        expectMessage("DO NOT LOAD CHECKS");
        printToPdf();
        printOneCheck(number);
        expectMessage("Check Register", No);
        expectMessage("UPDATE the Payroll checks now?", Yes);
    }

    /// Prints the check of the hours entered on `paid`, and updates it on that day.
    void payOn(const QDate& paid)
    {
        chooseChecks(paid);
        printAndGoToUpdate(1001 + paid.month());
        type("Transaction Date to Assign Update", paid.toString("MM/dd/yyyy"));
        tick("Want a Printout of the Update", false);
        press("OK");
        while (message().contains("failure.")) expectMessage("failure.", Yes);
        expectMessage("Backup finished!");
        expectMessage("Payroll update is complete.");
    }
};

}  // namespace talvo
