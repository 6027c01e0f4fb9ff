#include "ui/templates/invoice_master.h"

#include "ui/app/error_manager.h"

namespace talvo {

invoice_master::invoice_master(const FormOptions& options) : frm_data(options)
{
    constexpr int linesInView = 5;
    constexpr int charactersAcross = 115;  // Two columns of lookups, with room for the names beside them.
    options_.saveState = true;
    body().setMinimumWidth(charactersAcross * fontMetrics().horizontalAdvance('0'));
    addLineButtons();
    itemsN.bCanSort = false;
    itemsN.setVisibleRows(linesInView);
    itemsN.onActivate = [this] { itemEdit(); };
    itemsN.addMenuItem("Edit", [this] { itemEdit(); });
    itemsN.addMenuItem({}, {});
    itemsN.addMenuItem("Delete", [this] { itemDelete(); });
}

void invoice_master::addLineButtons()
{
    const auto browsing = [this] { return !bItemEditMode; };
    const auto editing = [this] { return bItemEditMode; };
    lineButtons_.button("Add Line", [this] { itemAdd(); })
        .tip("Add new posting to current Invoice")
        .enabledWhen(browsing);
    lineButtons_.button("Edit Line", [this] { itemEdit(); })
        .tip("Edit selected posting from current Invoice")
        .enabledWhen([this] { return isComplete(); });
    lineButtons_.button("Remove Line", [this] { itemDelete(); })
        .tip("Remove selected posting from current Invoice")
        .enabledWhen(browsing);
    lineButtons_.gap().button("Save Line", [this] { itemSave(); }).enabledWhen(editing);
    lineButtons_.button("Cancel Line", [this] { itemCancel(); }).cancels().enabledWhen(editing);
}

void invoice_master::itemAdd()
{
    if (!areInputsValid() || !onBeforeItemAdd()) return;
    Record line = document().newInvoiceItem();
    if (line[tran::comp].isEmpty()) line.set(tran::comp, getCompanyNumber());
    onItemSave(line);
    const int added = document().addInvoiceItem(line);
    onResetInputItems();
    if (Control* account = accountInput()) account->mySetFocus();
    completeItemAction(ItemAction::Add);
    itemsN.goTo(item::item_id == added);
}

void invoice_master::itemEdit()
{
    const std::optional<Record> line = currentItem();
    if (!line || !onBeforeItemEdit(*line)) return;
    oItemInEdit = *line;
    bItemEditMode = true;
    onItemEdit(*line);
    if (Control* account = accountInput()) account->mySetFocus();
    completeItemAction(ItemAction::Edit);
    onAfterItemEdit(*line);
}

void invoice_master::itemSave()
{
    if (!areInputsValid() || !onBeforeItemSave()) return;
    Record line = oItemInEdit;
    onItemSave(line);
    if (line[tran::glnum].isEmpty() && !invoice_master::onBeforeItemAdd()) return;
    document().saveInvoiceItem(line);
    bItemEditMode = false;
    onResetInputItems();
    completeItemAction(ItemAction::Save);
    itemsN.setFocus();
}

void invoice_master::itemCancel()
{
    bItemEditMode = false;
    onResetInputItems();
    completeItemAction(ItemAction::Cancel);
    itemsN.setFocus();
}

void invoice_master::itemDelete()
{
    const std::optional<Record> line = currentItem();
    if (!line || !onBeforeItemDelete(*line)) return;
    document().deleteInvoiceItem(*line);
    completeItemAction(ItemAction::Delete);
}

void invoice_master::newInvoice()
{
    document().newInvoice();
    onNewInvoice();
    onResetInputItems();
    completeItemAction(ItemAction::New);
}

void invoice_master::save()
{
    if (!canBeSaved()) return;
    onHeading(document().oHeading);
    if (!onBeforeSave()) return;
    postedInvId = post();

    // The document is in the books now. A failure must neither leave it on the screen nor have Retry post it again.
    guarded([this] { onAfterSave(); });
    guarded([this] { get_controlsState(); });
    guarded([this] {
        newInvoice();
        if (bSaveAndClose) close();
    });
}

void invoice_master::discardChanges()
{
    frm_data::discardChanges();
    document().newInvoice();
}

bool invoice_master::onBeforeItemAdd()
{
    Control* account = accountInput();
    if (!account || !account->value().isEmpty()) return true;
    dialogs().inform("You did not enter a G/L Account, for this posting.");
    account->mySetFocus();
    return false;
}

void invoice_master::onItemSave(Record& line)
{
    for (const auto& [field, column] : inputs_) line.setValue(column, field->value());
}

void invoice_master::onItemEdit(const Record& line)
{
    const Record shown = Record(line).set(tran::gltranamt, line[tran::gltranamt].abs());
    for (const auto& [field, column] : inputs_) field->set_value(shown.value(column));
}

void invoice_master::completeItemAction(ItemAction action)
{
    const int row = itemsN.currentRow();
    itemsN.setRows(document().getViewInvoiceItems());
    itemsN.setCurrentRow(std::max(row, 0));
    itemsN.setEnabled(!bItemEditMode);
    refreshForm();
    onItemActionComplete(action);
}

bool invoice_master::areInputsValid()
{
    for (const Input& input : inputs_) {
        if (!input.field->isEnabled() || input.field->formValid()) continue;
        input.field->mySetFocus();
        return false;
    }
    return true;
}

Control* invoice_master::accountInput() const
{
    const auto found = std::ranges::find(inputs_, tran::glnum.qname(), &Input::column);
    return found == inputs_.end() ? nullptr : found->field;
}

std::optional<Record> invoice_master::currentItem()
{
    const Record* row = itemsN.current();
    if (!row || bItemEditMode) return std::nullopt;
    return document().getInvoiceItem((*row)[item::item_id]);
}

}  // namespace talvo
