/*
 * Builds the JIB menu as one tree of entries. The file-local helpers each return a list by value,
 * and mnuJIB nests those lists as submenus between its own direct entries. Forms are named by
 * string, so nothing here depends on the form classes themselves. The helpers keep no state and do
 * not depend on the order in which they are called.
 */
#include "screens/pads.h"
#include "ui/app/print_checks.h"

namespace talvo {

using namespace menu;

namespace {

Entries preliminaryReports()
{
    // The names behind the last two entries are the strings that preliminary_reports.cpp registers
    // through FormClass. The compiler does not compare them, so a rename has to be made in both
    // places.
    return {
        modal("Transaction by Unit", "jib_reports_tranbyunit"),  separator,
        modal("Owners Share by Unit", "jib_reports_ownershare"), separator,
        modal("Statement Summary", "jib_reports_opsummary"),
    };
}

Entries pastStatements()
{
    return {
        modal("Print Past Statements", "jib_oppast"),
        separator,
        modal("Delete Past Statements", "jib_oppast_delete"),
    };
}

Entries otherReports()
{
    return {
        modal("Released Suspense Report", "jib_reports_sus_released"),
        modal("Non-Released Suspense", "jib_reports_sus_nonreleased"),
        separator,
        modal("Prepayment", "jib_reports_prepay"),
        separator,
        modal("Min Check Withhold Summary", "jib_reports_minchecksummary"),
        modal("Min Check Withhold Detail", "jib_reports_mincheckdetail", {false}),
        separator,
        modal("Tax Withholding", "jib_reports_taxwithhold"),
        modal("Non-Resident State Tax Reports", "report_pcoksttax"),
    };
}

Entries commentsForStatements()
{
    // These two and the entries of the other tools lists are modeless, while the report lists use
    // modal entries.
    return {
        modeless("By Owner", "jib_tools_commentsby_owner"),
        modeless("By Unit", "jib_tools_commentsby_unit"),
    };
}

Entries applyToAr()
{
    return {
        modeless("Apply Min Check W/H to A/R", "jib_tools_applymin"),         separator,
        modeless("Apply Suspense Revenue to A/R", "jib_tools_applysuspense"), separator,
        modeless("Apply Prepayment to A/R", "jib_tools_applyprepay"),
    };
}

Entries toolsForStatements()
{
    // The two nested submenus are built by their own helpers, which keeps this list one level deep
    // to read.
    return {
        modeless("Heading Descriptions", "jib_tools_headings"),
        submenu("Comments For Statements", commentsForStatements()),
        separator,
        modeless("Owners To Netout", "jib_tools_owner_netout"),
        modeless("Owners On Suspense", "jib_tools_owner_suspense"),
        modeless("Owner's Minimum Check Amount", "jib_tools_owner_minchk"),
        separator,
        submenu("Apply to A/R", applyToAr()),
        separator,
        modeless("Add Prepayment", "jib_tools_addprepay"),
        modeless("Transfer Prepayment", "jib_tools_transferprepay"),
    };
}

}  // namespace

MenuEntry mnuJIB()
{
    // A doubled ampersand in a caption stands for one visible "&", because Qt takes a single one
    // as the mark of a shortcut letter: "Statements && Checks" reads "Statements & Checks", and
    // "&JIB" below makes J the shortcut.
    const Entries bars{
        submenu("Preliminary Reports", preliminaryReports()).icon("document-print"),
        separator,
        modal("Operating Statements", "jib_opstmt").icon("document-multiple"),
        submenu("Past Statements", pastStatements()),
        modal("Email Statements", "jib_email", {"ALL"}),
        separator,
        modeless("Owner Summary Chart", "addon_reports_quintara").icon("office-chart-pie"),
        separator,
        checks("Revenue Checks", CheckRun::Revenue),
        modal("Update Statements && Checks", "jib_opstmt_update"),
        command("Restore Operating Statement Backup", "opupd_copydata").icon("edit-undo"),
        separator,
        submenu("Other Reports", otherReports()).icon("document-print"),
        submenu("Tools for Statements", toolsForStatements()).icon("configure"),
    };
    return submenu("&JIB", bars);
}

}  // namespace talvo
