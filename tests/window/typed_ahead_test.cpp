// Keys typed ahead of a question, in the real window: the program runs on an X server of the test's own, and the keys
// come as a script or a fast typist sends them, all at once. What they did is read in the table.
#include "catalogue/vendor.h"
#include "tools/books/make_books.h"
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

/// The program on the sample's vendors, laid out as a newcomer's is, in a window of an X server of its own (on the
/// first free display), with the Quick Menu's File Maintenance open.
class RealWindow {
public:
    RealWindow()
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
        makeSampleMasters(programPath() + "/TvData", QDate::currentDate());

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
        server_.terminate();
        server_.waitForFinished();
    }

    QString programPath() const { return home_.filePath("Talvo"); }

    /// Back to the Quick Menu, where "3" opens the Vendors form again.
    void closeForm() const
    {
        keys({"Escape"});
        eventually([this] { return !holdsOpen("VENDOR.DBF"); });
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
    QProcess program_;
};

/// The first vendor of the Vendors form, as the table holds it.
struct Vendor {
    bool deleted = false;
    QString name;
    bool operator==(const Vendor&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Vendor& vendor)
{
    return out << (vendor.deleted ? "deleted " : "") << '"' << vendor.name.toStdString() << '"';
}

/// The keys that type `text`, which is of small letters and spaces.
QStringList typing(const QString& text)
{
    QStringList keys;
    for (const QChar letter : text) keys << (letter == ' ' ? QString("space") : QString(letter));
    return keys;
}

struct Burst {
    const char* what;
    QStringList keys;
    Vendor after;  ///< With no name where the burst leaves the name as it was.
};

void PrintTo(const Burst& burst, std::ostream* out)
{
    *out << '"' << burst.what << '"';
}

class TypedAhead : public testing::TestWithParam<Burst> {
protected:
    static void SetUpTestSuite() { window_ = std::make_unique<RealWindow>(); }
    static void TearDownTestSuite() { window_.reset(); }

    static Vendor firstVendor()
    {
        const Table vendors = Directory{window_->programPath() + "/TvData"}.open("VENDOR");
        const Record row = vendors.read(1);
        return {row.isDeleted(), row[vendor::name].trimmed()};
    }

    static std::unique_ptr<RealWindow> window_;
};

std::unique_ptr<RealWindow> TypedAhead::window_;

/// Edit, then a new name for the vendor typed over the one selected, then Save.
QStringList renamed(const QString& name)
{
    return QStringList{"alt+e"} + typing(name) + QStringList{"alt+s"};
}

TEST_P(TypedAhead, reachesTheQuestionAndThenTheFormInOrder)
{
    const Burst& burst = GetParam();
    Vendor after = burst.after;
    if (after.name.isEmpty()) after.name = firstVendor().name;
    // The burst is typed once the form shows the vendors: the question is the first that the form asks.
    window_->keys({"3"});
    ASSERT_TRUE(eventually([] { return window_->holdsOpen("VENDOR.DBF"); })) << "The Vendors form did not open";
    window_->keys(burst.keys);
    Vendor now;
    EXPECT_TRUE(eventually([&] { return (now = firstVendor()) == after; }, 10'000)) << now;
    // Nothing that was typed is left over to answer a later question.
    EXPECT_FALSE(window_->questionOpen());

    // The next burst starts where the first did, on the vendor kept.
    if (firstVendor().deleted) window_->keys({"alt+r"});
    ASSERT_TRUE(eventually([] { return !firstVendor().deleted; }));
    window_->closeForm();
}

INSTANTIATE_TEST_SUITE_P(
    RealWindow, TypedAhead,
    testing::Values(
        Burst{"N right behind Alt+D keeps the vendor, and what follows goes to the form",
              QStringList{"alt+d", "n"} + renamed("kept by a fast typist"),
              {false, "kept by a fast typist"}},
        Burst{"Y right behind Alt+D deletes it", {"alt+d", "y"}, {true, {}}},
        Burst{"each of two questions in a row has its own answer",
              QStringList{"alt+d", "n", "alt+d", "y", "alt+r"} + renamed("asked twice"),
              {false, "asked twice"}},
        Burst{"a key that answers nothing waits for the one that does", {"alt+d", "x", "e", "y"}, {true, {}}}),
    [](const testing::TestParamInfo<Burst>& info) {
        return QString(info.param.what).replace(QRegularExpression("[^A-Za-z0-9]+"), "_").toStdString();
    });

}  // namespace
}  // namespace talvo
