/*
 * Builds the Financials submenu, in which each form entry pairs a caption with the name the form
 * is registered under, so a name must change in both places. The entries for the P&L on working
 * and company interest are modeless, as their shared base class sets bModal to false. In captions,
 * && shows one ampersand and a single & marks the access key.
 */
#include "screens/pads.h"

namespace talvo {

using namespace menu;

MenuEntry mnuFinancials()
{
    const Entries bars{
        modal("Trial Balance", "fin_trialbalance"),
        modal("Company P&&L", "fin_income"),
        modal("Company P&&L by Month", "fin_income_month"),
        modal("Balance Sheet", "fin_balance"),
        modal("General Ledger Detail", "fin_gldetail"),
        modal("Cash Flow Statement", "fin_cashflow"),
        separator,
        modal("Well Cost Report", "fin_wellcost"),
        modeless("P&&L (Work && Company Int)", "fin_afesumst"),
        modeless("Master Unit P&&L (Work && Company Int)", "fin_afesumst_master"),
        modal("Well Analysis", "fin_afemonth"),
        modal("Well Development", "fin_welldevelopment"),
        separator,
        modal("Owner Detail Report", "addon_reports_ownerdetail"),
        modal("Owner P&&L", "addon_reports_ownerpnl"),
        separator,
        submenu("Division Order Letters",
                {modal("Print Letters", "divord_print"), modal("Letter Texts", "divord_edit")}),
    };
    return submenu("F&inancials", bars);
}

}  // namespace talvo
