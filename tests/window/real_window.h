// The real program in a real window, for the window tests: the program laid out as a newcomer's is, on the sample
// books, on an X server of the test's own, with or without a window manager, worked by keys sent as a script sends
// them.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "forced_timing.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace talvo {

constexpr int patience = 30'000;  ///< Milliseconds that a loaded machine may take for any one step.

inline bool eventually(const std::function<bool()>& done, int milliseconds = patience)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QThread::msleep(20);
    }
    return true;
}

/// A program of the desktop, run to its end.
inline QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(patience)) ADD_FAILURE() << program.toStdString() << " did not end";
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

/// `process` ends with the test, also where the test is killed for taking too long.
inline void endsWithTheTest(QProcess& process)
{
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

/// Milliseconds that each modal window waits before it shows.
constexpr int slowWindows = 40;

/// One processor that the test may use, a different one for each display, so that tests run side by side each have
/// their own.
inline int oneProcessor(int display)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
    const int count = CPU_COUNT(&allowed);
    for (int processor = 0, seen = 0; processor < CPU_SETSIZE; ++processor)
        if (CPU_ISSET(processor, &allowed) && seen++ == display % count) return processor;
    return 0;
}

/// The program on the sample books, laid out as a newcomer's is, in a window of an X server of its own (on the first
/// free display), at its main menu; `managed`, with a window manager on that server too. The program runs on one
/// processor that a busy process shares with it, as on a loaded machine, where keys typed meanwhile arrive together.
/// Each test starts its own in its SetUp: where a suite's SetUpTestSuite fails, the test framework skips the suite's
/// tests, and ctest counts a skipped test as passed.
/// The window manager on the test's X server, if any.
enum class Manager { none, openbox, xfwm4 };

class RealWindow {
public:
    /// With `answerDelay`, the program takes each key for a modal window that many milliseconds late, so that the keys
    /// typed right behind it come with it.
    explicit RealWindow(bool managed, int answerDelay = 0)
        : RealWindow(managed ? Manager::openbox : Manager::none, answerDelay)
    {
    }

    /// Without `slow`, modal windows show as soon as the program has made them, as on a user's machine.
    explicit RealWindow(Manager manager, int answerDelay = 0, bool slow = true)
    {
        for (QProcess* process : {&server_, &manager_, &busy_, &program_}) endsWithTheTest(*process);
        // With no reset as its last client leaves: a server that resets as one xdotool ends refuses the program that
        // connects at that moment.
        server_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "1280x1024x24"});
        const bool numbered = eventually([this] {
            server_.waitForReadyRead(100);
            return server_.canReadLine() || server_.state() == QProcess::NotRunning;
        });
        const QString display = ":" + QString::fromLatin1(server_.readLine()).trimmed();
        if (!numbered || display == ":") throw std::runtime_error("Xvfb did not start");

        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.remove("WAYLAND_DISPLAY");
        environment_.insert("DISPLAY", display);
        environment_.insert("QT_QPA_PLATFORM", "xcb");
        if (slow) environment_.insert("TALVO_TEST_MODAL_DELAY", QString::number(slowWindows));
        environment_.insert("TALVO_TEST_KEYS_LOG", home_.filePath("keys.log"));
        if (answerDelay > 0) environment_.insert("TALVO_TEST_ANSWER_DELAY", QString::number(answerDelay));
        for (const char* place : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = home_.filePath(place);
            QDir{}.mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment_.insert(place, path);
        }
        if (manager != Manager::none) {
            manager_.setProcessEnvironment(environment_);
            // xfwm4 leaves at once without a session bus, which it asks for its settings.
            if (manager == Manager::openbox) {
                manager_.start("openbox", {});
            } else {
                // In a group of its own, with the bus and the services that it starts, all ended with the test.
                QProcessEnvironment xfwm = environment_;
                xfwm.insert("NO_AT_BRIDGE", "1");
                xfwm.insert("GTK_A11Y", "none");
                manager_.setProcessEnvironment(xfwm);
                manager_.setChildProcessModifier([] {
                    prctl(PR_SET_PDEATHSIG, SIGKILL);
                    setpgid(0, 0);
                });
                manager_.start("dbus-run-session", {"--", "xfwm4", "--compositor=off"});
            }
            const std::string name = manager == Manager::openbox ? "openbox" : "xfwm4";
            if (!manager_.waitForStarted()) throw std::runtime_error(name + " did not start");
            // Once it manages the screen, which it marks on the screen's root window.
            if (!eventually([this] {
                    return run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, environment_).contains("window id");
                }))
                throw std::runtime_error(name + " does not manage the screen");
            managing_ = manager == Manager::openbox ? manager_.processId() : childNamed(manager_.processId(), "xfwm4");
            if (managing_ == 0) throw std::runtime_error(name + " is not to be found");
        }
        if (!copyLaidOut()) layOut();

        program_.setProcessEnvironment(environment_);
        program_.setWorkingDirectory(programPath());
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString processor = QString::number(oneProcessor(display.mid(1).toInt()));
        busy_.setStandardOutputFile(QProcess::nullDevice());
        busy_.start("taskset", {"--cpu-list", processor, "yes"});
        if (!busy_.waitForStarted()) throw std::runtime_error("the busy process did not start");
        program_.start("taskset", {"--cpu-list", processor, programPath() + "/talvo"});
        // Once the splash screen has gone, the main window has the focus, as a window manager would give it.
        QString main;
        if (!eventually([&] {
                if (program_.waitForFinished(0) || program_.state() == QProcess::NotRunning) return true;
                const QStringList shown = windows("^Talvo 2021 .*Data Directory");
                if (shown.isEmpty() || questionOpen()) return false;
                main = shown.front();
                return true;
            }))
            throw std::runtime_error("the program's window did not open");
        if (main.isEmpty()) throw std::runtime_error("the program ended as it started");
        main_ = main;
        run("xdotool", {"windowfocus", "--sync", main}, environment_);
    }

    ~RealWindow()
    {
        if (testing::Test::HasFailure()) tellWhatWasLeft();
        program_.kill();
        program_.waitForFinished();
        busy_.kill();
        busy_.waitForFinished();
        if (manager_.state() == QProcess::Running) ::kill(-pid_t(manager_.processId()), SIGKILL);
        manager_.kill();
        manager_.waitForFinished();
        server_.terminate();
        server_.waitForFinished();
    }

    QString programPath() const { return home_.filePath("Talvo"); }

    /// Until the program waits for the user, with all that it was sent done and no key that it holds still to give.
    bool settles() const
    {
        if (eventually([this] { return waiting() && keysHeld() == 0; })) return true;
        std::cerr << "Still busy: "
                  << (unsettled_.isEmpty() ? QString("no thread; keys held") : unsettled_).toStdString() << '\n';
        return false;
    }

    /// The keys that the program holds for a window still to come or to take the focus, as its log last counted them.
    int keysHeld() const
    {
        QFile log(home_.filePath("keys.log"));
        if (!log.open(QIODevice::ReadOnly)) return 0;
        static const QRegularExpression counted(", (\\d+) (held|left)$");
        log.seek(std::max<qint64>(0, log.size() - 8192));
        const QList<QByteArray> lines = log.readAll().split('\n');
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
            const QRegularExpressionMatch count = counted.match(QString::fromUtf8(*line));
            if (count.hasMatch()) return count.captured(1).toInt();
        }
        return 0;
    }

    /// The keys that the program has taken into its line since `from` (a count of them, as `keysTaken` gave it),
    /// each by its number in the line, and the order in which they left it: the same, but for the release of a key
    /// holding a button down, which goes ahead of the keys waiting for that button's click, and which the log marks.
    struct Line {
        std::vector<int> entered;
        std::vector<int> left;
        std::vector<int> aheadOfTurn;
    };

    Line line(int from = 0) const
    {
        QFile log(home_.filePath("keys.log"));
        Line line;
        if (!log.open(QIODevice::ReadOnly)) return line;
        static const QRegularExpression entry(" (enters|leaves|drops) #(\\d+) ");
        for (const QByteArray& text : log.readAll().split('\n')) {
            const QRegularExpressionMatch found = entry.match(QString::fromUtf8(text));
            if (!found.hasMatch() || found.captured(2).toInt() < from) continue;
            const int number = found.captured(2).toInt();
            if (found.captured(1) == "enters")
                line.entered.push_back(number);
            else if (text.contains("ahead of its turn"))
                line.aheadOfTurn.push_back(number);
            else
                line.left.push_back(number);
        }
        return line;
    }

    /// How many keys and clicks the program has taken into its line so far.
    int keysTaken() const
    {
        const Line all = line();
        return all.entered.empty() ? 0 : all.entered.back() + 1;
    }

    /// Every key and click taken since `from` left the line in the order it entered, each once.
    testing::AssertionResult tookInOrder(int from) const
    {
        const Line taken = line(from);
        if (taken.entered.empty()) return testing::AssertionFailure() << "no key entered the line";
        std::vector<int> inTurn = taken.entered;
        std::erase_if(inTurn, [&](int number) { return std::ranges::count(taken.aheadOfTurn, number) > 0; });
        if (taken.left == inTurn) return testing::AssertionSuccess();
        std::ostringstream out;
        for (const int number : taken.left) out << number << ' ';
        return testing::AssertionFailure() << "left in the order " << out.str() << "of " << taken.entered.size();
    }

    /// Escape out of the form that holds `table` open, back to what opened it.
    bool closeForm(const QString& table) const
    {
        keys({"Escape"});
        return eventually([&] { return !holdsOpen(table); });
    }

    /// A click at `x`, `y` of the main window, as it lies on a screen of 1280 by 1024.
    void click(int x, int y) const
    {
        run("xdotool", {"mousemove", "--window", main_, QString::number(x), QString::number(y), "click", "1"},
            environment_);
    }

    /// Sent as one burst, with no delay between them.
    void keys(const QStringList& keys) const
    {
        run("xdotool", QStringList{"key", "--delay", "0"} + keys, environment_);
    }

    /// The visible windows whose title matches `title`.
    QStringList windows(const QString& title) const
    {
        return run("xdotool", {"search", "--onlyvisible", "--name", title}, environment_)
            .split('\n', Qt::SkipEmptyParts);
    }

    /// The title of the window that has the focus.
    QString focused() const { return run("xdotool", {"getwindowfocus", "getwindowname"}, environment_); }

    /// A message box is in front: its title is the program's.
    bool questionOpen() const { return !windows("^Talvo 2021$").isEmpty(); }

    /// The program holds the table open, as a form that shows it does.
    bool holdsOpen(const QString& table) const
    {
        const QDir descriptors(QString("/proc/%1/fd").arg(program_.processId()));
        const QStringList open = descriptors.entryList(QDir::Files | QDir::System);
        return std::ranges::any_of(open, [&](const QString& name) {
            return QFileInfo(descriptors.filePath(name)).symLinkTarget().endsWith('/' + table);
        });
    }

    /// What the program had on the screen, and the last of what it did with the keys: the boxes asked and answered,
    /// and each key held and given, with the number still held.
    void tellWhatWasLeft() const
    {
        QStringList shown;
        for (const QString& id : windows(".")) shown << run("xdotool", {"getwindowname", id}, environment_);
        std::cerr << "On the screen: " << shown.join(" | ").toStdString() << "\nIn front: " << focused().toStdString()
                  << '\n';
        QFile log(home_.filePath("keys.log"));
        if (!log.open(QIODevice::ReadOnly)) return;
        const QList<QByteArray> lines = log.readAll().split('\n');
        std::cerr << "The last of the keys:\n";
        for (qsizetype line = std::max<qsizetype>(0, lines.size() - 40); line < lines.size(); ++line)
            std::cerr << lines[line].toStdString() << '\n';
    }

private:
    /// The program and its sample books as the build laid them out once, copied: the same files as the
    /// lay-out's and the books' own, in a fraction of the time. Not where they lead up to another day than today, nor
    /// where the program or the books' maker was built again since.
    bool copyLaidOut() const
    {
        const QString laidOut = TALVO_BUILD_DIR "/tests/window-program";
        QFile made(laidOut + "/made");
        if (!made.open(QIODevice::ReadOnly) ||
            QString::fromLatin1(made.readAll()).trimmed() != QDate::currentDate().toString(Qt::ISODate))
            return false;
        const QDateTime when = QFileInfo(made).lastModified();
        for (const char* built : {TALVO_BUILD_DIR "/src/talvo", TALVO_BUILD_DIR "/tools/makebooks"})
            if (QFileInfo(built).lastModified() > when) return false;
        QProcess copy;
        copy.start("cp", {"-R", laidOut + "/Talvo", programPath()});
        if (copy.waitForFinished(120'000) && copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0)
            return true;
        QDir(programPath()).removeRecursively();
        return false;
    }

    /// The program laid out as a newcomer's is, and the sample books made for it.
    void layOut()
    {
        QProcess layOut;
        layOut.setProcessEnvironment(environment_);
        layOut.start(TALVO_SOURCE_DIR "/scripts/lay-out", {"--no-books", programPath(), TALVO_BUILD_DIR});
        if (!layOut.waitForFinished(120'000) || layOut.exitCode() != 0) throw std::runtime_error("no lay-out");
        QProcess books;
        books.start(TALVO_BUILD_DIR "/tools/makebooks", {"sample", programPath() + "/TvData"});
        if (!books.waitForFinished(300'000) || books.exitCode() != 0) throw std::runtime_error("no sample books");
    }

    /// The program, its X server and its window manager all wait for events, and none of the program's threads has run
    /// for a moment: what was sent has been done, down to the windows it opened or closed. The X server and the window
    /// manager may wake meanwhile for work of their own, such as a timer or another client: what they then send the
    /// program wakes it. They are looked at first, so that the program is looked at after all that they had sent it.
    bool waiting() const
    {
        std::vector<qint64> processes{server_.processId()};
        if (manager_.state() == QProcess::Running) processes.push_back(managing_);
        processes.push_back(program_.processId());
        // Each of the program's threads' time run, by its path under /proc; and, for a failing test, what was busy.
        const auto quiet = [&](std::map<QString, qint64>& ran) {
            ran.clear();
            QStringList busy;
            for (const qint64 process : processes) {
                const QString tasks = QString("/proc/%1/task").arg(process);
                QFile main(QString("%1/%2/syscall").arg(tasks).arg(process));
                const QByteArray call = main.open(QIODevice::ReadOnly) ? main.readAll() : QByteArray("gone");
                if (!waitsForEvents(call))
                    busy << QString("%1 in %2").arg(nameOf(tasks, process), call.split(' ').front());
                for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                    const QString path = tasks + '/' + task;
                    if (!asleep(path)) busy << nameOf(path, 0) + " runs";
                    QFile times(path + "/schedstat");
                    if (process == program_.processId() && times.open(QIODevice::ReadOnly))
                        ran[path] = times.readAll().split(' ').front().toLongLong();
                }
            }
            unsettled_ = busy.join(", ");
            return busy.isEmpty();
        };
        std::map<QString, qint64> before;
        std::map<QString, qint64> after;
        if (!quiet(before)) return false;
        QThread::msleep(30);
        if (!quiet(after)) return false;
        QStringList ran;
        for (const auto& [task, time] : after)
            if (!before.contains(task) || before.at(task) != time) ran << nameOf(task, 0) + " ran";
        for (const auto& [task, time] : before)
            if (!after.contains(task)) ran << nameOf(task, 0) + " ended";
        unsettled_ = ran.join(", ");
        return ran.isEmpty();
    }

    /// The process named `name` that `parent` started, if any.
    static qint64 childNamed(qint64 parent, const QString& name)
    {
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat("/proc/" + entry + "/stat");
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QString fields = QString::fromLatin1(stat.readAll());
            const qsizetype open = fields.indexOf('('), close = fields.lastIndexOf(')');
            if (open < 0 || close < 0 || fields.mid(open + 1, close - open - 1) != name) continue;
            if (fields.mid(close + 2).split(' ').value(1).toLongLong() == parent) return entry.toLongLong();
        }
        return 0;
    }

    /// A thread's or process's name, with its number: of `tasks`/`id`, or of the thread whose path `tasks` is.
    static QString nameOf(const QString& tasks, qint64 id)
    {
        const QString path = id ? QString("%1/%2").arg(tasks).arg(id) : tasks;
        QFile comm(path + "/comm");
        const QString name = comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : "?";
        return QString("%1 (%2)").arg(name, path.section('/', 2));
    }

    /// The thread whose path under /proc is `task` sleeps: neither runs nor has been woken to run.
    static bool asleep(const QString& task)
    {
        QFile stat(task + "/stat");
        if (!stat.open(QIODevice::ReadOnly)) return true;  // Gone.
        const QByteArray fields = stat.readAll();
        const qsizetype state = fields.lastIndexOf(')') + 2;
        return state < fields.size() && (fields[state] == 'S' || fields[state] == 'I');
    }

    /// A thread's present call to the system, as /proc gives it, is one that waits for events: "running" where it runs.
    static bool waitsForEvents(const QByteArray& call)
    {
        bool known = false;
        const long number = call.split(' ').front().toLong(&known);
        if (!known) return false;
        for (const long waits : {long(SYS_ppoll), long(SYS_pselect6), long(SYS_epoll_pwait)})
            if (number == waits) return true;
#ifdef SYS_poll
        for (const long waits : {long(SYS_poll), long(SYS_select), long(SYS_epoll_wait)})
            if (number == waits) return true;
#endif
        return false;
    }

    QTemporaryDir home_;
    QProcessEnvironment environment_;
    QProcess server_;
    QProcess manager_;
    qint64 managing_ = 0;  ///< The window manager's own process, which may be a child of the one started.
    QProcess busy_;
    QProcess program_;
    QString main_;
    mutable QString
        unsettled_;  ///< What kept the program, its X server or its window manager busy when last looked at.
};

/// Where a window test's bursts are typed: under which window manager, with modal windows slowed as on a busy machine
/// or showing as soon as they are made, as on a user's, and with a timing forced on the program.
struct Setting {
    const char* what;
    Manager manager;
    bool slow;
    Timing timing = {};
};

inline void PrintTo(const Setting& setting, std::ostream* out)
{
    *out << '"' << setting.what << '"';
}

/// A test's name for its setting.
inline std::string settingName(const testing::TestParamInfo<Setting>& info)
{
    return QString(info.param.what).replace(QRegularExpression("[^A-Za-z0-9]+"), "_").toStdString();
}

/// The keys that type `text`, which is of small letters, digits and spaces.
inline QStringList typing(const QString& text)
{
    QStringList keys;
    for (const QChar letter : text) keys << (letter == ' ' ? QString("space") : QString(letter));
    return keys;
}

}  // namespace talvo
