// Finding the filed documents of one kind: showing, deleting, correcting, and the notes kept on each.
// The four listings differ only in the table below.
#include "books/mods/m_scanned.h"
#include "catalogue/scanned.h"
#include "ui/app/viewers.h"
#include "ui/screen.h"
#include "ui/templates/invoice_list.h"

#include <optional>

namespace talvo {
namespace {

// What sets one listing apart from the others. scan_list holds it by reference, so it must live as
// long as the form does.
struct ListKind {
    QString caption;
    QString typ;
    QString number;     ///< The header of the first column, and the label of its filter.
    QString reference;  ///< The header of the second column.
    bool notes = true;
    // Has remove() delete the notes along with the document. Only ownerList sets it.
    bool deletesNotes = false;
};

const ListKind vendorList{"Vendor Scanned Document Listing", scanned::kind::vendor, "Invoice", "Vendor #", false};
const ListKind ownerList{"Owner Scanned Document Listing", scanned::kind::owner, "Document #", "Owner #", true, true};
const ListKind unitList{"Unit Scanned Document Listing", scanned::kind::unit, "Document #", "Unit #"};
const ListKind employeeList{"Employee Scanned Document Listing", scanned::kind::employee, "Document #", "Employee #"};

// Lists the filed documents that meet the filter and acts on the current one. The template's
// filter reaches getRows() as a condition, and the rows come from scans_. Deleting fetches the
// list again, whereas a correction refreshes just its own row. Reference is the lookup class used
// to filter by party.
template <class Reference>
class scan_list : public invoice_list {
public:
    explicit scan_list(const ListKind& kind)
        : invoice_list({.caption = kind.caption, .saveState = true},
                       {.title = "Document Filter", .invoicePrompt = kind.number, .zeroBalance = false}),
          kind_(kind)
    {
        filter().template exact<Reference>(scanned::reference).optional();
        // The two dates start at opposite extremes, so the range narrows the list only once the
        // user changes one of them.
        filter()
            .in(filterRight())
            .template atLeast<date_calendar>("Tran Date Range", scanned::trandt)
            .startsAt(DefaultDate::Earliest);
        filter()
            .in(filterRight())
            .beside()
            .template atMost<date_calendar>("to", scanned::trandt)
            .startsAt(DefaultDate::Latest);

        // Each column sorts by its own field and then by comp, which settles the order of rows
        // sharing a number, reference, date or name.
        grdSummary.column(kind.number, scanned::docnum).sortBy({scanned::docnum, scanned::comp});
        grdSummary.column(kind.reference, scanned::reference).sortBy({scanned::reference, scanned::comp});
        grdSummary.column("Tran Date", scanned::trandt).sortBy({scanned::trandt, scanned::comp});
        grdSummary.column("Document Name", scanned::docname).sortBy({scanned::docname, scanned::comp}).stretch();
        grdSummary.onActivate = [this] { editRecord(); };
        grdSummary.addMenuItem(
            "Edit Record...", [this] { editRecord(); }, [this] { return hasData(); });

        addRowButton("View / Print", [this] { view(); }).tip("Display File Maintenance Report");
        addRowButton("Delete", [this] { remove(); }).tip("Mark current record for deletion");
        if (kind.notes)
            addRowButton("Add Notes", [this] { addNotes(); }).tip("Add or Edit Notes for the Scanned Document");
    }

private:
    // Adds the listing's own type to whatever the filter asks, which keeps documents of the other
    // kinds out of the grid.
    Cursor getRows(const Condition& where) override
    {
        return scans_.getViewDetailX(where && scanned::typ == kind_.typ);
    }

    // Needs a current row, since the pointer from current() is followed as it is.
    QString docname() { return (*grdSummary.current())[scanned::docname].trimmed(); }

    void view()
    {
        // Comes before pathOf(), so that the path is asked for after any move.
        scans_.moveLooseDocuments(docname());
        pdf_View(scans_.pathOf(docname()));
    }

    void remove()
    {
        if (!confirmDeletion("Are you sure you want to delete this record?")) return;
        const Record row = *grdSummary.current();
        // The row goes even where its files cannot, and the list shows that before the words that say why.
        std::optional<Error> failure;
        try {
            scans_.deleteDocument(row[scanned::docname]);
        } catch (const Error& refusal) {
            failure = refusal;
        }
        // A separate try, so that a refusal over the document does not stop the notes from being
        // deleted. If both fail, the first reason is the one thrown, once the list has been
        // fetched again.
        try {
            if (kind_.deletesNotes) scans_.deleteNotes(row[scanned::notes]);
        } catch (const Error& refusal) {
            if (!failure) failure = refusal;
        }
        getViews();
        if (failure) throw *failure;
    }

    void addNotes()
    {
        const QString notes = (*grdSummary.current())[scanned::notes].trimmed();
        if (scans_.notesPathOf(notes).isEmpty()) {
            dialogs().warn("This document was filed without a notes file.");
            return;
        }
        oTaskManager().loadForm("scan_notes", FormType::Modal, {notes});
    }

    void editRecord()
    {
        // Activating a row comes straight here, without the hasData() test that guards the menu
        // item.
        if (!hasData()) return;
        const Record row = *grdSummary.current();
        // The dialog answers true from its OK; closing it with no result counts as false and
        // leaves the row alone.
        if (!oTaskManager().loadFormClassRetVal<bool>("vendor_scan_rec_edit", {row}).value_or(false)) return;
        // Read back under the old name, which the dialog does not let the user edit. The query is
        // not run again, so a corrected row stays in view even if it no longer meets the filter.
        if (const std::optional<Record> saved = scans_.getDocRecord(row[scanned::docname])) {
            grdSummary.current()->assign(*saved);
            grdSummary.rowsChanged();
        }
    }

    const ListKind& kind_;
    Scanned& scans_ = addBizObj<Scanned>();
};

class vendor_scan_list : public scan_list<lookup::vendor> {
public:
    vendor_scan_list() : scan_list(vendorList) {}
};

class owner_scan_list : public scan_list<lookup::owner> {
public:
    owner_scan_list() : scan_list(ownerList) {}
};

class unit_scan_list : public scan_list<lookup::unit> {
public:
    unit_scan_list() : scan_list(unitList) {}
};

class employee_scan_list : public scan_list<lookup::employee> {
public:
    employee_scan_list() : scan_list(employeeList) {}
};

// The names by which the View/Edit entries of the menu ask for these forms.
const FormClass<vendor_scan_list> vendorForm{"vendor_scan_list"};
const FormClass<owner_scan_list> ownerForm{"owner_scan_list"};
const FormClass<unit_scan_list> unitForm{"unit_scan_list"};
const FormClass<employee_scan_list> employeeForm{"employee_scan_list"};

}  // namespace
}  // namespace talvo
