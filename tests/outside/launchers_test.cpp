#include "outside/launchers.h"

#include "support/files.h"
#include "support/printers.h"
#include "support/recording_desktop.h"
#include "support/scripted_dialogs.h"

#include <QTemporaryDir>

namespace talvo {

TEST(Launchers, OpenWhatTheSettingsNameAndExplainTheRest)
{
    const QTemporaryDir program;
    putFile(program.filePath("talvo.conf"), "# stationery_page = x\nweb_site = https://example.com/\r\n"
                                            "backup_program=/opt/my backup\nsales_phone = 555-0100\n");
    RecordingDesktop desktop;
    ScriptedDialogs dialogs;
    Launchers launchers(dialogs, program.path());
    launchers.form1099_Instr_Open();
    launchers.zur_Izev("/my books; x");
    desktop.failures = {{"reader", Launch::FileNotFound}, {"/b.pdf", Launch::NoAssociation}};
    viewWith(dialogs, "reader", "/a.pdf");
    EXPECT_EQ(desktop.opened, (QStringList{"https://example.com/siteNav?page=1099_instructions",
                                           "/opt/my backup|BACKUP|/my books; x", "/a.pdf"}));

    viewWith(dialogs, "", "/b.pdf");
    launchers.prod_Open();
    launchers.nelco_Open();
    const QStringList shown = dialogs.takeShown();
    EXPECT_EQ(shown.value(0), "There is no association for the specified file type.");
    EXPECT_EQ(shown.value(1), "Could not be found.  To purchase call Kvo at 555-0100.");
    EXPECT_TRUE(shown.value(2).contains("\"stationery_page\""));
}

}  // namespace talvo
