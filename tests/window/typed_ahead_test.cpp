// Keys typed ahead of a question, in the real window: the program runs on an X server of the test's own, and the keys
// come as a script or a fast typist sends them, all at once, with no window manager and under one. Every modal window
// of the program waits a moment before it shows, as on a busy machine, so that keys typed meanwhile arrive together,
// where they would be lost. What they did is read in the tables and on the screen.
#include "catalogue/cust.h"
#include "catalogue/vendor.h"
#include "xbase/tables/directory.h"
#include "xbase/tables/table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace talvo {
namespace {

constexpr int patience = 30'000;  ///< Milliseconds that a loaded machine may take for any one step.

bool eventually(const std::function<bool()>& done, int milliseconds = patience)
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
QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(patience)) ADD_FAILURE() << program.toStdString() << " did not end";
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

/// Milliseconds that each modal window waits before it shows.
constexpr int slowWindows = 40;

/// The program on the sample books, laid out as a newcomer's is, in a window of an X server of its own (on the first
/// free display), with the Quick Menu's File Maintenance open; `managed`, with a window manager on that server too.
class RealWindow {
public:
    explicit RealWindow(bool managed)
    {
        server_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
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
        environment_.insert("TALVO_TEST_MODAL_DELAY", QString::number(slowWindows));
        if (managed) {
            manager_.setProcessEnvironment(environment_);
            manager_.start("openbox", {});
            if (!manager_.waitForStarted()) throw std::runtime_error("openbox did not start");
            // Once it manages the screen: it says nothing when it does.
            QThread::msleep(1'500);
        }
        for (const char* place : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString path = home_.filePath(place);
            QDir{}.mkpath(path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment_.insert(place, path);
        }
        QProcess layOut;
        layOut.setProcessEnvironment(environment_);
        layOut.start(TALVO_SOURCE_DIR "/scripts/lay-out", {"--no-books", programPath(), TALVO_BUILD_DIR});
        if (!layOut.waitForFinished(120'000) || layOut.exitCode() != 0) throw std::runtime_error("no lay-out");
        QProcess books;
        books.start(TALVO_BUILD_DIR "/tools/makebooks", {"sample", programPath() + "/TvData"});
        if (!books.waitForFinished(300'000) || books.exitCode() != 0) throw std::runtime_error("no sample books");

        program_.setProcessEnvironment(environment_);
        program_.setWorkingDirectory(programPath());
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(programPath() + "/talvo", {});
        // Once the splash screen has gone, the main window has the focus, as a window manager would give it.
        QString main;
        if (!eventually([&] {
                const QStringList shown = windows("^Talvo 2021 .*Data Directory");
                if (shown.isEmpty() || questionOpen()) return false;
                main = shown.front();
                return true;
            }))
            throw std::runtime_error("the program's window did not open");
        main_ = main;
        run("xdotool", {"windowfocus", "--sync", main}, environment_);
        // The Quick Menu's File Maintenance, whose "3" opens the Vendors form.
        // The start reads the vendors too: the form is known to be open once they are open again.
        if (!eventually([this] { return !holdsOpen("VENDOR.DBF"); }))
            throw std::runtime_error("the vendors stay open before their form is");
        keys({"m"});
    }

    ~RealWindow()
    {
        program_.kill();
        program_.waitForFinished();
        manager_.kill();
        manager_.waitForFinished();
        server_.terminate();
        server_.waitForFinished();
    }

    QString programPath() const { return home_.filePath("Talvo"); }

    /// Back to the Quick Menu, where "3" opens the Vendors form again.
    bool closeForm(const QString& table) const
    {
        keys({"Escape"});
        return eventually([&] { return !holdsOpen(table); }, 5'000);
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

private:
    QTemporaryDir home_;
    QProcessEnvironment environment_;
    QProcess server_;
    QProcess manager_;
    QProcess program_;
    QString main_;
};

/// The first row of a form's table, as the table holds it.
struct Row {
    bool deleted = false;
    QString name;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << (row.deleted ? "deleted " : "") << '"' << row.name.toStdString() << '"';
}

/// The keys that type `text`, which is of small letters, digits and spaces.
QStringList typing(const QString& text)
{
    QStringList keys;
    for (const QChar letter : text) keys << (letter == ' ' ? QString("space") : QString(letter));
    return keys;
}

/// A form of the Quick Menu's File Maintenance: the key that opens it, its table, and where the first row of its
/// Filter grid lies in the main window.
struct Form {
    const char* key = nullptr;  ///< None for a burst typed at the Quick Menu itself.
    const char* table = nullptr;
    int firstRowY = 0;
};

constexpr Form vendors{"3", "VENDOR", 249};
constexpr Form owners{"2", "CUST", 276};

struct Burst {
    const char* what;
    Form form;
    bool afterClick;  ///< Typed right after a click on the first row of the Filter grid, rather than as it opens.
    QStringList keys;
    Row after;                    ///< With no name where the burst leaves the name as it was.
    const char* opens = nullptr;  ///< The table of a form that the burst opens from the Quick Menu.
};

void PrintTo(const Burst& burst, std::ostream* out)
{
    *out << '"' << burst.what << '"';
}

/// Each burst is sent this many times.
constexpr int bursts = 5;

class TypedAhead : public testing::TestWithParam<Burst> {
protected:
    static void TearDownTestSuite() { window_.reset(); }
    void typeEachBurst() const;

    static Row firstRow(const RealWindow& window, const Form& form)
    {
        const Table table = Directory{window.programPath() + "/TvData"}.open(form.table);
        const Record row = table.read(1);
        return {row.isDeleted(), row[form.table == QString("CUST") ? cust::name : vendor::name].trimmed()};
    }

    static inline std::unique_ptr<RealWindow> window_;
};

/// Edit, then a new name typed over the one selected, then Save.
QStringList renamed(const QString& name)
{
    return QStringList{"alt+e"} + typing(name) + QStringList{"alt+s"};
}

/// On an X server with no window manager, where the program alone moves the focus.
class TypedAheadBare : public TypedAhead {
protected:
    static void SetUpTestSuite() { window_ = std::make_unique<RealWindow>(false); }
};

/// Under a window manager, which moves the focus its own way as windows come and go.
class TypedAheadManaged : public TypedAhead {
protected:
    static void SetUpTestSuite() { window_ = std::make_unique<RealWindow>(true); }
};

void TypedAhead::typeEachBurst() const
{
    const Burst& burst = GetParam();
    RealWindow& window = *window_;
    const QString table = QString(burst.form.table) + ".DBF";
    for (int sent = 1; sent <= bursts; ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        Row after = burst.after;
        if (burst.form.key) {
            if (after.name.isEmpty()) after.name = firstRow(window, burst.form).name;
            // Typed once the form shows its rows: the question is the first that the form asks.
            window.keys({burst.form.key});
            ASSERT_TRUE(eventually([&] { return window.holdsOpen(table); })) << "The form did not open";
        }
        if (burst.afterClick) {
            // Once the grid shows its rows, which it fills after the form has opened.
            QThread::msleep(700);
            window.click(522, burst.form.firstRowY);
        }
        // A name of its own each time, so that a burst that did nothing is seen.
        QStringList keys = burst.keys;
        keys.replaceInStrings("@", QString::number(sent));
        after.name.replace('@', QString::number(sent));
        window.keys(keys);
        if (burst.opens) {
            EXPECT_TRUE(eventually([&] { return window.holdsOpen(burst.opens); }, 5'000)) << "No form opened";
        } else {
            Row now;
            EXPECT_TRUE(eventually([&] { return (now = firstRow(window, burst.form)) == after; }, 5'000)) << now;
        }
        // Nothing that was typed is left over to answer a later question.
        EXPECT_FALSE(window.questionOpen());

        // The next burst starts where the first did, on the row kept.
        if (window.questionOpen()) window.keys({"Escape"});
        if (burst.opens) {
            // Once the form has come up whole: an Escape typed as it opens is not what this burst is about.
            QThread::msleep(700);
            ASSERT_TRUE(window.closeForm(burst.opens))
                << "The form stays open, the focus on " << window.focused().toStdString();
        }
        if (!burst.form.key) continue;
        if (firstRow(window, burst.form).deleted) window.keys({"alt+r"});
        ASSERT_TRUE(eventually([&] { return !firstRow(window, burst.form).deleted; }));
        ASSERT_TRUE(window.closeForm(table)) << "The form stays open, the focus on " << window.focused().toStdString();
    }
}

TEST_P(TypedAheadBare, reachesTheQuestionAndThenTheFormInOrder)
{
    typeEachBurst();
}

TEST_P(TypedAheadManaged, reachesTheQuestionAndThenTheFormInOrder)
{
    typeEachBurst();
}

const auto kinds = testing::Values(
    Burst{"N right behind Alt+D keeps the vendor, and what follows goes to the form",
          vendors,
          false,
          QStringList{"alt+d", "n"} + renamed("kept by a fast typist"),
          {false, "kept by a fast typist"}},
    Burst{"Y right behind Alt+D deletes it", vendors, false, {"alt+d", "y"}, {true, {}}},
    Burst{"each of two questions in a row has its own answer",
          vendors,
          false,
          QStringList{"alt+d", "n", "alt+d", "y", "alt+r"} + renamed("asked twice"),
          {false, "asked twice"}},
    Burst{
        "a key that answers nothing waits for the one that does", vendors, false, {"alt+d", "x", "e", "y"}, {true, {}}},
    Burst{"after a click on the grid N keeps the vendor and a new name goes to the form",
          vendors,
          true,
          QStringList{"alt+d", "n"} + renamed("kept yy @"),
          {false, "kept yy @"}},
    Burst{"after a click on the grid Y deletes the vendor and Alt R recalls it",
          vendors,
          true,
          {"alt+d", "y", "alt+r"},
          {false, {}}},
    Burst{"after a click on the grid Y deletes the owner and Alt R recalls it",
          owners,
          true,
          {"alt+d", "y", "alt+r"},
          {false, {}}},
    Burst{"File Exit then N and Ctrl T opens Add G L Transaction",
          {},
          false,
          {"alt+f", "x", "n", "ctrl+t"},
          {},
          "TRAN.DBF"});

std::string nameOf(const testing::TestParamInfo<Burst>& info)
{
    return QString(info.param.what).replace(QRegularExpression("[^A-Za-z0-9]+"), "_").toStdString();
}

INSTANTIATE_TEST_SUITE_P(RealWindow, TypedAheadBare, kinds, nameOf);
INSTANTIATE_TEST_SUITE_P(RealWindow, TypedAheadManaged, kinds, nameOf);

}  // namespace
}  // namespace talvo
