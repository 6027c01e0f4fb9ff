// Works the real program as a person does, off-screen and in this process.
//
//     menu("A/P > Add Invoice");
//     type("Vendor", "100");
//     press("Delete");
//     expectMessage("Are you sure", Answer::Yes);
//
// Each call returns when the program next waits for the user, in whatever dialog. Fields, buttons and grids are looked
// for in the window in front, by what is written on or beside them; "Amount#2" is the second of that name. Whatever a
// person could not do throws `DriverError`, saying what was on screen; so does any call that meets a message box or
// error form that was not expected. One program runs at a time. The first call starts it.
#pragma once

#include "base/clock.h"
#include "base/dialogs.h"

#include <QEvent>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWindow>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QAbstractItemView;
class QAction;
class QModelIndex;
class QWidget;

namespace talvo {

class LockStep;

class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Sets Qt up on a screen of 1366 by 768 that nobody sees, unless that has been done.
void startOffScreen();

class Driver {
public:
    struct Setup {
        QString programDirectory;
        /// Becomes the workstation's last data directory; empty leaves that as it is.
        QString dataDirectory;
        Clock& clock;
        QString computer = "DESK1";
        bool bDailyBackup = false;
        /// A step that takes longer aborts the process.
        unsigned patienceSeconds = 120;
    };

    explicit Driver(Setup setup);
    Driver(const Driver&) = delete;
    virtual ~Driver();

    Setup setup;

    // The program.
    void start();
    /// Ends it whatever is open, saving nothing. `start` may follow.
    void stop();
    bool isRunning() const;
    /// Runs `act` inside the program, as a menu entry would. Use it for all that may open a window or a message.
    void run(std::function<void()> act);

    // Menus: "A/P > Reports > Inquiry".
    void menu(const QString& path);
    bool isMenuEnabled(const QString& path);
    /// Clicks a node: "Accounts Payable > Add Invoice".
    void quickMenu(const QString& path);

    // Windows.
    /// Of the window in front.
    QString caption();
    bool isOpen(const QString& caption);
    /// Brings a modeless form to the front.
    void switchTo(const QString& caption);
    /// By its close box.
    void closeWindow();
    void page(const QString& title);

    // The keyboard and the mouse.
    /// Goes to the field, types over what it holds, and leaves it by Tab. A "\n" is Enter.
    void type(const QString& label, const QString& text);
    void focus(const QString& label);
    /// Wherever the focus is.
    void typeText(const QString& text);
    /// "Enter", "Esc", "Shift+Tab", "Alt+S", "F4, Down, Enter"; "Alt" is Alt pressed and let go alone.
    void key(const QString& keys);
    /// Likewise, but each key is let go of before a window that it opens has come up, as a quick typist's is: the
    /// window system hands the letting go to the window that the key went down in, where a dialog in front shuts it
    /// out.
    void quickKey(const QString& keys);
    void press(const QString& button);
    void tick(const QString& checkBox, bool ticked = true);
    /// An option button.
    void choose(const QString& option);
    /// An entry of a list or an option of a group, by its text or the beginning of it.
    void choose(const QString& label, const QString& entry);

    // Reading.
    QString text(const QString& label);
    /// Of a check box or an option button.
    bool isTicked(const QString& label);
    bool isEnabled(const QString& label);
    bool isShown(const QString& label);
    /// The label of the field, or the caption of the button, that has the focus.
    QString focused();
    /// All that the window in front shows, for notes and captions that have no label.
    QString screenText();
    /// For what none of these calls can tell. Only look: anything that acts goes through `run`.
    QWidget& widget(const QString& label);

    // Grids and lists. Rows count from 0. `grid` is its name, and may be left out for the first one in view.
    int rowCount(const QString& grid = {});
    int currentRow(const QString& grid = {});
    /// A ticked cell reads "[x]" and an unticked one "[ ]".
    QString cell(int row, const QString& column, const QString& grid = {});
    QStringList column(const QString& title, const QString& grid = {});
    /// The first row that has a cell that reads `text`.
    int findRow(const QString& text, const QString& grid = {});
    /// Makes it the current row, ticking nothing.
    void selectRow(int row, const QString& grid = {});
    void doubleClickRow(int row, const QString& grid = {});
    void clickCell(int row, const QString& column, const QString& grid = {});
    /// Types into the cell and presses Enter.
    void typeCell(int row, const QString& column, const QString& text, const QString& grid = {});
    void clickTitle(const QString& column, const QString& grid = {});
    /// Chooses from the shortcut menu of the current row.
    void shortcutMenu(const QString& entry, const QString& grid = {});

    // Message boxes and other dialogs.
    /// The text of the message box or error form that is waiting; empty when none is.
    QString message();
    /// The message box must hold `text`. Answers all of its text.
    QString expectMessage(const QString& text, Answer answer = Answer::Ok);
    /// Presses keys, as `key` does, while the message box that holds `text` waits; it must still be there for each.
    void keyInMessage(const QString& text, const QString& keys);
    /// Likewise the error form. Without a `button` it presses OK or Cancel, whichever is there.
    QString expectError(const QString& text, const QString& button = {});
    /// Answers the file or folder chooser; an empty path cancels it.
    void chooseFile(const QString& path);
    /// Answers the printer choice with "Print to PDF" into `path`.
    void printToPdf(const QString& path);

    /// The whole screen as a PNG.
    void screenshot(const QString& path);

protected:
    /// Called before the program starts, and before each thing that is done to it.
    virtual void beforeStep() {}

private:
    [[noreturn]] void fail(const QString& reason) const;
    void startOnFirstUse();
    void step(std::function<void()> act);
    void activateFrontWindow();
    /// The window in front, which must not be a message.
    QWidget& window();
    QWidget* tryFind(const QString& label, const std::function<bool(QWidget&)>& fits = {});
    QWidget& find(const QString& label, const std::function<bool(QWidget&)>& fits = {});
    QAction& findMenuEntry(const QString& path, bool& enabled);
    QAbstractItemView& findGrid(const QString& name);
    QModelIndex findCell(QAbstractItemView& grid, int row, const QString& column);
    void focusOn(QWidget& field);
    /// Presses and lets go. Where `quick`, all of it goes to the window that was in front as the key went down.
    void sendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool quick = false);
    /// "Alt+N", as `key` names it.
    void sendKey(const QString& name, bool quick = false);
    /// To the window in front, or else to `to`.
    void sendKeyEvent(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                      const QPointer<QWindow>& to = {});
    void click(QWidget& target, QPoint at, int times = 1);
    void clickButton(QWidget& button);
    void clickItem(QAbstractItemView& view, const QModelIndex& item, int times = 1);

    std::unique_ptr<LockStep> program_;
    bool started_ = false;
    int mouseTime_ = 0;
};

}  // namespace talvo
