/*
 * Builds the Help submenu: command entries run a named command and modal entries open a registered
 * form, each found by its quoted name.
 */
#include "screens/pads.h"

namespace talvo {

using namespace menu;

MenuEntry mnuHelp()
{
    const Entries bars{
        command("Help Topics\tF1", "RunHelp").icon("help-contents"),
        modal("Monthly Reminders", "monthlyrem_help"),
        separator,
        command("Kvo on the web", "Web_Open"),
        command("Order Stationary", "Nelco_Open"),
        separator,
        modal("&About", "app_about").icon("help-about"),
    };
    return submenu("&Help", bars);
}

}  // namespace talvo
