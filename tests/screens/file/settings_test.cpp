/*
 * Opens the windows of Setup Options one after another and compares what they store with what was
 * typed. Most checks follow one pattern: a bad value is refused with a message while the window
 * stays open, it is corrected, and OK then writes to the tables, which are read back. Some
 * settings live outside the books, on the workstation or in the running program, and are looked up
 * there.
 */
#include "base/crypt.h"
#include "catalogue/chksetup.h"
#include "catalogue/esetup.h"
#include "catalogue/install.h"
#include "catalogue/repfmt.h"
#include "output/picture_file.h"
#include "outside/books_programs.h"
#include "screen_support/screen_test.h"
#include "support/hostile_files.h"
#include "ui/app/application.h"
#include "ui/app/task_manager.h"
#include "ui/app/user_manager.h"

namespace talvo {
namespace {

class Settings : public ScreenTest {
protected:
    // The slash is taken out for the name of the picture, since an entry such as "A/R Invoice
    // Setup" would otherwise name a folder.
    void open(const QString& entry)
    {
        menu("File > Setup Options > " + entry);
        shot(QString(entry).remove('/'));
    }
    // The window is still open afterwards, so the caller can correct the field or cancel.
    void refused(const QString& reason)
    {
        press("OK");
        expectMessage(reason);
    }
    // Reads the table anew at each call, so a check made after OK sees the stored state and not an
    // older copy.
    Record settings() { return rows(install::table)[0]; }
};

TEST_F(Settings, OkStoresOnlyWhatWasChangedAndCancelNothing)
{
    open("DOI Status Descriptions");
    type("Status 2#3", "After PO");
    // Changed while the window is open. Had OK written back the whole record it read at first,
    // this text would be lost.
    change(install::table, {{install::arcom[1], "A colleague's"}}, {});
    press("OK");
    open("Other Settings");
    tick("Fix Revenue Check stub Mis-Alignment Errors");
    tick("Print laser checks in font size");
    type("Font Size", "21");
    refused("from 5 to 20");
    // Neither the bad font size nor the good tick above may be stored, which the last check of
    // this test looks at.
    press("Cancel");

    EXPECT_EQ(settings()[install::expdesc[2]], "After PO");
    EXPECT_EQ(settings()[install::arcom[1]], "A colleague's");
    EXPECT_FALSE(settings()[install::chkalnfix]);
}

TEST_F(Settings, StateTaxNeedsRatesAndAccountsOfItsOwn)
{
    open("State Tax Withholding");
    type("Standard Rate", "0");
    refused("Value must be greater than zero.");
    type("Standard Rate", "4.5");
    type("NM Non-Resident G/L", "21045");
    refused("NM Non-Resident State Tax GL must be unique.\nCannot use GL's 21040 or 21045.");
    // The refused account must not have reached the table.
    EXPECT_NE(settings()[install::nm_nr_gl], "21045");
    press("Help");
    shot("State Tax Help");
    EXPECT_TRUE(text("Text").contains("OK Pass Through Entity"));
    press("Close");
    type("NM Non-Resident G/L", "21050");
    press("OK");
    EXPECT_EQ(settings()[install::nm_nr_gl], "21050");
}

// The help is a text of the program directory, where an office may lay its own: a pipe or a device laid there is told
// in words, and never holds the program up.
TEST_F(Settings, TheStateTaxHelpTellsWhatLiesAtItsNameAndNeverWaits)
{
    const QString help = programPath() + "/STax.txt";
    open("State Tax Withholding");
    // A device is left to the readers' own test, which reads in a process of its own: read here without end, it
    // would take the memory of the machine.
    for (const Hostile kind : {Hostile::Pipe, Hostile::Folder, Hostile::Oversize}) {
        SCOPED_TRACE(nameOf(kind));
        // The limit is 1 << 20 bytes, the 1 MB that the message for the oversized file speaks of.
        layHostile(help, kind, 1 << 20);
        // Set up after the pipe is laid and before Help is pressed, so that it covers the whole
        // time in which the program may open the file.
        PipeWatch watch(help);
        press("Help");
        EXPECT_FALSE(watch.finish()) << "the help waited on the pipe";
        if (kind == Hostile::Pipe) shot("State Tax Help Given A Pipe");
        EXPECT_EQ(text("Text"),
                  QDir::toNativeSeparators(help) + ' ' +
                      (kind == Hostile::Oversize ? "is larger than 1 MB, and is not read." : refusalOf(kind)));
        press("Close");
        // Frees the name for the next kind, and after the last one leaves nothing there, which is
        // the case tested below the loop.
        removeHostile(help);
    }
    press("Help");
    EXPECT_EQ(text("Text"), "File not found.");
    press("Close");
    press("Cancel");
}

TEST_F(Settings, StatementOptionsAndLookAreStoredTogether)
{
    // The options are one string of 28 letters, each told by its place. Counted from 0, places 20
    // and 26 start as Y, and both are N in the string expected at the end.
    change(install::table, {{install::opsetup, QString(28, 'N').replace(20, 1, 'Y').replace(26, 1, 'Y')}}, {});
    // Looks the row up again at each call. The result is dereferenced unchecked, so the label must
    // exist in the table.
    const auto format = [this](const char* label) { return *session.locate(repfmt::table, repfmt::label == label); };
    open("Operating Statement Setup");
    tick("G/L number");
    tick("Print Owner Summary as Single Block", false);
    page("Heading");
    shot("Statement Heading");
    choose("Style", "No Address");
    tick("Print page numbers", false);
    type("Company Block Row", "5");
    page("Printing and Email");
    shot("Statement Printing");
    page("Colors and Borders");
    shot("Statement Colors");
    type("Detail", "3");
    refused("Title Row must be from 13 to 15.");
    // The refusal over the title row also held back the border width typed on the same page;
    // nothing is stored by halves.
    EXPECT_EQ(format("BorderDetail")[repfmt::bordrwidth], 1);
    type("Title Row", "13");
    press("OK");

    EXPECT_EQ(settings()[install::opsetup], "NNNYNNNNNNNYNNNNNNNNNNNNYNNN");
    EXPECT_EQ(format("BorderDetail")[repfmt::bordrwidth], 3);
    EXPECT_EQ(format("ReportHeading_Style")[repfmt::value], 6);
    EXPECT_EQ(format("PrintPageNo")[repfmt::value], 0);
}

// The logo is a setting of the books, which a colleague may change: a logo outside them is shown on this workstation
// only once its user chose it here, never because the window was saved while showing another's. The window says so,
// and its OK asks about the one that the books' settings hold, as long as it is not agreed to.
TEST_F(Settings, ALogoIsAgreedToOnlyWhenItsUserChoosesItHere)
{
    const QTemporaryDir home;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    // The choice of a logo is kept per workstation user. An empty directory gives the test a user
    // who has agreed to nothing, and keeps its choices out of the real configuration.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    const QString theirs = home.filePath("theirs.png"), mine = home.filePath("mine.png");
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // The files must exist, because canonicalFilePath() gives an empty string for one that does
    // not.
    for (const QString& path : {theirs, mine}) ASSERT_TRUE(picture.save(path));
    const auto agreed = [] { return ProgramChoices().agreed(agreedLogo); };
    const QString note = "not shown on this workstation until you choose it here";
    const QString question = "Show " + QFileInfo(theirs).canonicalFilePath() + " on the statements";

    change(repfmt::table, {{repfmt::picture, theirs}}, repfmt::label == agreedLogo);
    open("Operating Statement Setup");
    page("Heading");
    EXPECT_TRUE(screenText().contains(note));
    shot("Statement Logo");
    // Changes something other than the logo, so that OK has a reason to save while the colleague's
    // logo merely stands in the field.
    choose("Style", "No Address");
    press("OK");
    expectMessage(question, No);
    EXPECT_EQ(agreed(), "") << "saved with a colleague's logo in the field";

    open("Operating Statement Setup");
    press("OK");
    expectMessage(question, Yes);
    EXPECT_EQ(agreed(), QFileInfo(theirs).canonicalFilePath());

    open("Operating Statement Setup");
    page("Heading");
    EXPECT_FALSE(screenText().contains(note));
    // Typing the path is itself the choice, so no question is expected after OK.
    type("Logo", mine);
    press("OK");
    EXPECT_EQ(agreed(), QFileInfo(mine).canonicalFilePath());
    // An empty variable counts as unset by the XDG convention, so removing it in that case changes
    // nothing for later tests.
    if (before.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", before);
}

TEST_F(Settings, CheckLayoutsAreEditedSideBySideAndChecked)
{
    open("Check Setup");
    typeCell(findRow("CHEKDATE"), "Line", "40");
    // The 40 typed for the first check type must be kept while another type is on show, for OK
    // checks them all together.
    choose("Check Type", "Revenue");
    typeCell(findRow("TOPBOTTOM"), "Active", "x");
    refused("CHEKDATE: the check has lines 1 to 21 only.");
    // No check type is chosen before this correction or the next: each refusal brings back the
    // layout at fault.
    typeCell(findRow("CHEKDATE"), "Line", "5");
    refused("TOPBOTTOM: enter T or B");
    typeCell(findRow("TOPBOTTOM"), "Active", "t");
    press("OK");

    const Condition laser = chksetup::prntype == "LASER";
    EXPECT_EQ(session.count(chksetup::table, chksetup::chkitem == "CHEKDATE" && chksetup::itemrow == 5), 1);
    // The "t" typed above is stored as a capital.
    EXPECT_EQ(session.count(chksetup::table, laser && chksetup::chktype == "RV" && chksetup::active == "T"), 1);
}

TEST_F(Settings, MailServiceFillsTheServerAndThePasswordIsScrambled)
{
    open("Email Setup");
    type("Your Email Address", "ann");
    refused("name@example.com");
    type("Your Email Address", "ann@example.com");
    choose("Mail Service", "Outlook");
    tick("This server requires authentication");
    type("Password", "Open Sesame");
    press("OK");

    const Record mail = rows(esetup::table)[0];
    // The port and the kind of encryption were not typed; they come from the choice of the mail
    // service.
    EXPECT_EQ(mail[esetup::smtpport], 587);
    EXPECT_EQ(mail[esetup::smtpssl], 2);
    EXPECT_FALSE(mail[esetup::authpass].contains("Sesame"));
    EXPECT_EQ(unscramble(mail[esetup::authpass]), "Open Sesame");
}

TEST_F(Settings, ThePhoneGoesWithTheAddress)
{
    // Two flags in one string, the first for the name and address, the second for the phone.
    // Taking the first away turns "YY" into "NN", whereas setting it gives "YN" and leaves the
    // phone off.
    change(install::table, {{install::arhead, "YY"}}, {});
    open("A/R Invoice Setup");
    tick("Print company name and address at the top", false);
    press("OK");
    run([] { oTaskManager().loadForm("set_ar_pastdue", FormType::Modal); });
    shot("Past Due");
    tick("Print company name and address at the top");
    press("OK");
    EXPECT_EQ(settings()[install::arhead], "NN");
    EXPECT_EQ(settings()[install::pasthead], "YN");
}

TEST_F(Settings, WorkstationSettingsTakeEffectAtOnce)
{
    open("Key Field Settings");
    choose("Unit", "Name");
    press("OK");
    open("Filetype Associations");
    EXPECT_FALSE(isEnabled("PDF Reader Program"));
    press("OK");
    run([] { oTaskManager().loadForm("set_default_date", FormType::Modal); });
    shot("Default Date");
    // Month, day and year may be typed without separators: this is June 30, 2021.
    type("Default Date", "06302021");
    tick("Warn me of dates outside the default date's month");
    press("OK");

    // The choice applies to the one key field that was changed, and the others keep theirs.
    EXPECT_TRUE(oUserManager().keyFieldInput(KeyField::Unit).byName);
    EXPECT_FALSE(oUserManager().keyFieldInput(KeyField::Vendor).byName);
    EXPECT_EQ(oApp().today(), QDate(2021, 6, 30));
    // The warning must be on both in the running program and in the stored settings.
    EXPECT_TRUE(oApp().flagMonth && settings()[install::flagmonth]);
}

}  // namespace
}  // namespace talvo
