/*
 * Takes a form from its admission to its release. `showModal` waits in an event loop of its own
 * until `release` has unloaded the form and ends that loop; a form framed inside the main window
 * is handed to that window for removal instead. The close box only asks `close`, which may decline
 * by not calling `release`.
 */
#include "ui/app/form_window.h"

#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/main_window.h"
#include "ui/app/task_manager.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QScreen>

namespace talvo {

FormWindow::FormWindow() = default;

FormWindow::~FormWindow()
{
    if (isAppRunning()) oTaskManager().remove(*this);
}

bool FormWindow::showModal()
{
    if (oApp().isEnding()) return false;
    // The owner is only borrowed: whoever made this form deletes it.
    setParent(dialogOwner(), Qt::Dialog);
    const auto disown = qScopeGuard([this] { setParent(nullptr, Qt::Dialog); });
    admitted_ = admitted_ || init();
    if (!admitted_) return false;

    if (!bClosable) setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    placeDialog(*this);

    TaskManager& tasks = oTaskManager();
    QEventLoop loop;
    waiting_ = &loop;
    open_ = true;
    tasks.modal_.push_back(this);
    show();
    activateWindow();
    tasks.activated(this);
    // The form may have been released while it was shown or activated. The `quit` sent then came
    // before the loop ran and is lost, so entering it now would wait for good.
    if (open_) loop.exec(QEventLoop::DialogExec);
    waiting_ = nullptr;
    release();
    tasks.activated(tasks.activeForm());
    return true;
}

void FormWindow::release()
{
    // The flag falls before `unload` runs, so a `release` called from there, or a second one
    // later, returns at once.
    if (!std::exchange(open_, false)) return;
    bSkipValid = true;
    guarded([this] { unload(); });
    oTaskManager().remove(*this);
    if (auto* window = qobject_cast<QMdiSubWindow*>(frame())) {
        oApp().mainWindow().removeForm(*window);
        return;
    }
    hide();
    if (parentWidget()) parentWidget()->activateWindow();
    if (waiting_) waiting_->quit();
}

QWidget* FormWindow::frame()
{
    return isWindow() ? this : parentWidget();
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (bClosable) guarded([this] { close(); });
}

}  // namespace talvo
