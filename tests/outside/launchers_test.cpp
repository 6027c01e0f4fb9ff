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

TEST(Launchers, APdfThatCannotBeOpenedNamesTheReaderSoughtAndItsSetting)
{
    RecordingDesktop desktop;
    ScriptedDialogs dialogs;
    desktop.failures = {{"/scans/a.pdf", Launch::NoAssociation}, {"acroread", Launch::FileNotFound}};
    const struct {
        bool byAssociation;
        const char* reader;
        const char* line;
    } settings[] = {
        {true, "acroread",
         "The program sought was the desktop's program for PDF files (xdg-open), as the setting "
         "\"pdfass\" (File, Setup Options, Filetype Associations) asks."},
        {false, "  ",
         "The setting \"pdfexe\" (File, Setup Options, Filetype Associations) names no PDF reader, so "
         "the desktop's program for PDF files (xdg-open) was sought."},
        {false, " acroread ",
         "The PDF reader \"acroread\" that the setting \"pdfexe\" (File, Setup Options, Filetype "
         "Associations) names could not be started, nor the desktop's program for PDF files "
         "(xdg-open)."},
    };
    for (const auto& [byAssociation, reader, line] : settings) {
        viewPdf(dialogs, byAssociation, reader, "/scans/a.pdf");
        EXPECT_EQ(dialogs.takeShown(),
                  QStringList{QString("There is no association for the specified file type.\n\n") + line});
    }
    EXPECT_TRUE(desktop.opened.isEmpty());

    // Either way, a reader that starts, or an association that holds, says nothing.
    viewPdf(dialogs, false, "evince", "/scans/a.pdf");
    viewPdf(dialogs, false, "acroread", "/scans/b.pdf");
    viewPdf(dialogs, true, "evince", "/scans/b.pdf");
    EXPECT_EQ(desktop.opened, (QStringList{"evince|/scans/a.pdf", "/scans/b.pdf", "/scans/b.pdf"}));
    EXPECT_TRUE(dialogs.takeShown().isEmpty());
}

// A program that will not start is named, with the setting that chooses it.
TEST(Launchers, NameTheProgramThatDidNotStartAndItsSetting)
{
    const QTemporaryDir program;
    RecordingDesktop desktop;
    ScriptedDialogs dialogs;
    Launchers launchers(dialogs, program.path());
    const QString guide = program.filePath("guide/index.html");
    for (const char* calculator : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"})
        desktop.failures[calculator] = Launch::FileNotFound;
    desktop.failures[guide] = Launch::NoAssociation;
    launchers.calc_Open();
    launchers.runHelp();

    putFile(program.filePath("talvo.conf"), "calculator = speedcrunch\nbrowser = firefox\nbackup_program = zb\n");
    desktop.failures = {
        {"speedcrunch", Launch::FileNotFound}, {"firefox", Launch::AccessDenied}, {"zb", Launch::FileNotFound}};
    Launchers configured(dialogs, program.path());
    configured.calc_Open();
    configured.runHelp();
    configured.zur_Izev("/books");
    EXPECT_THAT(dialogs.takeShown(),
                testing::ElementsAre(
                    "The specified file was not found\n\nNone of the usual calculators (gnome-calculator, kcalc, "
                    "mate-calc, galculator, qalculate-gtk, xcalc) could be started. The setting \"calculator\" "
                    "in talvo.conf chooses it.",
                    "There is no association for the specified file type.\n\nThe browser that the desktop opens "
                    "pages with (xdg-open) could not be started. The setting \"browser\" in talvo.conf chooses it.",
                    "The specified file was not found\n\nThe calculator \"speedcrunch\" could not be started. The "
                    "setting \"calculator\" in talvo.conf chooses it.",
                    "The operating system denied access to the specified file.\n\nThe browser \"firefox\" could "
                    "not be started. The setting \"browser\" in talvo.conf chooses it.",
                    "The specified file was not found\n\nThe program \"zb\" could not be started. The setting "
                    "\"backup_program\" in talvo.conf chooses it."));
}

}  // namespace talvo
