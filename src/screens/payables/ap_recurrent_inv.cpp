// Bills that come back every month: entering them, and appending them to the ledger as invoices.
#include "books/mods/m_invoice_apr.h"
#include "catalogue/rtran.h"
#include "screens/payables/ap_invoice_entry.h"
#include "ui/screen.h"
#include "ui/templates/recurrent_list.h"

namespace talvo {
namespace {

class ap_recurrent_inv_add : public ap_invoice_entry {
public:
    ap_recurrent_inv_add() : ap_invoice_entry({.caption = "Add A/P Recurrent Invoices", .area = Area::AP})
    {
        left_.note("Invoice Numbers will be assigned when appending.");
        // Needed before any heading is built: onHeading() here and in the base class both read
        // through the pointers this call sets.
        addDiscountTerms();
    }

private:
    void onFormLoadBizObj() override { addBizObj<InvoiceAPR>(); }

    void onHeading(Heading& heading) override
    {
        // Must come first, because it assigns the whole heading; called last, it would wipe out
        // the days and the type set below.
        ap_invoice_entry::onHeading(heading);
        heading.dis_days = discountDays_->integer();
        // With no invoice number yet to carry the letter, the type is kept in the heading as the
        // code that typeOf() gives.
        heading.tran_code1 = InvoiceAPR::typeOf(type_.get_value());
    }

    // Credits can be entered here, unlike on the quick check screen, whereas O is not offered.
    txt& type_ = addInvoiceType("RSC", "(R=Rental / S=Service / C=Credit / Blank)");
};

// Asks for the number of one entry, showing the vendor and the amount so that the user can tell
// which entry is meant.
class ap_recurrent_inv_getinvoice : public frm_dialog {
public:
    ap_recurrent_inv_getinvoice(const QString& vendorName, const Decimal& amount)
        : frm_dialog({.caption = "Get Recurrent Invoice Number"}),
          page_(body().section("Vendor: " + vendorName.trimmed())),
          invoice_(page_.add<invoice_number>().length(longestInvoiceNumber))
    {
        page_.gap().heading("$" + amount.toString(2));
    }

    QString getInvoice() const { return invoice_.get_value(); }

private:
    // A blank number is refused and the focus returns to the field, so OK cannot yield an empty
    // invoice number.
    bool onOk() override
    {
        if (!isBlank(getInvoice())) return true;
        dialogs().inform("Please enter an Invoice Number.");
        invoice_.mySetFocus();
        return false;
    }

    // Has to stand above invoice_, whose initialiser adds the field to this panel.
    Panel& page_;
    txt& invoice_;
};

class ap_recurrent_inv_edit : public recurrent_list {
public:
    ap_recurrent_inv_edit()
        : recurrent_list({.caption = "Edit/Delete A/P Recurrent Invoice", .area = Area::AP, .layout = "Ap_Rec.frx"},
                         "ap_recurrent_inv_edit_edit",
                         {.section = "2) Append Selections",
                          .noneSelected = "No transactions have been selected to append.",
                          .question = "Append the %1 selected transaction(s)?",
                          .noneAppended = "No transactions were appended.",
                          .complete = "Appending recurrent transactions is complete."})
    {
        grdSummary.column("Invoice", tran::docnum).width(8);
        grdSummary.column("Vendor #", tran::reference);
        grdSummary.column("Vendor Name", view::name).stretch();
        grdSummary.column("Dis. Days", rtran::dis_days);
        grdSummary.column("Dis. Amount", tran::dis_amt);
        grdSummary.column("Amount", view::invtot);
    }

private:
    // The cast is not checked at run time. It relies on oBizObj being the InvoiceAPR that
    // onFormLoadBizObj() adds.
    InvoiceAPR& entries() const { return static_cast<InvoiceAPR&>(*oBizObj); }
    void onFormLoadBizObj() override { addBizObj<InvoiceAPR>(); }

    void onAfterGetViews(bool hasData) override
    {
        recurrent_list::onAfterGetViews(hasData);
        // The box starts read-only and opens for use when the list has entries to append.
        autoAssign_.enableIt(hasData);
    }

    bool isDoubleAppend(int invId, QDate date) override { return entries().isDoubleAppend(invId, date); }

    // Without a number the entry is not appended, and the false returned tells the list so.
    bool appendEntry(const Record& entry, QDate date) override
    {
        const std::optional<QString> number = numberFor(entry, date);
        if (number) entries().appendIt(entry[tran::inv_id], *number, date);
        return number.has_value();
    }

    // With the box ticked the number is derived from the entry and the date, and no dialog
    // appears. Otherwise the user is asked for each entry separately, and an empty result means
    // that this one is passed over.
    std::optional<QString> numberFor(const Record& entry, QDate date) const
    {
        if (autoAssign_.get_value()) return InvoiceAPR::autoNumber(entry, date);
        ap_recurrent_inv_getinvoice dialog(entry[view::name], entry[view::invtot]);
        return dialog.ask([&] { return dialog.getInvoice(); });
    }

    // Brings the row in the list up to date from the business object after an edit, without
    // reading the list again. The columns set are those an edit can alter here: days, discount and
    // the total of the lines. Missing days show as 0, as on the edit screen.
    void showEdited(Record& entry) override
    {
        entry.set(rtran::dis_days, entries().oHeading.dis_days.value_or(0))
            .set(tran::dis_amt, entries().oHeading.dis_amt)
            .set(view::invtot, entries().getInvoiceItemsBalance());
    }

    Cursor onGetReportCursor(ReportManager& manager) override
    {
        manager.set("Vendor", vendor_.get_validvalue()).set("Invoice", invoice->get_value());
        return entries().getReport_RecurrentListing();
    }

    lookup::vendor& vendor_ = filter().exact<lookup::vendor>(tran::reference);
    // Read-only at first; onAfterGetViews() decides when it can be used.
    chk& autoAssign_ = appendOptions().add<chk>("Auto assign Invoice #").remembered().readOnly();
};

const FormClass<ap_recurrent_inv_add> entry{"ap_recurrent_inv_add"};
const FormClass<ap_recurrent_inv_edit> list{"ap_recurrent_inv_edit"};

}  // namespace
}  // namespace talvo
