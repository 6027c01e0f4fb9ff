// The base of the screens that work on one document: a heading, the inputs of one line, and the grid of its lines.
// The lines stay in the master business object, an `Invoice` or one of its relatives, until the document is saved.
//
// A screen fills `heading()`, `posting()`, the columns of `itemsN` and `totals()`. A "before" hook that answers false
// stops its operation without a further word.
#pragma once

#include "books/ledger/invoice.h"
#include "ui/controls/grid.h"
#include "ui/forms/frm_data.h"

namespace talvo {

enum class ItemAction { Add, Edit, Save, Cancel, Delete, New, Create };

class invoice_master : public frm_data {
public:
    explicit invoice_master(const FormOptions& options);

    void itemAdd();
    void itemEdit();
    void itemSave();
    void itemCancel();
    void itemDelete();
    void newInvoice();
    /// Posts the document, and starts the next one or closes.
    void save() override;
    void discardChanges() override;

    /// The master business object.
    template <class Document = b_Invoice>
    Document& document() const
    {
        return dynamic_cast<Document&>(*oBizObj);
    }
    /// Makes `field` an input of the line, which is copied to `column` when a line is added or saved, and back when
    /// one is edited. Amounts are shown without their sign. The input of `tran::glnum` must be `optional`.
    template <class T>
    T& carry(T& field, const AnyColumn& column)
    {
        inputs_.push_back({&field, column.qname()});
        return field;
    }

    /// Empty panels, from the top down.
    Panel& heading() const { return heading_; }
    Panel& posting() const { return posting_; }
    /// A row under the grid.
    Panel& totals() const { return totals_; }

    bool bItemEditMode = false;
    /// While Save & Close runs.
    bool bSaveAndClose = false;

protected:
    /// Refuses a line without an account.
    virtual bool onBeforeItemAdd();
    /// Asked before the line being edited is saved.
    virtual bool onBeforeItemSave() { return true; }
    /// Copies the inputs into the line, and the line into the inputs.
    virtual void onItemSave(Record& line);
    virtual void onItemEdit(const Record& line);
    /// After a line was added, saved or cancelled, and for a new document.
    virtual void onResetInputItems() {}
    virtual bool onBeforeItemEdit(const Record& /*line*/) { return true; }
    virtual void onAfterItemEdit(const Record& /*line*/) {}
    virtual bool onBeforeItemDelete(const Record& /*line*/) { return true; }
    /// The grid and the buttons are up to date: the place to show the totals.
    virtual void onItemActionComplete(ItemAction /*action*/) {}
    /// The document is empty: clear what is not kept for the next one, and place the focus.
    virtual void onNewInvoice() {}
    /// Copies the heading's inputs, ahead of `onBeforeSave`.
    virtual void onHeading(Heading& heading) = 0;
    /// Writes the new document in one transaction, and answers its key.
    virtual int post() { return document().addInvoice(); }

    /// Brings the grid and the buttons up to date.
    void completeItemAction(ItemAction action);
    /// It has a line, and none is being edited.
    bool isComplete() const { return !bItemEditMode && !itemsN.rows().empty(); }

    Record oItemInEdit;
    /// For `onAfterSave`.
    int postedInvId = 0;

private:
    struct Input {
        Control* field;
        QString column;
    };

    void addLineButtons();
    bool areInputsValid();
    Control* accountInput() const;
    std::optional<Record> currentItem();

    Panel& heading_ = body().column();
    Panel& posting_ = body().section("Posting");
    Panel& lineButtons_ = body().row();

public:
    Grid& itemsN = body().grid("Postings");

private:
    Panel& totals_ = body().totals();
    std::vector<Input> inputs_;
};

}  // namespace talvo
