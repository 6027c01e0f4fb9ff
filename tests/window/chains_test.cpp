// Long bursts through chains of questions, in the real window, with no window manager, under openbox and under
// xfwm4, with every modal window slowed as on a busy machine and as on a user's: the Units form's delete and recall,
// with every answer to their questions, typed at once from Alt+D to the last note's Return. What they did is read in
// the tables, and the program's log of its keys shows that it took every key in the order typed.
#include "catalogue/afe.h"
#include "catalogue/doi.h"
#include "catalogue/unit.h"
#include "xbase/tables/directory.h"
#include "xbase/tables/table.h"

#include "forced_timing.h"
#include "real_window.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace talvo {
namespace {

/// A unit, and how many of its chart rows and owners are marked deleted.
struct Marks {
    bool unit = false;
    int charts = 0;
    int owners = 0;
    bool operator==(const Marks&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Marks& marks)
{
    return out << (marks.unit ? "unit deleted, " : "unit kept, ") << marks.charts << " chart rows and " << marks.owners
               << " owners deleted";
}

class UnitChains : public testing::TestWithParam<Setting> {
protected:
    void SetUp() override
    {
        window_ = startedWith(GetParam().timing,
                              [] { return std::make_unique<RealWindow>(GetParam().manager, 0, GetParam().slow); });
        // The start reads the units too: the form is known to be open once they are open again.
        ASSERT_TRUE(eventually([&] { return !window_->holdsOpen("UNIT.DBF"); }));
        window_->keys({"m"});
        ASSERT_TRUE(window_->settles());
        window_->keys({"4"});
        ASSERT_TRUE(eventually([&] { return window_->holdsOpen("UNIT.DBF"); })) << "The form did not open";
        ASSERT_TRUE(window_->settles());
        // The unit in front: the one that a delete without its dependents marks.
        window_->keys({"alt+d", "y", "n", "n"});
        ASSERT_TRUE(eventually([&] { return deletedUnit().has_value(); })) << "Alt+D deleted nothing";
        unit_ = *deletedUnit();
        ASSERT_TRUE(window_->settles());
        window_->keys({"alt+r", "n", "n"});
        ASSERT_TRUE(eventually([&] { return marks() == Marks{}; })) << marks();
        ASSERT_TRUE(window_->settles());
        charts_ = count(afe::table.fileName(), afe::comp, afe::afenumber);
        owners_ = count(doi::table.fileName(), doi::comp, doi::lnumber);
        ASSERT_GT(charts_, 0);
        ASSERT_GT(owners_, 0);
    }

    void TearDown() override { window_.reset(); }

    QString books() const { return window_->programPath() + "/TvData"; }

    std::optional<std::pair<QString, QString>> deletedUnit() const
    {
        std::optional<std::pair<QString, QString>> found;
        Directory{books()}.open(unit::table.fileName()).scan([&](const Record& row) {
            if (row.isDeleted()) found = {row[unit::comp], row[unit::number]};
        });
        return found;
    }

    /// The rows of `table` that are the unit's, of them those marked deleted where `deleted`.
    int count(const QString& table, const Column<QString>& comp, const Column<QString>& number,
              bool deleted = false) const
    {
        int rows = 0;
        Directory{books()}.open(table).scan([&](const Record& row) {
            if (row[comp] == unit_.first && row[number] == unit_.second && (!deleted || row.isDeleted())) ++rows;
        });
        return rows;
    }

    Marks marks() const
    {
        bool unit = false;
        Directory{books()}.open(unit::table.fileName()).scan([&](const Record& row) {
            if (row[unit::comp] == unit_.first && row[unit::number] == unit_.second) unit = row.isDeleted();
        });
        return {unit, count(afe::table.fileName(), afe::comp, afe::afenumber, true),
                count(doi::table.fileName(), doi::comp, doi::lnumber, true)};
    }

    static inline std::unique_ptr<RealWindow> window_;
    std::pair<QString, QString> unit_;
    int charts_ = 0;
    int owners_ = 0;
};

/// The keys that answer the two questions of a delete or a recall, and the notes that each Yes leaves.
QStringList answering(bool charts, bool owners)
{
    QStringList keys{charts ? "y" : "n", owners ? "y" : "n"};
    for (const bool yes : {charts, owners})
        if (yes) keys << "Return";
    return keys;
}

TEST_P(UnitChains, deleteAndRecallTakeEveryAnswerInTheOrderTyped)
{
    RealWindow& window = *window_;
    // Every answer to the delete's two questions and the recall's two: the unit comes back each time, and with it
    // what the recall was asked to bring back of what the delete took.
    for (int answers = 0; answers < 16 && !HasFailure(); ++answers) {
        const bool deleteCharts = answers & 1;
        const bool deleteOwners = answers & 2;
        const bool recallCharts = answers & 4;
        const bool recallOwners = answers & 8;
        const QStringList keys = QStringList{"alt+d", "y"} + answering(deleteCharts, deleteOwners) +
                                 QStringList{"alt+r"} + answering(recallCharts, recallOwners);
        SCOPED_TRACE(keys.join(' ').toStdString());
        const int from = window.keysTaken();
        window.keys(keys);
        const Marks wanted{false, deleteCharts && !recallCharts ? charts_ : 0,
                           deleteOwners && !recallOwners ? owners_ : 0};
        Marks now;
        EXPECT_TRUE(eventually([&] { return (now = marks()) == wanted; })) << now;
        EXPECT_TRUE(eventually([&] { return window.settles() && !window.questionOpen(); }));
        EXPECT_EQ(marks(), wanted);
        EXPECT_TRUE(window.tookInOrder(from));
        EXPECT_TRUE(window.holdsOpen("UNIT.DBF")) << "The form closed";
        if (HasFailure()) return;

        // What is left deleted comes back for the next burst, a step at a time.
        if (wanted != Marks{}) {
            window.keys({"alt+d", "y", "n", "n"});
            ASSERT_TRUE(eventually([&] { return marks().unit; }));
            ASSERT_TRUE(window.settles());
            window.keys(QStringList{"alt+r"} + answering(true, true));
            ASSERT_TRUE(eventually([&] { return marks() == Marks{}; })) << marks();
            ASSERT_TRUE(eventually([&] { return window.settles() && !window.questionOpen(); }));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    RealWindow, UnitChains,
    testing::Values(Setting{"bare, slowed", Manager::none, true}, Setting{"bare", Manager::none, false},
                    Setting{"openbox, slowed", Manager::openbox, true}, Setting{"openbox", Manager::openbox, false},
                    Setting{"xfwm4, slowed", Manager::xfwm4, true}, Setting{"xfwm4", Manager::xfwm4, false},
                    // Where the program sent keys on through the window system, they came back out of turn.
                    Setting{"openbox, keys sent on come back late", Manager::openbox, false, lateRoundTrip}),
    settingName);

}  // namespace
}  // namespace talvo
