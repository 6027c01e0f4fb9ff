// The keys and clicks of the user, taken in the order given. The window system sends a key to the window that has its
// focus then, which may be one that a box opened by the key before is about to cover, or one that has just left the
// screen, and Qt drops a key for a window that a modal one blocks: a key typed right behind the one that opened a
// question would be lost, and the next one would answer the box's default. So every key and click that the window
// system gives the program goes into one line of the program's own, in the order given, and leaves it from the front
// only, each once the window that is then to have it is ready:
// - with a box open (a question, a modal form, a file chooser), the box has the keys, once it is the active window;
// - with none, the window in front has them, once it is the active window;
// - a key pressed while a button that a key ahead of it pressed is on its way to being clicked waits for the click;
// - from an answer until the program next waits for the user, nothing leaves: what the answer leaves in front may be
//   still to come;
// - while the program draws its progress as it works, nothing leaves, but for an Escape with nothing ahead of it,
//   which stops the work at once.
// Each leaves by the way that Qt takes the window system's own, so that a shortcut, a menu's or a button's letter is
// judged as its key leaves the line. One goes ahead of its turn: the release of the key that holds a button down goes
// ahead of the keys that wait for that button's click, which it makes.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>
#include <vector>

class QAbstractButton;
class QWindow;

namespace talvo {

class KeysAhead : public QObject, public QAbstractNativeEventFilter {
public:
    /// The application's, made on first use.
    static KeysAhead& instance();
    /// The application's, where it has been made.
    static KeysAhead* existing();
    ~KeysAhead() override;

    /// What the application hears before anything else does, its filters too: the modal windows as they show and
    /// hide, and the keys that a message box's letters answer. True where it is taken.
    bool intercepts(QObject* receiver, QEvent* event);
    /// While the program draws its progress as it works, Escape goes its own way and stops the work.
    void working(bool drawing) { working_ = drawing; }

private:
    class Entry;
    class Gate;
    friend class Gate;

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

    /// An event of the window system's, taken into the line where it is a key or a click, or a move of the mouse
    /// behind one: true where it is taken, to leave later.
    bool takes(std::unique_ptr<Entry> entry);
    /// The keys and clicks in the line, moves of the mouse left out.
    int held() const;
    /// The front of the line, once what is to have it is ready; one at each wait for the user.
    void giveFront();
    /// The window that the key at the front goes to now, if it is ready for it.
    QWidget* readyForKey(const Entry& key) const;
    /// Whether the click at the front may go now; it waits behind an answer, like a key.
    bool readyForClick() const;
    /// The click at the front, to the window that it came to, unless a box has come in front of that window since.
    void giveClick();
    /// Whether a held key lets go of a button that it holds down, which is then moved to the front, ahead of the keys
    /// that wait for the button's click.
    bool letGoFirst();
    void give(std::unique_ptr<Entry> entry, QWidget* to, const char* how);

    static inline KeysAhead* made_ = nullptr;
    std::unique_ptr<Gate> gate_;
    bool onScreen_ = true;
    std::vector<QPointer<QWidget>> boxes_;  ///< Open, the latest last.
    // From an answer until the program next waits for the user: the keys typed meanwhile are for what the answer
    // leaves in front, which may be a window still to come.
    bool settling_ = false;
    bool working_ = false;
    std::deque<std::unique_ptr<Entry>> line_;
    int taken_ = 0;                      ///< Keys and clicks taken into the line so far, which numbers them.
    unsigned focus_ = 0;                 ///< The window that the window system last gave the focus to.
    bool askedSinceClick_ = false;       ///< A box has been asked since the last press of a mouse button.
    bool mayDoubleClick_ = true;         ///< No box was asked between the last press and the one before.
    QPointer<QAbstractButton> pressed_;  ///< Pressed by the key last given, on its way to being clicked.
};

}  // namespace talvo
