// The ledger's rows of every origin: finding and printing them, and changing or deleting their documents.
#include "books/ledger/hand_edit.h"
#include "books/mods/m_invoice.h"
#include "catalogue/install.h"
#include "screens/transactions/journal_fields.h"
#include "ui/screen.h"
#include "ui/templates/invoice_edit.h"
#include "ui/templates/invoice_list.h"

namespace talvo {
namespace {

// Shows one ledger row in a grid whose cells can be typed over. The dialog works on its own copy
// and saves nothing: the caller reads edited() after run() has succeeded.
class trans_rec_edit : public frm_dialog {
public:
    explicit trans_rec_edit(const Record& row) : frm_dialog({.caption = "Edit Record"})
    {
        constexpr int charactersAcross = 160;
        // The width follows the font: with digits 8 pixels wide, 160 of them make 1280 pixels.
        body().setMinimumWidth(charactersAcross * fontMetrics().horizontalAdvance('0'));
        grid_.editable<txt>("Docnum", tran::docnum);
        grid_.editable<txtnumeric>("Doctype", tran::doctype, "99");
        grid_.editable<txt>("Glnum", tran::glnum);
        grid_.editable<txt>("CD", tran::cd);
        grid_.editable<txtnumeric>("Amount", tran::gltranamt);
        grid_.editable<txt>("Description", tran::desc);
        grid_.editable<date_calendar>("Trand Date", tran::trandt);
        grid_.editable<txt>("Type", tran::typ);
        grid_.editable<txt>("Reference", tran::reference);
        grid_.editable<txt>("Lease", tran::lease);
        grid_.editable<txt>("Prod", tran::prod);
        grid_.editable<txtnumeric>("Produnits", tran::produnits);
        grid_.editable<txtnumeric>("Uprice", tran::uprice);
        grid_.editable<txtnumeric>("Status", tran::status, "9");
        grid_.editable<txt>("Chknum", tran::chknum);
        grid_.editable<txt>("Company No.", tran::comp);
        grid_.bCanSort = false;
        grid_.setVisibleRows(2);
        // The grid takes a cursor, not a record, so the row is put alone into one that has the
        // same schema.
        Cursor copy(row.schema());
        copy.append(row);
        grid_.setRows(std::move(copy));
    }

    // The constructor puts exactly one row into the grid, so index 0 exists.
    const Record& edited() const { return grid_.rows()[0]; }

private:
    Grid& grid_ = body().grid("Record");
};

/// Empty for a row that only Edit Record can change.
QString editorOf(const Record& row)
{
    // The names returned here are those under which the editors are registered, so both must
    // change together. tran_code1 is looked at only when tran_code is none of the four above it.
    switch (row[tran::tran_code]) {
    case TranCode::AP: return "ap_inv_edit_edit";
    case TranCode::AR: return "ar_inv_edit_edit";
    case TranCode::GL:
    case TranCode::QuickCheck: return "trans_inv_edit_edit";
    default: return row[tran::tran_code1] == SubCode::RevenueCheck ? "trans_inv_edit_edit" : "";
    }
}

// The grid shows single rows, but most actions work on the document that a row belongs to, found
// by its inv_id. Only editRecord changes one row by its tran_id.
class trans_list : public invoice_list {
public:
    trans_list()
        : invoice_list({.caption = "Transaction Listing", .layout = "TranList.frx"},
                       {.title = "Transaction Filter", .zeroBalance = false})
    {
        addFilters();
        addColumns();
        // Asked again whenever a control needs its state, so the menu items and data buttons
        // follow the rows that are in the list at that time.
        const auto listed = [this] { return hasData(); };
        grdSummary.onActivate = [this] { edit(); };
        grdSummary.addMenuItem(
            "Edit Invoice...", [this] { edit(); }, listed);
        grdSummary.addMenuItem(
            "Edit Record...", [this] { editRecord(); }, listed);
        Panel& actions = page().row();
        addRowButton(actions, "Edit Invoice", [this] { edit(); }).icon("document-edit");
        addRowButton(actions, "Delete Invoice", [this] { deleteRecord(); }).icon("edit-delete");
        for (const DataButton button : {DataButton::Margin, DataButton::View, DataButton::Print, DataButton::File})
            addDataButton(button).enabledWhen(listed);
    }

    void edit() override
    {
        if (!hasData()) return;
        // A copy, because its inv_id is still needed after the editor has closed.
        const Record row = *grdSummary.current();
        // Payroll rows go straight to the record editor. This test has to precede the next one,
        // which would turn them away with a message, as editorOf has no editor for them.
        if (row[tran::tran_code] == TranCode::Payroll) return editRecord();
        if (editorOf(row).isEmpty()) return dialogs().inform("Use 'Edit Record' to edit this entry.");
        // The rows are read again only when the editor reports a change.
        if (editDocument(editorOf(row), row)) showAgain(row[tran::inv_id]);
    }

    void deleteRecord() override
    {
        // The inv_id is passed, not the tran_id, so the whole document is meant and not just the
        // current row.
        if (hasData()) deletePosted((*grdSummary.current())[tran::inv_id]);
    }

    void clearFilter() override
    {
        invoice_list::clearFilter();
        // Clearing the filter also changes the type, so the source fields have to be matched to it
        // again.
        source_.followType();
    }

private:
    void addFilters()
    {
        source_.addTo(filter());
        // The typed text is matched with the start of the reference: "AB" finds "AB100" as well as
        // "AB200".
        filter().test(source_.freeText.length(5).upper().remembered(), tran::reference, Comparison::StartsWith);
        filter().exact<txt1char>("Credit/Debit", tran::cd, "CD ");
        filter().prefix<lookup::unit>("Unit", tran::lease).remembered(false);

        // The filter fields added after this line go to the right-hand panel, so moving a field
        // across it moves it on the screen.
        filter().in(filterRight());
        // The setting is read while the form is being built, so a change to it shows when the form
        // is next opened.
        installSettings(*this)[install::trangldrop] ? addAccountLookups() : addAccountRange();
        // Both date fields are kept in members because onGetReportCursor prints their values as
        // the period of the report.
        from_ = &filter().atLeast<date_calendar>("Tran Date Range", tran::trandt).startsAt(DefaultDate::Earliest);
        to_ = &filter().beside().atMost<date_calendar>("to", tran::trandt).startsAt(DefaultDate::Latest);
        to_->displayName("Ending Tran Date");
        addIdRange();
        filter().matching<txt>("Description", tran::desc).length(20);
        filterRight().note("***Case Sensitive***");
    }

    /// Zero sets no bound.
    void addIdRange()
    {
        txtnumeric& first = filterRight().add<txtnumeric>("ID Range", "99999999").remembered();
        txtnumeric& last = filterRight().beside().add<txtnumeric>("to", "99999999").remembered();
        // The expression reads the fields when the filter is applied, not here. An empty Condition
        // adds no restriction: 500 to 0 gives every ID from 500 upwards, and 0 to 0 gives all.
        filter().addToFilterExpression([&first, &last] {
            return (first.integer() == 0 ? Condition() : tran::tran_id >= first.integer()) &&
                   (last.integer() == 0 ? Condition() : tran::tran_id <= last.integer());
        });
    }

    void addAccountLookups() { filter().range<lookup::gl>("Beg G/L Num", "End G/L Num", tran::glnum); }

    /// "3" to "3" takes all the accounts that begin so.
    void addAccountRange()
    {
        filter().atLeast<txt>("G/L Number Range", tran::glnum);
        txt& last = filterRight().beside().add<txt>("to").like(tran::glnum).remembered();
        filter().addToFilterExpression([&last] {
            const QString bound = last.get_value().trimmed();
            // A longer number sorts after its own beginning, so "41500" is greater than "41" and
            // the first test alone would drop it. With "3" to "41" the second test brings it in,
            // while "42000" stays out. A blank upper field sets no bound.
            return bound.isEmpty() ? Condition() : tran::glnum <= bound || startsWith(tran::glnum, bound);
        });
    }

    void addColumns()
    {
        Grid& list = grdSummary;
        // Rows with the same document number are ordered by company.
        list.column("Docnum", tran::docnum).thenBy({tran::comp});
        list.column("Doctype", tran::doctype);
        list.column("Glnum", tran::glnum);
        list.column("CD", tran::cd).centered().unsorted();
        list.column("Gltranamt", tran::gltranamt);
        list.column("Description", tran::desc).width(30);
        list.column("Tran Date", tran::trandt);
        list.column("Type", tran::typ).centered().unsorted();
        list.column("Reference", tran::reference);
        list.column("Lease", tran::lease);
        list.column("Prod", tran::prod).centered().unsorted();
        list.column("Produnits", tran::produnits).blankZero().unsorted();
        list.column("Prod Date", tran::proddt).unsorted();
        list.column("Uprice", tran::uprice).blankZero().unsorted();
        list.column("Status", tran::status).centered().unsorted();
        list.column("Chknum", tran::chknum).unsorted();
        list.column("ID", tran::tran_id);
        list.column("Tran code", tran::tran_code).unsorted();
    }

    void onAfterFormCreated() override { source_.followType(); }
    Cursor getRows(const Condition& where) override { return ledger_.getViewDetailX(where); }

    // The report is made from the rows in the grid, in the order the user has sorted them, and not
    // from a new search. An unsorted list is printed by tran_id.
    Cursor onGetReportCursor(ReportManager& manager) override
    {
        manager.set("BegDate", from_->get_valueAsChar()).set("EndDate", to_->get_valueAsChar());
        const std::vector<SortKey>& order = grdSummary.cCurrentOrder();
        return ledger_.getReport_TranListing(grdSummary.rows(),
                                             order.empty() ? std::vector<SortKey>{tran::tran_id} : order);
    }

    void editRecord()
    {
        // The row is read afresh from the ledger, so the dialog starts from its present values and
        // not from those listed. None is found if it has been deleted since.
        const std::optional<Record> row = ledger_.findRow((*grdSummary.current())[tran::tran_id]);
        if (!row) return dialogs().warn("Invoice has changed");
        trans_rec_edit dialog(*row);
        if (!dialog.run()) return;
        saveHandEdit(ledger_, dialog.edited());
        // Uses the inv_id from before the edit. Other rows of the document are read again too.
        showAgain((*row)[tran::inv_id]);
    }

    /// The document's rows stay in their places. Those that were added or removed wait for the next Get Data.
    void showAgain(int invId)
    {
        // The loop variable is a reference, so assign() changes the grid's own row. A row whose
        // tran_id is no longer in the ledger keeps its old values on the screen.
        for (Record& shown : grdSummary.rows()) {
            if (shown[tran::inv_id] != invId) continue;
            if (const std::optional<Record> now = ledger_.findRow(shown[tran::tran_id])) shown.assign(*now);
        }
        grdSummary.rowsChanged();
    }

    Invoice& ledger_ = addBizObj<Invoice>();
    SourceFields source_{filter().panel()};
    // Both stay null until addFilters(), which the constructor calls, has created the fields.
    date_calendar* from_ = nullptr;
    date_calendar* to_ = nullptr;
};

const FormClass<trans_list> form{"trans_list"};

}  // namespace
}  // namespace talvo
