/*
 * Builds the Add-Ons menu, with the payroll forms two submenus down and the owner reports beside
 * them.
 */
#include "screens/pads.h"

namespace talvo {

using namespace menu;

namespace {

Entries federalPayrollForms()
{
    return {
        modal("Form 941", "pay94x_941"),
        modal("Form 941 (Schedule B)", "pay94x_941b"),
        modal("Form 940", "pay94x_940ez"),
        modal("EFTPS Worksheets", "pay94x_eftps_sheet"),
    };
}

}  // namespace

MenuEntry mnuAddons()
{
    const Entries bars{
        submenu("Reports/Forms", {submenu("Federal Payroll Reports/Forms", federalPayrollForms())}),
        modal("Owner Detail Report", "addon_reports_ownerdetail"),
        modal("Owner P&&L", "addon_reports_ownerpnl"),
        modeless("Owner Summary Chart", "addon_reports_quintara").icon("office-chart-pie"),
    };
    // One ampersand underlines the letter after it as the shortcut; the doubled one in "P&&L"
    // shows as a plain ampersand.
    return submenu("&Add-Ons", bars);
}

}  // namespace talvo
