// Starting and stopping the program, and the steps that everything else is made of.
#include "tools/driver/driver.h"

#include "data/workplace.h"
#include "shell/start_up.h"
#include "tools/driver/lock_step.h"
#include "tools/driver/sight.h"
#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/folders.h"
#include "ui/app/form_window.h"
#include "ui/app/main_window.h"
#include "ui/app/message_boxes.h"
#include "ui/app/toolkit.h"
#include "ui/app/user_manager.h"

#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtWidgets>

namespace talvo {
namespace {

// Bounds the rounds that stop makes, so that a program that opens a new dialog for each one closed
// cannot keep it going for good.
constexpr int mostDialogs = 50;

// Logs in through a Workplace of its own, which is gone again before the program starts. users
// works on workplace and is therefore declared after it, so that it is destroyed first.
void rememberDataDirectory(const Driver::Setup& setup)
{
    MessageBoxes dialogs;
    SilentProgress progress;
    Workplace workplace{dialogs, progress, setup.clock, {}, setup.programDirectory};
    UserManager users(workplace);
    users.login(setup.computer);
    users.saveDataDirectory(withSlash(setup.dataDirectory));
}

/// Qt remarks on each thing that a desktop would have provided.
void dropPlatformRemarks(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (!text.startsWith("This plugin does not support") && !text.contains("XDG_RUNTIME_DIR"))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

}  // namespace

// Everything here has to be in place before the Toolkit is constructed, because Qt reads the
// platform, its screen and the environment at that moment.
void startOffScreen()
{
    // An application that exists already is left as it is, so each Driver can call this.
    if (qApp) return;
    // At QT_SCALE_FACTOR 2 the screen has twice the pixels, so that the program still sees 1366 by 768.
    const double scale =
        qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1;
    // The file is deleted when this function returns, which is late enough, as the platform plugin
    // reads it while the Toolkit is constructed. A scale of 2 writes 2732 by 1536; a scale below
    // 1, or one that is no number and so reads as 0, still writes 1366 by 768.
    QTemporaryFile screen;
    screen.open();
    screen.write(QString(R"({"windowFrameMargins": false,
                            "screens": [{"name": "desk", "width": %1, "height": %2, "logicalDpi": 96}]})")
                     .arg(qRound(1366 * std::max(scale, 1.0)))
                     .arg(qRound(768 * std::max(scale, 1.0)))
                     .toUtf8());
    // The plugin opens the file by its name, so the text must have left the write buffer by then.
    screen.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toLocal8Bit());
    qputenv("QT_NO_GLIB", "1");  // Only Qt's own event loop tells when it is really about to wait.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    // Installed ahead of the Toolkit, so that what Qt says while it starts is filtered too.
    qInstallMessageHandler(dropPlatformRemarks);
    // QApplication keeps a reference to the count and the pointer to the arguments for as long as
    // it lives, so none of them may be a local of this call.
    static char name[] = "talvo";
    static char* arguments[] = {name, nullptr};
    static int count = 1;
    new Toolkit(count, arguments);  // It lasts as long as the process.
    QApplication::setFont(QFont("DejaVu Sans", 9));
    // Zero stops the text cursor from blinking, which would otherwise repaint on a timer and make
    // two screenshots of the same state differ.
    QApplication::setCursorFlashTime(0);
}

Driver::Driver(Setup setup) : setup(std::move(setup))
{
    startOffScreen();
}

// The program's own function reads setup through this Driver, so it must have ended before the
// members go.
Driver::~Driver()
{
    stop();
}

// Returns once the program has settled. The data directory has to be saved before the LockStep is
// made, for the program to find it as it starts.
void Driver::start()
{
    if (isAppRunning()) fail("The program is running already.");
    // Set before anything that can fail, and not cleared by stop. After a failed start, an end or
    // a stop, later calls report that the program has ended instead of quietly starting another;
    // only an explicit start does that.
    started_ = true;
    beforeStep();
    if (!setup.dataDirectory.isEmpty()) rememberDataDirectory(setup);
    const QString lockFile = QDir(setup.programDirectory).filePath(setup.computer + ".lock");
    const Computer computer{setup.computer, lockFile, setup.clock, false, setup.bDailyBackup};
    // computer is captured by copy because start returns while appStart is still running.
    program_ = std::make_unique<LockStep>([=, this] { appStart(setup.programDirectory, computer); });
    program_->patienceSeconds = setup.patienceSeconds;
    program_->settle();
    activateFrontWindow();
}

// Each round closes a popup, ends an event loop and releases a modal form, then asks again whether
// the program runs, so nested dialogs are undone step by step. It uses perform and not step:
// beforeStep is not called, and no window is activated between rounds.
void Driver::stop()
{
    for (int closed = 0; isRunning() && closed < mostDialogs; ++closed) {
        program_->perform([] {
            if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
            oApp().endEventLoop();
            if (auto* form = dynamic_cast<FormWindow*>(QApplication::activeModalWidget())) form->release();
        });
    }
    // qFatal aborts the process. A program that is still running could not be left behind, since
    // the next start needs it gone.
    if (isRunning()) qFatal("The program will not end:\n%s", qPrintable(sight::describe(*sight::frontWindow())));
    program_.reset();
}

// program_ stays set after the program has ended by itself, until stop or another start, so both
// conditions are needed.
bool Driver::isRunning() const
{
    return program_ && !program_->hasEnded();
}

// The call to window() starts the program if need be and refuses to go on over an unexpected
// message. The lambda owns act, because act may still be inside a dialog that it opened when run
// returns.
void Driver::run(std::function<void()> act)
{
    window();
    step([act = std::move(act)] { guarded(act); });
}

// Describes the screen at the moment of failure, so call it before doing anything that changes
// what is in front.
void Driver::fail(const QString& reason) const
{
    QWidget* front = sight::frontWindow();
    throw DriverError((reason + "\nOn screen: " + (front ? sight::describe(*front) : "nothing")).toStdString());
}

void Driver::startOnFirstUse()
{
    if (!started_) start();
}

// Does nothing once the program has ended, since an earlier half of the same action, such as the
// press of a key, may have ended it. Callers that need a running program go through window(),
// which fails instead.
void Driver::step(std::function<void()> act)
{
    if (!isRunning()) return;
    beforeStep();
    program_->perform(std::move(act));
    activateFrontWindow();
}

/// As a window manager does when a window goes.
void Driver::activateFrontWindow()
{
    // The program may have ended during the step just made, and then there is no window to look
    // for. An open popup is left alone, and a window that has the focus already costs no further
    // step.
    QWidget* front = isRunning() ? sight::frontWindow() : nullptr;
    if (!front || QApplication::activePopupWidget() ||
        QGuiApplication::focusWindow() == front->window()->windowHandle())
        return;
    program_->perform([front] { front->activateWindow(); });
}

// The gate for calls that expect no message: it starts the program, then makes sure that it still
// runs, then that no message is in front. Calls that handle messages must use sight::frontWindow
// instead, or they would fail here.
QWidget& Driver::window()
{
    startOnFirstUse();
    if (!isRunning()) fail("The program has ended.");
    QWidget* front = sight::frontWindow();
    // A null string means no message at all; a message with empty text still counts as one.
    if (!sight::messageOf(front).isNull()) fail("This message was not expected: " + sight::messageOf(front));
    return *front;
}

// "Amount#2" splits into "Amount" and 2, giving index 1, the second match. Only a final #1 to #9
// after some text counts as a number; any other label is looked up whole. Null means that nothing
// fits.
QWidget* Driver::tryFind(const QString& label, const std::function<bool(QWidget&)>& fits)
{
    static const QRegularExpression numbered("^(.*\\S)#([1-9])$");
    const QRegularExpressionMatch nth = numbered.match(label);
    std::vector<QWidget*> found = sight::named(window(), nth.hasMatch() ? nth.captured(1) : label);
    // Filtering comes before counting, so "#2" is the second widget of the wanted kind and not the
    // second of that name.
    if (fits) std::erase_if(found, [&](QWidget* widget) { return !fits(*widget); });
    if (nth.hasMatch()) {
        const size_t at = nth.captured(2).toUInt() - 1;
        return at < found.size() ? found[at] : nullptr;
    }
    // Without a number an enabled widget wins over a disabled one. If all are disabled the first
    // is returned, so that the caller can say "disabled" and not "missing".
    const auto usable = std::ranges::find_if(found, &QWidget::isEnabled);
    if (usable != found.end()) return *usable;
    return found.empty() ? nullptr : found.front();
}

QWidget& Driver::find(const QString& label, const std::function<bool(QWidget&)>& fits)
{
    QWidget* found = tryFind(label, fits);
    if (!found) fail("There is no \"" + label + "\" of that kind in view.");
    return *found;
}

void Driver::focusOn(QWidget& field)
{
    // Moving the focus runs the program's code for leaving the old field, which may destroy this
    // editor. The QPointer then turns null, and name is read beforehand for the message below.
    const QPointer<QWidget> editor = &sight::editorOf(field);
    const QString name = sight::nameOf(*editor);
    if (!editor->isEnabled()) fail("\"" + name + "\" is disabled.");
    if (editor->hasFocus()) return;
    step([editor] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        editor->setFocus(Qt::TabFocusReason);
    });
    // Fails if leaving the old field brought up a message. Otherwise the check below catches a
    // program that sent the focus elsewhere or closed the window.
    window();
    if (!editor || editor->window()->focusWidget() != editor) fail("\"" + name + "\" did not take the focus.");
}

// Alt+S makes four events: Alt down, S down, S up, Alt up. Alt by itself makes only two.
void Driver::sendKey(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool quick)
{
    QPointer<QWindow> to;
    // The window is fixed here, before the press. When not quick, to stays null and sendKeyEvent
    // looks for the front window at each event, so a release goes to a dialog that the press has
    // opened.
    if (quick && isRunning()) {
        QWidget* popup = QApplication::activePopupWidget();
        to = (popup ? popup : sight::frontWindow()->window())->windowHandle();
    }
    // As a keyboard does: Alt goes down before the letter and comes up after it.
    const bool withAlt = modifiers & Qt::AltModifier && key != Qt::Key_Alt;
    if (withAlt) sendKeyEvent(QEvent::KeyPress, Qt::Key_Alt, modifiers & ~Qt::AltModifier, {}, to);
    sendKeyEvent(QEvent::KeyPress, key, modifiers, text, to);
    sendKeyEvent(QEvent::KeyRelease, key, modifiers, text, to);
    if (withAlt) sendKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, modifiers & ~Qt::AltModifier, {}, to);
}

void Driver::sendKeyEvent(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text,
                          const QPointer<QWindow>& to)
{
    // The press may have ended the program, and its release then has nowhere to go.
    if (!isRunning()) return;
    program_->waitsForClick = type == QEvent::KeyRelease;
    step([=] {
        QWidget* popup = QApplication::activePopupWidget();
        // to also turns null when its window has been destroyed since the press; the event then
        // goes to the popup or the window in front.
        QWindow* target = to ? to.data() : (popup ? popup : sight::frontWindow()->window())->windowHandle();
        // As the window system tells it: Alt is held as it goes down, and no longer as it comes up.
        const bool pressingAlt = type == QEvent::KeyPress && key == Qt::Key_Alt;
        qt_handleKeyEvent(target, type, key, pressingAlt ? modifiers | Qt::AltModifier : modifiers, text);
    });
    program_->waitsForClick = false;
}

// First brings the target into view, then checks that the point really reaches it, then sends the
// button events. at is in the target's own coordinates.
void Driver::click(QWidget& target, QPoint at, int times)
{
    const QPointer<QWidget> guard = &target;
    step([&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup && popup != target.window()) popup->close();
        // Goes on outwards after the first scroll area, as areas may be nested and each has to
        // show the target.
        for (QWidget* outer = target.parentWidget(); outer; outer = outer->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(outer)) area->ensureWidgetVisible(&target);
        }
    });
    // Closing the popup or scrolling may have destroyed the target, so it must not be touched
    // before this check.
    if (!guard) fail("What was to be clicked has gone.");
    const QPoint local = target.mapTo(target.window(), at);
    const QWidget* hit = target.window()->childAt(local);
    // A hit on a child of the target counts as a hit. A window as target is let through because
    // childAt names only children, never the window itself.
    if (hit != &target && !target.isAncestorOf(hit) && !target.isWindow())
        fail("\"" + sight::nameOf(target) + "\" is covered, or does not fit on a screen of 1366 by 768.");

    // The surface and both positions are taken now, because the target may no longer exist after
    // the first press.
    const QPointer<QWindow> surface = target.window()->windowHandle();
    const QPoint global = target.mapToGlobal(at);
    // Keeps separate clicks from being taken for a double click, while the halves of one call lie
    // 1 ms apart. With an interval of 400 and a start at 0, a double click has the times 801, 802,
    // 803 and 804.
    mouseTime_ += 2 * QApplication::doubleClickInterval();
    for (int half = 0; half < 2 * times; ++half) {
        const bool down = half % 2 == 0;
        step([=, time = ++mouseTime_] {
            // The button must be let go of even when the press closed its window.
            const bool gone = !surface || !surface->isVisible();
            if (gone && down) return;
            // When the window has gone, the release goes to the window in front at (-1, -1),
            // outside its area, so that Qt sees the button up without anything there being
            // clicked.
            qt_handleMouseEvent(gone ? sight::frontWindow()->window()->windowHandle() : surface.data(),
                                gone ? QPoint(-1, -1) : local, global, down ? Qt::LeftButton : Qt::NoButton,
                                Qt::LeftButton, down ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, {}, time);
        });
    }
}

void Driver::clickButton(QWidget& button)
{
    if (!button.isEnabled()) fail("\"" + sight::nameOf(button) + "\" is disabled.");
    // A check box may be far wider than the part of it that can be clicked.
    const bool isBox = qobject_cast<QCheckBox*>(&button) || qobject_cast<QRadioButton*>(&button);
    click(button, isBox ? QPoint(6, button.height() / 2) : button.rect().center());
}

// Does not go through window(), so a message box can be pictured too.
void Driver::screenshot(const QString& path)
{
    startOnFirstUse();
    if (!isRunning()) fail("The program has ended.");
    std::vector<QWidget*> windows;
    // Each chain is gathered from the top window down through its parents and added in reverse, so
    // that a parent is painted before what lies over it. Parents of a popup may come twice; the
    // later painting covers the earlier one.
    for (QWidget* top : {sight::frontWindow(), QApplication::activePopupWidget()}) {
        std::vector<QWidget*> chain;
        for (; top; top = top->window()->parentWidget()) chain.push_back(top->window());
        windows.insert(windows.end(), chain.rbegin(), chain.rend());
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The pixmap is sized in device pixels, 2732 by 1536 at a ratio of 2, and given that ratio so
    // that the painting below can use the program's own coordinates.
    QPixmap picture(screen->size() * screen->devicePixelRatio());
    picture.setDevicePixelRatio(screen->devicePixelRatio());
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    for (QWidget* shown : windows) {
        // The screen is set up without window frames, so a title bar is drawn for modal windows.
        // For one at y 100 it covers 78 to 99, and the fill adds a border of one pixel at the
        // left, the right and the bottom.
        if (shown->isModal()) {
            const QRect title(shown->geometry().x(), shown->geometry().y() - 22, shown->width(), 22);
            painter.fillRect(title.united(shown->geometry()).adjusted(-1, 0, 1, 1), shown->palette().highlight());
            painter.setPen(Qt::white);
            painter.drawText(title, Qt::AlignCenter, shown->windowTitle());
        }
        painter.drawPixmap(shown->geometry().topLeft(), shown->grab());
    }
    painter.end();
    if (!picture.save(path, "PNG")) fail(path + " cannot be written.");
}

}  // namespace talvo
