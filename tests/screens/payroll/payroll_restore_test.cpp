// A payroll restore that was cut off, met by a payroll form of a workstation that was running at the time.
#include "books/upkeep/backup/payroll_restore.h"
#include "catalogue/payhrs.h"
#include "catalogue/paytran.h"
#include "screen_support/screen_test.h"
#include "support/paid_week.h"

#include <QDir>
#include <QFile>

namespace talvo {
namespace {

using PayrollRestoreScreens = ScreenTest;

TEST_F(PayrollRestoreScreens, APayrollFormFinishesARestoreThatWasCutOffAndSaysSo)
{
    PaidWeeks week{*this};
    week.enter("00001");
    week.printAndUpdate(true);
    start();
    // As a restore of an earlier program leaves the books when it is cut off straight after it marked itself: its
    // mark says nothing of the backup, so the user is asked.
    QFile mark(QDir(dataPath()).filePath(payrollRestoreMark));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();

    menu("File Maintenance > Employee");
    shot("question");
    expectMessage("its mark does not say which backup it was restoring", Answer::Yes);
    shot("message");
    expectMessage("It has now been finished from the backup.");
    shot("finished");
    press("Close");
    EXPECT_FALSE(mark.exists());
    EXPECT_EQ(session.count(tran::table, tran::tran_id > 0), 0);
    EXPECT_TRUE(rows(payhrs::table).empty());
    EXPECT_EQ(rows(paytran::table).size(), 9);
}

}  // namespace
}  // namespace talvo
