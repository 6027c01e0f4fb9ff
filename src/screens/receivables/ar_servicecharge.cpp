// Adding a percentage to invoices that are past due.
#include "books/receivables/open_invoices.h"
#include "screens/receivables/invoice_run.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Adds a percentage charge to ticked invoices that were due on or before a chosen date. Loading
// the rows resets the terms, Charge lets chargeTicked work out the amounts on the grid's rows, and
// Save Charge(s) posts those rows to the chosen account. The tick column is shared by the user's
// clicks, Select All and chargeTicked. The text below is what the "?" button shows.
constexpr char help[] =
    "Invoices that are past due as of the specified Due Date can have a Service Charge added to them.  A JED is added "
    "to the invoice increasing the Invoice Balance.  In the Transaction file, A/R is debited and the GL number entered "
    "is credited.  Normally only run this once each month, prior to printing the Operating Statements.";

class ar_servicecharge : public invoice_run {
public:
    ar_servicecharge()
        : invoice_run("A/R Service Charge", "Invoice", "Charge(s) have not been saved.  Do you want to Save now?")
    {
        filter().atMost<date_calendar>("Due On or Before", tran::due_date).remembered(false);
        grdSummary.check("Charge", view::chrg);
        grdSummary.column("Invoice", tran::docnum);
        grdSummary.column("Owner Name", view::name);
        grdSummary.column("Due Date", tran::due_date);
        grdSummary.column("Balance Before Charge", view::invbal);
        grdSummary.column("Service Charge", view::chrgamt);
        grdSummary.column("Balance After Charge", view::after_chrg);

        terms_.beside().note("%");
        // Starts read-only and is opened by onAfterGetViews once there are rows to tick.
        selectAll_ = &terms_.beside().add<chk>("Select All").readOnly().onChange([this] { selectAll(); });
        addButton("?", [this] { dialogs().inform(help); }).tip("About service charges");
        addRowButton("Charge", [this] { showResults(); });
        addButton("Save Charge(s)", [this] { charge(); }).enabledWhen([this] { return !isPostSaved_; });
    }

private:
    Cursor getRows(const Condition& where) override { return invoicesToCharge(invoices(), where); }

    void onAfterGetViews(bool hasData) override
    {
        invoice_run::onAfterGetViews(hasData);
        percent_.clear();
        account_.clear();
        // The flag is reset before the box is, so a change reported by set_value finds both equal
        // and leaves the rows alone.
        selectAll_->set_value(allSelected_ = false);
        selectAll_->enableIt(hasData);
        if (hasData) account_.mySetFocus();
    }

    /// Passing over the box leaves the ticks as they are.
    void selectAll()
    {
        // Stores the box's new state and compares it with the previous one. Going from off to on
        // ticks all rows; a later call with the box still on returns here, so a row unticked by
        // hand stays unticked.
        if (std::exchange(allSelected_, selectAll_->get_value()) == selectAll_->get_value()) return;
        for (Record& invoice : grdSummary.rows()) invoice.set(view::chrg, allSelected_);
        // The records were changed directly, so the grid is told once, after the last of them.
        grdSummary.rowsChanged();
    }

    void showResults()
    {
        // Zero and negative percentages are refused before any row is touched.
        if (percent_.get_value() <= 0) {
            refuse(percent_, "Please enter a valid Service Charge amount.");
            return;
        }
        if (!hasAccount(account_)) return;
        // The count covers the ticked invoices that were charged; at zero the run is not shown as
        // one to save.
        const int count = chargeTicked(grdSummary.rows(), percent_.get_value());
        if (count == 0) return dialogs().warn("No invoices have been selected to charge.");
        showRun();
        dialogs().inform(QString::number(count) + " invoice(s) charged.");
    }

    bool charge() override
    {
        // The account is checked again at saving, since it may have been changed after the charges
        // were shown; the percentage is not, as the amounts are already on the rows.
        if (!hasAccount(account_)) return false;
        // The account was chosen from the chart of the filter's company.
        if (grdSummary.rows()[0][tran::comp] != company.get_validvalue())
            return refuse(company, "The listed invoices belong to another company.");
        return finishRun(postServiceCharges(invoices(), grdSummary.rows(), account_.get_validvalue()),
                         "Service charge(s) saved.");
    }

    Panel& terms_ = page().section("2) Charge Invoice(s)");
    // Offers income accounts from 40000 to 49999. The field itself may be empty while the list is
    // being looked at; hasAccount demands a value before charging and saving.
    lookup::gl& account_ = terms_.add<lookup::gl>().between("40000", "49999").optional();
    txtnumeric& percent_ = terms_.add<txtnumeric>("Service Charge", "999.99");
    chk* selectAll_;
    bool allSelected_ = false;
};

const FormClass<ar_servicecharge> form{"ar_servicecharge"};

}  // namespace
}  // namespace talvo
