/*
 * Runs a form modally and counts it as accepted only when OK has passed every check; any other way
 * out leaves accepted_ false.
 */
#include "ui/forms/frm_dialog.h"

namespace talvo {

frm_dialog::frm_dialog(const FormOptions& options)
    : frm(options), cmdOk(addButton("OK", [this] { ok(); })), cmdCancel(addCloseButton("Cancel"))
{
    bModal = true;
    setDefaultButton(cmdOk);
}

bool frm_dialog::run()
{
    accepted_ = false;
    return showModal() && accepted_;
}

void frm_dialog::ok()
{
    if (!validateInput() || !formValid() || !onOk()) return;
    accepted_ = true;
    get_controlsState();
    close();
}

}  // namespace talvo
