#include "ui/app/application.h"

#include "base/paths.h"
#include "books/upkeep/conversion/conversion.h"
#include "books/upkeep/conversion/folder_moves.h"
#include "catalogue/users.h"
#include "data/session.h"
#include "ui/app/error_manager.h"
#include "ui/app/folders.h"
#include "ui/app/main_window.h"
#include "ui/app/message_boxes.h"
#include "ui/app/progress_windows.h"
#include "ui/app/secure_manager.h"
#include "ui/app/task_manager.h"
#include "ui/app/user_manager.h"
#include "xbase/errors.h"

#include <QtWidgets>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace talvo {
namespace {

constexpr int statusBarSayInterval = 25;
constexpr char notBooks[] = "\nThis directory does not contain the required file(s) to run Talvo 2021.  ";
constexpr char cutOff[] =
    "This directory holds the mark of a conversion that was making books here or putting them in place when it was "
    "cut off, so they may not be finished.  Convert the earlier edition's books again with Tools, Convert a "
    "Veldmarsh Orvantis Edition Data Directory, or choose another directory.";

Application* running = nullptr;

/// Why the way back of a commit cut off in `directory` cannot be taken, as Tools, Index can set aside.
std::optional<QString> wayBackProblem(const QString& directory)
{
    try {
        return Directory(directory).journalProblem();
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool wayBackIsUnusable(const QString& directory)
{
    return wayBackProblem(directory).has_value();
}

/// Why the user may not look into `directory`, in words; empty where he may, where no folder lies there, or where it
/// cannot be looked into for another cause (a share whose connection is lost), which the look-up then tells.
QString closedFolder(const QString& directory)
{
    if (::faccessat(AT_FDCWD, QFile::encodeName(directory).constData(), X_OK, AT_EACCESS) == 0 ||
        (errno != EACCES && errno != EPERM))
        return {};
    return QString("You may not open this folder: %1. Ask its owner to let you in, or choose books that you may open.")
        .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

/// What a user who may read the books in `directory` and not change them is told as they open.
QString readOnlyNotice(const QString& directory)
{
    return booksMayOnlyBeRead(directory)
               ? QString("%1 Reports run and print from the figures they work out, which are not stored, and the "
                         "choices made on their forms are not kept; the month's Operating Statements are shown, but "
                         "their run is not stored. Forms 940 and 941 are written with the same figures to a folder of "
                         "your own, which is removed as the program closes, and not saved among the books. Every "
                         "change that you try is refused, and nothing is changed.")
                     .arg(readOnlyBooks)
               : QString();
}

}  // namespace

bool booksMayOnlyBeRead(const QString& directory)
{
    try {
        return !directory.isEmpty() && Directory(directory).mayOnlyRead();
    } catch (const Error&) {
        return false;
    }
}

Application::Application(const QString& cProgramDirectory, Clock& clock)
    : dialogs_(std::make_unique<MessageBoxes>()),
      progress_(std::make_unique<ProgressWindows>()), workplace_{.dialogs = *dialogs_,
                                                                 .progress = *progress_,
                                                                 .clock = clock,
                                                                 .cDataDirectory =
                                                                     withSlash(pathIn(cProgramDirectory, "TvData")),
                                                                 .cProgramDirectory = withSlash(cProgramDirectory),
                                                                 .today = clock.date()},
      errorManager_(std::make_unique<ErrorManager>(workplace_)), taskManager_(std::make_unique<TaskManager>()),
      userManager_(std::make_unique<UserManager>(workplace_)),
      secureManager_(std::make_unique<SecureManager>(workplace_)), mainWindow_(std::make_unique<MainWindow>())
{
    running = this;
}

Application::~Application()
{
    ending_ = true;
    // Forms may still call on the program while they are deleted.
    delete mainWindow_.get();
    std::ignore = mainWindow_.release();
    running = nullptr;
}

DataSession& Application::session()
{
    if (!session_) session_ = std::make_unique<DataSession>(workplace_);
    return *session_;
}

void Application::setToday(QDate date)
{
    workplace_.today = date;
    mainWindow_->showWorkplace(workplace_);
}

bool Application::ddInit()
{
    QString directory = userManager_->getDataDirectory();
    if (directory.isEmpty()) directory = cDataDirectory();
    if (const QString problem = ddProblem(directory); !problem.isEmpty()) {
        dialogs().stop(problem + "You will need to try another directory?");
        directory = ddBrowse();
    }
    if (directory.isEmpty()) {
        dialogs().inform("Unable to execute Talvo 2021 without a valid data directory.");
        return false;
    }
    if (const QString notice = ddNotice(directory); !notice.isEmpty()) dialogs().inform(notice);
    ddSet(directory);
    return true;
}

QString Application::ddProblem(const QString& directory)
{
    if (const QString unstorable = unstorablePath(withSlash(directory), users::lstdatadir.width); !unstorable.isEmpty())
        return unstorable + "\n\n";
    if (directory.isEmpty()) return directory + notBooks;
    // A folder that he may not enter holds no books for him, as a missing one holds none: he is told why, and chooses
    // others.
    if (const QString closed = closedFolder(directory); !closed.isEmpty()) return directory + '\n' + closed + "\n\n";
    // Books that a conversion into this folder was putting in place when it was cut off, wherever the folder is
    // chosen: at the start, and in Change Data Directory. A mark that does not prove itself the conversion's own is
    // only told (`ddNotice`), as one in a work folder always is: any who may write the folder could have laid it.
    finishReplacing(directory);
    const QString unsettled = ddSettle(directory);
    bool found = false;
    try {
        found = existsIn(directory, "jibhist.dbf");
    } catch (const Error& error) {
        // A folder that cannot be looked up, as on a share whose client has ended, is told in the system's words.
        return directory + '\n' + (unsettled.isEmpty() ? error.message() : unsettled) + "\n\n";
    }
    try {
        // Between two renames of a commit at work on another workstation.
        found = found || Directory(directory).exists("jibhist.dbf");
    } catch (const Error&) {
        // What stands in the way is said below, or by the first table opened.
    }
    // Books whose way back cannot be taken are let in whole, for Tools, Index to set it aside. Whatever else keeps a
    // cut-off commit from being taken back (a lock file that is not a file of its own, or cannot be written) is told
    // here, since no table of the books would open.
    if (!unsettled.isEmpty() && (!found || !wayBackIsUnusable(directory))) return directory + '\n' + unsettled + "\n\n";
    if (!found) return directory + (Conversion::isUnfinished(directory) ? '\n' + QString(cutOff) + "\n\n" : notBooks);
    return {};
}

QString Application::ddNotice(const QString& directory)
{
    if (directory.isEmpty()) return {};
    if (const QString told = finishReplacing(directory); !told.isEmpty()) return directory + '\n' + told;
    if (Conversion::isUnfinished(directory)) return directory + '\n' + cutOff;
    if (const QString reader = readOnlyNotice(directory); !reader.isEmpty()) return directory + '\n' + reader;
    return {};
}

QString Application::ddSettle(const QString& directory)
{
    if (directory.isEmpty()) return {};
    try {
        return Directory(directory).settle().value_or(QString());
    } catch (const Error& error) {
        return error.message();
    }
}

QString Application::ddBrowse()
{
    for (;;) {
        const QString directory = apiGetDir();
        if (directory.isEmpty() || ddIsGood(directory)) return directory;
        const QString question = ddProblem(directory) + "Do you want to try another directory?";
        if (dialogs().show({question, Icon::Stop, Buttons::YesNo}) != Answer::Yes) return {};
    }
}

void Application::ddSet(QString directory)
{
    directory = withSlash(directory);
    userManager_->saveDataDirectory(directory);
    workplace_.cDataDirectory = directory;
    session_.reset();
    mainWindow_->showWorkplace(workplace_);
    // Books let in although a way back cannot be taken: the user is told why, and that Tools, Index sets it aside.
    if (const std::optional<QString> problem = wayBackProblem(directory)) dialogs().warn(*problem);
}

void Application::statusBarSay(const QString& text)
{
    if (statusBarSayCount_++ < statusBarSayInterval) return;
    statusBarSayCount_ = 1;
    mainWindow_->statusBar()->showMessage(text);
    mainWindow_->statusBar()->repaint();
}

void Application::statusBarHide()
{
    statusBarSayCount_ = 0;
    mainWindow_->statusBar()->clearMessage();
}

void Application::run()
{
    QEventLoop loop;
    eventLoop_ = &loop;
    if (!ending_) loop.exec();
    eventLoop_ = nullptr;
}

void Application::startShutDown()
{
    if (shuttingDown_) return;
    const QScopedValueRollback once(shuttingDown_, true);
    const bool hasWindows = taskManager_->activeForm() || mainWindow_->quickMenu();
    if (!errorManager_->iQuit && hasWindows && !dialogs().ask("Close all windows and exit?")) return;
    taskManager_->closeAll();
    if (onShutDown) guarded(onShutDown, "Shut-down");
    endEventLoop();
}

void Application::endEventLoop()
{
    ending_ = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->reject();
    }
    if (eventLoop_) eventLoop_->quit();
}

Application& oApp()
{
    return *running;
}

bool isAppRunning()
{
    return running != nullptr;
}

ErrorManager& oErrorManager()
{
    return *oApp().errorManager_;
}

TaskManager& oTaskManager()
{
    return *oApp().taskManager_;
}

UserManager& oUserManager()
{
    return *oApp().userManager_;
}

SecureManager& oSecureManager()
{
    return *oApp().secureManager_;
}

}  // namespace talvo
