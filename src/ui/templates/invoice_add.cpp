/*
 * Adds two save buttons to the invoice screen, and a way of closing that first asks about an
 * unsaved document and then offers the posting register.
 */
#include "ui/templates/invoice_add.h"

namespace talvo {

invoice_add::invoice_add(const FormOptions& options)
    : invoice_master(options), printRegister(leftButtons().add<chk>("Print &Register on Close").remembered()),
      cmdSaveNew(addButton("Save & New", [this] { save(); })),
      cmdSaveClose(addButton("Save & Close", [this] { saveAndClose(); })), cmdClose(addCloseButton())
{
    printRegister.bTabStop = false;
    if (cReportName.isEmpty()) printRegister.hide();
    for (cmd* button : {&cmdSaveNew, &cmdSaveClose}) button->enabledWhen([this] { return isComplete(); });
}

void invoice_add::close()
{
    if (!document().isInvoiceEmpty() &&
        !dialogs().ask("This Invoice has not been saved.  Are you sure you want to close this form?", Answer::No))
        return;
    if (!onBeforeClose()) return;
    // Comes before `onClose` and `release`, because the report runs on this form.
    offerRegister();
    onClose();
    release();
}

void invoice_add::saveAndClose()
{
    // Goes back to its former value even if `save` throws, so the next Save & New is not taken for
    // a closing one.
    const QScopedValueRollback closing(bSaveAndClose, true);
    save();
}

void invoice_add::offerRegister()
{
    if (!printRegister.get_value() || cReportName.isEmpty() || document().curRegister().empty()) return;
    if (!dialogs().ask("Would you like to View/Print the current Posting Register?")) return;
    reportIt(ReportMode::View);
    // Previewing alone does not count as printed, so the user is asked once more.
    if (reportVar_PrintStatus == PrintStatus::OnlyPreviewed &&
        dialogs().ask("Posting Register not printed.  Would you like to print it now?"))
        reportIt(ReportMode::Print);
}

}  // namespace talvo
