/*
 * Builds the A/&R menu from captions paired with form names. mnuAR() opens its own entries
 * modeless and nests the modal ones from reports() in a submenu. The names are plain strings, so a
 * misspelt one still compiles.
 */
#include "screens/pads.h"

namespace talvo {

using namespace menu;

namespace {

Entries reports()
{
    return {
        modal("Invoices", "ar_report_invoices"),           separator,
        modal("Posting Register", "ar_report_register"),   modal("Inquiry", "ar_report_inquiry"),
        modal("Monthly Statements", "ar_report_mthstmts"), modal("Past Due Reminders", "ar_report_pastdue"),
    };
}

}  // namespace

MenuEntry mnuAR()
{
    const Entries bars{
        modeless("Add Invoice", "ar_inv_add"),
        modeless("Make Payment or JE", "ar_je_add"),
        modeless("Pay Oldest Invoice First", "ar_payoldest"),
        modeless("Edit/Delete Invoice or Payment", "ar_inv_edit"),
        separator,
        modeless("Service Charges", "ar_servicecharge"),
        separator,
        submenu("Reports", reports()),
    };
    return submenu("A/&R", bars);
}

}  // namespace talvo
