/*
 * Builds the Tools menu as a tree of entries. mnuUtils assembles the top level and calls helper
 * functions for its nested lists; dataTools calls two further helpers in turn, so the inner lists
 * exist before the outer ones that hold them. An entry pairs a caption for the user with a string
 * that names what it opens or runs. The compiler cannot check those strings against the forms and
 * commands they name, so a renamed form must be renamed here too. Nothing is kept between calls.
 */
#include "screens/pads.h"

namespace talvo {

using namespace menu;

namespace {

// Forms and direct commands are mixed here: modal names a form to open, command names an action to
// run. Changing an entry from one kind to the other needs a target of that kind under the same
// name.
Entries backupRestore()
{
    return {
        modal("Make a Complete Backup...", "backup_create"),
        modal("Restore a Complete Backup...", "backup_restore"),
        separator,
        command("Backup to Kvo Server", "DataStore_Backup"),
        command("Restore From Kvo Server", "DataStore_Restore"),
        separator,
        command("Restore Operating Statement Backup", "opupd_copydata"),
        separator,
        command("Restore Payroll Backup", "PayRest"),
        separator,
        modal("Auto Backup Setup", "autobackup_setup"),
        modal("Auto Backup Run", "autobackup_backup"),
        modal("Auto Backup Restore", "autobackup_restore"),
    };
}

// Index and Pack share one form, index_pack, and differ just in the argument passed to it. The
// form has to know both words as spelled here.
Entries dataMaintenance()
{
    return {
        modal("Index", "index_pack", {"INDEX"}),
        modal("Pack", "index_pack", {"PACK"}),
        separator,
        modal("Clean Data", "clean_data"),
    };
}

// The qk_copy names must match the FormClass registrations of the quick copy forms letter for
// letter; qk_copy_gl_co, for example, opens the company to company copy of the chart.
Entries quickCopyDelete()
{
    return {
        modal("Delete DOI Owners of a Unit", "qk_del_doi_unit"),
        modal("Delete GL Accounts of a Company", "qk_del_gl_co"),
        modal("Delete GL Accounts of a Unit", "qk_del_gl_unit"),
        separator,
        modal("Copy Vendor Accounts from Company to Company", "qk_copy_vendor_co"),
        modal("Copy Owner/Customer Accounts from Company to Company", "qk_copy_cust_co"),
        modal("Copy Units from Company to Company", "qk_copy_unit_co"),
        separator,
        modal("Copy DOI Owners From Unit to Unit", "qk_copy_doi_unit"),
        modal("Copy DOI Status Level % Within a Unit", "qk_copy_doistatus_unit"),
        separator,
        modal("Copy GL Accounts From Company to Unit", "qk_copy_gl_co_unit"),
        modal("Copy GL Accounts From Unit to Unit", "qk_copy_gl_unit"),
        modal("Copy GL Accounts From Company to Company", "qk_copy_gl_co"),
    };
}

// FIX_6842 stands behind two captions, one about the JIBHIST year and one about matching TRAN and
// JIBHIST dates, so a change to that command affects both. FIX_6510 and FIX_6510b are separate
// names, not a repeat.
Entries dataHelpers()
{
    return {
        command("Update Check Number Length in Description of Tran", "TRAN_DESC_FIX"),
        separator,
        modeless("Group A/P Invoices", "invoice_convert_ap"),
        modeless("Group A/R Invoices", "invoice_convert_ar"),
        separator,
        command("Make Talvo A/P Inquiry Look Like OE A/P Inquiry", "FIX_6181"),
        separator,
        modal("Change JIBHIST Last Update Type", "data_convert_helper_jibhist"),
        command("Change JIBHIST Date to match Year in Tran file", "FIX_6842"),
        separator,
        command("Adjust A/R Bank Records", "FIX_6369"),
        command("Adjust A/P Bank Records", "FIX_ApBank"),
        separator,
        command("Adjust Payroll Update date for Converted Data", "FIX_6363"),
        separator,
        command("Delete transactions for deleted Units", "FIX_6395"),
        separator,
        command("Assign A/R Units", "FIX_6465"),
        separator,
        command("Fix Negative Revenue Invoices", "FIX_NegRev"),
        separator,
        command("Convert DOI Owners with no Revenue", "FIX_6510"),
        separator,
        command("Data Helper Adjust 2020 JIBHIST to 2021", "FIX_07_UpdDateTo_08"),
        command("Data Helper Make sure TRAN and JIBHIST dates match", "FIX_6842"),
        separator,
        command("Data Helper OE DOI Revenue Check", "FIX_LeftOutRevenue"),
        command("Data Helper OE DOI Owner Check", "FIX_6510b"),
    };
}

Entries dataTools()
{
    return {
        modal("Command Mode", "commode"),
        separator,
        submenu("Quick Copy/Delete", quickCopyDelete()),
        modal("Key Code Change", "keycode_change"),
        separator,
        modal("Sell Owner's Interest", "sellinterest"),
        separator,
        command("Expand Data Files", "ExpandDataFiles"),
        separator,
        modal("Export Data Files", "xportwiz"),
        separator,
        submenu("Data Helpers (Please Contact Kvo before using these)", dataHelpers()),
    };
}

}  // namespace

MenuEntry mnuUtils()
{
    const Entries bars{
        modal("Change Data Directory", "changedatadir"),
        modal("Create New Data Directory", "newdirectory"),
        separator,
        modal("Change Default Transaction Date", "set_default_date"),
        separator,
        submenu("Backup/Restore", backupRestore()),
        separator,
        submenu("Data Maintenence", dataMaintenance()),
        submenu("Data Tools", dataTools()),
        separator,
        modal("Convert a Veldmarsh Orvantis Edition Data Directory", "copy_vesk_data_wiz"),
        modeless("Labels", "labels"),
        modeless("Print Saved Reports", "print_saved_report"),
        separator,
        command("Calculator", "Calc_Open").icon("accessories-calculator"),
    };
    // The ampersand makes the l the keyboard mnemonic. Wrapping the list in submenu gives the
    // caller a single entry, however many lines it holds.
    return submenu("Too&ls", bars);
}

}  // namespace talvo
