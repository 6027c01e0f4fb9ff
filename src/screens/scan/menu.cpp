/*
 * Builds the Scan menu, in which each of four submenus pairs a form that files a document with one
 * that lists those already filed. The strings must match the names given to the FormClass objects
 * of the scan screens, such as vendor_scan and vendor_scan_list.
 */
#include "screens/pads.h"

namespace talvo {

using namespace menu;

namespace {

Entries vendor()
{
    return {
        modeless("Scan", "vendor_scan"),
        modeless("View/Edit", "vendor_scan_list"),
    };
}

Entries ownerCust()
{
    return {
        modeless("Scan", "owner_scan"),
        modeless("View/Edit", "owner_scan_list"),
    };
}

Entries well()
{
    return {
        modeless("Scan", "unit_scan"),
        modeless("View/Edit", "unit_scan_list"),
    };
}

Entries employee()
{
    return {
        modeless("Scan", "employee_scan"),
        modeless("View/Edit", "employee_scan_list"),
    };
}

}  // namespace

MenuEntry mnuScan()
{
    const Entries bars{
        submenu("Vendor", vendor()),
        submenu("Owner/Cust", ownerCust()),
        submenu("Well", well()),
        submenu("Employee", employee()),
    };
    return submenu("&Scan", bars);
}

}  // namespace talvo
