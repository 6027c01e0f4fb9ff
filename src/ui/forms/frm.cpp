#include "ui/forms/frm.h"

#include "books/upkeep/backup/payroll_restore.h"
#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/main_window.h"
#include "ui/app/secure_manager.h"
#include "ui/app/task_manager.h"
#include "ui/controls/captions.h"
#include "ui/controls/combox.h"
#include "ui/forms/form_state.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cxxabi.h>

namespace talvo {
namespace {

constexpr int margin = 10;

/// In the order of the layout.
template <class T>
std::vector<T*> allIn(const QWidget& parent)
{
    std::vector<T*> found;
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow()) continue;
        if (auto* wanted = dynamic_cast<T*>(widget)) found.push_back(wanted);
        std::ranges::copy(allIn<T>(*widget), std::back_inserter(found));
    }
    return found;
}

Control* controlOf(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* control = dynamic_cast<Control*>(widget)) return control;
    }
    return nullptr;
}

bool isUsable(const QWidget& widget, const QWidget& form)
{
    return widget.isEnabled() && widget.isVisibleTo(&form);
}

/// The innermost form that holds `widget`, if any, in the widget's own window: a message box or a dialog that is
/// owned by a form holds none of the form's fields.
frm* formAround(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* form = dynamic_cast<frm*>(widget)) return form;
        if (widget->isWindow()) return nullptr;
    }
    return nullptr;
}

/// Whether a modal window that is not the form's own stands over it, such as a question it asked: that window has
/// every key to itself.
bool isBehindModal(const frm& form)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != form.window();
}

/// The form that has the focus: the innermost one around the focused widget, where forms lie inside others. Where
/// the focus rests on no widget of a form, as on the frame of its window, it is the active form of the active window;
/// but not while something else of the main window, such as the Quick Menu, has the focus.
frm* formWithTheFocus()
{
    QWidget* const focused = QApplication::focusWidget();
    if (frm* form = formAround(focused)) return form;
    QWidget* const window = QApplication::activeWindow();
    if (!window || (focused && !qobject_cast<QMdiSubWindow*>(focused) && !qobject_cast<QMdiArea*>(focused)))
        return nullptr;
    if (auto* form = dynamic_cast<frm*>(window)) return form;
    const auto* desk = window->findChild<QMdiArea*>();
    const QMdiSubWindow* front = desk ? desk->activeSubWindow() : nullptr;
    return front ? dynamic_cast<frm*>(front->widget()) : nullptr;
}

/// A letter pressed with Alt, and not with Ctrl (which is AltGr on some keyboards), that comes to a field taking the
/// letters typed into it.
bool isStrayLetter(const QKeyEvent& key, const QObject* watched)
{
    const auto* widget = qobject_cast<const QWidget*>(watched);
    const bool letter = !key.text().isEmpty() && key.text().front().isPrint();
    return key.type() == QEvent::KeyPress && !(key.modifiers() & Qt::ControlModifier) && letter && widget &&
           widget->testAttribute(Qt::WA_InputMethodEnabled);
}

/// While a form has the focus, every letter that it underlines is its own, also where what it names is disabled for
/// the moment: in the owner file Alt+S saves though the Scan pad has S, and Alt+P at the first record does nothing
/// rather than open the A/P menu. The key is claimed before Qt looks for shortcuts, and used when it arrives.
class FormKeysFirst : public QObject {
public:
    static void install()
    {
        static FormKeysFirst* const filter = new FormKeysFirst(qApp);
        qApp->installEventFilter(filter);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // An open menu or list has the keys to itself.
        if (!(key->modifiers() & Qt::AltModifier) || QApplication::activePopupWidget()) return false;
        if (key->modifiers() != Qt::AltModifier) return isStrayLetter(*key, watched);
        // The field that a key comes to tells its form, also while the window system has yet to hand the program
        // the focus back, as just after a message has closed.
        frm* form = formAround(qobject_cast<QWidget*>(watched));
        if (!form) form = formWithTheFocus();
        if (form && isBehindModal(*form)) form = nullptr;
        QWidget* target = form ? form->accessKeyTarget(key->keyCombination()) : nullptr;
        // An Alt+letter that nothing takes is not typing: the field keeps what it holds.
        if (!target) return isStrayLetter(*key, watched);
        key->accept();
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) form->useAccessKey(*target);
        return true;
    }

private:
    using QObject::QObject;
};

/// A record that is only being viewed must be as easy to read as one being edited.
QPalette legible(QPalette palette)
{
    QColor ink = palette.color(QPalette::Active, QPalette::Text);
    ink.setAlpha(200);
    palette.setColor(QPalette::Disabled, QPalette::Text, ink);
    ink.setAlpha(160);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, ink);
    return palette;
}

}  // namespace

frm::frm(const FormOptions& options)
    : options_(options), body_(new Panel(*this)), leftButtons_(new Panel(*this, Panel::Flow::Across)),
      buttons_(new Panel(*this, Panel::Flow::Across))
{
    setWindowTitle(options.caption);
    setPalette(legible(palette()));
    bModal = options.modal;
    bCanMultiOpen = options.multiOpen;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);
    layout->addWidget(body_, 1);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    bar->addWidget(leftButtons_, 1);
    bar->addWidget(buttons_);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        if (!to && from && isAncestorOf(from)) keepFocus(from);
        focusMoved(to);
    });
    FormKeysFirst::install();
}

frm::~frm()
{
    // The controls go first, and unheard: they refer to the form.
    disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    for (Panel* panel : {buttons_, leftButtons_, body_}) delete panel;
}

bool frm::init()
{
    // Before its tables are opened: a payroll form works on those that a restore cut off has yet to put back.
    if (options_.area == Area::Payroll) finishPayrollRestore(session());
    if (!load()) return false;
    if (options_.mustCloseDataForms && oTaskManager().areDataFormsOpen(this)) return false;
    if (options_.area != Area::None && !oSecureManager().checkPasswordFor(options_.area)) return false;
    if (!onInit()) return false;

    for (Panel* panel : allIn<Panel>(*this)) panel->finish();
    assignAccessKeys();
    set_controlsState();
    refreshForm();
    if (options_.saveState) formState().restoreGeometry(*frame());
    return true;
}

void frm::activate()
{
    const bool requery = std::exchange(bNeedToRequery, false);
    if (!std::exchange(bIsLoadingForm, false)) {
        if (requery) requeryCombox();
        return;
    }
    for (cmd* button : allIn<cmd>(*this)) button->refresh();
    moveFocus(nullptr, true);
    onAfterFormCreated();
}

void frm::close()
{
    if (!onBeforeClose()) return;
    onClose();
    release();
}

void frm::unload()
{
    field_ = nullptr;
    if (options_.saveState) guarded([this] { formState().storeGeometry(*frame()); });
}

QString frm::name() const
{
    const std::unique_ptr<char, decltype(&std::free)> full(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr), std::free);
    return QString(full.get()).remove("talvo::").remove("(anonymous namespace)::");
}

DataSession& frm::session() const
{
    if (!session_) session_ = std::make_unique<DataSession>(oApp().workplace());
    return *session_;
}

Dialogs& frm::dialogs() const
{
    return oApp().dialogs();
}

QDate frm::today() const
{
    return oApp().today();
}

cmd& frm::addButton(const QString& caption, std::function<void()> action)
{
    return buttons_->button(caption, std::move(action));
}

cmd& frm::addCloseButton(const QString& caption)
{
    return addButton(caption, [this] { close(); }).cancels();
}

std::vector<Control*> frm::controls() const
{
    return allIn<Control>(*this);
}

bool frm::validateInput()
{
    for (Control* control : controls()) {
        if (!isUsable(*control, *this) || control->formValid()) continue;
        control->mySetFocus();
        return false;
    }
    return onFormValid();
}

void frm::refreshForm()
{
    for (Control* control : controls()) control->refresh();
    for (cmd* button : allIn<cmd>(*this)) button->refresh();
}

void frm::setFirst()
{
    std::vector<Control*> usable = controls();
    std::erase_if(usable, [this](const Control* control) { return !isUsable(*control, *this); });
    auto first = bAddMode ? usable.end() : std::ranges::find(usable, true, &Control::bEditModeSetFirst);
    if (first == usable.end()) first = usable.begin();
    if (first != usable.end()) (*first)->mySetFocus();
}

void frm::requeryCombox()
{
    for (combox* lookup : allIn<combox>(*this)) lookup->requery();
}

void frm::get_controlsState()
{
    const std::vector<Control*> all = controls();
    if (std::ranges::any_of(all, &Control::bSaveState)) formState().storeControls(all);
}

void frm::set_controlsState()
{
    const std::vector<Control*> all = controls();
    if (std::ranges::any_of(all, &Control::bSaveState)) formState().restoreControls(all);
}

bool frm::leaveField()
{
    Control* field = field_;
    if (checking_ || !field || !field->isPending() || !isUsable(*field, *this)) return true;
    const QScopedValueRollback checking(checking_, true);
    if (field->accept()) return true;
    field->mySetFocus();
    return false;
}

bool frm::followFocus()
{
    qApp->removeEventFilter(this);
    const auto* button = dynamic_cast<cmd*>(focusWidget());
    if (checking_ || controlOf(focusWidget()) == field_ || (button && button->skipsValidation())) return true;
    if (!leaveField()) return false;
    field_ = controlOf(focusWidget());
    return true;
}

void frm::focusMoved(QWidget* to)
{
    if (!to || !isAncestorOf(to) || controlOf(to) == field_) return;
    if (!field_ || !field_->isPending()) {
        field_ = controlOf(to);
        return;
    }
    // No message may open inside a change of focus. The check follows, ahead of the click that caused the change.
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { guarded([this] { followFocus(); }); });
}

bool frm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType()) return false;
    bool accepted = false;
    guarded([&] { accepted = followFocus(); });
    return !accepted;
}

/// In the order of the layout, but for panels that are to be tabbed to after another.
std::vector<QWidget*> frm::tabOrder() const
{
    std::vector<QWidget*> order = allIn<QWidget>(*this);
    for (const Panel* panel : allIn<Panel>(*this)) {
        const Panel* after = panel->tabbedAfter();
        if (!after) continue;
        const auto inside = [](const Panel* outer) {
            return [outer](QWidget* each) { return outer->isAncestorOf(each); };
        };
        std::vector<QWidget*> moved;
        std::ranges::copy_if(order, std::back_inserter(moved), inside(panel));
        std::erase_if(order, inside(panel));
        const auto last = std::ranges::find_if(order.rbegin(), order.rend(), inside(after));
        order.insert(last.base(), moved.begin(), moved.end());
    }
    return order;
}

void frm::moveFocus(QWidget* from, bool forward)
{
    std::vector<QWidget*> order = tabOrder();
    if (!forward) std::ranges::reverse(order);
    const auto here = std::ranges::find(order, from);
    if (here != order.end()) std::ranges::rotate(order, here + 1);

    const auto next = std::ranges::find_if(order, [&](QWidget* widget) { return isTabStop(*widget); });
    if (next == order.end()) return;
    field_ = controlOf(*next);
    (*next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void frm::enterFrom(Control& field)
{
    if (!pressDefault()) moveFocus(&field, true);
}

cmd* frm::defaultButton() const
{
    cmd* button = defaultButton_;
    // A form shown as a dialog has its OK for one, where it names no other.
    if (!button && !namesNoDefault_ && isWindow() && isModal()) {
        const std::vector<cmd*> bar = allIn<cmd>(*buttons_);
        const auto ok = std::ranges::find_if(bar, [](const cmd* each) { return plainCaption(each->text()) == "OK"; });
        if (ok != bar.end()) button = *ok;
    }
    return button && isUsable(*button, *this) ? button : nullptr;
}

bool frm::pressDefault()
{
    cmd* button = defaultButton();
    if (button) button->click();
    return button;
}

void frm::keepFocus(QWidget* lost)
{
    // Only once Qt has finished with the widget that lost it, which may be on its way out.
    QTimer::singleShot(0, this, [this, lost = QPointer<QWidget>(lost)] {
        if (QApplication::focusWidget() || !isOpen() || !isVisible() || !frame()->isActiveWindow()) return;
        if (lost && isAncestorOf(lost)) moveFocus(lost, true);
        if (!QApplication::focusWidget()) setFocus(Qt::OtherFocusReason);
    });
}

/// A control is one stop, whatever it is made of.
bool frm::isTabStop(QWidget& widget) const
{
    if (!isUsable(widget, *this)) return false;
    if (const Control* control = controlOf(&widget)) return control == &widget && control->bTabStop;
    return widget.focusPolicy() & Qt::TabFocus && !widget.focusProxy();
}

bool frm::focusNextPrevChild(bool next)
{
    Control* control = controlOf(focusWidget());
    moveFocus(control ? control : focusWidget(), next);
    return true;
}

void frm::keyPressEvent(QKeyEvent* event)
{
    // What no field took, as Enter where the focus rests on the form itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->modifiers()) {
        if (!event->isAutoRepeat()) pressDefault();
        return;
    }
    if (event->key() != Qt::Key_Escape) return FormWindow::keyPressEvent(event);
    for (cmd* button : allIn<cmd>(*this)) {
        if (button->isCancel() && isUsable(*button, *this)) return button->click();
    }
}

FormState& frm::formState()
{
    if (!formState_) formState_ = std::make_unique<FormState>(session(), name());
    return *formState_;
}

QWidget* frm::accessKeyTarget(QKeyCombination key) const
{
    const QKeySequence wanted(key);
    const auto answers = [&](const QString& text) { return QKeySequence::mnemonic(text) == wanted; };
    // Of two that share a letter, such as Delete and Recall, the one that can be used now.
    QWidget* disabled = nullptr;
    const auto choose = [&](QWidget* target, bool enabled) {
        if (!disabled) disabled = target;
        return enabled;
    };
    for (QAbstractButton* button : allIn<QAbstractButton>(*this)) {
        if (button->isVisibleTo(this) && answers(button->text()) && choose(button, button->isEnabled())) return button;
    }
    for (QLabel* label : allIn<QLabel>(*this)) {
        if (label->buddy() && label->isVisibleTo(this) && answers(label->text()) &&
            choose(label, isUsable(*label->buddy(), *this)))
            return label;
    }
    for (pgf* pages : allIn<pgf>(*this)) {
        for (int page = 0; page < pages->count() && pages->isVisibleTo(this); ++page) {
            if (answers(pages->tabText(page)) &&
                choose(pages->widget(page), pages->isEnabled() && pages->isTabEnabled(page)))
                return pages->widget(page);
        }
    }
    return disabled;
}

void frm::useAccessKey(QWidget& target)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&target)) {
        if (!button->isEnabled()) return;
        if (button->isCheckable()) button->setFocus(Qt::ShortcutFocusReason);
        return button->click();
    }
    if (auto* label = qobject_cast<QLabel*>(&target)) {
        if (isUsable(*label->buddy(), *this)) label->buddy()->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    for (pgf* pages : allIn<pgf>(*this)) {
        const int page = pages->indexOf(&target);
        if (page >= 0 && pages->isEnabled() && pages->isTabEnabled(page)) return pages->setCurrentIndex(page);
    }
}

void frm::assignAccessKeys()
{
    // The menu bar's keys are not held back: while a form has the focus, its own keys come first.
    AccessKeys keys;
    // The bar's buttons choose first, being the same from form to form.
    std::vector<cmd*> all = allIn<cmd>(*this);
    std::ranges::stable_partition(all, [this](const cmd* button) { return buttons_->isAncestorOf(button); });
    // A button that shares its own key comes after the one that it shares it with, which keeps it too.
    const auto sharing = [](const cmd* button) { return button->isKeyShared() && AccessKeys::hasKey(button->text()); };
    std::ranges::stable_partition(all, std::not_fn(sharing));
    for (cmd* button : all) button->setText(sharing(button) ? keys.share(button->text()) : keys.assign(button->text()));
    for (pgf* pages : allIn<pgf>(*this)) {
        if (pages->count() == 1) pages->tabBar()->setFocusPolicy(Qt::NoFocus);
        for (int page = 0; page < pages->count() && pages->count() > 1; ++page) {
            pages->setTabText(page, keys.assign(pages->tabText(page)));
        }
    }
    for (QLabel* label : allIn<QLabel>(*this)) {
        if (label->buddy() && AccessKeys::hasKey(label->text())) label->setText(keys.assign(label->text()));
    }
    for (QAbstractButton* box : allIn<QAbstractButton>(*this)) {
        if (box->isCheckable() && AccessKeys::hasKey(box->text())) box->setText(keys.assign(box->text()));
    }
}

}  // namespace talvo
