/*
 * Builds the mailing list's menu as a nested list of entries, each pairing a caption with the name
 * of the form it opens, modal or modeless. The names are plain strings, so the compiler does not
 * notice one that matches no form.
 */
#include "screens/pads.h"

namespace talvo {

using namespace menu;

namespace {

Entries officeHelper()
{
    return {
        modeless("Get Counts", "Get_Counts"),
        separator,
        modal("Print Reference List", "Report_Reference_List"),
        modal("Print Purchase List", "Report_Purchase_List"),
    };
}

}  // namespace

MenuEntry mnuKvo()
{
    // The order here is the order on the menu. The numbers are part of the captions and sort
    // nothing, so 7 stands before 5.
    const Entries bars{
        modeless("Mail File", "Mail_"),
        modeless("Inquiry File", "Inquiry_"),
        separator,
        modeless("2) Prepare ENHANCEMENT LETTER Files", "Mail_Enh_Letter"),
        modeless("3) Count Codes of Mailing List", "Mail_Count_Codes"),
        modeless("4) Convert Petroleum Info. data to NEWLIST", "Mail_Pi_Convert"),
        modeless("7) Convert EPA (RigData) to NEWLIST", "Mail_Epa_Convert"),
        modeless("5) CHECK NEW names for Duplicates", "Mail_Check_New"),
        // The quick delete has no form of its own and opens the EPA conversion.
        modeless("6) DELETE names from MAIL (Quick Delete)", "Mail_Epa_Convert"),
        modeless("8) Delete Duplicates in MAIL.DBF", "Mail_Delete_Dups"),
        modal("Copy Codes", "Mail_Copy_Codes"),
        separator,
        submenu("Office Helper", officeHelper()),
    };
    return submenu("&Kvo", bars);
}

}  // namespace talvo
