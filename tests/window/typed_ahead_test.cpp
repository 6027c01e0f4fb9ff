// Keys typed ahead of a question, in the real window: the program runs on an X server of the test's own, and the keys
// come as a script or a fast typist sends them, all at once, with no window manager and under one. Every modal window
// of the program waits a moment before it shows, as on a busy machine, so that keys typed meanwhile arrive together,
// where they would be lost. What they did is read in the tables and on the screen.
#include "catalogue/cust.h"
#include "catalogue/vendor.h"
#include "xbase/tables/directory.h"
#include "xbase/tables/table.h"

#include "forced_timing.h"
#include "real_window.h"

#include <QRegularExpression>
#include <QThread>

#include <optional>

#include <gtest/gtest.h>

namespace talvo {
namespace {

/// The first row of a form's table, as the table holds it.
struct Row {
    bool deleted = false;
    QString name;
    /// Counted up by each save; none where a burst saves the row.
    std::optional<int> saveId = {};
    bool operator==(const Row& other) const
    {
        return deleted == other.deleted && name == other.name && (!saveId || !other.saveId || *saveId == *other.saveId);
    }
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    out << (row.deleted ? "deleted " : "") << '"' << row.name.toStdString() << '"';
    return row.saveId ? out << " saved " << *row.saveId << " times" : out;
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

/// Each burst is sent this many times.
constexpr int bursts = 20;

struct Burst {
    const char* what;
    Form form;
    bool afterClick;  ///< Typed right after a click on the first row of the Filter grid, rather than as it opens.
    QStringList keys;
    Row after;                    ///< With no name where the burst leaves the name as it was.
    const char* opens = nullptr;  ///< The table of a form that the burst opens from the Quick Menu.
    /// Typed ahead of the burst, which then comes only once the question that these ask has the focus: the keys
    /// behind its answer are sent to the box itself, which has gone by the time they arrive.
    QStringList asking = {};
    /// The program takes the answer to a question late, with the keys typed right behind it, which then come before
    /// it has gone on to what the answer leaves in front.
    bool lateAnswers = false;
    /// Fewer where the timing that the burst forces fails it at once.
    int times = bursts;
    Timing timing = {};
    /// Typed once the question that the burst answers has left the screen, while the program goes on after the answer.
    QStringList behind = {};
    /// Typed behind a double click on the row that comes right behind `behind`.
    QStringList afterDoubleClick = {};
    /// Typed behind a second click on the row, which comes a moment after the burst's first, as close as a double
    /// click's two: the question that the burst asks and answers lies between them.
    QStringList afterClickAgain = {};
};

void PrintTo(const Burst& burst, std::ostream* out)
{
    *out << '"' << burst.what << '"';
}

class TypedAhead : public testing::TestWithParam<Burst> {
protected:
    /// The program with the Quick Menu's File Maintenance open, whose "3" opens the Vendors form.
    static std::unique_ptr<RealWindow> quickMenu(bool managed)
    {
        auto window = startedWith(
            GetParam().timing, [&] { return std::make_unique<RealWindow>(managed, GetParam().lateAnswers ? 300 : 0); });
        // The start reads the vendors too: the form is known to be open once they are open again.
        if (!eventually([&] { return !window->holdsOpen("VENDOR.DBF"); }))
            throw std::runtime_error("the vendors stay open before their form is");
        window->keys({"m"});
        return window;
    }

    void TearDown() override { window_.reset(); }
    void typeEachBurst() const;

    static Row firstRow(const RealWindow& window, const Form& form)
    {
        const Table table = Directory{window.programPath() + "/TvData"}.open(form.table);
        const Record row = table.read(1);
        const bool owners = form.table == QString("CUST");
        return {row.isDeleted(), row[owners ? cust::name : vendor::name].trimmed(),
                row[owners ? cust::save_id : vendor::save_id]};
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
    void SetUp() override { window_ = quickMenu(false); }
};

/// Under a window manager, which moves the focus its own way as windows come and go.
class TypedAheadManaged : public TypedAhead {
protected:
    void SetUp() override { window_ = quickMenu(true); }
};

void TypedAhead::typeEachBurst() const
{
    const Burst& burst = GetParam();
    RealWindow& window = *window_;
    const QString table = QString(burst.form.table) + ".DBF";
    // A burst that failed leaves the program where no burst of the kind starts: the rest would tell nothing more.
    for (int sent = 1; sent <= burst.times && !HasFailure(); ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        Row after = burst.after;
        if (burst.form.key) {
            // A burst that leaves the name as it was saves nothing either.
            if (after.name.isEmpty()) {
                const Row was = firstRow(window, burst.form);
                after.name = was.name;
                after.saveId = was.saveId;
            }
            // Typed once the form shows its rows: the question is the first that the form asks.
            window.keys({burst.form.key});
            ASSERT_TRUE(eventually([&] { return window.holdsOpen(table); })) << "The form did not open";
        }
        if (burst.afterClick) {
            // Once the grid shows its rows, which it fills after the form has opened.
            // Each a little apart from the last, which may have come a moment ago: a double click opens the row.
            ASSERT_TRUE(window.settles());
            window.click(sent % 2 ? 522 : 562, burst.form.firstRowY);
        }
        if (!burst.asking.isEmpty()) {
            window.keys(burst.asking);
            ASSERT_TRUE(eventually([&] { return window.questionOpen() && window.focused() == "Talvo 2021"; }))
                << "No question has the focus, which is on " << window.focused().toStdString();
        }
        // A name of its own each time, so that a burst that did nothing is seen.
        QStringList keys;
        for (const QString& key : burst.keys) keys << (key == "@" ? typing(QString::number(sent)) : QStringList{key});
        after.name.replace('@', QString::number(sent));
        window.keys(keys);
        if (!burst.behind.isEmpty()) {
            ASSERT_TRUE(eventually([&] { return !window.questionOpen(); })) << "The question stays";
            window.keys(burst.behind);
        }
        if (!burst.afterDoubleClick.isEmpty()) {
            for (int click = 0; click < 2; ++click) window.click(sent % 2 ? 522 : 562, burst.form.firstRowY);
            window.keys(burst.afterDoubleClick);
        }
        if (!burst.afterClickAgain.isEmpty()) {
            QThread::msleep(150);
            window.click(sent % 2 ? 522 : 562, burst.form.firstRowY);
            window.keys(burst.afterClickAgain);
        }
        if (burst.opens) {
            EXPECT_TRUE(eventually([&] { return window.holdsOpen(burst.opens); })) << "No form opened";
        } else {
            Row now;
            EXPECT_TRUE(eventually([&] { return (now = firstRow(window, burst.form)) == after; })) << now;
        }
        // Once the program has done all that was typed, the row is still as the burst left it (a burst that ends
        // where it began is seen only now), and nothing typed is left over to answer a later question.
        // A question may still be on the screen while the button that a key pressed shows going down.
        EXPECT_TRUE(eventually([&] { return window.settles() && !window.questionOpen(); }));
        if (!burst.opens) EXPECT_EQ(firstRow(window, burst.form), after);
        // Escape cancelled the edit that the double click began, rather than closing the form.
        if (!burst.afterDoubleClick.isEmpty())
            EXPECT_TRUE(window.holdsOpen(table)) << "The double click opened nothing";
        EXPECT_FALSE(window.questionOpen());

        // The next burst starts where the first did, on the row kept.
        if (window.questionOpen()) window.keys({"Escape"});
        if (burst.opens) {
            // Once the form has come up whole: an Escape typed as it opens is not what this burst is about.
            ASSERT_TRUE(window.settles());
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
    Burst{"waits for the box: N right behind Alt+D keeps the vendor, and what follows goes to the form",
          vendors,
          false,
          QStringList{"alt+d", "n"} + renamed("kept by a fast typist @"),
          {false, "kept by a fast typist @"}},
    Burst{"Y right behind Alt+D deletes it", vendors, false, {"alt+d", "y"}, {true, {}}},
    Burst{"each of two questions in a row has its own answer",
          vendors,
          false,
          QStringList{"alt+d", "n", "alt+d", "y", "alt+r"} + renamed("asked twice @"),
          {false, "asked twice @"}},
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
    Burst{"after a click on the grid N keeps the owner",
          owners,
          true,
          {"alt+d", "n"},
          {false, {}},
          nullptr,
          {},
          false,
          bursts / 2},
    Burst{"N typed at the question on the screen keeps the vendor and a new name goes to the form",
          vendors,
          true,
          QStringList{"n"} + renamed("seen at the question by a typist yy @"),
          {false, "seen at the question by a typist yy @"},
          nullptr,
          {"alt+d"}},
    Burst{"Y typed at the question on the screen deletes the owner and Alt R recalls it",
          owners,
          true,
          {"y", "alt+r"},
          {false, {}},
          nullptr,
          {"alt+d"}},
    Burst{"Alt R typed behind Y that the program takes late waits for the delete and recalls the vendor",
          vendors,
          true,
          {"y", "alt+r"},
          {false, {}},
          nullptr,
          {"alt+d"},
          true,
          bursts / 5},
    Burst{"waits for the click: Alt R behind Alt Y waits for the Yes that Alt Y presses and recalls the vendor",
          vendors,
          true,
          {"alt+d", "alt+y", "alt+r"},
          {false, {}},
          nullptr,
          {},
          false,
          bursts / 5},
    Burst{"waits for the settling after an answer: Alt R typed once Y has closed the question waits for the delete "
          "and recalls the owner",
          owners,
          true,
          {"y"},
          {false, {}},
          nullptr,
          {"alt+d"},
          false,
          2,
          workAfterAnswer,
          {"alt+r"}},
    Burst{"a double click behind Alt R typed once Y has closed the question opens the owner once it is recalled",
          owners,
          false,
          {"y"},
          {false, {}},
          nullptr,
          {"alt+d"},
          false,
          2,
          workAfterAnswer,
          {"alt+r"},
          // The name that the double click gives the focus to, with its text selected, is left as it was.
          {"Escape"}},
    Burst{
        "a click on the owner right behind Y to its question is no double click and the next delete Y recall go to the "
        "form",
        owners,
        true,
        {"alt+d", "y"},
        {false, {}},
        nullptr,
        {},
        false,
        4,
        {},
        {},
        {},
        {"alt+r", "alt+d", "y", "alt+r"}},
    Burst{"Alt R typed while the space bar holds Yes down waits for the delete and recalls the owner",
          owners,
          true,
          // Behind a Shift that the box takes for nothing, the space bar held down while Alt R is pressed, as a
          // typist's fingers roll from one key to the next.
          {"shift", "keydown", "space", "keydown", "alt+r", "keyup", "space", "keyup", "alt+r"},
          {false, {}},
          nullptr,
          {"alt+d"},
          false,
          2},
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
