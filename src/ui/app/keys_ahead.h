// Keys typed ahead of a question. The window system sends keys to the window that had the focus until a box that
// opens in front of it has taken the focus, and Qt drops every key for a window that a modal box blocks: a key typed
// right behind the one that asked would be lost, and the next one would answer the box's default. While a box is
// open, such keys are held and given to the box in the order typed; those that follow its answer go, in order, to
// what the answer opens next, another box or the form.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include <array>
#include <deque>
#include <memory>
#include <vector>

class QKeyEvent;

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

    /// Before `box` is shown: from here on the keys are the box's.
    void asking(QWidget* box);
    /// As `box` is answered, before it closes.
    void answering(QWidget* box);
    /// Once the box has closed.
    void answered(QWidget* box);

private:
    KeysAhead();
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    QWidget* box() const;
    void hold(QEvent* event);
    void giveHeld();
    void giveHeldSoon();
    bool isClosingBox(const QWidget* window) const;
    /// The window that sent keys go to: the box once it has the focus, or with no box the window that has it.
    unsigned readyWindow() const;
    void sendStashed(unsigned window);

    static inline KeysAhead* made_ = nullptr;
    std::vector<QPointer<QWidget>> boxes_;    ///< Open, the latest last.
    std::vector<QPointer<QWidget>> closing_;  ///< Answered, while the keys typed since are still to be given.
    std::deque<std::unique_ptr<QKeyEvent>> held_;
    bool giving_ = false;
    std::vector<bool> wasGiving_;  ///< Of each open box, whether held keys were being given as it was asked.
    // Of the X window system: the keys it sent to a window that cannot take them, which are sent again, in order, to
    // the window that can once it has the focus.
    std::vector<std::array<char, 32>> stashed_;
    int inFlight_ = 0;
    unsigned focus_ = 0;
};

}  // namespace talvo
