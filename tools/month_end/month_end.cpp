#include "tools/month_end/month_end.h"

#include "base/dates.h"
#include "books/statements/stored_run.h"
#include "catalogue/accounts.h"
#include "catalogue/codes.h"
#include "catalogue/revtotal.h"
#include "xbase/tables/directory.h"

namespace talvo {
namespace {

/// The last day of the run that an update posted and was cut off before it ended, which the program finishes as the
/// statements open; none when no such run waits in the books.
std::optional<QDate> postedRunEnd(const QString& books)
{
    const Directory directory(books);
    if (!directory.exists(revtotal::table.fileName())) return {};
    const Table totals = directory.open(revtotal::table.fileName());
    bool posted = false;
    totals.scan([&](const Record& row) { posted = posted || row[revtotal::hasupdated] == flag::yes; });
    const std::optional<RunTrailer> run = posted ? readTrailer(totals) : std::nullopt;
    if (!run) return {};
    return QDate::fromString(run->endDate, "MM/dd/yyyy");
}

}  // namespace

using enum Answer;

void MonthEnd::typePeriod()
{
    driver_.type("Company", scripted::company);
    driver_.type("Beginning Date", dateText(getBegMonth(month_)));
    driver_.type("Ending Date", dateText(getEndMonth(month_)));
}

void MonthEnd::open()
{
    startDeclining(driver_, "JIB > Operating Statements");
    shot("start");
}

bool MonthEnd::printStatements()
{
    const std::optional<QDate> posted = postedRunEnd(driver_.setup.dataDirectory);
    driver_.menu("JIB > Operating Statements");
    reply({{"ready to print Operating Statements now?", Yes}});
    // An update that was cut off after it had posted is finished as the form opens. When it updated this very month,
    // the month is done; a run of it now would be refused as a second update.
    if (reply({{"What it left undone has now been finished"}}) && posted &&
        getEndMonth(*posted) == getEndMonth(month_)) {
        shot("updated-before");
        driver_.closeWindow();
        return false;
    }
    // A run that was never updated has posted nothing, and these books are a copy.
    if (driver_.caption() == "Operating Statement Warning") driver_.key("Alt+1");
    typePeriod();
    driver_.type("PRODUCTION MONTH to show on the Checks", month_.toString("MMyyyy"));
    driver_.type("OPERATING MONTH to show on Statements", month_.toString("MMyyyy"));
    driver_.tick("Net Out Current Expenses & Prior Balance From Revenue");
    driver_.choose("Both");
    shot("statements");
    driver_.press("Print");
    driver_.printToPdf(out_.filePath("statements.pdf"));
    if (driver_.message().contains("Sanity Check has failed")) {
        out_.rename("statements.pdf", "sanity-check.pdf");
        throw DriverError("The sanity check has failed: see " + out_.filePath("sanity-check.pdf").toStdString());
    }
    reply({{"Would you like to email these statements now?", No}});
    return true;
}

void MonthEnd::printChecks()
{
    driver_.menu("JIB > Revenue Checks");
    driver_.type("Beginning Owner Number", "");
    driver_.type("Ending Owner Number", "");
    driver_.type("Laser or Dot Matrix Checks", "L");
    shot("checks");
    driver_.press("Print");
    if (driver_.message().isNull()) driver_.printToPdf(out_.filePath("checks.pdf"));
    reply({{"Print an Alignment Check?", No}, {"Total Checks required", Yes}});
    if (driver_.message().isNull() && driver_.isShown("Enter Beginning Check Number")) {
        driver_.type("Enter Beginning Check Number", scripted::firstCheck);
        shot("check-number");
        driver_.press("OK");
    }
    // A month without checks is updated all the same.
    if (reply({{"No Revenue Checks to print for specified conditions.!!!\n"}})) {
        driver_.press("Close");
        return driver_.menu("JIB > Update Statements & Checks");
    }
    reply({{"Do you want to Print Again?", No}, {"Direct Deposit(s) created."}, {"Do you want a ", No}});
    driver_.expectMessage("Do you want to UPDATE", Yes);
}

void MonthEnd::update()
{
    driver_.type("Tran Date To Assign For Update", dateText(getEndMonth(month_)));
    driver_.type("Name of Stored Operating Statement", "OP" + month_.toString("yyyy-MM"));
    driver_.type("G/L Number to Debit for Prepayment", account::prepayment);
    driver_.type("G/L Number to Credit for Checks", scripted::cashAccount);
    shot("update");
    driver_.press("OK");
    reply({{"Do you want to overwrite it?", Yes}});
    driver_.printToPdf(out_.filePath("update.pdf"));
    shot("updated");
    driver_.expectMessage("Update Successfully Completed!");
    reply({{"Would you like to ", No}});
}

void MonthEnd::printTrialBalance()
{
    driver_.menu("Financials > Trial Balance");
    typePeriod();
    driver_.choose("Report Type", "Balances");
    shot("trial-balance");
    driver_.press("Print");
    driver_.printToPdf(out_.filePath("trial-balance.pdf"));
    driver_.press("Close");
}

}  // namespace talvo
