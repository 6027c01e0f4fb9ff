// Keys typed behind the warning that Operating Statements asks as it opens, before its form is on the screen, when a
// run is still waiting in the work tables: behind 1 (Clear) the whole choice of a new run and its pages shown, behind 0
// (Exit) what is in front once the warning has closed the way to the form; and behind 1 once more where Qt hears late
// that the window manager has given the form the focus. What they did is read in the work tables and on the screen.
#include "books/statements/stored_run.h"
#include "catalogue/revtotal.h"
#include "xbase/tables/directory.h"
#include "xbase/tables/table.h"

#include "forced_timing.h"
#include "last_run.h"
#include "real_window.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace talvo {
namespace {

constexpr char mainWindow[] = "^Talvo 2021 .*Data Directory";

/// JIB, Operating Statements from the main window.
const QStringList operatingStatements{"alt+j", "Down", "Return"};

/// Few, as each runs a month's statements.
constexpr int bursts = 3;

struct Burst {
    const char* what;
    bool clears;  ///< Behind 1, which clears the waiting run for a new one; else behind 0.
    Timing timing = {};
    /// Fewer where the timing that the burst forces fails it at once.
    int times = bursts;
    /// Behind 1, typed once the new run shows its progress rather than with the rest; Escape first stops the run.
    QStringList whileItWorks = {};
};

void PrintTo(const Burst& burst, std::ostream* out)
{
    *out << '"' << burst.what << '"';
}

QString books(const RealWindow& window)
{
    return window.programPath() + "/TvData";
}

/// The dates of the run that waits in the work tables.
QString waitingRun(const RealWindow& window)
{
    const std::optional<RunTrailer> run = readTrailer(Directory{books(window)}.open(revtotal::table.fileName()));
    return run ? run->begDate.trimmed() + " - " + run->endDate.trimmed() : QString("none");
}

/// The program started as `start` makes it, with a run of last month waiting.
template <class Start>
std::unique_ptr<RealWindow> withARunWaiting(const Timing& timing, Start start)
{
    auto window = startedWith(timing, start);
    runLastMonth(books(*window), window->programPath());
    return window;
}

void typeEachBurst(RealWindow& window, const Burst& burst);

class StatementWarning : public testing::TestWithParam<Burst> {
protected:
    static std::unique_ptr<RealWindow> started(bool managed)
    {
        return withARunWaiting(GetParam().timing, [&] { return std::make_unique<RealWindow>(managed); });
    }

    void TearDown() override { window_.reset(); }
    void typeEachBurst() const { talvo::typeEachBurst(*window_, GetParam()); }

    static inline std::unique_ptr<RealWindow> window_;
};

class StatementWarningBare : public StatementWarning {
protected:
    void SetUp() override { window_ = started(false); }
};

class StatementWarningManaged : public StatementWarning {
protected:
    void SetUp() override { window_ = started(true); }
};

void typeEachBurst(RealWindow& window, const Burst& burst)
{
    for (int sent = 1; sent <= burst.times && !testing::Test::HasFailure(); ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        const int from = window.keysTaken();
        const QString before = waitingRun(window);
        ASSERT_NE(before, "none");
        QStringList keys = operatingStatements;
        if (burst.clears) {
            // The last month, to a last day of its own each time, so that a burst that did nothing is seen: the
            // company, the dates five fields on, the production and operating months three on, then View and the
            // pages' OK.
            const QDate month = QDate::currentDate().addMonths(-1);
            const QDate first(month.year(), month.month(), 1);
            const QDate last = first.addMonths(1).addDays(-1 - sent % 2);
            keys << "1" << typing("01") << QStringList(5, "Tab") << typing(first.toString("MMddyyyy")) << "Tab"
                 << typing(last.toString("MMddyyyy")) << QStringList(3, "Tab") << typing(month.toString("MMyyyy"))
                 << "Tab" << typing(month.toString("MMyyyy"));
            if (!burst.whileItWorks.isEmpty()) {
                // View alone once the rest is taken, so that only the run works behind it.
                window.keys(keys);
                ASSERT_TRUE(window.settles());
                keys = QStringList{};
            }
            keys << "alt+v";
            if (burst.whileItWorks.isEmpty()) keys << "Return";
            window.keys(keys);
            const QString wanted = first.toString("MM/dd/yyyy") + " - " + last.toString("MM/dd/yyyy");
            if (!burst.whileItWorks.isEmpty()) {
                ASSERT_TRUE(eventually([&] { return !window.windows("^Progress - ").isEmpty(); }))
                    << "No progress shown, in front: " << window.focused().toStdString();
                window.keys(burst.whileItWorks);
            }
            if (burst.whileItWorks.value(0) == "Escape") {
                // Stopped and left at Y to the question whether to: the form closed, no run in the work tables.
                EXPECT_TRUE(eventually([&] { return window.focused().contains(QRegularExpression(mainWindow)); }))
                    << "In front: " << window.focused().toStdString();
                EXPECT_TRUE(window.settles());
                EXPECT_TRUE(window.windows("^Print Preview$").isEmpty());
                EXPECT_TRUE(window.tookInOrder(from));
                ASSERT_TRUE(eventually([&] { return !window.holdsOpen("REVTOTAL.DBF"); }));
                EXPECT_EQ(waitingRun(window).toStdString(), "none");
                continue;
            }
            EXPECT_TRUE(eventually([&] { return window.focused() == "Print Preview"; }))
                << "In front: " << window.focused().toStdString();
            EXPECT_TRUE(window.settles());
            // The preview, the pages' choice and the form, which holds the work tables for itself.
            for (int tries = 0; tries < 6 && !window.focused().contains(QRegularExpression(mainWindow)); ++tries) {
                window.keys({"Escape"});
                QThread::msleep(500);
                window.settles();
            }
            ASSERT_TRUE(eventually([&] { return !window.holdsOpen("REVTOTAL.DBF"); }));
            EXPECT_EQ(waitingRun(window).toStdString(), wanted.toStdString());
            EXPECT_TRUE(window.tookInOrder(from));
        } else {
            // The warning closes the way to the form, and J C behind it open the checks from the Quick Menu.
            keys << "0"
                 << "j"
                 << "c";
            window.keys(keys);
            EXPECT_TRUE(eventually([&] { return window.focused() == "Print - Revenue Checks"; }))
                << "In front: " << window.focused().toStdString();
            EXPECT_TRUE(window.settles());
            EXPECT_EQ(waitingRun(window).toStdString(), before.toStdString());
            EXPECT_TRUE(window.tookInOrder(from));
            window.keys({"Escape"});
        }
        ASSERT_TRUE(eventually([&] { return window.focused().contains(QRegularExpression(mainWindow)); }))
            << "In front: " << window.focused().toStdString();
    }
}

TEST_P(StatementWarningBare, takesTheKeysBehindItsAnswer)
{
    typeEachBurst();
}

TEST_P(StatementWarningManaged, takesTheKeysBehindItsAnswer)
{
    typeEachBurst();
}

const Burst clears{"1 clears the waiting run and the keys behind it choose a new one", true};
const Burst keeps{"0 keeps the waiting run and the keys behind it go to the Quick Menu", false};
// Once each, as each bar of progress stands long enough for the keys to be typed while it shows.
const Burst whileWorking{"waits for the work in progress: behind 1 the pages' OK typed while the run draws its "
                         "progress reaches the pages' choice once the run is done",
                         true,
                         progressStands,
                         1,
                         {"Return"}};
const Burst escapeStops{"Escape with nothing ahead of it stops the work in progress: typed while the run draws its "
                        "progress it asks whether to stop, and Y behind it leaves no run",
                        true,
                        progressStands,
                        1,
                        {"Escape", "y"}};

std::string nameOf(const testing::TestParamInfo<Burst>& info)
{
    return QString(info.param.what).replace(QRegularExpression("[^A-Za-z0-9]+"), "_").toStdString();
}

INSTANTIATE_TEST_SUITE_P(RealWindow, StatementWarningBare, testing::Values(clears, keeps, whileWorking, escapeStops),
                         nameOf);
// A window manager moves the focus on its own: Qt hears of it late, and may let the window go as it waits.
INSTANTIATE_TEST_SUITE_P(
    RealWindow, StatementWarningManaged,
    testing::Values(
        clears, keeps, whileWorking, escapeStops,
        Burst{"waits for the window made active: behind 1 the form that Qt makes active late takes the keys once "
              "its first field is entered",
              true, lateActivation, 2}),
    nameOf);

/// The whole choice behind 1, under xfwm4 as under the others, and with modal windows that show as soon as they are
/// made, as on a user's machine.
class StatementChoice : public testing::TestWithParam<Setting> {
protected:
    void SetUp() override
    {
        window_ =
            withARunWaiting({}, [] { return std::make_unique<RealWindow>(GetParam().manager, 0, GetParam().slow); });
    }
    void TearDown() override { window_.reset(); }
    static inline std::unique_ptr<RealWindow> window_;
};

TEST_P(StatementChoice, takesEveryKeyInTheOrderTyped)
{
    typeEachBurst(*window_, {"", true, {}, 2});
}

INSTANTIATE_TEST_SUITE_P(RealWindow, StatementChoice,
                         testing::Values(Setting{"bare", Manager::none, false},
                                         Setting{"openbox", Manager::openbox, false},
                                         Setting{"xfwm4, slowed", Manager::xfwm4, true},
                                         Setting{"xfwm4", Manager::xfwm4, false}),
                         settingName);

}  // namespace
}  // namespace talvo
