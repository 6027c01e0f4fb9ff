/*
 * Builds the submenu of the master files, where an entry pairs a caption with the name of the form
 * it opens; that name must match the one the form is registered under, as with "land_".
 */
#include "screens/pads.h"

namespace talvo {

using namespace menu;

MenuEntry mnuFileMaint()
{
    const Entries bars{
        modeless("Company Heading", "glmhed"),
        modeless("Company Chart of Accounts", "gl_"),
        separator,
        modeless("Vendor", "vendor"),
        modeless("Owner/Customer File", "cust"),
        separator,
        modeless("Unit/Well", "unit"),
        modeless("Division of Interest", "doi_"),
        modeless("Unit Chart of Accounts", "afe_"),
        separator,
        modeless("Employee", "emp"),
        modeless("Payroll Tax Table", "payroll_tax"),
        separator,
        modeless("Critical Action", "cri"),
        modeless("Land Management", "land_"),
    };
    // The ampersand makes M the access key.
    return submenu("File &Maintenance", bars);
}

}  // namespace talvo
