/*
 * Builds the payroll menu from captions and the names of forms or commands. The main entries
 * follow a pay run from entering hours through printing to the update, and two helpers supply the
 * report submenus.
 */
#include "screens/pads.h"
#include "ui/app/print_checks.h"

namespace talvo {

using namespace menu;

namespace {

Entries quarterlyReports()
{
    return {
        modal("QTR Report", "pay_report_eoq"),
        modal("QTR Wages/Taxes", "pay_report_eoqwages"),
    };
}

Entries yearlyReports()
{
    return {
        modal("EOY Report", "pay_report_eoy"),
        modal("W-2 Forms", "pay_report_w2"),
    };
}

}  // namespace

// Names such as "pay_enterhours" must match the FormClass registrations of the screens. The
// ampersand makes y the access key.
MenuEntry mnuPayroll()
{
    const Entries bars{
        modeless("Enter Hours", "pay_enterhours"),
        modal("Print Register", "pay_report_register"),
        separator,
        checks("Print Checks", CheckRun::Payroll),
        modal("Update Checks", "pay_checks_update"),
        command("Restore Payroll Backup", "PayRest"),
        separator,
        command("Copy 2022 Tax Table", "CopyTaxTable2022"),
        command("Copy 2021 Tax Table", "CopyTaxTable2021"),
        separator,
        submenu("Quarterly Reports", quarterlyReports()),
        submenu("Yearly Reports", yearlyReports()),
        separator,
        modeless("Setup", "set_payroll"),
    };
    return submenu("Pa&yroll", bars);
}

}  // namespace talvo
