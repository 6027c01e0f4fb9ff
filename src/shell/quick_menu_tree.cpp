/*
 * Builds the Quick Menu as nested lists of entries, from the bottom up: a function returns the
 * items of one list, a larger list takes that result in through submenu, and quickMenuTree joins
 * the eight headings. The lists are made afresh at each call and share no state. An item pairs its
 * caption with a name in plain text, which the compiler cannot check, or with a CheckRun. A list
 * must stand above the one that nests it, since none of these functions is declared ahead.
 */
#include "shell/quick_menu_tree.h"

#include "ui/app/print_checks.h"

namespace talvo {

using namespace menu;

namespace {

// Keys run from 1 to 8 without a gap and no item opens a further list, so 9 is the next free
// digit. The recurrent items, 3 and 4, go by trans_recurrent names, apart from the ordinary entry
// under 1.
Entries transactions()
{
    return {
        modeless("1 = Add G/L Transaction", "trans_inv_add").icon("document-new"),
        modeless("2 = Transaction Listing", "trans_list").icon("view-list-details"),
        modeless("3 = Add G/L Recurrent Transaction", "trans_recurrent_inv_add"),
        modeless("4 = Edit/Append G/L Recurrent Transaction", "trans_recurrent_inv_edit"),
        modeless("5 = Run Checks Entry", "trans_inv_add_runchecks"),
        modeless("6 = Quick Checks", "trans_quickchecks").icon("view-financial-account-checking"),
        modeless("7 = Check Listing", "trans_checklisting").icon("document-print"),
        modeless("8 = Refund Prepay", "trans_refund_prepay"),
    };
}

// The list follows the course of a run: prepare, print, update. Printing is given as a CheckRun
// instead of a name. AP picks the payables run here, where jib passes Revenue and payroll passes
// Payroll; a mixed-up value would still compile.
Entries computerChecks()
{
    return {
        modeless("Prepare Checks", "ap_checks_prepare"),
        checks("Print Checks", CheckRun::AP),
        modal("Update Printed Checks", "ap_checks_update"),
        modeless("Previously Prepared Checks", "ap_checks_prepare_previous"),
    };
}

// The keys 8, 9 and C carry on from payables, whose own numbers end at 7, so renumbering that list
// affects how this one reads.
Entries payablesReports()
{
    return {
        modal("8 = Posting Register", "ap_report_register"),
        modal("9 = Inquiry", "ap_report_inquiry_oe"),
        modal("C = Cash Requirement", "ap_report_cashreq"),
    };
}

// Entries stand in the order written, not in key order: Q comes between 5 and 6. Reports has no
// key in front, so its own first letter, R, serves. A new caption here must begin with none of 1
// to 7, Q and R.
Entries payables()
{
    return {
        modeless("1 = Add Invoice", "ap_inv_add").icon("document-new"),
        modeless("2 = Make Payment or JE", "ap_je_add").icon("view-financial-account-cash"),
        modeless("3 = Edit/Delete Invoice or Payment", "ap_inv_edit"),
        submenu("4 = Computer Checks", computerChecks()).icon("view-financial-account-checking"),
        modeless("5 = Void A/P Check", "ap_void_check"),
        modeless("Q = A/P Quick Checks", "ap_quickchecks"),
        modeless("6 = Add Recurrent Invoice", "ap_recurrent_inv_add"),
        modeless("7 = Edit/Append Recurrent Invoice", "ap_recurrent_inv_edit"),
        submenu("Reports", payablesReports()).icon("document-print"),
    };
}

// Unlike the payables reports, these captions have no key in front of the words, so the first
// letter of the words is the key, as M for Monthly Statements.
Entries receivablesReports()
{
    return {
        modal("Invoices", "ar_report_invoices"),
        modal("Posting Register", "ar_report_register"),
        modal("Inquiry", "ar_report_inquiry"),
        modal("Monthly Statements", "ar_report_mthstmts"),
        modal("Past Due Reminders", "ar_report_pastdue"),
    };
}

// Keys 1 and 2 have the same captions as in payables but lead to ar_ names. From 3 on the lists
// part: 3 is Pay Oldest Invoice here, and editing is 4 instead of 3.
Entries receivables()
{
    return {
        modeless("1 = Add Invoice", "ar_inv_add").icon("document-new"),
        modeless("2 = Make Payment or JE", "ar_je_add").icon("view-financial-account-cash"),
        modeless("3 = Pay Oldest Invoice", "ar_payoldest"),
        modeless("4 = Edit/Delete Invoice or Payment", "ar_inv_edit"),
        modeless("5 = Service Charges", "ar_servicecharge").icon("chronometer"),
        submenu("Reports", receivablesReports()).icon("document-print"),
    };
}

Entries preliminaryReports()
{
    return {
        modal("Transaction by Unit", "jib_reports_tranbyunit"),
        modal("Owner Share by Unit", "jib_reports_ownershare"),
        modal("Statement Summary", "jib_reports_opsummary"),
    };
}

// The two names differ only in the ending _delete, so a slip here would put deleting under the
// caption for printing.
Entries pastStatements()
{
    return {
        modal("Print Past Statements", "jib_oppast"),
        modal("Delete Past Statements", "jib_oppast_delete"),
    };
}

// Min Check Withhold Detail passes an argument, false, beside its name; the other items pass none.
// The last report's name lacks the jib_reports_ prefix, so a search for that prefix misses it.
Entries otherReports()
{
    return {
        modal("Released Suspense Report", "jib_reports_sus_released"),
        modal("Non-Released Suspense", "jib_reports_sus_nonreleased"),
        modal("Prepayment", "jib_reports_prepay"),
        modal("Min Check Withhold Summary", "jib_reports_minchecksummary"),
        modal("Min Check Withhold Detail", "jib_reports_mincheckdetail", {false}),
        modal("Tax Withholding Other States", "jib_reports_taxwithhold"),
        modal("Non-Resident State Tax Reports", "report_pcoksttax"),
    };
}

// These are the deepest items of the tree: JIB, Tools for Statements, Comments for Statements, By
// Owners makes four levels, where the other headings stop at two or three.
Entries comments()
{
    return {
        modeless("By Owners", "jib_tools_commentsby_owner"),
        modeless("By Unit", "jib_tools_commentsby_unit"),
    };
}

Entries statementTools()
{
    return {
        modeless("Heading Descriptions", "jib_tools_headings"),
        submenu("Comments for Statements", comments()),
        modeless("Owners To Netout", "jib_tools_owner_netout"),
        modeless("Owners On Suspense", "jib_tools_owner_suspense"),
        modeless("Owner's Minimum Check Amount", "jib_tools_owner_minchk"),
        modeless("Apply Minimum Check Withhold to A/R", "jib_tools_applymin"),
        modeless("Apply Suspense Revenue to A/R", "jib_tools_applysuspense"),
        modeless("Apply Prepayment to A/R", "jib_tools_applyprepay"),
        modeless("Add Prepay", "jib_tools_addprepay"),
        modeless("Transfer Prepay", "jib_tools_transferprepay"),
    };
}

// Half of the eight items are submenus filled by the functions above. Email Statements sends the
// argument ALL along with its name, and Checks takes CheckRun::Revenue in place of a name.
Entries jib()
{
    return {
        submenu("Preliminary Reports", preliminaryReports()).icon("document-print"),
        modal("Operating Statements", "jib_opstmt").icon("document-multiple"),
        submenu("Past Statements", pastStatements()),
        modal("Email Statements", "jib_email", {"ALL"}),
        checks("Checks", CheckRun::Revenue),
        modal("Update Statements and Checks", "jib_opstmt_update"),
        submenu("Other Reports", otherReports()).icon("document-print"),
        submenu("Tools for Statements", statementTools()).icon("configure"),
    };
}

// With 1 to 9 used up, the last two items go by letters, C and L. The underscore that ends doi_,
// gl_, afe_ and land_ is part of the name and must stay.
Entries fileMaintenance()
{
    return {
        modeless("1 = Company Heading File", "glmhed"),
        modeless("2 = Owner/Customer File", "cust"),
        modeless("3 = Vendor File", "vendor"),
        modeless("4 = Unit/Well File", "unit"),
        modeless("5 = Division of Interest", "doi_"),
        modeless("6 = Company Chart of Accounts", "gl_"),
        modeless("7 = Unit Chart of Accounts", "afe_"),
        modeless("8 = Employee File", "emp"),
        modeless("9 = Payroll Tax Table", "payroll_tax"),
        modeless("C = Critical Action File", "cri"),
        modeless("L = Land Management File", "land_"),
    };
}

// Items 6 and 7 are modeless, the rest modal. The tenth item has no digit left and takes the
// letter O, not a zero. Items 9 and O lead to addon_reports_ names, the others to fin_ names.
Entries financials()
{
    return {
        modal("1 = Trial Balance", "fin_trialbalance"),
        modal("2 = Company P&L", "fin_income"),
        modal("3 = Balance Sheet", "fin_balance"),
        modal("4 = General Ledger Detail", "fin_gldetail"),
        modal("5 = Well Cost Report", "fin_wellcost"),
        modeless("6 = P&L (Work & Company Int)", "fin_afesumst"),
        modeless("7 = Master Unit P&L (Work & Company Int)", "fin_afesumst_master"),
        modal("8 = Well Analysis", "fin_afemonth"),
        modal("9 = Owner Detail Report", "addon_reports_ownerdetail"),
        modal("O = Owner P&L", "addon_reports_ownerpnl"),
    };
}

Entries bank()
{
    return {
        modeless("1 = Edit/Delete", "bank_"),
        modeless("2 = Reconcile", "bank_reconcil"),
    };
}

Entries quarterlyReports()
{
    return {
        modal("Print Quarterly Report", "pay_report_eoq"),
        modal("Print Quarterly Wages/Taxes", "pay_report_eoqwages"),
    };
}

Entries yearlyReports()
{
    return {
        modal("Print EOY Report", "pay_report_eoy"),
        modal("Print W-2 Forms", "pay_report_w2"),
    };
}

// Keys 1 to 4 go from entering hours to updating checks; the items after them have no number and
// go by Q, Y and S.
Entries payroll()
{
    return {
        modeless("1 = Enter Hours", "pay_enterhours").icon("view-financial-account-cash"),
        modal("2 = Print Register", "pay_report_register"),
        checks("3 = Print Checks", CheckRun::Payroll).icon("view-financial-account-checking"),
        modal("4 = Update Checks", "pay_checks_update"),
        submenu("Quarterly Reports", quarterlyReports()).icon("document-print"),
        submenu("Yearly Reports", yearlyReports()).icon("document-print"),
        modeless("Setup", "set_payroll"),
    };
}

}  // namespace

// The first characters T, P, R, J, M, I, B and Y all differ, and a new heading must keep it so.
// Accounts Payable has P, so Payroll goes by Y.
Entries quickMenuTree()
{
    return {
        submenu("T = Transactions", transactions()).icon("view-financial-list"),
        submenu("P = Accounts Payable", payables()).icon("view-financial-category-expense"),
        submenu("R = Accounts Receivable", receivables()).icon("view-financial-category-income"),
        submenu("J = JIB", jib()).icon("document-multiple"),
        submenu("M = File Maintenance", fileMaintenance()).icon("server-database"),
        submenu("I = Financials", financials()).icon("office-chart-bar"),
        submenu("B = Bank", bank()).icon("view-bank"),
        submenu("Y = Payroll", payroll()).icon("group"),
    };
}

}  // namespace talvo
