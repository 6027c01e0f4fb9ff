/*
 * Changes one stored document in a modal dialog. `onInit` loads it and refuses to open on an empty
 * one, `onAfterFormCreated` shows it, and `save` writes it and returns a `SavedDocument`. The
 * flags set in `onItemActionComplete` decide whether Cancel asks and what the caller is told.
 */
#include "ui/templates/invoice_edit.h"

#include "catalogue/install.h"
#include "ui/app/task_manager.h"
#include "ui/templates/posting_fields.h"

namespace talvo {

std::optional<SavedDocument> editDocument(const QString& form, const Record& row)
{
    return oTaskManager().loadFormClassRetVal<SavedDocument>(form, {row});
}

invoice_edit::invoice_edit(const FormOptions& options, Record row) : invoice_master(options), oInvoice(std::move(row))
{
    bModal = true;
    cCompany = oInvoice[tran::comp];
    addButton("OK", [this] { save(); }).enabledWhen([this] { return isComplete(); });
    addCloseButton("Cancel");
    // A document is entered as on any other entry screen; OK saves all of it.
    noDefaultButton();
}

void invoice_edit::save()
{
    if (!formValid()) return;
    // The inputs go into the heading before `onBeforeSave`, which can then check them there.
    onHeading(document().oHeading);
    if (!onBeforeSave()) return;
    const bool saved = document().saveInvoice();
    // Set even if the document was refused, so Cancel then closes without its question.
    bDidSave_ = true;
    if (!saved) return onInvoiceChanged();
    vRetVal = SavedDocument{bDidDeleteItem_};
    release();
}

void invoice_edit::close()
{
    if (bDidChangeData_ && !bDidSave_ &&
        !dialogs().ask("Changes not saved.  Are you sure you want to 'Cancel'?", Answer::No))
        return;
    invoice_master::close();
}

void invoice_edit::onInvoiceChanged()
{
    dialogs().show({"Invoice has changed"});
}

QString invoice_edit::descriptionFor(const QString& accountName) const
{
    if (!oItemInEdit.has(tran::desc)) return {};
    const QString former = oItemInEdit[tran::desc];
    // A former description wins only if the setting is on and it is not empty.
    if (installSettings(*this)[install::editapinv] && !former.isEmpty()) return former;
    return usesAccountNames(*this) ? accountName : QString();
}

bool invoice_edit::onInit()
{
    // A missing document loads as an empty one. The message is called by its qualified name, which
    // bypasses a dialog's own override.
    document().getInvoice(oInvoice[tran::inv_id]);
    // It was deleted after the caller listed it.
    if (document().isInvoiceEmpty()) invoice_edit::onInvoiceChanged();
    return !document().isInvoiceEmpty();
}

void invoice_edit::onAfterFormCreated()
{
    showHeading(document().oHeading);
    completeItemAction(ItemAction::Create);
    if (oInvoice.has(tran::tran_id)) itemsN.goTo(tran::tran_id == oInvoice[tran::tran_id]);
    itemsN.setFocus();
}

bool invoice_edit::onBeforeItemEdit(const Record& line)
{
    // A value of 0 passes without a question; 3 asks first.
    return line[tran::opupd] <= 0 || dialogs().ask("This transaction has already been used for Operating Statements.  "
                                                   "Are you sure you want to change it?");
}

void invoice_edit::onItemActionComplete(ItemAction action)
{
    // `|=` keeps what an earlier action set.
    bDidChangeData_ |= action == ItemAction::Add || action == ItemAction::Save;
    bDidDeleteItem_ |= action == ItemAction::Delete;
}

}  // namespace talvo
