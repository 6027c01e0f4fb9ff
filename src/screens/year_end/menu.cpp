/*
 * Builds the year-end menu. mnuEOY() lists the entries in the order they appear and takes the
 * contents of its three submenus from the helper functions above it. Entries refer to their
 * screens by name, so a string such as "report_1099forms" must match the name under which that
 * dialog is registered.
 */
#include "screens/pads.h"

namespace talvo {

using namespace menu;

namespace {

Entries sanityChecker()
{
    return {
        modal("Run Sanity Checker", "sanitycheck_1099_20xx"),
    };
}

Entries endOfTheYearReports()
{
    // A doubled ampersand shows as one, so this reads "Company P&L"; a single one would mark a
    // shortcut key.
    return {
        modeless("Transaction Listing", "trans_list"), modal("Fiscal Year Trial Balance", "fin_trialbalance"),
        modal("Company Balance Sheet", "fin_balance"), modal("Company P&&L", "fin_income"),
        modeless("Well P&&L", "fin_afesumst"),
    };
}

Entries efiling()
{
    // Both lists open the same screen, and the argument tells 1099 batches from W-2 ones.
    return {
        modal("Send Saved 1099 E-File", "efile_list", {"1099"}),
        modal("Send Saved W-2 E-File", "efile_list", {"w2"}),
        separator,
        modal("Check Status", "efile_list_accepted"),
    };
}

}  // namespace

MenuEntry mnuEOY()
{
    const Entries bars{
        submenu("* Owner 1099 Sanity Checker 2021", sanityChecker()),
        separator,
        submenu("End of the Year Reports", endOfTheYearReports()),
        separator,
        modal("1099-MISC Report", "report_1099"),
        modal("1099-MISC Forms / E-File", "report_1099forms").icon("document-send"),
        modal("1099-NEC Report", "report_1099nec"),
        modal("1099-NEC Forms / E-File", "report_1099nec_forms").icon("document-send"),
        modeless("Adjust Owner 1099 Values", "adjust_owner_1099"),
        modeless("Adjust Vendor 1099 Values", "adjust_vendor_1099"),
        modal("Vendor 1099 Listing", "report_1099vendor_listing"),
        separator,
        command("Efile Instructions", "Efile_Instr_Open"),
        command("1099 Instructions", "1099_Instr_Open"),
        modal("W2 Form / E-File", "pay_report_w2"),
        modeless("Adjust Employee Pay", "adjust_emp_pay"),
        separator,
        submenu("Send E-Files / Check Status", efiling()),
    };
    return submenu("E&OY", bars);
}

}  // namespace talvo
