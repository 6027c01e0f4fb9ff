// G/L entries that come back every month: entering them, and appending them to the ledger.
#include "books/ledger/trade_invoice.h"
#include "books/mods/m_invoice_rec.h"
#include "screens/transactions/trans_inv_add.h"
#include "ui/screen.h"
#include "ui/templates/recurrent_list.h"

namespace talvo {
namespace {

// Recurrent entries have no date of their own, as the date is given when they are appended. The
// date field is therefore hidden.
class trans_recurrent_inv_add : public trans_inv_add {
public:
    trans_recurrent_inv_add() : trans_inv_add({.caption = "Add Recurrent G/L Transaction"}) { head_.date.hide(); }

private:
    void onFormLoadBizObj() override { addBizObj<InvoiceREC>(); }

    void onHeading(Heading& heading) override
    {
        // The base class fills the heading first. The two lines below replace its date and
        // sub-code, so they have to come after it.
        trans_inv_add::onHeading(heading);
        heading.trandt = {};
        heading.tran_code1 = SubCode::RecurrentGL;
    }
};

// recurrent_list runs the selection and the appending; this class supplies the texts, the columns
// and the calls to InvoiceREC. The second argument is the registered name of the editor and must
// match it.
class trans_recurrent_inv_edit : public recurrent_list {
public:
    trans_recurrent_inv_edit()
        : recurrent_list({.caption = "Edit/Append G/L Recurrent Transaction", .layout = "Tran_Rec.frx"},
                         "trans_recurrent_inv_edit_edit",
                         {.section = "2) Append Selection",
                          .noneSelected = "An Invoice has not been selected to append.",
                          .question = "Append the %1 selected Invoice(s)?",
                          .noneAppended = "No Invoices were appended.",
                          .complete = "Appending recurrent Invoices is complete."})
    {
        source_.addTo(filter());
        source_.freeText.readOnly();
        grdSummary.column("Check", tran::chknum).unsorted();
        grdSummary.column("Document Number", tran::docnum).unsorted();
        grdSummary.column("Type", tran::typ).centered().unsorted();
        grdSummary.column("Source", tran::reference).stretch().unsorted();
        grdSummary.column("Balance", view::invtot).unsorted();
    }

private:
    void onAfterFormCreated() override { source_.followType(); }
    bool isDoubleAppend(int invId, QDate date) override { return entries_.isDoubleAppend(invId, date); }
    // The order and types must fit the constructor of the recurrent editor: the entry, then the
    // unit order as a bool.
    FormParams editorParams(const Record& entry) const override { return {entry, unitOrder_.get_value()}; }
    Cursor onGetReportCursor(ReportManager&) override { return entries_.getReport_RecurrentListing(grdSummary.rows()); }

    void clearFilter() override
    {
        recurrent_list::clearFilter();
        source_.followType();
    }

    bool appendEntry(const Record& entry, QDate date) override
    {
        // The entry is named by its inv_id, and the date given for the append is passed along with
        // it.
        entries_.appendIt(entry[tran::inv_id], date);
        return true;
    }

    void showEdited(Record& entry) override
    {
        // Reads entries_ and not the ledger row, so entries_ must hold the edited entry when this
        // is called. The fields set here are those that the list's own columns show, and the
        // company; a new column needs its value set here too.
        const Heading& now = entries_.oHeading;
        entry.set(tran::comp, now.comp).set(tran::docnum, now.docnum).set(tran::chknum, now.chknum);
        entry.set(tran::typ, now.typ).set(tran::reference, now.reference);
        entry.set(view::invtot, entries_.getInvoiceItemsBalance());
    }

    InvoiceREC& entries_ = addBizObj<InvoiceREC>();
    SourceFields source_{filter().panel()};
    // Takes effect in the editor, which receives it through editorParams().
    chk& unitOrder_ = appendOptions().add<chk>("Sort By Unit Order").remembered();
};

const FormClass<trans_recurrent_inv_add> entry{"trans_recurrent_inv_add"};
const FormClass<trans_recurrent_inv_edit> list{"trans_recurrent_inv_edit"};

}  // namespace
}  // namespace talvo
