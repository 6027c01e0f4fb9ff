// Keys typed ahead through Payroll, Enter Hours in the real window: its filter, asked before the form is on the
// screen, then Pay by its letter, which the menu bar's A/P pad has too, the hours, Calculate Tax and Save by theirs
// (Save's is the Scan pad's). What they did is read in the pending run.
#include "catalogue/paqtrytd.h"
#include "xbase/tables/directory.h"
#include "xbase/tables/table.h"

#include "real_window.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace talvo {
namespace {

constexpr char mainWindow[] = "^Talvo 2021 .*Data Directory";

constexpr int bursts = 4;

/// The hours of the pending run's rows of company 01: regular and overtime, as "40.000/2.000".
QStringList pendingHours(const RealWindow& window)
{
    QStringList hours;
    const Table pending = Directory{window.programPath() + "/TvData"}.open(paqtrytd::table.fileName());
    pending.scan([&](const Record& row) {
        if (row[paqtrytd::tcomp] == "01")
            hours << row[paqtrytd::treghrs].toString(3) + "/" + row[paqtrytd::tovrhrs].toString(3);
    });
    return hours;
}

class EnterHours : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { window_ = std::make_unique<RealWindow>(GetParam()); }
    void TearDown() override { window_.reset(); }

    static inline std::unique_ptr<RealWindow> window_;
};

TEST_P(EnterHours, takesTheHoursTypedAheadAndPaysByItsLetter)
{
    RealWindow& window = *window_;
    for (int sent = 1; sent <= bursts && !HasFailure(); ++sent) {
        SCOPED_TRACE("burst " + std::to_string(sent));
        // Hours of their own each time, so that a burst that did nothing is seen.
        const QString regular = QString::number(30 + sent);
        const QString overtime = QString::number(sent);
        window.keys(QStringList{"alt+y", "Return"} + typing("01") + QStringList{"Return", "alt+a"} + typing(regular) +
                    QStringList{"Tab"} + typing(overtime) + QStringList{"alt+c", "alt+s"});
        const QString wanted = regular + ".000/" + overtime + ".000";
        QStringList now;
        EXPECT_TRUE(eventually([&] { return (now = pendingHours(window)).contains(wanted); }))
            << now.join(", ").toStdString();
        EXPECT_TRUE(window.settles());
        EXPECT_EQ(pendingHours(window).size(), 1);
        EXPECT_FALSE(window.questionOpen());
        ASSERT_TRUE(window.holdsOpen("PAQTRYTD.DBF")) << "The form has closed";

        // The next burst starts at the main window.
        ASSERT_TRUE(window.closeForm("PAQTRYTD.DBF")) << "The form stays open";
        ASSERT_TRUE(eventually([&] { return window.focused().contains(QRegularExpression(mainWindow)); }))
            << "In front: " << window.focused().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(RealWindow, EnterHours, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Managed" : "Bare"; });

}  // namespace
}  // namespace talvo
