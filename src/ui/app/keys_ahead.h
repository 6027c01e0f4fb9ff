// Keys typed ahead of a modal window. The window system sends keys to the window that had the focus until one that
// opens in front of it has taken the focus, and Qt drops every key for a window that a modal one blocks: a key typed
// right behind the one that opened a question, a form or a file chooser would be lost, and the next one would answer
// the box's default. Every modal window that the program shows is seen as it shows and as it hides; while one is open,
// the keys for the windows it blocks are held and given to it in the order typed, and those that follow its answer
// go, in order, to what the answer leaves in front: another window, or the form, once the program waits for the user.
// A window is given keys only once Qt has made it the active one, so that its field has been entered before it takes
// them; and a key waits behind a button that is on its way to being clicked. A click that comes while keys are held
// waits behind them, in the order typed.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include <array>
#include <deque>
#include <memory>
#include <vector>

class QAbstractButton;
class QInputEvent;
class QKeyEvent;
class QWindow;

namespace talvo {

class KeysAhead : public QObject, public QAbstractNativeEventFilter {
public:
    /// The application's, made on first use.
    static KeysAhead& instance();
    /// The application's, where it has been made.
    static KeysAhead* existing();

    /// What the application hears before anything else does, its filters too, since some act on a key as it comes
    /// (a form's underlined letters): true where it is held.
    bool intercepts(QObject* receiver, QEvent* event);
    /// While the program draws its progress as it works, Escape goes its own way and stops the work.
    void working(bool drawing) { working_ = drawing; }

private:
    KeysAhead();
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    /// As `box`, a modal window, shows: from here on the keys are the box's.
    void asking(QWidget* box);
    /// As `box` is answered, before it leaves the screen.
    void answering(QWidget* box);
    /// Once the box has left the screen.
    void answered(QWidget* box);

    QWidget* box() const;
    bool isAsking(const QWidget* window) const;
    /// Whether `widget` is of the box, or of a list or menu that the box opened.
    bool isOfBox(const QWidget* widget, const QWidget* box) const;
    void hold(QEvent* event);
    void holdClick(QWindow* window, QEvent* event);
    void giveHeld();
    /// The click first in line, to the window that it came to, unless a box has come in front of that window since.
    void giveClick();
    /// Whether a held key lets go of a button that it holds down, which is then given ahead of the keys that wait for
    /// the button's click.
    bool letGoFirst();
    /// The widget that the held keys go to now, if any: the box once it is shown, or with no box the field of the
    /// window in front once that window is active.
    QWidget* receiverOfHeld() const;
    /// The window that sent keys go to: the box once it has the focus, or with no box the window that has it.
    unsigned readyWindow() const;
    void sendStashed(unsigned window);

    static inline KeysAhead* made_ = nullptr;
    bool onScreen_ = true;
    std::vector<QPointer<QWidget>> boxes_;  ///< Open, the latest last.
    QPointer<QWidget> showing_;             ///< A box on its way to the screen, which takes no key yet.
    // From an answer until the program next waits for the user with nothing left to give: the keys typed meanwhile
    // are for what the answer leaves in front, which may be a window still to come.
    bool settling_ = false;
    bool working_ = false;
    /// A key, or a click of the mouse with the window that it came to.
    struct Held {
        std::unique_ptr<QInputEvent> event;
        QPointer<QWindow> clicked;
        QKeyEvent* key() const;
    };
    std::deque<Held> held_;
    bool giving_ = false;
    bool askedSinceClick_ = false;       ///< A box has been asked since the last press of a mouse button.
    bool mayDoubleClick_ = true;         ///< No box was asked between the last press and the one before.
    QPointer<QAbstractButton> pressed_;  ///< Pressed by the key last given, on its way to being clicked.
    std::vector<bool> wasGiving_;        ///< Of each open box, whether held keys were being given as it was asked.
    // Of the X window system: the keys it sent to a window that cannot take them, which are sent again, in order, to
    // the window that can once it has the focus.
    std::vector<std::array<char, 32>> stashed_;
    int inFlight_ = 0;
    unsigned focus_ = 0;
};

}  // namespace talvo
