// The running program: where its books are, the working date, and the services that every screen shares.
// `oApp()` and the managers are for ui/, screens/ and shell/; the books get a `Workplace` or a `DataSession`.
#pragma once

#include "data/workplace.h"

#include <functional>
#include <memory>

class QEventLoop;

namespace talvo {

class DataSession;
class ErrorManager;
class MainWindow;
class SecureManager;
class TaskManager;
class UserManager;

/// Whether this user may read the books in `directory` and not change them.
bool booksMayOnlyBeRead(const QString& directory);

class Application {
public:
    /// There is one at a time. `cProgramDirectory` holds the layouts and the tables that belong to no set of books.
    Application(const QString& cProgramDirectory, Clock& clock);
    Application(const Application&) = delete;
    ~Application();

    /// What a form makes its own `DataSession` from.
    Workplace& workplace() { return workplace_; }
    /// The default session, for work outside any data form. It is replaced when the data directory changes, and lets
    /// go of its tables after every menu command.
    DataSession& session();
    Dialogs& dialogs() const { return workplace_.dialogs; }
    Progress& progress() const { return workplace_.progress; }
    Clock& clock() const { return workplace_.clock; }
    MainWindow& mainWindow() const { return *mainWindow_; }

    /// Both end with "/".
    const QString& cDataDirectory() const { return workplace_.cDataDirectory; }
    const QString& cProgramDirectory() const { return workplace_.cProgramDirectory; }

    /// The working date: the default of date fields and reports.
    QDate today() const { return workplace_.today; }
    void setToday(QDate date);

    bool flagYear = false;   ///< Date fields ask before they take a date outside the working year.
    bool flagMonth = false;  ///< Or outside the working month.
    bool wageFilerLogging = false;

    /// Chooses the data directory at start-up. False when there is none to be had.
    bool ddInit();
    static bool ddIsGood(const QString& directory) { return ddProblem(directory).isEmpty(); }
    /// Why `directory` cannot be the data directory, in words ending in a blank; empty when it can. Books that a
    /// conversion cut off was putting there are put in place, and a commit that was cut off there is settled, first
    /// (see `ddSettle`).
    static QString ddProblem(const QString& directory);
    /// What `directory` holds that is told but keeps nobody out, in words: a conversion's mark that does not prove
    /// itself the conversion's own, which anyone who may write the folder could have laid. Empty where there is none.
    static QString ddNotice(const QString& directory);
    /// Takes back a commit that was cut off in `directory`, which may have set its tables aside, and clears away
    /// its staged files. Why it cannot, in words; empty when it is done or there was nothing to do.
    static QString ddSettle(const QString& directory);
    /// A valid data directory that the user chose; empty when they gave up.
    QString ddBrowse();
    /// Makes it the data directory, unchecked. Forms that are open keep to the former one.
    void ddSet(QString directory);

    /// For tight loops: shows every 25th text in the status bar.
    void statusBarSay(const QString& text);
    void statusBarHide();

    /// Handles events until the program is shut down.
    void run();
    /// Asks, unless the user chose Quit after an error; closes the forms without saving; ends `run`.
    void startShutDown();
    /// Called by `startShutDown` once the forms are closed.
    std::function<void()> onShutDown;
    /// Ends `run` with no question and no further step.
    void endEventLoop();
    bool isEnding() const { return ending_; }

private:
    friend ErrorManager& oErrorManager();
    friend TaskManager& oTaskManager();
    friend UserManager& oUserManager();
    friend SecureManager& oSecureManager();

    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<Progress> progress_;
    Workplace workplace_;
    std::unique_ptr<DataSession> session_;
    std::unique_ptr<ErrorManager> errorManager_;
    std::unique_ptr<TaskManager> taskManager_;
    std::unique_ptr<UserManager> userManager_;
    std::unique_ptr<SecureManager> secureManager_;
    std::unique_ptr<MainWindow> mainWindow_;
    QEventLoop* eventLoop_ = nullptr;
    int statusBarSayCount_ = 0;
    bool shuttingDown_ = false;
    bool ending_ = false;
};

Application& oApp();
/// False before the program has started and after it has ended.
bool isAppRunning();

}  // namespace talvo
