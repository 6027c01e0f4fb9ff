/*
 * Builds the Bank pad as one submenu whose entries name their forms and their command by string.
 */
#include "screens/pads.h"

namespace talvo {

using namespace menu;

MenuEntry mnuBank()
{
    const Entries bars{
        modeless("Edit", "bank_"),
        modeless("Reconcile", "bank_reconcil"),
        modeless("Bank Recall", "bank_recall"),
        separator,
        command("Recall Last Dropped", "RecallLastDrop").icon("edit-undo"),
    };
    return submenu("&Bank", bars);
}

}  // namespace talvo
