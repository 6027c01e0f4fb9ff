/*
 * Drives a form's record operations through its master business object and keeps the flags that
 * the data buttons go by. An operation asks its "before" hook first, then the object, then sets
 * the mode or position and refreshes, with its "after" hook behind that. bAddMode and bEditMode
 * are the shared state: enterEditMode() and leaveEditMode() set them, and the rules from
 * addDataButton() read them. Moves go through go() and moveBy() to bBof and bEof. Without a
 * business object the hooks and the mode still work alone.
 */
#include "ui/forms/frm_data.h"

#include "ui/app/error_manager.h"
#include "ui/app/task_manager.h"
#include "ui/controls/lookups.h"
#include "ui/controls/numeric.h"

namespace talvo {

frm_data::frm_data(const FormOptions& options) : frm(options), ReportPipeline(this)
{
    cReportName = options.layout;
}

// A vector does not promise the order in which it destroys its elements, so they are popped from
// the back one at a time.
frm_data::~frm_data()
{
    // Last made, first gone: a later object may use an earlier one.
    while (!bizObjs_.empty()) bizObjs_.pop_back();
}

void frm_data::add()
{
    if (!onBeforeAdd()) return;
    if (!oBizObj || oBizObj->newRecord()) enterEditMode(true);
    onAfterAdd();
    // enterEditMode() refreshed before onAfterAdd() ran, so what that hook filled in needs a
    // refresh of its own.
    refreshForm();
}

void frm_data::edit()
{
    if (!onBeforeEdit()) return;
    if (oBizObj) oBizObj->editRecord();
    // Passes the present add flag on, so an edit() during an add leaves it an add.
    enterEditMode(bAddMode);
    onAfterEdit();
}

void frm_data::save()
{
    if (!canBeSaved() || !onBeforeSave()) return;
    // Nothing to write: the object drops its edit and the form leaves the mode, without
    // onAfterSave() or the cancel hooks.
    if (!onHasDataChanged()) {
        if (oBizObj) oBizObj->cancel();
        return leaveEditMode();
    }
    // Only an edit has a record to write; other forms use a save to commit what their hooks have done.
    if (oBizObj && !(bEditMode ? oBizObj->saveRecord() : oBizObj->save())) return;
    // Not reached when the object refuses, so the entry then stays open for correction. The mode
    // is already off when onAfterSave() runs.
    leaveEditMode();
    onAfterSave();
}

void frm_data::cancel()
{
    if (!onBeforeCancel()) return;
    if (oBizObj) oBizObj->cancel();
    leaveEditMode();
    onAfterCancel();
}

void frm_data::deleteRecord()
{
    // The hook is asked first; if it refuses, the object is not called at all.
    if (!onBeforeDelete() || (oBizObj && !oBizObj->deleteRecord())) return;
    refreshForm();
    onAfterDelete();
}

void frm_data::recall()
{
    if (!onBeforeRecall() || (oBizObj && !oBizObj->recall())) return;
    refreshForm();
    onAfterRecall();
}

void frm_data::goTop()
{
    go(Step::Top);
}

void frm_data::goPrevious()
{
    go(Step::Previous);
}

void frm_data::goNext()
{
    go(Step::Next);
}

void frm_data::goBottom()
{
    go(Step::Bottom);
}

void frm_data::refreshForm()
{
    frm::refreshForm();
    onRefresh();
}

// Clears the mode directly instead of through leaveEditMode(), so there is no refresh, and no hook
// is asked.
void frm_data::discardChanges()
{
    if (oBizObj) oBizObj->cancel();
    bAddMode = bEditMode = false;
}

cmd& frm_data::addDataButton(Panel& panel, DataButton kind)
{
    // The operation is called through a member pointer, which still dispatches virtually: a form
    // that overrides save() gets its own version from the button.
    const auto button = [&](const char* caption, const char* tip, void (frm_data::*operation)()) -> cmd& {
        return panel.button(caption, [this, operation] { (this->*operation)(); }).tip(tip);
    };
    const auto browsing = [this] { return !bEditMode; };
    const auto editing = [this] { return bEditMode; };
    // These rules are evaluated later, again and again, so they read the flags through `this` and
    // do not copy them.
    const auto onRecord = [this] { return !bEditMode && !bIsTableEmpty; };
    const auto canGoBack = [this] { return !bEditMode && !bBof; };
    const auto canGoOn = [this] { return !bEditMode && !bEof; };

    using enum DataButton;
    switch (kind) {
    case Add: return button("&1 Add", "Add a record to table", &frm_data::add).enabledWhen(browsing);
    case Edit: return button("&2 Edit", "Edit current record", &frm_data::edit).enabledWhen(onRecord);
    case Save: return button("Save", "Save", &frm_data::save).enabledWhen(editing);
    case Cancel: return button("Cancel", "Cancel", &frm_data::cancel).cancels().enabledWhen(editing);
    case Delete:
        // Copies onRecord into the rule, because the local is gone by the time the rule is asked.
        return button("&3 Delete", "Mark current record for deletion", &frm_data::deleteRecord).enabledWhen([=, this] {
            return onRecord() && !bIsDeleted;
        });
    case Recall:
        // Never usable together with Delete, whose key it has.
        return button("&3 Recall", "Recall a record marked for deletion", &frm_data::recall)
            .sharesKey()
            .enabledWhen([=, this] { return onRecord() && bIsDeleted; });
    case Close: return button("Close", "Close", &frm_data::close).cancels().enabledWhen(browsing);
    case ExitCancel: return addExitCancel(panel);
    case Continue:
        return button("&2 Continue", "Add another record to the same invoice", &frm_data::continueEntry)
            .enabledWhen([this] { return bCanContinue && !bEditMode; });
    case First: return button("First", "First", &frm_data::goTop).enabledWhen(canGoBack);
    case Prior: return button("Prior", "Previous", &frm_data::goPrevious).enabledWhen(canGoBack);
    case Next: return button("Next", "Next", &frm_data::goNext).enabledWhen(canGoOn);
    case Last: return button("Last", "Last", &frm_data::goBottom).enabledWhen(canGoOn);
    case View: return panel.button("View", [this] { request(ReportMode::View); });
    case Print: return panel.button("Print", [this] { request(ReportMode::Print); });
    case File: return panel.button("File", [this] { request(ReportMode::File); });
    // Handled below the switch, since this button also needs a field to hold its value.
    case Margin: break;
    }
    // The margin is kept in a hidden field, so that it is remembered with the others.
    auto& margin = buttons().add<txtnumeric>("", "9.999").initially(0.25_d).remembered();
    // Replaces the object name that Panel::addControl() took from the accessible name.
    margin.setObjectName("txtMargin");
    margin.hide();
    return panel.button("Margin", [this, &margin] { askMargin(margin); });
}

cmd& frm_data::addExitCancel(Panel& panel)
{
    struct Captions {
        QString browsing;  // With the access key that the form gave it.
        bool editing = false;
    };
    // Shared by the click and the refresh handler, both of which outlast this call.
    auto captions = std::make_shared<Captions>();
    cmd& exit = panel.button("&0 Exit").tip("Exit\\Cancel").cancels();
    // Goes by what the button last showed, not by bEditMode, so that a click does what the caption
    // says.
    exit.onClick([this, captions] { captions->editing ? cancel() : close(); });
    exit.onRefresh([this, &exit, captions] {
        // Acts only on a change of mode. A second refresh during an edit would otherwise save
        // "Cancel" as the browsing caption, and the button would never read "Exit" again.
        if (bEditMode == captions->editing) return;
        captions->editing = bEditMode;
        if (bEditMode) captions->browsing = exit.text();
        exit.caption(bEditMode ? "Cancel" : captions->browsing);
    });
    return exit;
}

Move frm_data::moveBy(Step step)
{
    if (!oBizObj) return Move::Refused;
    switch (step) {
    case Step::Top: return oBizObj->goTop();
    case Step::Previous: return oBizObj->goPrevious();
    case Step::Next: return oBizObj->goNext();
    case Step::Bottom: break;
    }
    return oBizObj->goBottom();
}

bool frm_data::canBeSaved()
{
    if (validateInput() && formValid()) return true;
    dialogs().inform("Form cannot be saved with Invalid Data.");
    return false;
}

void frm_data::enterEditMode(bool adding)
{
    // The flags come before the refresh because the button rules read them.
    bAddMode = adding;
    bEditMode = true;
    refreshForm();
    setFirst();
}

void frm_data::leaveEditMode()
{
    bAddMode = bEditMode = false;
    refreshForm();
}

QString frm_data::reportCompany()
{
    // The first company lookup among the controls decides; a form without one gives an empty text.
    for (const Control* control : controls()) {
        if (const auto* company = dynamic_cast<const lookup::company*>(control)) return company->get_description();
    }
    return {};
}

bool frm_data::load()
{
    try {
        onFormLoadBizObj();
        return true;
    } catch (const Error& failure) {
        // Only an Error is reported and turned into false; other exceptions pass on to the caller.
        oErrorManager().handleException(failure, name());
        dialogs().warn("Error loading form data.");
        return false;
    }
}

void frm_data::closeEvent(QCloseEvent* event)
{
    // Only the edit of an existing record blocks closing here; during an add the base class
    // decides.
    if (!bEditMode || bAddMode) return frm::closeEvent(event);
    event->ignore();
    dialogs().warn(R"(Form cannot be closed until you "Save" or "Cancel" the current edit.)");
}

void frm_data::go(Step step)
{
    if (!onBeforeGo(step)) return;
    const Move move = moveBy(step);
    // A refused move leaves bBof and bEof as they were and skips the refresh and onAfterGo().
    if (move == Move::Refused) return;
    // Top and Bottom settle both flags by themselves; for the other steps the result counts. Next
    // that answers AtEnd gives bBof false and bEof true, while Top gives bBof true and bEof false
    // whatever the object answered.
    bBof = step == Step::Top || (step != Step::Bottom && move == Move::AtBeginning);
    bEof = step == Step::Bottom || (step != Step::Top && move == Move::AtEnd);
    refreshForm();
    onAfterGo(step);
}

void frm_data::request(ReportMode mode)
{
    reportIt(mode);
    get_controlsState();
}

void frm_data::askMargin(txtnumeric& margin)
{
    const auto chosen = oTaskManager().loadFormClassRetVal<Decimal>("getmargin", {margin.get_value()});
    // Without a choice both the field and editedMargin keep their values.
    if (!chosen) return;
    margin.set_value(*chosen);
    editedMargin = chosen;
}

}  // namespace talvo
