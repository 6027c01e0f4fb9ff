// Keys typed ahead while the revenue checks print, in the real window: the check number typed behind the question
// that counts the checks, and the answers typed across the questions that follow the print, the last of which is asked
// once the print form has closed. What they did is read in the tables, in the PDFs and on the screen.
#include "base/codes.h"
#include "base/dates.h"
#include "catalogue/revtotal.h"
#include "xbase/tables/directory.h"
#include "xbase/tables/table.h"

#include "last_run.h"
#include "real_window.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace talvo {
namespace {

constexpr char mainWindow[] = "^Talvo 2021 .*Data Directory";
constexpr char printForm[] = "^Print - Revenue Checks$";
constexpr char question[] = "^Talvo 2021$";
constexpr char printerChoice[] = "^Print$";
constexpr char alignment[] = "^Alignment$";
constexpr char checkNumber[] = "^Check Number$";
constexpr char updateForm[] = "^Operating Statement Update$";

/// Keys sent once a window of this title that took no keys before is in front.
struct Step {
    const char* window;
    QStringList keys;
};

/// What a burst leaves besides the checks and the Check Register.
struct Outcome {
    const char* window = mainWindow;  ///< In front once all is answered, closed by Escape where it is not the main one.
    bool deposits = false;            ///< The Direct Deposit Register printed.
    bool secondPass = false;          ///< The checks carry the numbers of a second pass.
};

/// The first check number of a burst, and of a second pass in it.
qint64 firstNumber(int burst, bool secondPass)
{
    return 1000 * burst + burst + (secondPass ? 500 : 0);
}

struct Burst {
    const char* what;
    std::vector<Step> steps;  ///< "#" for the burst's own first check number, "#2" for that of a second pass.
    Outcome after;
};

void PrintTo(const Burst& burst, std::ostream* out)
{
    *out << '"' << burst.what << '"';
}

constexpr int bursts = 20;

/// The owners' rows of the run's totals that are paid, as the print leaves them.
struct Paid {
    QStringList checks;  ///< The check numbers, in the order stored.
    int deposits = 0;
    bool updated = false;
};

class ChecksTypedAhead : public testing::TestWithParam<Burst> {
protected:
    static std::unique_ptr<RealWindow> started(bool managed)
    {
        auto window = std::make_unique<RealWindow>(managed);
        runLastMonth(books(*window), window->programPath());
        return window;
    }

    static QString books(const RealWindow& window) { return window.programPath() + "/TvData"; }

    static Paid paid(const RealWindow& window)
    {
        Paid paid;
        const Table totals = Directory{books(window)}.open(revtotal::table.fileName());
        totals.scan([&](const Record& row) {
            paid.updated = paid.updated || row[revtotal::hasupdated] == flag::yes;
            if (!row[revtotal::rlname].startsWith("OWNER TOTALS") || row[revtotal::rcheckamt] <= 0) return;
            if (row[revtotal::rowner].startsWith("9999")) return;
            if (row[revtotal::dirdep] == flag::yes)
                ++paid.deposits;
            else if (row[revtotal::chkprinted] == flag::yes)
                paid.checks << row[revtotal::rchecknum];
        });
        return paid;
    }

    static QString pdfText(const RealWindow& window, const QString& name)
    {
        const QString path = books(window) + "/" + name + ".pdf";
        if (!QFileInfo::exists(path)) return {};
        QProcess text;
        text.start("pdftotext", {"-layout", path, "-"});
        text.waitForFinished(patience);
        return QString::fromUtf8(text.readAllStandardOutput());
    }

    /// Sends each step's keys once its window is in front.
    static void work(const RealWindow& window, const std::vector<Step>& steps, int burst, QSet<QString>& answered)
    {
        for (const Step& step : steps) {
            QString shown;
            const bool there = eventually([&] {
                for (const QString& id : window.windows(step.window)) {
                    if (answered.contains(id)) continue;
                    shown = id;
                    return true;
                }
                return false;
            });
            ASSERT_TRUE(there) << "No window " << step.window << " came; the focus on "
                               << window.focused().toStdString();
            answered << shown;
            QStringList keys;
            for (QString key : step.keys) {
                if (key.startsWith("#"))
                    keys << typing(QString::number(firstNumber(burst, key == "#2")));
                else
                    keys << key;
            }
            window.keys(keys);
        }
    }

    void TearDown() override { window_.reset(); }
    void typeEachBurst() const;

    static inline std::unique_ptr<RealWindow> window_;
};

class ChecksTypedAheadBare : public ChecksTypedAhead {
protected:
    void SetUp() override { window_ = started(false); }
};

class ChecksTypedAheadManaged : public ChecksTypedAhead {
protected:
    void SetUp() override { window_ = started(true); }
};

void ChecksTypedAhead::typeEachBurst() const
{
    const Burst& burst = GetParam();
    RealWindow& window = *window_;
    const QString registers[] = {"Check Register", "Direct Deposit Register"};
    for (int sent = 1; sent <= bursts; ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        // A number of its own each time, so that a burst that did nothing is seen.
        const qint64 first = firstNumber(sent, burst.after.secondPass);
        for (const QString& name : {QString("Revenue Checks"), registers[0], registers[1]})
            QFile::remove(books(window) + "/" + name + ".pdf");
        // The Quick Menu's JIB, Checks.
        window.keys({"j", "c"});
        ASSERT_TRUE(eventually([&] { return !window.windows(printForm).isEmpty(); })) << "The form did not open";
        QSet<QString> answered;
        work(window, burst.steps, sent, answered);

        // Once all is answered: the main window in front with no form of the checks left, or a form opened anew.
        const QRegularExpression front(burst.after.window);
        const bool toMain = burst.after.window == mainWindow;
        const auto opened = [&] {
            const QStringList shown = window.windows(toMain ? printForm : burst.after.window);
            return toMain ? shown.isEmpty()
                          : std::ranges::any_of(shown, [&](const QString& id) { return !answered.contains(id); });
        };
        const bool settled =
            eventually([&] { return opened() && window.focused().contains(front) && !window.questionOpen(); });
        EXPECT_TRUE(settled) << "In front: " << window.focused().toStdString();
        const Paid now = paid(window);
        EXPECT_FALSE(now.updated);
        ASSERT_FALSE(now.checks.isEmpty());
        EXPECT_EQ(now.checks.front().toStdString(), padCheckNum(first).toStdString());
        EXPECT_EQ(now.deposits, 1);
        EXPECT_TRUE(pdfText(window, registers[0]).contains(padCheckNum(first) + " "));
        EXPECT_EQ(pdfText(window, registers[1]).contains("DIRECT DEPOSIT REGISTER"), burst.after.deposits);

        // The next burst starts at the main window.
        if (burst.after.window != mainWindow) {
            window.keys({"Escape"});
            ASSERT_TRUE(eventually([&] { return window.windows(front.pattern()).isEmpty(); }))
                << "The form stays open, the focus on " << window.focused().toStdString();
        }
        ASSERT_TRUE(eventually([&] { return window.focused().contains(QRegularExpression(mainWindow)); }))
            << "In front: " << window.focused().toStdString();
    }
}

TEST_P(ChecksTypedAheadBare, reachTheirQuestionsInOrder)
{
    typeEachBurst();
}

TEST_P(ChecksTypedAheadManaged, reachTheirQuestionsInOrder)
{
    typeEachBurst();
}

std::vector<Step> operator+(std::vector<Step> steps, const std::vector<Step>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

/// The print up to the question that counts the checks.
const std::vector<Step> toTheCount{{printForm, {"alt+p"}}, {printerChoice, {"Return"}}, {alignment, {"n"}}};

/// From the question whether to print the checks again: No, then the Check Register to a PDF, up to the question
/// whether to print it again.
const std::vector<Step> toTheRegister{
    {question, {"n"}}, {question, {"y"}}, {question, {"Return"}}, {printerChoice, {"Return"}}};

const std::vector<Step> checksNumbered =
    toTheCount + std::vector<Step>{{question, {"y"}}, {checkNumber, {"#", "Return"}}} + toTheRegister;

/// At the question whether to print the Check Register again, the keys of a burst.
std::vector<Step> atTheRegister(const QStringList& keys)
{
    return checksNumbered + std::vector<Step>{{question, keys}};
}

const std::vector<Step> noFurther{{question, {"n"}}, {question, {"n"}}, {question, {"n"}}};

const auto kinds = testing::Values(
    Burst{"Y and the check number behind the count",
          toTheCount + std::vector<Step>{{question, {"y", "#"}}, {checkNumber, {"Return"}}} + toTheRegister + noFurther,
          {}},
    Burst{"Enter and the check number behind the count",
          toTheCount + std::vector<Step>{{question, {"Return", "#"}}, {checkNumber, {"Return"}}} + toTheRegister +
              noFurther,
          {}},
    Burst{"Y the check number and Enter behind the count print the checks",
          toTheCount + std::vector<Step>{{question, {"y", "#", "Return"}}} + toTheRegister + noFurther,
          {}},
    Burst{"N to printing the register again to the deposits register and to the update",
          atTheRegister({"n", "n", "n"}),
          {}},
    Burst{"a fourth N goes to the Quick Menu", atTheRegister({"n", "n", "n", "n"}), {}},
    Burst{"C behind the three answers opens the checks again from the Quick Menu",
          atTheRegister({"n", "n", "n", "c"}),
          {printForm}},
    Burst{"Y to the update opens it", atTheRegister({"n", "n", "y"}), {updateForm}},
    Burst{"the deposits register printed between the answers",
          atTheRegister({"n", "y", "Return", "n", "n"}),
          {mainWindow, true}},
    Burst{"the register printed again over its file between the answers",
          atTheRegister({"y", "Return", "Return", "y", "n", "n", "n"}),
          {}},
    Burst{"Y to the update then Escape closes it unused", atTheRegister({"n", "n", "y", "Escape"}), {}},
    Burst{"an alignment check between the answers",
          std::vector<Step>{
              {printForm, {"alt+p"}}, {printerChoice, {"Return"}}, {alignment, {"y", "n", "y", "#", "Return"}}} +
              toTheRegister + noFurther,
          {}},
    Burst{"a second pass typed behind Y to printing again",
          toTheCount +
              std::vector<Step>{{question, {"y"}},
                                {checkNumber, {"#", "Return"}},
                                {question, {"y", "alt+p", "Return", "y", "n", "y", "#2", "Return"}}} +
              toTheRegister + noFurther,
          {mainWindow, false, true}},
    Burst{"the whole print typed at once",
          {{printForm,
            {"alt+p", "Return", "n", "y", "#", "Return", "n", "y", "Return", "Return", "n", "y", "Return", "n", "n"}}},
          {mainWindow, true}});

std::string nameOf(const testing::TestParamInfo<Burst>& info)
{
    return QString(info.param.what).replace(QRegularExpression("[^A-Za-z0-9]+"), "_").toStdString();
}

INSTANTIATE_TEST_SUITE_P(RealWindow, ChecksTypedAheadBare, kinds, nameOf);
INSTANTIATE_TEST_SUITE_P(RealWindow, ChecksTypedAheadManaged, kinds, nameOf);

}  // namespace
}  // namespace talvo
