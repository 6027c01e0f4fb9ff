/*
 * Builds the A/P menu as a tree of captions paired with the names of the forms they open. Two
 * local helpers return the entries of the nested submenus, and mnuAP() sets them among its own
 * entries, with separators between the groups.
 */
#include "screens/pads.h"
#include "ui/app/print_checks.h"

namespace talvo {

using namespace menu;

namespace {

// The entries stand in working order: checks are prepared, then printed, then updated.
Entries computerChecks()
{
    return {
        modeless("Prepare Checks", "ap_checks_prepare"),
        checks("Print Checks", CheckRun::AP),
        modal("Update Printed Checks", "ap_checks_update"),
        modeless("Previously Prepared Checks", "ap_checks_prepare_previous"),
    };
}

Entries reports()
{
    return {
        modal("Posting Register", "ap_report_register"),
        modal("Inquiry", "ap_report_inquiry_oe"),
        modal("Cash Requirements", "ap_report_cashreq"),
    };
}

}  // namespace

// The form names must match those the screens register, as "ap_void_check" does. The ampersand
// makes P the access key.
MenuEntry mnuAP()
{
    const Entries bars{
        modeless("Add Invoice", "ap_inv_add"),
        modeless("Make Payment or JE", "ap_je_add"),
        modeless("Edit/Delete Invoice or Payment", "ap_inv_edit"),
        separator,
        submenu("Computer Checks", computerChecks()),
        modeless("Void Checks", "ap_void_check"),
        modeless("A/P Quick Checks", "ap_quickchecks"),
        separator,
        modeless("Vendor Scan", "vendor_scan"),
        modeless("Vendor Scan Listing", "vendor_scan_list"),
        separator,
        modeless("Add Recurrent Invoice", "ap_recurrent_inv_add"),
        modeless("Edit/Append Recurrent Invoice", "ap_recurrent_inv_edit"),
        separator,
        submenu("Reports", reports()),
    };
    return submenu("A/&P", bars);
}

}  // namespace talvo
