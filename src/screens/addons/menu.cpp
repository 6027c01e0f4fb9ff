#include "screens/pads.h"

namespace talvo {

using namespace menu;

MenuEntry mnuAddons()
{
    const Entries bars{
        modal("Owner Detail Report", "addon_reports_ownerdetail"),
        modal("Owner P&&L", "addon_reports_ownerpnl"),
        modeless("Owner Summary Chart", "addon_reports_quintara").icon("office-chart-pie"),
    };
    return submenu("&Add-Ons", bars);
}

}  // namespace talvo
