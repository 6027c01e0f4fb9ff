#include "ui/app/keys_ahead.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>

#include <algorithm>
#include <array>
#include <cstring>

#ifdef TALVO_XCB
#include <xcb/xcb.h>
#endif

namespace talvo {

using WindowSystem = QWindowSystemInterfacePrivate;

/// A key, a click or a move of the mouse, as the window system gave it.
class KeysAhead::Entry {
public:
    explicit Entry(const WindowSystem::WindowSystemEvent& given) : event_(copyOf(given)) {}

    WindowSystem::WindowSystemEvent& event() const { return *event_; }
    WindowSystem::KeyEvent* key() const
    {
        return event_->type == WindowSystem::Key ? static_cast<WindowSystem::KeyEvent*>(event_.get()) : nullptr;
    }
    WindowSystem::MouseEvent* mouse() const
    {
        return event_->type == WindowSystem::Mouse ? static_cast<WindowSystem::MouseEvent*>(event_.get()) : nullptr;
    }
    /// A key or a press or release of a mouse button, which the line numbers and the log names; not a move.
    bool counts() const { return key() || (mouse() && mouse()->buttonType != QEvent::MouseMove); }
    /// A key pressed, or a button of the mouse: what the keys behind it wait for the effect of.
    bool isPress() const
    {
        return key() ? key()->keyType == QEvent::KeyPress : mouse() && mouse()->buttonType == QEvent::MouseButtonPress;
    }
    bool isKey(Qt::Key which) const { return key() && key()->key == which; }

    QString name() const
    {
        if (const WindowSystem::KeyEvent* pressed = key()) {
            const QString kind = pressed->keyType == QEvent::KeyPress ? "press" : "release";
            return QString("#%1 %2 %3")
                .arg(number)
                .arg(kind, QKeySequence(pressed->key | pressed->modifiers).toString());
        }
        const WindowSystem::MouseEvent* click = mouse();
        const QString kind = click->buttonType == QEvent::MouseButtonPress ? "press" : "release";
        const QPoint at = click->localPos.toPoint();
        return QString("#%1 mouse %2 at %3, %4 of \"%5\"")
            .arg(number)
            .arg(kind)
            .arg(at.x())
            .arg(at.y())
            .arg(click->window ? click->window->title() : QString());
    }

    int number = -1;

private:
    static std::unique_ptr<WindowSystem::WindowSystemEvent> copyOf(const WindowSystem::WindowSystemEvent& given)
    {
        switch (given.type) {
        case WindowSystem::Key:
            return std::make_unique<WindowSystem::KeyEvent>(static_cast<const WindowSystem::KeyEvent&>(given));
        case WindowSystem::Mouse:
            return std::make_unique<WindowSystem::MouseEvent>(static_cast<const WindowSystem::MouseEvent&>(given));
        default: return std::make_unique<WindowSystem::WheelEvent>(static_cast<const WindowSystem::WheelEvent&>(given));
        }
    }

    std::unique_ptr<WindowSystem::WindowSystemEvent> event_;
};

/// Where Qt hands on what the window system gives it, before it acts on any of it: keys and clicks go into the line.
class KeysAhead::Gate : public QWindowSystemEventHandler {
public:
    explicit Gate(KeysAhead& keys) : keys_(keys) {}

    bool sendEvent(WindowSystem::WindowSystemEvent* event) override
    {
        const bool input = event->type == WindowSystem::Key || event->type == WindowSystem::Mouse ||
                           event->type == WindowSystem::Wheel;
        if (input && keys_.takes(std::make_unique<Entry>(*event))) return true;
        return pass(event);
    }

    /// On to Qt, as it would have taken it from the window system.
    bool pass(WindowSystem::WindowSystemEvent* event) { return QWindowSystemEventHandler::sendEvent(event); }

private:
    KeysAhead& keys_;
};

namespace {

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
/// answered, and each key and click as it enters the line and as it leaves, by its number, so that the order taken can
/// be checked from the log alone, and a test that fails can tell which keys the program still held.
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

#ifdef TALVO_XCB
xcb_connection_t* connection()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

/// Whether Qt has a window of the window system's `id`, shown or not.
bool isKnownWindow(unsigned id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::ranges::any_of(windows,
                               [id](const QWindow* window) { return window->handle() && window->winId() == id; });
}

/// A window of ours that Qt can take a key for: the one with the focus, else any on the screen.
unsigned anyKnownWindow()
{
    if (const QWindow* focused = QGuiApplication::focusWindow(); focused && focused->handle())
        return unsigned(focused->winId());
    const QWindowList windows = QGuiApplication::topLevelWindows();
    const auto shown = std::ranges::find_if(windows, [](const QWindow* window) {
        return window->handle() && window->isVisible() && window->type() != Qt::Popup;
    });
    return shown == windows.end() ? 0 : unsigned((*shown)->winId());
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
    // Sent back to the window, marked as sent, which is then heard like the first. A change of the focus, not a key.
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
    const auto goOn = [](const QElapsedTimer& clock, const auto& until) {
        while (clock.elapsed() < busy && !until()) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    };
    QElapsedTimer clock;
    clock.start();
    // From the moment a window of the program is in front again, as it soon is while the program goes on.
    goOn(clock, [] { return QApplication::activeWindow() && QApplication::activeWindow()->isVisible(); });
    clock.restart();
    goOn(clock, [] { return false; });
}

}  // namespace

KeysAhead& KeysAhead::instance()
{
    static KeysAhead* const keys = [] {
        auto* made = new KeysAhead;
#ifdef TALVO_XCB
        if (made->onScreen_ && connection()) qApp->installNativeEventFilter(made);
#endif
        return made;
    }();
    return *keys;
}

KeysAhead::KeysAhead()
{
    made_ = this;
    // Only a window system sends keys while the program is busy; off the screen every key is sent as it is meant.
    onScreen_ = QGuiApplication::platformName() != "offscreen" && QGuiApplication::platformName() != "minimal";
    if (!onScreen_) return;
    gate_ = std::make_unique<Gate>(*this);
    WindowSystem::installWindowSystemEventHandler(gate_.get());
    // The front leaves while the program waits for the user, one at each wait: by then what the one before did has
    // been done, the windows it opened or closed among it.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        settling_ = false;
        giveFront();
    });
}

KeysAhead::~KeysAhead()
{
    if (gate_) WindowSystem::removeWindowSystemEventhandler(gate_.get());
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
    if (const QWindow* window = box->windowHandle()) {
        connect(window, &QWindow::visibleChanged, this, [this, box = QPointer<QWidget>(box)](bool visible) {
            if (!visible && box) answering(box);
        });
    }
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
    std::erase(boxes_, QPointer<QWidget>(box));
    std::erase(boxes_, QPointer<QWidget>());
    note("answered " + nameOf(box));
    // Until the program waits again, for what the answer leaves in front.
    settling_ = true;
    goOnAfterAnswerForTests();
}

int KeysAhead::held() const
{
    return int(std::ranges::count_if(line_, [](const std::unique_ptr<Entry>& entry) { return entry->counts(); }));
}

bool KeysAhead::takes(std::unique_ptr<Entry> entry)
{
    // A move of the mouse or of its wheel waits only behind keys and clicks, so that it comes after them.
    if (!entry->counts()) {
        if (line_.empty()) return false;
        line_.push_back(std::move(entry));
        return true;
    }
    entry->number = taken_++;
    note("enters " + entry->name() + QString(", %1 held").arg(held() + 1));
    // Escape stops the work that the program shows the progress of, at once, where nothing waits ahead of it but keys
    // let go, which lead nowhere: the key that began the work is let go as it begins, and waits behind it. Behind keys
    // pressed or clicks it was typed for what they lead to, and waits its turn too; so behind the space bar let go,
    // which clicks the button that it holds down.
    const auto leadsNowhere = [](const std::unique_ptr<Entry>& ahead) {
        return !ahead->counts() || (ahead->key() && ahead->key()->keyType == QEvent::KeyRelease &&
                                    !ahead->isKey(Qt::Key_Space) && !ahead->isKey(Qt::Key_Select));
    };
    if (working_ && entry->isKey(Qt::Key_Escape) && std::ranges::all_of(line_, leadsNowhere)) {
        const QString how = line_.empty() ? " at once" : " ahead of its turn";
        note("leaves " + entry->name() + how + QString(", to stop the work, %1 left").arg(held()));
        return false;
    }
    // With nothing ahead of it, it leaves at once where what is to have it is ready.
    const bool first = line_.empty();
    line_.push_back(std::move(entry));
    if (first) giveFront();
    return true;
}

QWidget* KeysAhead::readyForKey(const Entry&) const
{
    if (working_ || settling_) return nullptr;
    QWidget* to = nullptr;
    if (QWidget* open = box()) {
        // The box, once it is on the screen: a list, menu or calendar once it is the popup, any other once it is the
        // active window. Until then it has no field with the focus and its shortcuts do not work, so that a key given
        // to it would be lost; and its first field, entered as it takes the focus, selects its text to be typed over,
        // so that a key given before would go in front of that text.
        if (!open->isVisible() || !open->windowHandle()) return nullptr;
        if (open->windowType() == Qt::Popup) return QApplication::activePopupWidget() == open ? open : nullptr;
        to = open;
    } else {
        // The window in front, once the window system has made it the active one: its shortcuts work from then on.
        // A window manager may leave the focus where the answer put it back without telling Qt: that window then.
        to = QApplication::activeWindow();
        if (!to || !to->isVisible()) to = windowOf(focus_);
        if (!to || !to->isVisible() || !to->windowHandle()) return nullptr;
    }
    if (to->isActiveWindow()) return to;
    // Once Qt has made it the active window. Where the window system has given it the focus and Qt has no window
    // active, as after a box that it had taken for a while, Qt may never make it so: it is made active as the key
    // leaves. Not while another window is active: Qt may yet hear of the focus that the window system gave before,
    // and make this one inactive again, so that a button that a key ahead holds down comes up without its click.
    const QWidget* active = QApplication::activeWindow();
    return (!active || !active->isVisible()) && windowOf(focus_) == to ? to : nullptr;
}

bool KeysAhead::readyForClick() const
{
    return !working_ && !settling_;
}

void KeysAhead::giveFront()
{
    // Moves of the mouse that come to the front go with the next key or click behind them.
    while (!line_.empty() && !line_.front()->counts()) {
        const std::unique_ptr<Entry> move = std::move(line_.front());
        line_.pop_front();
        gate_->pass(&move->event());
    }
    if (line_.empty()) return;
    // A button that its key pressed clicks a moment later, as the toolkit shows it going down: the keys typed behind
    // it wait for the click, which may open a window of its own, rather than go to the window that it leaves. A key
    // let go goes still: a button that the space bar holds down clicks as the bar is let go, and the bar let go goes
    // ahead of the keys pressed before it, which wait for that click.
    if (pressed_ && !pressed_->isDown()) pressed_ = nullptr;
    bool aheadOfTurn = false;
    if (pressed_ && line_.front()->isPress()) {
        if (!letGoFirst()) return;
        aheadOfTurn = true;
    }
    if (line_.front()->mouse()) return giveClick();
    QWidget* to = readyForKey(*line_.front());
    if (!to) return;
    // So too behind a button that a key pressed through the window's own way, as a message box's Alt and letter do.
    if (line_.front()->isPress() && isClicking(*to)) {
        if (!letGoFirst()) return;
        aheadOfTurn = true;
    }
    if (!to->isActiveWindow()) {
        note("activates " + nameOf(to));
        QApplication::setActiveWindow(to);
    }
    std::unique_ptr<Entry> key = std::move(line_.front());
    line_.pop_front();
    give(std::move(key), to, aheadOfTurn ? " ahead of its turn" : "");
    // The next one at the next wait, which is not long in coming.
    if (!line_.empty()) QTimer::singleShot(0, this, [] {});
}

void KeysAhead::giveClick()
{
    if (!readyForClick()) return;
    std::unique_ptr<Entry> click = std::move(line_.front());
    line_.pop_front();
    // A box that a key ahead of it opened blocks the window now, which would have taken no click then either.
    const QWidget* open = box();
    const QWindow* window = click->mouse()->window;
    if (open && window != open->windowHandle() && (!window || window->type() != Qt::Popup))
        note("drops " + click->name() + ", which " + nameOf(open) + QString(" blocks, %1 left").arg(held()));
    else
        give(std::move(click), nullptr, "");
    if (!line_.empty()) QTimer::singleShot(0, this, [] {});
}

void KeysAhead::give(std::unique_ptr<Entry> entry, QWidget* to, const char* how)
{
    const QPointer<QWidget> window = to;
    QList<QAbstractButton*> wereDown;
    if (to) {
        wereDown = buttonsDown(*to);
        // A list or menu that is open in front has the keys, as it would have had them when typed.
        const QWidget* popup = QApplication::activePopupWidget();
        entry->key()->window = (popup && isOfBox(popup, to) ? popup : to)->windowHandle();
        entry->key()->flags &= ~WindowSystem::WindowSystemEvent::NullWindow;
    }
    note("leaves " + entry->name() + how + (to ? " to " + nameOf(QApplication::focusWidget()) : QString()) +
         QString(", %1 left").arg(held()));
    gate_->pass(&entry->event());
    if (window && entry->key() && entry->key()->keyType == QEvent::KeyPress) {
        for (QAbstractButton* button : buttonsDown(*window))
            if (!wereDown.contains(button)) pressed_ = button;
    }
}

bool KeysAhead::letGoFirst()
{
    // The space bar holds a button down and clicks it as it is let go; a typist who has pressed the next key before
    // letting it go has typed that key behind the click, which it waits for, and which would then never come. Only the
    // bar that is down now: one pressed again behind lets go after that press.
    const auto letGo = std::ranges::find_if(line_, [](const std::unique_ptr<Entry>& entry) {
        return entry->isKey(Qt::Key_Space) || entry->isKey(Qt::Key_Select);
    });
    if (letGo == line_.end() || (*letGo)->key()->keyType != QEvent::KeyRelease) return false;
    std::rotate(line_.begin(), letGo, std::next(letGo));
    return true;
}

bool KeysAhead::intercepts(QObject* receiver, QEvent* event)
{
    if (!onScreen_) return false;
    const QEvent::Type type = event->type();
    if (receiver->isWidgetType() && !event->spontaneous()) {
        auto* widget = static_cast<QWidget*>(receiver);
        if (type == QEvent::Show && widget->isWindow() && widget->isModal() && !isAsking(widget)) asking(widget);
        if (type == QEvent::Hide && isAsking(widget)) answered(widget);
    }
    // Two clicks with a question asked and answered between them are two clicks, however close in time: the second is
    // no double click, which would open the row clicked for editing and send the keys typed behind it, for the next
    // question, into its first field.
    if (qobject_cast<QWindow*>(receiver) && event->spontaneous()) {
        if (type == QEvent::MouseButtonPress) {
            mayDoubleClick_ = !askedSinceClick_;
            askedSinceClick_ = false;
        }
        if (type == QEvent::MouseButtonDblClick && !mayDoubleClick_) {
            note("takes a double click behind a question for a click");
            return true;
        }
    }
    QWidget* open = box();
    if (type != QEvent::KeyPress || !open || !receiver->isWidgetType()) return false;
    if (!isOfBox(static_cast<QWidget*>(receiver), open)) return false;
    if (QAbstractButton* button = buttonOfLetter(*open, *static_cast<QKeyEvent*>(event))) {
        button->click();
        return true;
    }
    return false;
}

bool KeysAhead::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
#ifdef TALVO_XCB
    if (type != "xcb_generic_event_t") return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const int kind = event->response_type & 0x7F;
    if (kind == XCB_FOCUS_IN) {
        const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
        if (focus->mode != XCB_NOTIFY_MODE_GRAB && focus->detail != XCB_NOTIFY_DETAIL_POINTER) {
            focus_ = focus->event;
            note("the window system's focus to " + nameOf(windowOf(focus_)));
            return activateLateForTests(this, *focus);
        }
        return false;
    }
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    auto* key = static_cast<xcb_key_press_event_t*>(message);
    answerLateForTests(*key);
    // The window system sends a key to the window that had the focus as it was typed. Where that window has gone
    // since, a box that a key ahead of it answered, Qt would drop the key unread: it is read as one for a window that
    // Qt has, and enters the line like any other, in its turn.
    if (!isKnownWindow(key->event)) {
        if (const unsigned known = anyKnownWindow()) {
            note(QString("reads a key of code %1 that the window system sent to a window gone").arg(key->detail));
            key->event = known;
        }
    }
    return false;
#else
    Q_UNUSED(type);
    Q_UNUSED(message);
    return false;
#endif
}

}  // namespace talvo
