// A form that works on the books: its business objects, the operations on their records, and its report.
//
//     InvoiceAP& invoices_ = addBizObj<InvoiceAP>();
//
// Each operation has hooks. A "before" hook that answers false stops it without a further word. A save or delete
// that fails throws before the mode changes, so the entry stays as it was typed and no "after" hook runs.
#pragma once

#include "data/bo.h"
#include "ui/forms/frm.h"
#include "ui/printing/report_pipeline.h"

namespace talvo {

/// The buttons that run a data form's operations and follow its state. Add, Edit, Delete, Recall, ExitCancel and
/// Continue come with a digit for an access key ("1 Add"); a form that gives them its own caption gives up the digit.
enum class DataButton {
    Add,
    Edit,
    Save,
    Cancel,
    Delete,
    Recall,
    Close,
    /// "0 Exit", which closes the form; while a record is being added or edited, "Cancel", which cancels that.
    ExitCancel,
    /// Adds another record to the same document, where the form has `bCanContinue`.
    Continue,
    First,
    Prior,
    Next,
    Last,
    Margin,
    View,
    Print,
    File
};

class frm_data : public frm, public ReportPipeline {
public:
    explicit frm_data(const FormOptions& options = {});
    ~frm_data() override;

    virtual void add();
    virtual void edit();
    virtual void save();
    virtual void cancel();
    virtual void deleteRecord();
    virtual void recall();
    virtual void goTop();
    virtual void goPrevious();
    virtual void goNext();
    virtual void goBottom();
    /// What Continue does.
    virtual void continueEntry() {}

    void refreshForm() override;
    void discardChanges() override;
    bool isDataForm() const override { return true; }

    /// Makes a business object in the form's session. The first one is the master, `oBizObj`.
    template <class Object, class... Arguments>
    Object& addBizObj(Arguments&&... arguments)
    {
        auto object = std::make_shared<Object>(session(), std::forward<Arguments>(arguments)...);
        if constexpr (std::is_base_of_v<bo, Object>) {
            if (!oBizObj) oBizObj = object.get();
        }
        bizObjs_.push_back(object);
        return *object;
    }
    /// With its usual caption, tip and rule. `cmd::enableIt(false)` withdraws the permission to use it.
    cmd& addDataButton(Panel& panel, DataButton kind);
    cmd& addDataButton(DataButton kind) { return addDataButton(buttons(), kind); }

    bo* oBizObj = nullptr;
    // What the data buttons go by.
    bool bBof = false;
    bool bEof = false;
    bool bIsTableEmpty = false;
    bool bIsDeleted = false;
    /// Whether Continue may be used.
    bool bCanContinue = false;

protected:
    enum class Step { Top, Previous, Next, Bottom };

    /// Runs before the password is asked. A failure in it keeps the form from opening.
    virtual void onFormLoadBizObj() {}
    virtual void onRefresh() {}
    virtual bool onBeforeAdd() { return true; }
    virtual void onAfterAdd() {}
    virtual bool onBeforeEdit() { return true; }
    virtual void onAfterEdit() {}
    virtual bool onBeforeSave() { return true; }
    /// False turns a save into a cancel.
    virtual bool onHasDataChanged() { return true; }
    virtual void onAfterSave() {}
    virtual bool onBeforeCancel() { return true; }
    virtual void onAfterCancel() {}
    virtual bool onBeforeDelete() { return true; }
    virtual void onAfterDelete() {}
    virtual bool onBeforeRecall() { return true; }
    virtual void onAfterRecall() {}
    virtual bool onBeforeGo(Step /*step*/) { return true; }
    virtual void onAfterGo(Step /*step*/) {}

    /// Makes one move: in the master table, unless the form lists rows of its own.
    virtual Move moveBy(Step step);
    /// `validateInput` and `formValid`; when they refuse, says that the form cannot be saved.
    bool canBeSaved();
    /// Sets the mode and refreshes; on entering it, places the focus.
    void enterEditMode(bool adding);
    void leaveEditMode();

    /// What View, Print and File do: the report, after which the choices are stored.
    virtual void request(ReportMode mode);
    QString reportCompany() override;
    bool load() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void go(Step step);
    void askMargin(txtnumeric& margin);
    cmd& addExitCancel(Panel& panel);

    std::vector<std::shared_ptr<void>> bizObjs_;
};

}  // namespace talvo
