/*
 * Schedules a backup, restarts the program to have it offered, and restores it, with a vendor
 * added in between to show that the books really go back.
 */
#include "catalogue/bakdat.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"

namespace talvo {
namespace {

using AutoBackupScreens = ScreenTest;

TEST_F(AutoBackupScreens, ABackupThatIsDueIsOfferedAtStartUpAndCanBeRestored)
{
    menu("Tools > Backup/Restore > Auto Backup Setup");
    tick("Use Auto Backup");
    type("Backup every", "3");
    type("Next backup scheduled for", "07/15/2021");
    shot("setup");
    press("OK");
    // The offer comes at start-up, so the program has to be restarted.
    stop();

    start();
    shot("due");
    press("Make Backup");
    expectMessage("Auto backup is complete.");
    // Counted from today: 07/15 plus 3 days.
    EXPECT_EQ(rows(bakdat::table)[0][bakdat::next], today.addDays(3));

    addVendor("LATER");
    menu("Tools > Backup/Restore > Auto Backup Restore");
    shot("restore");
    press("OK");
    expectMessage("restore file 20210715.zip", Yes);
    expectMessage("has been restored.");
    EXPECT_TRUE(rows(vendor::table).empty());
}

}  // namespace
}  // namespace talvo
