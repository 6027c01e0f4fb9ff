/*
 * Edits one stored invoice together with the payments and adjustments applied to it. `onInit`
 * keeps the number as loaded, and `mayRenumber` later judges a new number against it. Lines of the
 * adjustment types are changed in the separate application dialog and then go back through the
 * item editing of the base form, while the total follows after item actions.
 */
#include "screens/trade/trade_inv_edit_edit.h"

#include "screens/trade/application_dialogs.h"
#include "screens/trade/party_box.h"
#include "ui/app/error_manager.h"

namespace talvo {

trade_inv_edit_edit::trade_inv_edit_edit(const FormOptions& options, const TradeLedger& ledger, const Record& row)
    : invoice_edit(options, row), ledger_(ledger)
{
    Panel& top = heading().row();
    addPartyBox(top, ledger, row);
    details_ = &top.section("Invoice").row();
    itemsN.column("Type", item::itype);
}

bool trade_inv_edit_edit::mayRenumber(const QString& docnum)
{
    if (invoice().canRenumber(saveInvoice_, docnum.trimmed())) return true;
    dialogs().inform("Can't change for Credit Invoice");
    return false;
}

bool trade_inv_edit_edit::onInit()
{
    if (!invoice_edit::onInit()) return false;
    // Taken after the base has succeeded, since the number is read from the loaded heading.
    saveInvoice_ = invoice().oHeading.docnum.trimmed();
    return true;
}

void trade_inv_edit_edit::onItemSave(Record& line)
{
    invoice_edit::onItemSave(line);
    // The sign is set last, from the line as the base left it; the application dialogs answer
    // amounts without it.
    line.set(tran::gltranamt, invoice().signedItemAmount(line));
}

void trade_inv_edit_edit::onAfterItemEdit(const Record& line)
{
    const DocType type = line[tran::doctype];
    // The test relies on the order of the `DocType` values: types outside JEC to Discount stay in
    // the form's own line inputs.
    if (type < DocType::JEC || type > DocType::Discount) return;

    std::optional<Record> changed;
    // `changed` stays empty unless the dialog answers a row, and an empty answer cancels the item
    // edit.
    guarded([&] { changed = askApplication(ledger_, "EDIT", line, invoice().getInvoiceItemsBalance()); });
    if (!changed) return itemCancel();
    oItemInEdit = *changed;
    onItemEdit(*changed);
    itemSave();
}

bool trade_inv_edit_edit::onBeforeItemDelete(const Record& line)
{
    if (invoice().canDeleteInvoiceItem(line)) return true;
    dialogs().warn("This item cannot be deleted.  You will need to delete the entire Invoice.");
    return false;
}

void trade_inv_edit_edit::onItemActionComplete(ItemAction action)
{
    invoice_edit::onItemActionComplete(action);
    // The same figure is handed to the application dialog as the invoice's balance.
    totalInvoiceAmount_.set_value(invoice().getInvoiceItemsBalance());
}

}  // namespace talvo
