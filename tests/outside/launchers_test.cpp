/*
 * Opens files, programs and web pages as the settings name them, and checks both what was started
 * and what the user was told. RecordingDesktop notes each successful start, with a program and its
 * arguments joined by bars, and a name put in failures fails with the given result.
 * ScriptedDialogs keeps the messages until takeShown and gives the answers lined up by willAnswer.
 * A reader named in the settings starts once it has passed the checks on where it lies and who may
 * change it and the user has agreed; otherwise the file goes to the desktop's own program.
 */
#include "outside/launchers.h"

#include "support/files.h"
#include "support/printers.h"
#include "support/recording_desktop.h"
#include "support/scripted_dialogs.h"

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace talvo {

TEST(Launchers, OpenWhatTheSettingsNameAndExplainTheRest)
{
    const QTemporaryDir program;
    // The first line is a comment, so stationery_page is not set and nelco_Open below reports it.
    // The lines also differ in the blanks round the equals sign and in having a carriage return or
    // not, none of which may end up in a value.
    putFile(program.filePath("talvo.conf"), "# stationery_page = x\nweb_site = https://example.com/\r\n"
                                            "backup_program=/opt/my backup\nsales_phone = 555-0100\n");
    RecordingDesktop desktop;
    ScriptedDialogs dialogs;
    Launchers launchers(dialogs, program.path());
    launchers.form1099_Instr_Open();
    // The blank and the semicolon stay within one recorded argument and are not split as a shell
    // would split them.
    launchers.zur_Izev("/my books; x");
    desktop.failures = {{"reader", Launch::FileNotFound}, {"/b.pdf", Launch::NoAssociation}};
    // The reader is not found, so the file goes to the desktop by itself and no message is shown.
    // The first message below comes from b.pdf.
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
    const QTemporaryDir home;
    const ProgramChoices choices(home.filePath("programs.conf"));
    const auto program = [&](const QString& name) {
        const QString path = putFile(home.filePath(name), "#!/bin/sh\n");
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
        return path;
    };
    const QString broken = program("bin/broken"), declined = program("bin/declined");
    const QString inBooks = program("books/reader");
    // Agreed to beforehand, so that broken gets as far as an attempt to start it instead of a
    // question. The answer is given to a copy, yet the calls through choices find it.
    ProgramChoices(choices).agree("pdfexe", broken);
    // The file has no association, so the fall back to the desktop fails too and each case in the
    // table ends in a message.
    desktop.failures = {{"/scans/a.pdf", Launch::NoAssociation}, {broken, Launch::AccessDenied}};
    const QString setting = "the setting \"pdfexe\" (File, Setup Options, Filetype Associations) names";
    const QString either = "and the desktop's program for PDF files (xdg-open) could not open the file either.";
    // A reader made of blanks counts as none, and blanks round a name are dropped before it is
    // quoted in the message.
    const struct {
        bool byAssociation;
        QString reader;
        QString line;
    } settings[] = {
        {true, "acroread",
         "The program sought was the desktop's program for PDF files (xdg-open), as the setting "
         "\"pdfass\" (File, Setup Options, Filetype Associations) asks."},
        {false, "  ",
         "The setting \"pdfexe\" (File, Setup Options, Filetype Associations) names no PDF reader, so "
         "the desktop's program for PDF files (xdg-open) was sought."},
        {false, " acroread ", "The PDF reader \"acroread\" that " + setting + " cannot be found, " + either},
        {false, broken,
         "The PDF reader \"" + broken + "\" that " + setting +
             " could not be started, nor the desktop's program for PDF files (xdg-open)."},
        // Never tried: the user said No to it, or it may not be started, which was told before.
        {false, declined, "You chose not to start the PDF reader \"" + declined + "\" that " + setting + ", " + either},
        {false, inBooks,
         "The PDF reader \"" + inBooks + "\" that " + setting + " is not started, for the reason given before, " +
             either},
    };
    for (const auto& [byAssociation, reader, line] : settings) {
        SCOPED_TRACE(reader.toStdString());
        // Only the declined reader leads to a question here: broken was agreed to, and the one in
        // the books is refused without asking.
        if (reader == declined) dialogs.willAnswer({Answer::No});
        viewPdf(dialogs, byAssociation, reader, "/scans/a.pdf", home.filePath("books"), choices);
        QStringList shown = dialogs.takeShown();
        if (reader == declined || reader == inBooks) shown.removeFirst();  // The question, or why it is not started.
        EXPECT_EQ(shown, QStringList{"There is no association for the specified file type.\n\n" + line});
    }
    EXPECT_TRUE(desktop.opened.isEmpty());

    // Either way, a reader that starts, once agreed to, or an association that holds, says nothing.
    const QString evince = program("bin/evince");
    ProgramChoices(choices).agree("pdfexe", evince);
    // a.pdf still has no association, but here it is evince that is started with it, so that
    // failure does not apply.
    viewPdf(dialogs, false, evince, "/scans/a.pdf", home.filePath("books"), choices);
    viewPdf(dialogs, false, "acroread", "/scans/b.pdf", home.filePath("books"), choices);
    viewPdf(dialogs, true, evince, "/scans/b.pdf", home.filePath("books"), choices);
    EXPECT_EQ(desktop.opened, (QStringList{evince + "|/scans/a.pdf", "/scans/b.pdf", "/scans/b.pdf"}));
    EXPECT_TRUE(dialogs.takeShown().isEmpty());
}

/// A workstation's user with the books' folder and programs beside it, all of the user's.
struct BooksPrograms : testing::Test {
    // Mode 0755 lets only the owner write to the root. Were it open to others, the programs
    // beneath would be refused for their folder, as the one in the open folder is below.
    BooksPrograms()
    {
        EXPECT_TRUE(QDir().mkpath(books));
        EXPECT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    }

    QString program(const QString& name, unsigned mode = 0755)
    {
        const QString path = putFile(root.filePath(name), "#!/bin/sh\n");
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    }

    void view(const QString& reader, const QString& file = "/scans/a.pdf")
    {
        viewPdf(dialogs, false, reader, file, books, choices);
    }

    // Declared first, because books and choices take their paths from it and members are built in
    // the order they are declared.
    QTemporaryDir root;
    QString books = root.filePath("books");
    ProgramChoices choices{root.filePath("home/.config/talvo/programs.conf")};
    RecordingDesktop desktop;
    ScriptedDialogs dialogs;
};

// The reader that the books' settings name is asked about, naming the setting and the program, before it first
// starts for this user; once agreed to it starts without a word, and another program named is asked about again.
// No opens the file with the desktop's own. The answer is kept in the user's own settings, never in the books.
TEST_F(BooksPrograms, AReaderNamedInTheBooksIsAskedAboutBeforeItFirstStarts)
{
    const QString reader = program("bin/reader");
    dialogs.willAnswer({Answer::Yes});
    view(reader);
    QStringList shown = dialogs.takeShown();
    ASSERT_EQ(shown.size(), 1);
    for (const QString& word : {QString("\"pdfexe\""), reader, QString("File, Setup Options, Filetype Associations"),
                                QString("No opens the file with the desktop's own program")})
        EXPECT_TRUE(shown[0].contains(word)) << shown[0].toStdString();
    // No answer is lined up now: the Yes was kept and is not asked for again.
    view(reader, "/scans/b.pdf");
    EXPECT_TRUE(dialogs.takeShown().isEmpty());

    const QString other = program("bin/other");
    dialogs.willAnswer({Answer::No});
    view(other, "/scans/c.pdf");
    shown = dialogs.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(other));
    // A name that leads to another file is told with the file, set off by commas.
    ASSERT_TRUE(QFile::link(other, root.filePath("bin/viewer")));
    // The earlier No to the same program did not settle the matter. It is asked about again and
    // needs another answer.
    dialogs.willAnswer({Answer::No});
    view(root.filePath("bin/viewer"), "/scans/c.pdf");
    shown = dialogs.takeShown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("names the program \"" + root.filePath("bin/viewer") + "\", which is " + other +
                                  ", to open PDF files.  "))
        << shown[0].toStdString();
    // Through a link that leads to the agreed one, it is the agreed program that starts.
    ASSERT_TRUE(QFile::link(reader, root.filePath("bin/pdf")));
    // The agreement holds for the file that the link leads to, and the record shows that file's
    // path, not the link's.
    view(root.filePath("bin/pdf"), "/scans/d.pdf");
    EXPECT_TRUE(dialogs.takeShown().isEmpty());
    EXPECT_EQ(desktop.opened, (QStringList{reader + "|/scans/a.pdf", reader + "|/scans/b.pdf", "/scans/c.pdf",
                                           "/scans/c.pdf", reader + "|/scans/d.pdf"}));
    EXPECT_EQ(QDir(books).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(QFile::exists(root.filePath("home/.config/talvo/programs.conf")));
}

// One that lies in the books, or that others than the user and root may change, is never started nor asked about:
// the file opens with the desktop's own program, and a message says why.
TEST_F(BooksPrograms, OneInTheBooksOrThatOthersMayChangeIsPassedOverInWords)
{
    const QString safe = program("bin/reader");
    // The program itself lies outside; the link inside the books is enough to have it refused.
    ASSERT_TRUE(QFile::link(safe, root.filePath("books/linked")));
    const QString open = program("open/reader");
    // The reader's own mode lets only its owner write, but whoever may write to a folder can
    // replace the files in it.
    ASSERT_EQ(::chmod(QFile::encodeName(root.filePath("open")).constData(), 0777), 0);
    const QString theirs = program("bin/theirs");
    // Giving a file away takes privileges that an ordinary user lacks. The result either picks the
    // last case or, by an empty reason, has it skipped.
    const bool canGive = ::chown(QFile::encodeName(theirs).constData(), 4242, 4242) == 0;
    // reader.sh may be written by others as well, yet the reason expected is its folder: where a
    // program lies is told before its mode. 0757 grants writing to others, 0775 to the group.
    const struct {
        QString reader;
        QString why;
    } cases[] = {
        {program("books/reader.sh", 0777), "lies in the folder of the books"},
        {program("books/reader", 0700), "lies in the folder of the books"},
        {root.filePath("books/linked"), "lies in the folder of the books"},
        {program("bin/everyones", 0757), "may be written by others"},
        {program("bin/groups", 0775), "may be written by others"},
        {open, root.filePath("open") + " may be written by others"},
        {canGive ? theirs : safe, canGive ? "belongs to the user numbered 4242" : ""},
    };
    for (const auto& [reader, why] : cases) {
        if (why.isEmpty()) {
            GTEST_LOG_(INFO) << "This machine cannot give a file to another user; that case is skipped.";
            continue;
        }
        SCOPED_TRACE(reader.toStdString());
        // Agreed to first, so the refusal cannot come from a missing answer: an agreement does not
        // outweigh where a program lies or who may change it.
        ProgramChoices(choices).agree("pdfexe", QFileInfo(reader).canonicalFilePath());
        view(reader);
        const QStringList shown = dialogs.takeShown();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown[0].contains(why)) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains("is not started")) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains("opened with the desktop's own program")) << shown[0].toStdString();
        EXPECT_EQ(desktop.opened.takeFirst(), "/scans/a.pdf");
        EXPECT_TRUE(desktop.opened.isEmpty());
    }

    // The spreadsheet program of the same settings likewise.
    viewSpreadsheet(dialogs, root.filePath("books/reader"), "/sheets/a.xlsx", books, choices);
    EXPECT_TRUE(dialogs.takeShown().value(0).contains("\"xlsexe\""));
    EXPECT_EQ(desktop.opened, QStringList{"/sheets/a.xlsx"});
}

// A program that will not start is named, with the setting that chooses it.
TEST(Launchers, NameTheProgramThatDidNotStartAndItsSetting)
{
    const QTemporaryDir program;
    RecordingDesktop desktop;
    ScriptedDialogs dialogs;
    Launchers launchers(dialogs, program.path());
    const QString guide = program.filePath("guide/index.html");
    // Each calculator on the list must fail, or one that started would end the search without a
    // message.
    for (const char* calculator : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"})
        desktop.failures[calculator] = Launch::FileNotFound;
    desktop.failures[guide] = Launch::NoAssociation;
    launchers.calc_Open();
    launchers.runHelp();

    putFile(program.filePath("talvo.conf"), "calculator = speedcrunch\nbrowser = firefox\nbackup_program = zb\n");
    // Assigning replaces the earlier failures, so the guide's missing association no longer plays
    // a part and the next browser message is about firefox alone.
    desktop.failures = {
        {"speedcrunch", Launch::FileNotFound}, {"firefox", Launch::AccessDenied}, {"zb", Launch::FileNotFound}};
    // Made after talvo.conf was written, so that it sees the new settings whenever it reads them.
    Launchers configured(dialogs, program.path());
    configured.calc_Open();
    configured.runHelp();
    configured.zur_Izev("/books");
    // Taken once for both launchers, so the messages must come in the order of the five calls.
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
