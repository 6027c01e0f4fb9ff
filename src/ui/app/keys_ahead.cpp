#include "ui/app/keys_ahead.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstring>

#ifdef TALVO_XCB
#include <xcb/xcb.h>
#endif

namespace talvo {
namespace {

bool isKey(const QEvent* event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

bool isClick(const QEvent* event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

bool isMouse(const QEvent* event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::Wheel;
}

/// Of a message box's buttons, the one whose underlined letter `key` is. It is clicked at once: the box's own way
/// clicks it a moment later, and a key typed meanwhile would go to the box rather than after the answer. Only a message
/// box takes a letter alone for a button; in any other window the letter is typed into the field that has the focus, a
/// file's name in the printer choice or a file chooser among them.
QAbstractButton* buttonOfLetter(QWidget& box, const QKeyEvent& key)
{
    if (!qobject_cast<QMessageBox*>(&box)) return nullptr;
    if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return nullptr;
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
        const QKeySequence letter = button->shortcut();
        if (button->isVisible() && button->isEnabled() && !letter.isEmpty() && letter[0].key() == key.key())
            return button;
    }
    return nullptr;
}

/// The buttons of `window` that are down: pressed, or shown pressed as the mode that they stand for.
QList<QAbstractButton*> buttonsDown(const QWidget& window)
{
    QList<QAbstractButton*> down = window.findChildren<QAbstractButton*>();
    down.removeIf([](const QAbstractButton* button) { return !button->isDown(); });
    return down;
}

/// Whether a push button of `window` is on its way to being clicked, as one that its letter pressed shows going down
/// for a moment. Tool buttons are left out: a file chooser's show the mode that they stand for as down.
bool isClicking(const QWidget& window)
{
    const QList<QAbstractButton*> down = buttonsDown(window);
    return std::ranges::any_of(down, [](const QAbstractButton* button) {
        return qobject_cast<const QPushButton*>(button) && !button->isChecked();
    });
}

bool isShownWindow(unsigned id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::ranges::any_of(windows, [id](const QWindow* window) {
        return window->handle() && window->isVisible() && window->winId() == id;
    });
}

/// Our window whose window of the window system is `id`.
QWidget* windowOf(unsigned id)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::ranges::find_if(windows, [id](const QWidget* window) {
        return window->isVisible() && window->windowHandle() && window->windowHandle()->winId() == id;
    });
    return found == windows.end() ? nullptr : *found;
}

/// The log that the window tests ask for, by naming its file in TALVO_TEST_KEYS_LOG: the boxes as they are asked and
/// answered, and each key as it is held and given, so that a test that fails can tell which keys the program still
/// held.
void note(const QString& what)
{
    static QFile* const log = [] {
        const QString path = qEnvironmentVariable("TALVO_TEST_KEYS_LOG");
        auto* file = path.isEmpty() ? nullptr : new QFile(path);
        if (file && !file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            delete file;
            file = nullptr;
        }
        return file;
    }();
    static QElapsedTimer clock;
    if (!log) return;
    if (!clock.isValid()) clock.start();
    log->write(QString("%1 %2\n").arg(clock.elapsed(), 7).arg(what).toUtf8());
}

QString nameOf(const QObject* object)
{
    if (!object) return "nothing";
    const auto* widget = qobject_cast<const QWidget*>(object);
    const QString title = widget && widget->window() ? widget->window()->windowTitle() : QString();
    return QString("%1 of \"%2\"").arg(object->metaObject()->className(), title);
}

QString nameOf(const QKeyEvent& key)
{
    const QString kind = key.type() == QEvent::KeyPress ? "press" : "release";
    return kind + ' ' + QKeySequence(key.keyCombination()).toString();
}

QString nameOf(const QInputEvent& event)
{
    if (isKey(&event)) return nameOf(static_cast<const QKeyEvent&>(event));
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    const QString kind = event.type() == QEvent::MouseButtonPress     ? "press"
                         : event.type() == QEvent::MouseButtonRelease ? "release"
                                                                      : "double click";
    const QPoint at = mouse.position().toPoint();
    return QString("mouse %1 at %2, %3").arg(kind).arg(at.x()).arg(at.y());
}

/// A key pressed, or a button of the mouse: what the keys behind it wait for the effect of.
bool isPress(const QEvent& event)
{
    const QEvent::Type type = event.type();
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

#ifdef TALVO_XCB
xcb_connection_t* connection()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

/// A key of the window system, by its code, as the log names it.
QString nameOfStashed(const void* raw)
{
    const auto* key = static_cast<const xcb_key_press_event_t*>(raw);
    const bool press = (key->response_type & 0x7F) == XCB_KEY_PRESS;
    return QString("%1 of code %2 (state %3)").arg(press ? "press" : "release").arg(key->detail).arg(key->state);
}

void answerLateForTests(const xcb_key_press_event_t& key)
{
    // Where a window test asks for it, a key for a modal window is taken that many milliseconds late, as by a program
    // that a busy machine wakes late, so that the keys typed right behind it come in the same go: behind an answer,
    // before the program has gone on to what the answer leaves in front.
    static const int late = qEnvironmentVariableIntValue("TALVO_TEST_ANSWER_DELAY");
    if (late <= 0 || (key.response_type & 0x7F) != XCB_KEY_PRESS || key.response_type & 0x80) return;
    if (const QWidget* window = windowOf(key.event); window && window->isModal()) QThread::msleep(late);
}

/// Where a window test asks for it, Qt hears that many milliseconds late that the window system has given a modal
/// window the focus, as a window manager that is slow to say so leaves it: the window has the keys of the window system
/// before Qt has made it the active one and entered its first field. True where the focus is taken late.
bool activateLateForTests(QObject* context, const xcb_focus_in_event_t& focus)
{
    static const int late = qEnvironmentVariableIntValue("TALVO_TEST_ACTIVATION_DELAY");
    if (late <= 0 || focus.response_type & 0x80) return false;
    const QWidget* window = windowOf(focus.event);
    if (!window || !window->isModal() || window->isActiveWindow()) return false;
    std::array<char, 32> raw{};
    std::memcpy(raw.data(), &focus, sizeof focus);
    // Sent back to the window, marked as sent, which is then heard like the first.
    QTimer::singleShot(late, context, [raw, to = focus.event]() mutable {
        xcb_connection_t* x = connection();
        xcb_send_event(x, 0, to, XCB_EVENT_MASK_FOCUS_CHANGE, raw.data());
        xcb_flush(x);
    });
    return true;
}
#endif

/// Where a window test asks for it, the program goes on that many milliseconds after a box has left the screen, still
/// taking what the window system sends but without waiting for it, as a program that draws while it works does: a key
/// typed then is typed behind the answer, before the program has gone on to what the answer leaves in front.
void goOnAfterAnswerForTests()
{
    static const int busy = qEnvironmentVariableIntValue("TALVO_TEST_WORK_AFTER_ANSWER");
    if (busy <= 0) return;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < busy) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

}  // namespace

KeysAhead& KeysAhead::instance()
{
    static KeysAhead* const keys = [] {
        auto* made = new KeysAhead;
#ifdef TALVO_XCB
        if (connection()) qApp->installNativeEventFilter(made);
#endif
        return made;
    }();
    return *keys;
}

KeysAhead::KeysAhead()
{
    made_ = this;
    onScreen_ = QGuiApplication::platformName() != "offscreen" && QGuiApplication::platformName() != "minimal";
    if (const QWindow* window = QGuiApplication::focusWindow()) focus_ = unsigned(window->winId());
    // Held keys are given while the program waits for the user, one at each wait: by then what the previous one did
    // has been done, the windows it opened or closed among it.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (const unsigned window = readyWindow(); window && !stashed_.empty()) sendStashed(window);
        giveHeld();
    });
}

KeysAhead* KeysAhead::existing()
{
    return made_;
}

QWidget* KeysAhead::box() const
{
    return boxes_.empty() ? nullptr : boxes_.back().data();
}

bool KeysAhead::isAsking(const QWidget* window) const
{
    return std::ranges::any_of(boxes_, [window](const QPointer<QWidget>& box) { return box == window; });
}

bool KeysAhead::isOfBox(const QWidget* widget, const QWidget* box) const
{
    const QWidget* window = widget->window();
    while (window && window != box && (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip))
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    return window && window == box;
}

void KeysAhead::asking(QWidget* box)
{
    note("asks " + nameOf(box));
    boxes_.emplace_back(box);
    askedSinceClick_ = true;
    // A held key that opens a box is being given as the box asks: the keys held behind it are this box's.
    wasGiving_.push_back(giving_);
    giving_ = false;
    if (const QWindow* window = box->windowHandle()) {
        connect(window, &QWindow::visibleChanged, this, [this, box = QPointer<QWidget>(box)](bool visible) {
            if (!visible && box) answering(box);
        });
    }
    // The keys that the window system has sent already reach the form while the box is not yet on the screen, and
    // after that would be dropped: held now.
    showing_ = box;
    QCoreApplication::processEvents();
    showing_ = nullptr;
}

void KeysAhead::answering(QWidget* box)
{
#ifdef TALVO_XCB
    // The focus goes back before the box leaves the screen: otherwise the window system has no window of ours to
    // send keys to for a moment, and drops them. A calendar or a calculator has taken the focus as it showed, and
    // without a window manager the focus would be left with no window of ours at all, the keys behind it held for good.
    xcb_connection_t* x = connection();
    const QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    if (!x || !owner || !owner->isVisible() || !owner->windowHandle()) return;
    xcb_set_input_focus(x, XCB_INPUT_FOCUS_PARENT, owner->windowHandle()->winId(), XCB_CURRENT_TIME);
    xcb_flush(x);
#else
    Q_UNUSED(box);
#endif
}

void KeysAhead::answered(QWidget* box)
{
    if (const QWindow* window = box->windowHandle()) disconnect(window, &QWindow::visibleChanged, this, nullptr);
    if (!wasGiving_.empty()) {
        giving_ = wasGiving_.back();
        wasGiving_.pop_back();
    }
    std::erase(boxes_, QPointer<QWidget>(box));
    std::erase(boxes_, QPointer<QWidget>());
    note("answered " + nameOf(box));
    // Until the program waits again, for what the answer leaves in front.
    settling_ = true;
    goOnAfterAnswerForTests();
}

void KeysAhead::hold(QEvent* event)
{
    // Taken as a key, so that no shortcut of a blocked window acts on it; the key itself follows.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return;
    }
    held_.push_back({std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event)->clone()), {}});
    note("holds " + nameOf(*held_.back().event) + QString(", %1 held").arg(held_.size()));
}

void KeysAhead::holdClick(QWindow* window, QEvent* event)
{
    held_.push_back({std::unique_ptr<QMouseEvent>(static_cast<QMouseEvent*>(event)->clone()), window});
    note("holds " + nameOf(*held_.back().event) + " of " + window->title() + QString(", %1 held").arg(held_.size()));
}

QKeyEvent* KeysAhead::Held::key() const
{
    return isKey(event.get()) ? static_cast<QKeyEvent*>(event.get()) : nullptr;
}

QWidget* KeysAhead::receiverOfHeld() const
{
    QWidget* to = nullptr;
    if (QWidget* open = box()) {
        if (open == showing_ || !open->isVisible()) return nullptr;
        // Once it is the active window, or has the focus of the window system, as for the window in front below:
        // until then it has no field with the focus and its shortcuts do not work, so that a key given to it would be
        // lost; and its first field, entered as it takes the focus, selects its text to be typed over, so that a key
        // given before would go in front of that text. A list, menu or calendar has the keys once it is the popup.
        const bool focused = open->windowType() == Qt::Popup ? QApplication::activePopupWidget() == open
                                                             : open->isActiveWindow() || windowOf(focus_) == open;
        if (!focused) return nullptr;
        to = open;
    } else {
        // The window in front, once the window system has made it the active one: its shortcuts work from then on.
        // A window manager may leave the focus where the answer put it back without telling Qt: that window then.
        to = QApplication::activeWindow();
        if (!to) to = windowOf(focus_);
        if (!to || !to->isVisible()) return nullptr;
    }
    // A list or menu that is open in front has the keys, as it would have had them when typed.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && isOfBox(popup, to->window())) to = popup;
    if (QWidget* field = to->focusWidget(); field && field->isVisible()) to = field;
    return to;
}

void KeysAhead::giveHeld()
{
    if (giving_ || working_) return;
    // A button that its key pressed clicks a moment later, as the toolkit shows it going down: the keys typed behind
    // it wait for the click, which may open a window of its own, rather than go to the window that it leaves. A key
    // let go is given still: a button that the space bar holds down clicks as the bar is let go, and the bar let go
    // goes ahead of the keys pressed before it, which wait for that click.
    if (pressed_ && !pressed_->isDown()) pressed_ = nullptr;
    if (pressed_ && !held_.empty() && isPress(*held_.front().event) && !letGoFirst()) return;
    if (!held_.empty() && held_.front().clicked) return giveClick();
    QWidget* to = held_.empty() ? nullptr : receiverOfHeld();
    // So too behind a button that a key sent straight to its window pressed, as a message box's Alt and letter do.
    if (to && isPress(*held_.front().event) && isClicking(*to->window()) && !letGoFirst()) return;
    // The window system may have given the window the focus before Qt has made it the active one. Its field is entered
    // as Qt does, selecting its text to be typed over or putting the caret at its start, which would undo the keys
    // given to it before: it is made the active one first.
    if (QWidget* window = to ? to->window() : nullptr;
        window && window->windowType() != Qt::Popup && !window->isActiveWindow()) {
        note("activates " + nameOf(window));
        QApplication::setActiveWindow(window);
        to = receiverOfHeld();
    }
    if (to) {
        giving_ = true;
        const std::unique_ptr<QInputEvent> key = std::move(held_.front().event);
        held_.pop_front();
        const QPointer<QWidget> window = to->window();
        const QList<QAbstractButton*> wereDown = buttonsDown(*window);
        note("gives " + nameOf(*key) + " to " + nameOf(to) + ", active " + nameOf(QApplication::activeWindow()) +
             ", focus " + nameOf(QApplication::focusWidget()) + QString(", %1 left").arg(held_.size()));
        QCoreApplication::sendEvent(to, key.get());
        giving_ = false;
        if (window && key->type() == QEvent::KeyPress) {
            for (QAbstractButton* button : buttonsDown(*window))
                if (!wereDown.contains(button)) pressed_ = button;
        }
        // The next one at the next wait, which is not long in coming.
        if (!held_.empty()) QTimer::singleShot(0, this, [] {});
        return;
    }
    // Once all is given, keys go their own way again until the next box asks.
    if (held_.empty() && stashed_.empty() && inFlight_ == 0) settling_ = false;
}

void KeysAhead::giveClick()
{
    const Held click = std::move(held_.front());
    held_.pop_front();
    QWindow* window = click.clicked;
    // A box that a key ahead of it opened blocks the window now, which would have taken no click then either.
    const QWidget* open = box();
    const bool reaches = window && window->isVisible() && (!open || open->windowHandle() == window);
    note(QString(reaches ? "gives " : "drops ") + nameOf(*click.event) + " of " + (window ? window->title() : "") +
         QString(", %1 left").arg(held_.size()));
    if (reaches) {
        giving_ = true;
        // The toolkit moves the focus only for a click that the window system sends: as it would, to what was clicked
        // or the nearest around it that a click gives the focus to.
        const QWidget* top = windowOf(unsigned(window->winId()));
        QWidget* at = top ? top->childAt(static_cast<QMouseEvent&>(*click.event).position().toPoint()) : nullptr;
        while (at && !at->isWindow() && !(at->isEnabled() && at->focusPolicy() & Qt::ClickFocus))
            at = at->parentWidget();
        if (at && !at->isWindow() && click.event->type() == QEvent::MouseButtonPress)
            at->setFocus(Qt::MouseFocusReason);
        QCoreApplication::sendEvent(window, click.event.get());
        giving_ = false;
    }
    if (!held_.empty()) QTimer::singleShot(0, this, [] {});
}

bool KeysAhead::letGoFirst()
{
    // The space bar holds a button down and clicks it as it is let go; a typist who has pressed the next key before
    // letting it go has typed that key behind the click, which it waits for, and which would then never come. Only the
    // bar that is down now: one pressed again behind lets go after that press.
    const auto letGo = std::ranges::find_if(held_, [](const Held& held) {
        return held.key() && (held.key()->key() == Qt::Key_Space || held.key()->key() == Qt::Key_Select);
    });
    if (letGo == held_.end() || letGo->event->type() != QEvent::KeyRelease) return false;
    std::rotate(held_.begin(), letGo, std::next(letGo));
    return true;
}

bool KeysAhead::intercepts(QObject* receiver, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only a window system sends keys while the program is busy; off the screen every key is sent as it is meant.
    if (!onScreen_) return false;
    if (receiver->isWidgetType() && !event->spontaneous()) {
        auto* widget = static_cast<QWidget*>(receiver);
        if (type == QEvent::Show && widget->isWindow() && widget->isModal() && !isAsking(widget)) asking(widget);
        if (type == QEvent::Hide && isAsking(widget)) answered(widget);
    }
    QWidget* open = box();
    // Escape stops the work that the program shows the progress of, at once, unless keys still wait for their turn
    // ahead of it: it was typed for what they lead to, and waits too. Every other key that comes meanwhile would be
    // lost to the work: it is held, for what is in front once the program waits again.
    if (working_ && isKey(event)) {
        const bool stops = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && held_.empty();
        if (stops && !open) return false;
        if (!stops) {
            hold(event);
            return true;
        }
    }
    // A click that comes behind keys still held, such as the one that follows an answer while the program goes on
    // after it, would go ahead of them: it could open the row for editing before the key typed ahead of it comes,
    // which that then misses, or which types into the row. It waits behind them.
    if (auto* window = qobject_cast<QWindow*>(receiver);
        window && isClick(event) && event->spontaneous() && !open && (settling_ || !held_.empty())) {
        holdClick(window, event);
        return true;
    }
    // Two clicks with a question asked and answered between them are two clicks, however close in time: the second is
    // no double click, which would open the row clicked for editing and send the keys typed behind it, for the next
    // question, into its first field.
    if (auto* window = qobject_cast<QWindow*>(receiver);
        window && isClick(event) && (event->spontaneous() || giving_)) {
        if (type == QEvent::MouseButtonPress) {
            mayDoubleClick_ = !askedSinceClick_;
            askedSinceClick_ = false;
        }
        if (type == QEvent::MouseButtonDblClick && !mayDoubleClick_) {
            note("takes a double click behind a question for a click");
            return true;
        }
    }
    // Qt hands a key to the window first, which drops it where a box blocks the window, or while a box has just left;
    // an open list or menu is given the keys of its window by Qt itself.
    if (auto* window = qobject_cast<QWindow*>(receiver); window && isKey(event)) {
        const bool blocked = open && open->windowHandle() != window && window->type() != Qt::Popup;
        // A key that the window system sent to a list or menu while it had the keys, such as one typed right behind
        // the Escape or the entry that closes a menu of the menu bar, comes to its window once it has left the
        // screen, and would be lost there: it is held for what is in front now, and the keys behind it with it.
        const bool gone = !window->isVisible();
        // One for the window that has the window system's focus but that Qt has yet to make the active one would
        // reach its field before the field is entered.
        const QWidget* focused = windowOf(focus_);
        const bool early =
            !window->isActive() && window->type() != Qt::Popup && focused && focused->windowHandle() == window;
        // While a held key is being given, a key of the window system that comes meanwhile waits its turn like any
        // other, behind an answer too; but a list or menu that the given key opened takes its keys as they come.
        if (giving_ && window->type() == Qt::Popup) return false;
        if (!(blocked || gone || early || settling_ || !held_.empty())) return false;
        hold(event);
        return true;
    }
    if (!receiver->isWidgetType()) return false;
    const auto* widget = static_cast<QWidget*>(receiver);
    const bool toBox = open && isOfBox(widget, open);
    // While the box is not yet shown, the form is not yet blocked: a click there waits for no answer either.
    if (isMouse(event)) return open && !toBox && open == showing_;
    if (!isKey(event)) return false;

    // A key for a window that the box blocks, one typed behind an answer before the program has gone on to what the
    // answer leaves in front, and one behind held keys. Otherwise every key goes where it is sent, a menu's or a
    // list's popup among them.
    const bool given = giving_ && (!event->spontaneous() || widget->window()->windowType() == Qt::Popup);
    // A key pressed while a button of its window is on its way to being clicked waits for the click.
    const bool clicking = type != QEvent::KeyRelease && isClicking(*widget->window());
    if (!given && ((open && !toBox) || settling_ || clicking || !held_.empty())) {
        hold(event);
        return true;
    }
    if (type == QEvent::KeyPress && event->spontaneous())
        note("lets " + nameOf(*static_cast<QKeyEvent*>(event)) + " go to " + nameOf(receiver));
    if (toBox && open != showing_ && type == QEvent::KeyPress) {
        if (QAbstractButton* button = buttonOfLetter(*open, *static_cast<QKeyEvent*>(event))) {
            button->click();
            return true;
        }
    }
    return false;
}

unsigned KeysAhead::readyWindow() const
{
    if (const QWidget* open = box()) {
        const QWindow* window = open->windowHandle();
        if (open == showing_ || !open->isVisible() || !window) return 0;
        // A popup takes the keys without the focus.
        if (open->windowType() == Qt::Popup) return unsigned(window->winId());
        return window->winId() == focus_ ? focus_ : 0;
    }
    return isShownWindow(focus_) ? focus_ : 0;
}

void KeysAhead::sendStashed(unsigned window)
{
#ifdef TALVO_XCB
    xcb_connection_t* x = connection();
    for (std::array<char, 32>& raw : stashed_) {
        note("sends again " + nameOfStashed(raw.data()) + " to " + nameOf(windowOf(window)) +
             QString(", %1 in flight").arg(inFlight_ + 1));
        reinterpret_cast<xcb_key_press_event_t*>(raw.data())->event = window;
        xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, raw.data());
        ++inFlight_;
    }
    xcb_flush(x);
#else
    Q_UNUSED(window);
#endif
    stashed_.clear();
}

bool KeysAhead::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
#ifdef TALVO_XCB
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const int kind = event->response_type & 0x7F;
    if (kind == XCB_FOCUS_IN) {
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        if (focus->mode != XCB_NOTIFY_MODE_GRAB && focus->detail != XCB_NOTIFY_DETAIL_POINTER) {
            focus_ = focus->event;
            note("the window system's focus to " + nameOf(windowOf(focus_)));
            if (const unsigned window = readyWindow(); window && !stashed_.empty()) sendStashed(window);
            return activateLateForTests(this, *focus);
        }
        return false;
    }
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    answerLateForTests(*key);
    // One sent again comes back marked as sent. Where its window has left the screen meanwhile, a box that a key
    // ahead of it answered, Qt would drop it: it goes once more, to the window that has the keys now.
    const bool sentAgain = event->response_type & 0x80;
    // Where a window test asks for it, a key sent again comes back that many milliseconds late, as from a window
    // system that a busy machine leaves slow to take the program's request.
    static const int roundTrip = qEnvironmentVariableIntValue("TALVO_TEST_ROUND_TRIP_DELAY");
    if (sentAgain && roundTrip > 0 && key->pad0 == 0) {
        std::array<char, 32> late{};
        std::memcpy(late.data(), message, late.size());
        reinterpret_cast<xcb_key_press_event_t*>(late.data())->pad0 = 1;
        note("delays the return of " + nameOfStashed(message));
        // Sent by way of a window that is still there, to come back for the window that it was sent to, gone or not.
        QTimer::singleShot(roundTrip, this, [late]() mutable {
            xcb_connection_t* x = connection();
            unsigned via = 0;
            for (const QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->windowHandle() && !window->isModal())
                    via = unsigned(window->windowHandle()->winId());
            xcb_send_event(x, 0, via, XCB_EVENT_MASK_NO_EVENT, late.data());
            xcb_flush(x);
        });
        return true;
    }
    if (sentAgain && inFlight_ > 0) --inFlight_;
    if (sentAgain)
        note("comes back " + nameOfStashed(message) + " to " + nameOf(windowOf(key->event)) +
             (isShownWindow(key->event) ? ", shown" : ", gone") + QString(", %1 in flight").arg(inFlight_));
    if (sentAgain && isShownWindow(key->event)) return false;
    const unsigned ready = readyWindow();
    const bool astray = sentAgain || (box() ? !ready || key->event != ready : !isShownWindow(key->event));
    // Behind keys that are sent again, a key waits its turn too.
    if (!astray && inFlight_ == 0 && stashed_.empty()) return false;
    std::array<char, 32> raw{};
    std::memcpy(raw.data(), message, raw.size());
    stashed_.push_back(raw);
    note("stashes " + nameOfStashed(message) + (astray ? ", astray" : ", behind keys sent again") +
         QString(", ready %1, %2 stashed")
             .arg(ready ? nameOf(windowOf(ready)) : QString("nothing"))
             .arg(stashed_.size()));
    if (ready) sendStashed(ready);
    return true;
#else
    Q_UNUSED(type);
    Q_UNUSED(message);
    return false;
#endif
}

}  // namespace talvo
