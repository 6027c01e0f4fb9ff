/*
 * Takes a form from its name to an open window and keeps the lists that tell what is open: aForms_
 * for the modeless forms, modal_ for the dialogs. loadForm goes down the modal or the modeless
 * path, and both build the form in makeForm, which answers null once the user has been told of a
 * failure. What concerns every open form goes through forms(), and remove takes a form out of both
 * lists. lastActivated_ keeps one form from being activated twice in a row.
 */
#include "ui/app/task_manager.h"

#include "data/exceptions.h"
#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/form_window.h"
#include "ui/app/main_window.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace talvo {
namespace {

/// Null, after the user has been told, when one of the form's business objects cannot have its table.
std::unique_ptr<FormWindow> makeForm(const QString& name, const FormParams& params)
{
    try {
        return createForm(name, params);
    } catch (const myException& failure) {
        oErrorManager().handleException(failure, name);
        oApp().dialogs().warn("Error loading form data.");
        return nullptr;
    }
}

}  // namespace

void TaskManager::loadForm(const QString& name, FormType type, const FormParams& params)
{
    if (FormWindow* active = activeForm()) active->bSkipValid = true;
    if (type == FormType::Modal)
        loadFormClassModal(name, params);
    else
        loadFormClassModeless(name, params);
}

std::any TaskManager::loadFormClassModal(const QString& name, const FormParams& params)
{
    const std::unique_ptr<FormWindow> form = makeForm(name, params);
    // vRetVal is copied out before the unique_ptr destroys the form. A form that was not made, or
    // whose showModal answers false, gives an empty any.
    return form && form->showModal() ? form->vRetVal : std::any();
}

void TaskManager::loadFormClassModeless(const QString& name, const FormParams& params)
{
    MainWindow& mainWindow = oApp().mainWindow();
    if (FormWindow* open = find(name); open && !open->bCanMultiOpen) {
        mainWindow.bringToFront(*open);
        return;
    }
    std::unique_ptr<FormWindow> made = makeForm(name, params);
    if (!made) return;
    // The main window takes no input while a dialog waits, so a form opened from one is a dialog too.
    if (made->bModal || !modal_.empty()) {
        made->showModal();
        return;
    }
    // Taken before the move below, which leaves `made` null.
    FormWindow& form = *made;
    std::unique_ptr<QMdiSubWindow> window = mainWindow.frameForm(std::move(made));
    // The frame still belongs to the unique_ptr here, so a failed init destroys it, and no row has
    // been added yet.
    if (!form.init()) return;
    // Marked open and entered in the list before the show, so that code running during the show
    // already finds the form.
    form.admitted_ = form.open_ = true;
    aForms_.push_back({name.toLower(), &form});
    mainWindow.showForm(*window.release());
    // The show may have closed the form again, hence the second look at the flag.
    if (form.open_) activated(&form);
}

FormWindow* TaskManager::find(const QString& name) const
{
    const auto row = std::ranges::find(aForms_, name.toLower(), &Row::name);
    return row == aForms_.end() ? nullptr : row->form;
}

std::vector<FormWindow*> TaskManager::forms() const
{
    std::vector<FormWindow*> all;
    for (const Row& row : aForms_) all.push_back(row.form);
    all.insert(all.end(), modal_.begin(), modal_.end());
    return all;
}

FormWindow* TaskManager::activeForm() const
{
    return modal_.empty() ? oApp().mainWindow().frontForm() : modal_.back();
}

bool TaskManager::areDataFormsOpen(const FormWindow* except) const
{
    return std::ranges::any_of(forms(), [&](const FormWindow* form) { return form != except && form->isDataForm(); });
}

void TaskManager::setNeedToRequery(bool need)
{
    for (FormWindow* form : forms()) form->bNeedToRequery = need;
}

void TaskManager::closeAll()
{
    const std::vector<FormWindow*> open = forms();
    // A QPointer turns null when its form is destroyed, so closing one form may take others with
    // it.
    for (const QPointer<FormWindow>& form : std::vector<QPointer<FormWindow>>(open.rbegin(), open.rend())) {
        if (!form || !form->isOpen()) continue;
        form->bSkipValid = true;
        guarded([&] {
            form->discardChanges();
            form->close();
        });
        // Tested again, because close() may have destroyed the form.
        if (form) form->release();
    }
}

void TaskManager::activated(FormWindow* form)
{
    if (!form || !form->isOpen() || form == lastActivated_ || oApp().isEnding()) return;
    if (!modal_.empty() && form != modal_.back()) return;
    // Set before activate() runs, so that a nested report of the same form ends at the first test.
    lastActivated_ = form;
    guarded([form] { form->activate(); });
}

void TaskManager::remove(FormWindow& form)
{
    std::erase_if(aForms_, [&](const Row& row) { return row.form == &form; });
    std::erase(modal_, &form);
    if (lastActivated_ == &form) lastActivated_ = nullptr;
}

}  // namespace talvo
