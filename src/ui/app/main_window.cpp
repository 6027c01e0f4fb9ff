#include "ui/app/main_window.h"

#include "base/dates.h"
#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/form_window.h"
#include "ui/app/task_manager.h"

#include <QtWidgets>

namespace talvo {
namespace {

constexpr int cascadeStep = 24;
constexpr int cascadeLength = 6;

FormWindow* formIn(const QMdiSubWindow* frame)
{
    return frame ? static_cast<FormWindow*>(frame->widget()) : nullptr;
}

/// `box`, shrunk and moved as little as will put it inside `room`. Its top left corner always is.
QRect fitted(QRect box, const QRect& room, QSize least)
{
    box.setSize(box.size().boundedTo(room.size()).expandedTo(least));
    box.moveLeft(std::max(room.left(), std::min(box.left(), room.right() + 1 - box.width())));
    box.moveTop(std::max(room.top(), std::min(box.top(), room.bottom() + 1 - box.height())));
    return box;
}

QLabel* addStatusLabel(QStatusBar& bar)
{
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(10, 0, 10, 0);
    bar.addPermanentWidget(label);
    return label;
}

}  // namespace

/// From Alt going down, whether another key or a click comes before it comes up. It hears each event ahead of the
/// forms, which keep the letters that they underline to themselves.
class LoneAlt : public QObject {
public:
    explicit LoneAlt(std::function<void()> letGoAlone) : letGoAlone_(std::move(letGoAlone)) {}

    /// Also where an Alt that went up in another program, or in a window that a dialog shut out, left it watching.
    /// It goes in front of the filters again each time, since a form that has opened meanwhile has put its own first,
    /// and a letter that the form took unheard would leave Alt alone.
    void watch()
    {
        alone_ = true;
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        const auto keyOf = [event] { return static_cast<const QKeyEvent*>(event)->key(); };
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: alone_ = alone_ && keyOf() == Qt::Key_Alt; break;
        case QEvent::MouseButtonPress: alone_ = false; break;
        case QEvent::KeyRelease:
            if (keyOf() != Qt::Key_Alt) break;
            qApp->removeEventFilter(this);
            if (alone_) letGoAlone_();
            break;
        default: break;
        }
        return false;
    }

private:
    std::function<void()> letGoAlone_;
    bool alone_ = false;
};

MainWindow::MainWindow()
    : desk_(new QMdiArea), workstation_(addStatusLabel(*statusBar())), dataDirectory_(addStatusLabel(*statusBar())),
      workingDate_(addStatusLabel(*statusBar()))
{
    setWindowTitle(programTitle);
    setContextMenuPolicy(Qt::NoContextMenu);
    dataDirectory_->setMinimumWidth(1);  // A long path must not widen the window.
    desk_->setBackground(QColor(0xD3, 0xDA, 0xE1));
    desk_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    desk_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    desk_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    desk_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    setCentralWidget(desk_);
    setGeometry(screen()->availableGeometry());
    connect(desk_, &QMdiArea::subWindowActivated, this,
            [](QMdiSubWindow* frame) { oTaskManager().activated(formIn(frame)); });
    qApp->installEventFilter(this);
    // The bar keeps for itself which field to give the keys back to, but forgets it where a pad is opened by its
    // letter while the bar already has the keys; so that field is noted here too.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now && now == menuWidget() && old && old != now && !qobject_cast<QMenu*>(old) && old->window() == this)
            fieldBeforeBar_ = old;
    });
    loneAlt_ = new LoneAlt([this] { altLetGoAlone(); });
    loneAlt_->setParent(this);
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
    qApp->disconnect(this);
    desk_->disconnect(this);
    qDeleteAll(findChildren<QMdiSubWindow*>());
}

void MainWindow::showWorkplace(const Workplace& workplace)
{
    setWindowTitle(programTitle + QString(10, ' ') + "Data Directory - " + workplace.cDataDirectory);
    workstation_->setText("Workstation: " + workplace.cUser);
    dataDirectory_->setText("Data: " + workplace.cDataDirectory);
    workingDate_->setText("Working date: " + dateText(workplace.today));
}

std::unique_ptr<QMdiSubWindow> MainWindow::frameForm(std::unique_ptr<FormWindow> form)
{
    auto frame = std::make_unique<QMdiSubWindow>();
    frame->setWidget(form.release());
    frame->setAttribute(Qt::WA_Resized, false);
    frame->setAttribute(Qt::WA_Moved, false);
    return frame;
}

void MainWindow::showForm(QMdiSubWindow& frame)
{
    const bool sized = frame.testAttribute(Qt::WA_Resized);
    const bool placed = frame.testAttribute(Qt::WA_Moved);
    QRect box = frame.geometry();
    const int offset = cascadeStep * (1 + static_cast<int>(desk_->subWindowList().size()) % cascadeLength);
    desk_->addSubWindow(&frame);
    frame.setWindowTitle(frame.widget()->windowTitle());
    frame.ensurePolished();
    if (!sized) box.setSize(frame.sizeHint());
    if (!placed) box.moveTo(offset, offset);
    frame.setGeometry(box);
    keepOnDesk(frame);
    bringToFront(*formIn(&frame));
}

void MainWindow::bringToFront(FormWindow& form)
{
    auto* frame = static_cast<QMdiSubWindow*>(form.frame());
    frame->showNormal();
    if (!form.isOpen()) return;
    desk_->setActiveSubWindow(frame);
    if (form.isAncestorOf(focusWidget())) return;
    if (form.focusWidget())
        form.focusWidget()->setFocus();
    else
        frame->setFocus();
}

void MainWindow::removeForm(QMdiSubWindow& frame)
{
    frame.hide();
    frame.deleteLater();
    if (FormWindow* next = frontForm()) {
        if (!next->frame()->isMinimized()) desk_->setActiveSubWindow(static_cast<QMdiSubWindow*>(next->frame()));
        oTaskManager().activated(next);
    } else if (QDockWidget* dock = quickMenu()) {
        dock->setFocus();
    }
}

FormWindow* MainWindow::frontForm() const
{
    const QList<QMdiSubWindow*> frames = desk_->subWindowList(QMdiArea::StackingOrder);
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        if (FormWindow* form = formIn(*frame); form && form->isOpen()) return form;
    }
    return nullptr;
}

QDockWidget* MainWindow::quickMenu() const
{
    auto* dock = findChild<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return dock && !dock->isHidden() ? dock : nullptr;
}

void MainWindow::keepOnDesk(QMdiSubWindow& frame) const
{
    if (frame.isMaximized() || frame.isMinimized()) return;
    frame.setGeometry(fitted(frame.geometry(), QRect({}, desk_->maximumViewportSize()), frame.minimumSizeHint()));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    guarded([] { oApp().startShutDown(); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == desk_ && event->type() == QEvent::Resize) {
        for (QMdiSubWindow* frame : desk_->subWindowList()) keepOnDesk(*frame);
    }
    // A form that needs more room once it is filled, such as for a longer caption, grows rather than cut its fields.
    if (event->type() == QEvent::LayoutRequest) {
        auto* frame = qobject_cast<QMdiSubWindow*>(watched);
        if (frame && frame->mdiArea() == desk_ && frame->size() != frame->size().expandedTo(frame->minimumSizeHint()))
            keepOnDesk(*frame);
    }
    // Ctrl+F4 is the desk's own, whatever the field in front would make of it.
    if (event->type() == QEvent::ShortcutOverride && isCloseKey(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == menuBar() || qobject_cast<QMenu*>(watched))
        QTimer::singleShot(0, this, [this] { giveBackBarKeys(); });
    if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && takesMenuKeys()) {
        barHadKeys_ = QApplication::focusWidget() == menuBar();
        loneAlt_->watch();
    }
    // Not a shortcut, which a dialog would shut out.
    if (key->key() == Qt::Key_F1) {
        guarded([] { runCommand("RunHelp"); });
        return true;
    }
    if (key->key() == Qt::Key_F10 && !key->modifiers() && takesMenuKeys()) {
        toggleMenuBar();
        return true;
    }
    if (isCloseKey(*key)) {
        // As its close box does: a record being edited holds the form open, and a document not saved asks first.
        if (FormWindow* front = frontForm(); front && !key->isAutoRepeat()) front->QWidget::close();
        return true;
    }
    return false;
}

bool MainWindow::isCloseKey(const QKeyEvent& key) const
{
    return key.keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_F4) && takesMenuKeys();
}

bool MainWindow::takesMenuKeys() const
{
    return QApplication::activeWindow() == this && !QApplication::activePopupWidget();
}

void MainWindow::altLetGoAlone()
{
    // The bar mostly answers Alt by itself; where the key did not reach it, it is told.
    QTimer::singleShot(0, this, [this, hadKeys = barHadKeys_] {
        if ((QApplication::focusWidget() == menuBar()) == hadKeys && takesMenuKeys()) toggleMenuBar();
    });
}

void MainWindow::giveBackBarKeys()
{
    const bool barLetGo = QApplication::focusWidget() == menuBar() && !menuBar()->activeAction();
    if (barLetGo && !QApplication::activePopupWidget() && fieldBeforeBar_ && fieldBeforeBar_->isVisible() &&
        fieldBeforeBar_->isEnabled())
        fieldBeforeBar_->setFocus(Qt::MenuBarFocusReason);
}

void MainWindow::toggleMenuBar()
{
    // Alt pressed and let go alone, as the bar hears it: it takes the keys, on its first pad, and Escape or Alt
    // again gives them back to the field that had them.
    QKeyEvent alt(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(this, &alt);
    QKeyEvent letGo(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(this, &letGo);
}

QWidget* dialogOwner()
{
    if (QWidget* dialog = QApplication::activeModalWidget()) return dialog;
    QWidget& mainWindow = oApp().mainWindow();
    return mainWindow.isVisible() ? &mainWindow : nullptr;
}

void placeDialog(QWidget& dialog)
{
    dialog.ensurePolished();
    // Until it is shown, a window is not told that its pages have been filled.
    for (QLayout* layout : dialog.findChildren<QLayout*>()) layout->invalidate();
    for (QWidget* part : dialog.findChildren<QWidget*>()) part->updateGeometry();
    const QWidget* owner = dialog.parentWidget();
    const QRect room = (owner ? owner : &dialog)->screen()->availableGeometry();
    QRect box = dialog.geometry();
    if (!dialog.testAttribute(Qt::WA_Resized)) box.setSize(dialog.sizeHint().expandedTo(dialog.minimumSize()));
    if (!dialog.testAttribute(Qt::WA_Moved)) box.moveCenter(owner ? owner->geometry().center() : room.center());
    dialog.setGeometry(fitted(box, room, dialog.minimumSizeHint()));
}

}  // namespace talvo
