/*
 * Builds the Transactions submenu from pairs of caption and form name. Names such as
 * "trans_inv_add" must match the ones the screens register through FormClass, so a renamed form
 * has to be changed in both places.
 */
#include "screens/pads.h"

namespace talvo {

using namespace menu;

MenuEntry mnuTrans()
{
    const Entries bars{
        modeless("Add G/L Transaction", "trans_inv_add"),
        modeless("Transaction Listing", "trans_list"),
        separator,
        modeless("Add G/L Recurrent Transaction", "trans_recurrent_inv_add"),
        modeless("Edit/Append G/L Recurrent Transaction", "trans_recurrent_inv_edit"),
        separator,
        modeless("Run Checks Entry", "trans_inv_add_runchecks"),
        separator,
        modeless("Quick Checks", "trans_quickchecks"),
        modeless("Check Listing", "trans_checklisting"),
        separator,
        modeless("Refund Prepay", "trans_refund_prepay"),
    };
    return submenu("&Transactions", bars);
}

}  // namespace talvo
