// The template of the dialogs that change one stored document. Nothing is written before OK, and nothing at all when
// someone else has saved or deleted the document meanwhile.
//
//     const FormClass<ap_inv_edit_edit, Record> form{"ap_inv_edit_edit"};
//     if (editDocument("ap_inv_edit_edit", row)) showItAgain();
#pragma once

#include "ui/templates/invoice_master.h"

namespace talvo {

struct SavedDocument {
    bool bDidDeleteItem;
};

/// Opens the dialog of that name on the document of `row`. Nothing when it was not saved.
std::optional<SavedDocument> editDocument(const QString& form, const Record& row);

class invoice_edit : public invoice_master {
public:
    /// `row` has the document's `comp` and `inv_id`. The line with its `tran_id`, if it has one, is selected.
    invoice_edit(const FormOptions& options, Record row);

    /// OK: asks `formValid` and `onBeforeSave`, but not the fields.
    void save() override;
    /// Cancel.
    void close() override;
    void discardChanges() override { bDidChangeData_ = false; }

protected:
    /// Fills the heading's inputs from the document as it was loaded.
    virtual void showHeading(const Heading& heading) = 0;
    /// OK came too late. Says so, and leaves the dialog open.
    virtual void onInvoiceChanged();

    /// The description to offer for a newly chosen account of that name.
    QString descriptionFor(const QString& accountName) const;

    // A dialog that overrides one of these calls it too.
    bool onInit() override;
    void onAfterFormCreated() override;
    bool onBeforeItemEdit(const Record& line) override;
    void onItemActionComplete(ItemAction action) override;

    const Record oInvoice;

private:
    bool bDidChangeData_ = false;
    bool bDidDeleteItem_ = false;
    bool bDidSave_ = false;
};

}  // namespace talvo
