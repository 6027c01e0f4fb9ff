// The entries of a month that the journeys make through the screens, in company 01 on its well CAPROCK1.
#pragma once

#include "screen_support/screen_test.h"
#include "tools/driver/driver.h"

namespace talvo::journey {

inline void fill(Driver& driver, const std::vector<std::pair<QString, QString>>& fields)
{
    for (const auto& [label, entry] : fields) driver.type(label, entry);
}

/// Pumping of 1,000.00 on the well.
inline void enterInvoice(Driver& driver, const QString& vendor, const QString& number)
{
    driver.menu("A/P > Add Invoice");
    fill(driver, {{"Company", "01"}, {"Vendor", vendor}, {"Invoice Number", number}});
    fill(driver, {{"G/L Account", "74100"}, {"Unit Number", "CAPROCK1"}, {"Amount", "1000"}});
    driver.press("Add Line");
    driver.press("Save & New");
    driver.closeWindow();
}

/// June's oil of the well, 10 barrels at 80.00, paid into the operating account.
inline void enterRunCheck(Driver& driver)
{
    driver.menu("Transactions > Run Checks Entry");
    fill(driver, {{"Company", "01"}, {"G/L Account", "30100"}, {"Unit Number", "CAPROCK1"}});
    fill(driver, {{"Production Date", "06/30/2021"}, {"Type", "O"}, {"Volume", "10"}, {"Unit Price", "80"}});
    driver.type("Compute Tax", "N");
    driver.press("Add Line");
    fill(driver, {{"G/L Account", "10100"}, {"C/D", "D"}, {"Unit Number", ""}, {"Amount", "800"}});
    driver.press("Add Line");
    driver.press("Save & New");
    driver.closeWindow();
}

/// Pays each of `vendors` in full with a check from number 501, and updates the checks on the operating account.
/// Answers the path of the printed checks.
inline QString payVendors(ScreenTest& test, const QStringList& vendors)
{
    using enum Answer;
    test.menu("A/P > Computer Checks > Prepare Checks");
    test.press("Get Data");
    for (const QString& vendor : vendors) {
        test.selectRow(test.findRow(vendor));
        test.press("Pay Full");
    }
    test.press("Close");
    test.menu("A/P > Computer Checks > Print Checks");
    test.tick("Select All");
    test.press("Print");
    test.expectMessage("DO NOT LOAD CHECKS");
    const QString paper = test.printToPdf();
    test.expectMessage("Alignment Check", No);
    test.expectMessage("Total Checks required = " + QString::number(vendors.size()), Yes);
    test.type("Enter Beginning Check Number", "501");
    test.press("OK");
    test.expectMessage("Printing AP Checks", Yes);
    test.expectMessage("Print Again?", No);
    test.expectMessage("Check Register", No);
    test.expectMessage("UPDATE the A/P checks now?", Yes);
    test.type("Checking G/L Account", "10100");
    test.press("OK");
    test.expectMessage("Update complete.");
    test.press("Cancel");
    return paper;
}

}  // namespace talvo::journey
