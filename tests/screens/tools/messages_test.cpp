/*
 * Carries messages between two workstations within one process. DESK2's messages are sent through
 * its own manager, shown in this workstation's window and answered there, and the answer is then
 * collected by a check made under DESK2's name. Along the way the test reads the list of computers
 * online and sees that the program still runs after both windows are closed.
 */
#include "screen_support/screen_test.h"
#include "ui/app/application.h"
#include "ui/app/msg_manager.h"
#include "ui/app/task_manager.h"

namespace talvo {
namespace {

using MessageScreens = ScreenTest;

TEST_F(MessageScreens, AMessageFromAnotherWorkstationIsShownAndNoneShutsThisOneDown)
{
    run([] {
        MsgManager desk2(nullptr);
        desk2.send("DESK1", "DESK2", "Lunch?");
        desk2.send("DESK1", "DESK2", "CRW_QEFBCDJV");
        oTaskManager().loadForm("im", FormType::Modeless);
    });
    switchTo("Message");
    const QString shown = screenText();
    EXPECT_TRUE(shown.contains("Message From: DESK2")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Lunch?"));
    EXPECT_TRUE(shown.contains("CRW_QEFBCDJV"));
    EXPECT_FALSE(shown.contains("Send Shutdown command"));
    type("Message", "Yes, at noon");
    shot("conversation");
    press("Reply");
    EXPECT_TRUE(screenText().contains("Me: "));
    press("Close");

    switchTo("IM");
    shot("im");
    // This workstation receives while the window is open, so the others see it online.
    QStringList online;
    run([&] { online = MsgManager::computersOnlineAndOffline().first; });
    EXPECT_EQ(online, QStringList{"DESK1"});
    press("Close");
    EXPECT_TRUE(isRunning());

    QStringList toDesk2;
    run([&] {
        MsgManager desk2([&](const QString& text, const QString&) { toDesk2 << text; });
        // The workplace's user is shared by the whole program, so it is DESK2 for the length of
        // the check and is then put back.
        auto own = oApp().workplace().cUser;
        oApp().workplace().cUser = "DESK2";
        desk2.check();
        oApp().workplace().cUser = own;
    });
    EXPECT_EQ(toDesk2, QStringList{"Yes, at noon"});
}

}  // namespace
}  // namespace talvo
