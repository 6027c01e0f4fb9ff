/*
 * Adds the choice of check stock to a panel and translates the chosen button into a `CheckStock`.
 */
#include "ui/forms/check_stock.h"

#include "base/dialogs.h"
#include "ui/controls/choices.h"
#include "ui/forms/frm.h"
#include "ui/forms/panel.h"

namespace talvo {

void warnOfDotMatrix(Dialogs& dialogs)
{
    dialogs.inform("** Veldmarsh cannot guarantee that the Dot Matrix printer will work for your Checks, W2 or 1099's "
                   "** ");
}

opt& addCheckStock(Panel& panel)
{
    opt& stock = panel.add<opt>("Check Stock").options({"Laser Checks", "Dot Matrix Checks"}, Qt::Horizontal);
    panel.beside().button("?", [&form = panel.form()] { warnOfDotMatrix(form.dialogs()); });
    return stock;
}

CheckStock checkStock(const opt& stock)
{
    // Options count from 1 in the order that `addCheckStock` lists them. Anything but 1 is taken
    // as dot matrix, so laser must stay first.
    return stock.get_value() == 1 ? CheckStock::Laser : CheckStock::DotMatrix;
}

}  // namespace talvo
