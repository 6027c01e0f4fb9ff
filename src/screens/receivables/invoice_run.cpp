/*
 * Tracks whether a worked-out run is still unsaved and steers how it ends. showRun() lowers
 * isPostSaved_, onAfterGetViews() raises it again, and onBeforeClose() consults it, posting
 * through the derived class's charge() when the answer is Yes. finishRun() either lists the
 * invoices again after a refused posting or empties the grid.
 */
#include "screens/receivables/invoice_run.h"

namespace talvo {

invoice_run::invoice_run(const QString& caption, const QString& invoicePrompt, QString unsaved)
    : invoice_list({.caption = caption, .area = Area::AR},
                   {.title = "1) Set Filter", .invoicePrompt = invoicePrompt, .zeroBalance = false}),
      unsaved_(std::move(unsaved))
{
    company.required().bAcceptEmpty = false;
}

bool invoice_run::hasAccount(lookup::gl& account) const
{
    return !account.get_validvalue().isEmpty() || refuse(account, "A GL account has not been entered.");
}

bool invoice_run::refuse(Control& field, const QString& text) const
{
    dialogs().warn(text);
    field.mySetFocus();
    return false;
}

void invoice_run::showRun()
{
    isPostSaved_ = false;
    grdSummary.rowsChanged();
    grdSummary.setCurrentRow(0);
    refreshForm();
}

bool invoice_run::finishRun(bool posted, const QString& done)
{
    if (!posted) {
        dialogs().warn("The balance of an invoice has changed since it was listed.  Nothing has been posted.");
        getViews();
        return false;
    }
    grdSummary.setRows(Cursor(grdSummary.rows().schema()));
    grdSummary.cover("Enter Filter Criteria");
    // Called by hand because the grid was emptied without getViews(); otherwise isPostSaved_ could
    // stay false and closing would ask about a run already posted.
    onAfterGetViews(false);
    dialogs().inform(done);
    owner_.mySetFocus();
    return true;
}

void invoice_run::onAfterGetViews(bool /*hasData*/)
{
    isPostSaved_ = true;
    refreshForm();
}

bool invoice_run::onBeforeClose()
{
    if (isPostSaved_) return true;
    const Answer answer = dialogs().askOrCancel(unsaved_);
    // Cancel, or a charge() that posted nothing, keeps the form open.
    return answer == Answer::No || (answer == Answer::Yes && charge());
}

}  // namespace talvo
