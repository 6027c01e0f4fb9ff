/*
 * Lists documents by a filter and acts on the current row. `getData` checks the filter's fields
 * and calls `getViews`, which fills the grid through `getRows`. A move in the grid refreshes the
 * track and buttons and then runs `onRowChange`. After a deletion the list is fetched again.
 */
#include "ui/templates/invoice_list.h"

#include "books/ledger/invoice.h"
#include "ui/app/error_manager.h"

namespace talvo {

invoice_list::invoice_list(const FormOptions& options, const ListOptions& list)
    : frm_data(options), filterRow_(page_.section(list.title).row())
{
    options_.saveState = true;
    pgf1.setTabBarAutoHide(true);
    if (!list.invoicePrompt.isEmpty()) {
        invoice = &filter_.in(right_).matching<invoice_number>(list.invoicePrompt, tran::docnum);
        // Goes back to the left column, so that fields added to the filter later do not land
        // beside the invoice number.
        filter_.in(left_);
    }
    if (list.zeroBalance) includeZeroBalance_ = &right_.add<chk>("List Zero Balance Invoices").remembered();

    auto* fetching = new QWidget;
    auto* stack = new QVBoxLayout(fetching);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(new cmd(*this, "Get Data", [this] { getData(); }));
    if (list.clearFilter) stack->addWidget(new cmd(*this, "Clear Filter", [this] { clearFilter(); }));
    stack->addStretch();
    fetching->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    filterRow_.place(fetching);

    grdSummary.cover("Enter Filter Criteria");
    grdSummary.onMove = [this] {
        // Moves reported while the form is still loading are ignored.
        if (bIsLoadingForm) return;
        refreshForm();
        onRowChange();
    };
    for (const DataButton step : {DataButton::First, DataButton::Prior, DataButton::Next, DataButton::Last})
        addDataButton(leftButtons(), step);
    recordTrack_ = &leftButtons().note();
    // Room for the count of a long list from the start, which the bar would otherwise not give it.
    recordTrack_->setMinimumWidth(recordTrack_->fontMetrics().horizontalAdvance("Record - 99999/99999"));
}

bool invoice_list::getViews()
{
    grdSummary.setRows(getRows(filter_.createExpr()));
    if (hasData()) grdSummary.setFocus();
    // The controls are brought up to date before the hook runs, and the result tells `getData`
    // whether to report an empty search.
    get_controlsState();
    onAfterGetViews(hasData());
    return hasData();
}

void invoice_list::clearFilter()
{
    filterRow_.clear();
}

cmd& invoice_list::addRowButton(const QString& caption, std::function<void()> action)
{
    return addRowButton(buttons(), caption, std::move(action));
}

cmd& invoice_list::addRowButton(Panel& panel, const QString& caption, std::function<void()> action)
{
    return panel.button(caption, std::move(action)).enabledWhen([this] { return hasData(); });
}

Cursor invoice_list::getRows(const Condition& where)
{
    // Only invoice objects know of zero balances; for others the cast gives null and the plain
    // detail view is used.
    auto* documents = dynamic_cast<b_Invoice*>(oBizObj);
    return documents ? documents->getViewDocuments(where, includeZero()) : oBizObj->getViewDetail(where);
}

bool invoice_list::confirmDeletion(const QString& question) const
{
    return dialogs().show({question, Icon::Stop, Buttons::YesNo}) == Answer::Yes;
}

void invoice_list::deletePosted(int invId)
{
    // A cast to a reference throws `std::bad_cast` if the screen's object is not an invoice.
    auto& documents = dynamic_cast<b_Invoice&>(*oBizObj);
    const int count = documents.getInvoicePostCountPlusOffset(invId, PostCount::All);
    const QString several = "This entry and all associated transactions will be deleted.  Associated transactions "
                            "include any Payments or other JEs that were posted to this entry.\n\n"
                            "This entry contains a total of %1 records.  Are you sure you want to delete?";
    // A count of 1 gets the short question, while 4 puts "4 records" into the long one.
    if (!confirmDeletion(count == 1 ? "Delete this invoice?" : several.arg(count))) return;
    documents.deleteInvoice(invId);
    getViews();
}

bool invoice_list::load()
{
    addCloseButton();
    return frm_data::load();
}

Move invoice_list::moveBy(Step step)
{
    // Also guards `std::clamp`, which needs an upper bound not below 0.
    if (!hasData()) return Move::Refused;
    const int last = grdSummary.rows().size() - 1;
    int row = grdSummary.currentRow() + (step == Step::Next ? 1 : -1);
    if (step == Step::Top) row = 0;
    if (step == Step::Bottom) row = last;
    // With ten rows, Next on row 9 gives 10 and is held at 9, which still counts as moved.
    grdSummary.setCurrentRow(std::clamp(row, 0, last));
    return Move::Moved;
}

void invoice_list::refreshForm()
{
    // Counted from 1 here. The last of three rows gives 3 >= 3, so `bEof` is true, and an empty
    // grid with current row -1 gives 0 and both ends.
    const int row = grdSummary.currentRow() + 1;
    const int count = grdSummary.rows().size();
    bIsTableEmpty = count == 0;
    bBof = row <= 1;
    bEof = row >= count;
    recordTrack_->setText(bIsTableEmpty ? QString() : QString("Record - %1/%2").arg(row).arg(count));
    frm_data::refreshForm();
}

void invoice_list::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+G deletes just as the Delete key does.
    const bool deletes =
        event->key() == Qt::Key_Delete || (event->key() == Qt::Key_G && event->modifiers() == Qt::ControlModifier);
    // In a text or combo box the key belongs to the input, and on pages other than the first no
    // row is deleted.
    const bool typing = qobject_cast<QLineEdit*>(focusWidget()) || qobject_cast<QComboBox*>(focusWidget());
    if (!deletes || typing || bEditMode || !hasData() || pgf1.currentIndex() != 0)
        return frm_data::keyPressEvent(event);
    guarded([this] { deleteRecord(); });
}

void invoice_list::getData()
{
    // Fields outside the filter belong to what is done with the rows, and may still be empty.
    for (Control* field : controls()) {
        // The first invalid field gets the focus and nothing is fetched, so the old list stays.
        // Disabled and hidden fields cannot hold up the search.
        if (!filterRow_.isAncestorOf(field) || !field->isEnabled() || field->isHidden() || field->formValid()) continue;
        return field->mySetFocus();
    }
    if (onFormValid() && !getViews()) dialogs().inform("No records found.");
}

}  // namespace talvo
