#include "ui/app/keys_ahead.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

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

bool isMouse(const QEvent* event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::Wheel;
}

/// Of a box's buttons, the one whose underlined letter `key` is. It is clicked at once: the box's own way clicks it a
/// moment later, and a key typed meanwhile would go to the box rather than after the answer.
QAbstractButton* buttonOfLetter(QWidget& box, const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return nullptr;
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
        const QKeySequence letter = button->shortcut();
        if (button->isVisible() && button->isEnabled() && !letter.isEmpty() && letter[0].key() == key.key())
            return button;
    }
    return nullptr;
}

bool isShownWindow(unsigned id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::ranges::any_of(windows, [id](const QWindow* window) {
        return window->handle() && window->isVisible() && window->winId() == id;
    });
}

#ifdef TALVO_XCB
xcb_connection_t* connection()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}
#endif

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
    if (const QWindow* window = QGuiApplication::focusWindow()) focus_ = unsigned(window->winId());
}

QWidget* KeysAhead::box() const
{
    return boxes_.empty() ? nullptr : boxes_.back().data();
}

void KeysAhead::asking(QWidget* box)
{
    boxes_.emplace_back(box);
    // A held key that opens a box waits in `giveHeld` for its answer: the keys held behind it are this box's.
    wasGiving_.push_back(giving_);
    giving_ = false;
    // The keys that the window system has sent already reach the form while the box is not yet shown: held now.
    QCoreApplication::processEvents();
    giveHeldSoon();
}

void KeysAhead::answering(QWidget* box)
{
#ifdef TALVO_XCB
    // The focus goes back before the box closes: otherwise the window system has no window of ours to send keys to
    // for a moment, and drops them.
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
    if (!wasGiving_.empty()) {
        giving_ = wasGiving_.back();
        wasGiving_.pop_back();
    }
    std::erase(boxes_, QPointer<QWidget>(box));
    std::erase(boxes_, QPointer<QWidget>());
    closing_.emplace_back(box);
    // Given once the caller has gone on: to the box that the answer opens, or else to the form.
    QTimer::singleShot(0, this, [this] {
        if (const unsigned window = readyWindow(); window && !stashed_.empty()) sendStashed(window);
        giveHeld();
    });
}

void KeysAhead::hold(QEvent* event)
{
    // Taken as a key, so that no shortcut of a blocked window acts on it; the key itself follows.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return;
    }
    held_.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event)->clone()));
    giveHeldSoon();
}

void KeysAhead::giveHeldSoon()
{
    QTimer::singleShot(0, this, [this] { giveHeld(); });
}

void KeysAhead::giveHeld()
{
    if (giving_) return;
    giving_ = true;
    while (!held_.empty()) {
        QWidget* to = box();
        // A box not yet shown, or answered and not yet closed, waits.
        if (to && !to->isVisible()) break;
        if (!to) to = QApplication::focusWidget();
        if (to && to->isWindow() && to->focusWidget()) to = to->focusWidget();
        if (!to) break;  // until a window is active again
        const std::unique_ptr<QKeyEvent> key = std::move(held_.front());
        held_.pop_front();
        QCoreApplication::sendEvent(to, key.get());
    }
    giving_ = false;
    // Once all is given, keys go their own way again until the next box asks.
    if (held_.empty() && boxes_.empty()) closing_.clear();
}

bool KeysAhead::isClosingBox(const QWidget* window) const
{
    return std::ranges::any_of(closing_, [window](const QPointer<QWidget>& box) { return box && box == window; });
}

KeysAhead* KeysAhead::existing()
{
    return made_;
}

bool KeysAhead::intercepts(QObject* receiver, QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && !held_.empty()) giveHeldSoon();
    QWidget* open = box();
    // Qt hands a key to the window first, which drops it where a box blocks the window.
    if (auto* window = qobject_cast<QWindow*>(receiver); window && isKey(event)) {
        if (giving_ || !open || open->windowHandle() == window) return false;
        hold(event);
        return true;
    }
    if (!receiver->isWidgetType()) return false;
    const auto* widget = static_cast<QWidget*>(receiver);
    const bool toBox = open && widget->window() == open;
    // While the box is not yet shown, the form is not yet blocked: a click there waits for no answer either.
    if (isMouse(event)) return open && !toBox && !open->isVisible();
    if (!isKey(event)) return false;

    // While a box asks or has just been answered: a key for a window that the box blocks, for the box that has its
    // answer, or behind held keys. Otherwise every key goes where it is sent, a menu's or a list's popup among them.
    const bool asking = open || !closing_.empty();
    if (!giving_ && asking && ((open && !toBox) || isClosingBox(widget->window()) || !held_.empty())) {
        hold(event);
        return true;
    }
    if (toBox && event->type() == QEvent::KeyPress) {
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
        return open->isVisible() && window && window->winId() == focus_ ? focus_ : 0;
    }
    return isShownWindow(focus_) ? focus_ : 0;
}

void KeysAhead::sendStashed(unsigned window)
{
#ifdef TALVO_XCB
    xcb_connection_t* x = connection();
    for (std::array<char, 32>& raw : stashed_) {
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
            if (const unsigned window = readyWindow(); window && !stashed_.empty()) sendStashed(window);
        }
        return false;
    }
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    // One sent again comes back marked as sent.
    if (event->response_type & 0x80) {
        if (inFlight_ > 0) --inFlight_;
        return false;
    }
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    const unsigned ready = readyWindow();
    const bool astray = box() ? !ready || key->event != ready : !isShownWindow(key->event);
    // Behind keys that are sent again, a key waits its turn too.
    if (!astray && inFlight_ == 0 && stashed_.empty()) return false;
    std::array<char, 32> raw{};
    std::memcpy(raw.data(), message, raw.size());
    stashed_.push_back(raw);
    if (ready) sendStashed(ready);
    return true;
#else
    Q_UNUSED(type);
    Q_UNUSED(message);
    return false;
#endif
}

}  // namespace talvo
