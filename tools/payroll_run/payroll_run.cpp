/*
 * Works a pay run through the driver in three stages: hours are typed and saved employee by
 * employee, checks and registers are printed to PDF, and the payroll is updated. The stages share
 * whatever screen the driver has in front, so their order matters. printChecks ends by answering
 * Yes to the update question, and update types straight into the form that follows, without going
 * through a menu.
 */
#include "tools/payroll_run/payroll_run.h"

#include "base/dates.h"

namespace talvo {

using enum Answer;

void PayRun::enterHours()
{
    driver_.menu("Payroll > Enter Hours");
    driver_.type("Company", scripted::company);
    driver_.type("Class Code", "");
    driver_.type("Employee", "");
    driver_.type("Pay Period", "");
    shot("hours-for");
    driver_.press("OK");
    for (bool first = true;; first = false) {
        // The five characters after the label are the key into hours_: "Employee: 00012 Smith"
        // gives "00012", so the keys need their leading zeros.
        const QString employee = driver_.screenText().section("Employee: ", 1).left(5);
        driver_.press("Pay");
        driver_.type("Regular Hrs", hours_.value(employee, "80"));
        driver_.press("Calculate Tax");
        if (first) shot("hours");
        driver_.press("Save");
        // Tested after Save, so that the last employee is saved too before the loop ends.
        if (!driver_.isEnabled("Next")) break;
        driver_.press("Next");
    }
    driver_.press("Close");
}

void PayRun::printChecks()
{
    driver_.menu("Payroll > Print Checks");
    driver_.type("Check Date", dateText(payday_));
    // With both ends counted the period is 14 days: a payday of 31 December begins it on 18
    // December.
    driver_.type("Begininning Date to print on checks", dateText(payday_.addDays(-13)));
    driver_.type("Ending Date to print on checks", dateText(payday_));
    driver_.type("Checking G/L Account", scripted::cashAccount);
    driver_.tick("Select All");
    shot("checks");
    driver_.press("Print");
    reply({{"DO NOT LOAD CHECKS IN PRINTER YET!"}});
    if (driver_.message().isNull()) driver_.printToPdf(out_.filePath("checks.pdf"));
    reply({{"Print an Alignment Check?", No}, {"Total Checks required", Yes}});
    if (driver_.message().isNull() && driver_.isShown("Enter Beginning Check Number")) {
        driver_.type("Enter Beginning Check Number", scripted::firstCheck);
        driver_.press("OK");
    }
    reply({{"Printing Payroll Checks", Yes},
           {"Printing Payroll Direct Deposits", Yes},
           {"Do you want to Print Again?", No},
           {"Direct Deposit(s) created/printed."}});
    for (const QString& name : {QString("Check Register"), QString("Direct Deposit Register")}) {
        // A register that is not on offer is passed over without a PDF; "Check Register" goes to
        // check-register.pdf.
        if (!driver_.message().contains("Do you want a " + name + "?")) continue;
        driver_.expectMessage("Do you want a " + name + "?", Yes);
        reply({{"Please make sure"}});
        driver_.printToPdf(out_.filePath(name.toLower().replace(' ', '-') + ".pdf"));
        driver_.expectMessage("Do you need to print the " + name + " again?", No);
    }
    driver_.expectMessage("Do you want to UPDATE the Payroll checks now?", Yes);
}

void PayRun::update()
{
    driver_.type("Transaction Date to Assign Update", dateText(payday_));
    shot("update");
    driver_.press("OK");
    reply({{"Year failure.", Yes}, {"Month failure.", Yes}, {"Backup finished!"}, {"Payroll update is complete."}});
    shot("updated");
    driver_.press("Print");
    driver_.printToPdf(out_.filePath("update.pdf"));
    driver_.press("Close");
    reply({{"Payroll Update not printed.", No}});
}

}  // namespace talvo
