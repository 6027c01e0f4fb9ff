#include "shell/start_up.h"

#include "books/upkeep/data_check.h"
#include "books/upkeep/program_directory.h"
#include "books/upkeep/repairs/data_helpers.h"
#include "catalogue/install.h"
#include "data/session.h"
#include "outside/installation.h"
#include "screens/pads.h"
#include "shell/earlier_edition.h"
#include "shell/splash.h"
#include "shell/start_checks.h"
#include "ui/app/application.h"
#include "ui/app/error_manager.h"
#include "ui/app/main_window.h"
#include "ui/app/secure_manager.h"
#include "ui/app/user_manager.h"
#include "ui/printing/report_pipeline.h"

#include <QFile>
#include <QLockFile>
#include <QMenuBar>

#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

/// The lock's name is the program's own: whatever lies there that is no plain file (a pipe, whose reading would hold
/// the start up for good, a link, a device) is no lock of a copy that runs, and goes.
void clearWhatIsNoLock(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        ::unlink(name.constData());
}

bool isFirstInstance(QLockFile& lock)
{
    clearWhatIsNoLock(lock.fileName());
    lock.setStaleLockTime(0);  // Stale only once its process is gone.
    return lock.tryLock() || lock.error() != QLockFile::LockFailedError;
}

/// Without its own tables the program cannot even sign a user in.
bool makeProgramTables()
{
    try {
        makeProgramDirectoryTables(oApp().cProgramDirectory());
        return true;
    } catch (const Error& error) {
        oApp().dialogs().stop(error.message());
        return false;
    }
}

bool signIn(const Computer& computer)
{
    if (!makeProgramTables()) return false;
    guarded(convertOESettings, "Start-up");
    if (computer.bShowSplashScreen) showSplash();
    oApp().mainWindow().showMaximized();
    try {
        oUserManager().login(computer.name);
    } catch (const Error& error) {
        oApp().dialogs().stop("error loading bo\n" + error.message());
        return false;
    }
    return oSecureManager().checkPasswordFor(Area::Login) && oApp().ddInit();
}

void addPad(const MenuEntry& pad)
{
    fillMenu(*oApp().mainWindow().menuBar()->addMenu(pad.prompt), pad.entries);
}

void runIfRegistered(const QString& command)
{
    if (isCommandRegistered(command)) runCommand(command);
}

/// Such a form declines to open when it has nothing to say.
void promptIfRegistered(const QString& form)
{
    if (isFormRegistered(form)) oTaskManager().loadForm(form, FormType::Modal);
}

void installMenus()
{
    for (const auto pad : {mnuFile, mnuEdit, mnuTrans, mnuAP, mnuAR, mnuJIB, mnuFileMaint, mnuFinancials, mnuBank,
                           mnuPayroll, mnuAddons, mnuEOY, mnuScan, mnuUtils})
        addPad(pad());
    runIfRegistered("m_menus");  // A customer's build adds its own pads.
    addPad(mnuHelp());
}

void autoBackupCheck(BackupTime time)
{
    if (isAutoBackupDue(oApp().session(), time)) promptIfRegistered("autobackup_backup");
}

/// The one-time repairs that run unasked, once the day's backup is taken.
void runStartUpRepairs()
{
    DataHelpers helpers(oApp().session(), true);
    helpers.convdataCheckOnStartUp();
    helpers.dataHelpersCheckOnStartUp([](const std::vector<Record>& rows) {
        Cursor listing(rows.front().schema());
        for (const Record& row : rows) listing.append(row);
        previewReport(Report::of(oApp().workplace(), "Check6465.frx", listing), &oApp().mainWindow());
    });
}

void readInstallFlags()
{
    const std::optional<Record> row = oApp().session().table(install::table).first();
    if (!row) return;
    const auto flag = [&](const Column<bool>& column) { return row->has(column) && (*row)[column]; };
    oApp().wageFilerLogging = row->has(install::wflog) && (*row)[install::wflog] == "Y";
    oApp().flagYear = flag(install::flagyear);
    oApp().flagMonth = flag(install::flagmonth);
}

/// The settings of the installation read empty where their file could not be read, which is told once at the start.
void warnOfUnreadInstallation()
{
    const Installation installation(oApp().cProgramDirectory());
    if (!installation.refusal().isEmpty()) oApp().dialogs().warn(installation.refusal());
}

/// A step that fails is reported and the others still run, so that the tools that cure it can be reached.
void loaderUp(const Computer& computer)
{
    const std::function<void()> steps[] = {
        installMenus,
        warnOfUnreadInstallation,
        [] { runCommand("QuickMenu"); },
        [] { checkOnStartUp(oApp().session()); },
        [] { primaryKeySanityCheck(oApp().session()); },
        [] { autoBackupCheck(BackupTime::StartUp); },
        [&] {
            if (computer.bDailyBackup) runIfRegistered("MakeSysBackup");
        },
        [] { warnOfBlanksInPath(oApp().workplace()); },
        [] { warnOfNetworkShare(oApp().workplace()); },
        runStartUpRepairs,
        [] { promptIfRegistered("critical_action"); },
        [] { promptIfRegistered("property_check"); },
        readInstallFlags,
        [] { warnOfLowDiskSpace(oApp().workplace()); },
    };
    for (const auto& step : steps) {
        if (oApp().isEnding()) return;
        guarded(step, "Start-up");
        oApp().session().closeTables();
    }
}

}  // namespace

bool appStart(const QString& programDirectory, const Computer& computer)
{
    QLockFile lock(computer.lockFile);
    Application application(programDirectory, computer.clock);
    if (!isFirstInstance(lock)) {
        application.dialogs().inform("Talvo 2021 is already running.");
        return false;
    }
    bool canLogin = false;
    guarded([&] { canLogin = signIn(computer); }, "Start-up");
    if (!canLogin) return false;

    application.onShutDown = [] { autoBackupCheck(BackupTime::ShutDown); };
    loaderUp(computer);
    application.run();
    return true;
}

}  // namespace talvo
