// Applying one check to an owner's invoices, from the oldest on.
#include "books/receivables/open_invoices.h"
#include "screens/receivables/invoice_run.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Spreads one check over an owner's open invoices and posts the result in two steps. Show Payment
// locks the filter, checks the entries and lets spreadCheck put the payments on the grid's rows;
// Save Payment posts those same rows. Cancel Payment loads the rows again, and onAfterGetViews
// then reopens the filter and clears the amount, number and account. The totals are summed from
// the rows, so showTotals must run whenever these change.
class ar_payoldest : public invoice_run {
public:
    ar_payoldest() : invoice_run("A/R Pay Oldest Invoice First", {}, "Payment not saved.  Do you want to Save it?")
    {
        owner_.required().bAcceptEmpty = false;
        filter().atLeast<date_calendar>("Tran Date Range", tran::trandt).startsAt(DefaultDate::Earliest);
        filter().beside().atMost<date_calendar>("to", tran::trandt).startsAt(DefaultDate::Latest);

        constexpr int charactersAcross = 115;  // All the buttons, with the record count between them.
        body().setMinimumWidth(charactersAcross * fontMetrics().horizontalAdvance('0'));
        // The grid's own rows go to spreadCheck and postOldestFirst, so their order has to stay as
        // getRows delivered it.
        grdSummary.bCanSort = false;
        grdSummary.setVisibleRows(8);
        grdSummary.column("Invoice", tran::docnum).stretch();
        grdSummary.column("Invoice Date", tran::inv_date);
        grdSummary.column("Balance Before Pay", view::invbal);
        grdSummary.column("Payment", view::chrgamt);
        grdSummary.column("Balance After Pay", view::after_chrg);

        addRowButton("Show Payment", [this] { showResults(); });
        cmdSave_ = &addButton("Save Payment", [this] { charge(); }).enabledWhen([this] { return !isPostSaved_; });
        // Available only while showResults has the filter locked. Loading the rows again discards
        // the payments shown on them.
        addButton("Cancel Payment", [this] {
            if (!getViews()) dialogs().inform("No records found.");
        }).enabledWhen([this] { return !filterBox().isEnabled(); });
    }

private:
    Cursor getRows(const Condition& where) override { return invoicesToPay(invoices(), where); }

    void onAfterGetViews(bool hasData) override
    {
        filterBox().setEnabled(true);
        invoice_run::onAfterGetViews(hasData);
        // The list type is spelled out because the three pointers have different types and none
        // could be deduced. The payment date is not cleared.
        for (Control* field : std::initializer_list<Control*>{&amount_, &number_, &account_}) field->clear();
        showTotals();
        if (hasData) amount_.mySetFocus();
    }

    void showTotals()
    {
        const OpenTotals totals = totalsOf(grdSummary.rows());
        debits_.set_value(totals.debits);
        credits_.set_value(totals.credits);
        // Credits count as negative amounts, so adding them lowers the balance: debits of 500.00
        // and credits of -120.00 give 380.00.
        before_.set_value(totals.debits + totals.credits);
        after_.set_value(grdSummary.rows().sum(view::after_chrg));
    }

    void showResults()
    {
        // Locked before the checks, so the filter stays closed after a refused payment too, until
        // the rows are loaded again.
        filterBox().setEnabled(false);
        refreshForm();
        if (!mayPay()) return;
        if (!spreadCheck(grdSummary.rows(), amount_.get_value())) return dialogs().warn("No invoices have been paid.");
        showRun();
        showTotals();
        cmdSave_->setFocus();
    }

    // Runs from the simplest check to the one that needs an answer: a positive amount, the check's
    // details, a balance that is not negative, and last the question about an overpayment.
    bool mayPay()
    {
        if (amount_.get_value() <= 0) return refuse(amount_, "Please enter a valid Check amount.");
        if (!hasCheck()) return false;
        // Read from the displayed total, so it is what showTotals last worked out from the rows.
        const Decimal owed = before_.get_value();
        if (owed < 0) {
            return refuse(amount_, "Total Credit invoices is greater than Total Debit invoices.  To use this option "
                                   "Debits must be greater than Credits.");
        }
        // With 380.00 owed, a check of 380.00 passes without a question, while one of 400.00
        // reports 20.00 too much and goes on only after Yes.
        if (amount_.get_value() <= owed) return true;
        const QString question = "Owner has overpayed by " + (amount_.get_value() - owed).toString(2) +
                                 " which will not used in paying invoices.  You should make a Credit Invoice for this "
                                 "amount.\nDo you want to pay the invoice(s)?";
        return dialogs().show({question, Icon::Warning, Buttons::YesNo}) == Answer::Yes;
    }

    bool hasCheck()
    {
        if (isBlank(number_.get_value())) return refuse(number_, "A Check number has not been entered.");
        return hasAccount(account_) && date_.formValid();
    }

    bool charge() override
    {
        // Checked again because number, account and date can have changed since the payment was
        // shown, and their present values are the ones posted.
        if (!hasCheck()) return false;
        // The amount is not part of this record; what each invoice receives is already on the
        // rows.
        const CheckReceived check{number_.get_value().trimmed(), account_.get_validvalue(), date_.get_value()};
        return finishRun(postOldestFirst(invoices(), grdSummary.rows(), check), "Payment saved.");
    }

    Panel& totals_ = page().totals();
    txtnumeric& debits_ = totals_.amount("Debits", "99999999.99");
    txtnumeric& credits_ = totals_.amount("Credits", "99999999.99");
    txtnumeric& before_ = totals_.amount("Balance Before", "99999999.99");
    txtnumeric& after_ = totals_.amount("Balance After", "99999999.99");
    Panel& payment_ = page().section("2) Make Payment").row();
    Panel& check_ = payment_.column();
    txtnumeric& amount_ = check_.add<txtnumeric>("Check Amount", "9999999.99");
    txt& number_ = check_.add<txt>("Check Number").picture("9999999999");
    Panel& deposit_ = payment_.column();
    lookup::gl& account_ = deposit_.add<lookup::gl>("G/L Account").optional();
    date_calendar& date_ = deposit_.add<date_calendar>("Payment Date").flagged().required();
    cmd* cmdSave_;
};

const FormClass<ar_payoldest> form{"ar_payoldest"};

}  // namespace
}  // namespace talvo
