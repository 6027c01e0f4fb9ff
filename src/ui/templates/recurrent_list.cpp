#include "ui/templates/recurrent_list.h"

#include "ui/app/task_manager.h"
#include "ui/templates/invoice_edit.h"

namespace talvo {

recurrent_list::recurrent_list(const FormOptions& options, QString editor, Wording wording)
    : invoice_list(options, {.title = "1) Set Filter", .zeroBalance = false}), editor_(std::move(editor)),
      wording_(std::move(wording))
{
    const auto listed = [this] { return hasData(); };
    grdSummary.check("Append", view::appendit);
    grdSummary.onActivate = [this] { edit(); };
    grdSummary.addMenuItem(
        "Edit Invoice...", [this] { edit(); }, listed);
    grdSummary.addMenuItem(
        "Delete Invoice", [this] { deleteRecord(); }, listed);
    grdSummary.addMenuItem({}, {});
    grdSummary.addMenuItem(
        "Append", [this] { toggleAppend(true); }, listed);
    grdSummary.addMenuItem(
        "Don't Append", [this] { toggleAppend(false); }, listed);

    tranDate_.required();
    selectAll_.onChange([this] { tickAll(); });
    addRowButton(appending_, "Append", [this] { append(); }).icon("dialog-ok");
    addRowButton("Edit", [this] { edit(); }).tip("Edit selected posting from current Invoice");
    addRowButton("Delete", [this] { deleteRecord(); });
    addDataButton(DataButton::View).tip("Display File Maintenance Report").enabledWhen(listed);
    addDataButton(DataButton::Print).tip("Print File Maintenance Report").enabledWhen(listed);
}

void recurrent_list::edit()
{
    Record* entry = grdSummary.current();
    if (!entry || !oTaskManager().loadFormClassRetVal<SavedDocument>(editor_, editorParams(*entry))) return;
    entries().getInvoice((*entry)[tran::inv_id]);
    showEdited(*entry);
    grdSummary.rowsChanged();
}

void recurrent_list::deleteRecord()
{
    if (!hasData()) return;
    const int invId = (*grdSummary.current())[tran::inv_id];
    const int count = entries().getInvoicePostCount(invId, PostCount::All);
    const QString several = "This invoice contains %1 transactions.  Are you sure you want to delete them?";
    if (!confirmDeletion(count == 1 ? "Delete this invoice?" : several.arg(count))) return;
    entries().deleteInvoice(invId);
    getViews();
}

void recurrent_list::onAfterGetViews(bool hasData)
{
    selectAll_.set_value(false);
    selectAll_.enableIt(hasData);
    wereAllTicked_ = false;
}

void recurrent_list::toggleAppend(bool ticked)
{
    grdSummary.current()->set(view::appendit, ticked);
    grdSummary.rowsChanged();
}

void recurrent_list::tickAll()
{
    // Tabbing over the box reports it too, and must not undo the ticks made by hand.
    if (std::exchange(wereAllTicked_, selectAll_.get_value()) == selectAll_.get_value()) return;
    for (Record& entry : grdSummary.rows()) entry.set(view::appendit, wereAllTicked_);
    grdSummary.rowsChanged();
    grdSummary.setCurrentRow(0);
}

void recurrent_list::append()
{
    const Cursor ticked = grdSummary.rows().where(view::appendit == true);
    if (ticked.empty()) return dialogs().warn(wording_.noneSelected);
    if (!tranDate_.formValid() || !dialogs().ask(wording_.question.arg(ticked.size()))) return;

    const QDate date = tranDate_.get_value();
    bool didAppend = false;
    for (const Record& entry : ticked) {
        if (isDoubleAppend(entry[tran::inv_id], date) &&
            !dialogs().ask(
                "You have already appended this transaction for this month.  Do you still want to continue?"))
            continue;
        didAppend |= appendEntry(entry, date);
    }
    get_controlsState();
    dialogs().inform(didAppend ? wording_.complete : wording_.noneAppended);
}

}  // namespace talvo
