#include "books/upkeep/conversion/earlier_tables.h"
#include "catalogue/tran.h"
#include "screen_support/conversion_wizard.h"
#include "screen_support/screen_test.h"
#include "support/earlier_edition.h"
#include "ui/app/application.h"
#include "xbase/directory.h"

#include <QDir>

namespace talvo {
namespace {

class ConvertWizardScreens : public ScreenTest {
protected:
    ConvertWizardScreens() : earlier(programPath() + "/Earlier")
    {
        earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
        earlier.add("INSTALL", {});
        earlier.add("TRAN", {{"glnum", "6000001"},
                             {"reference", "memo"},
                             {"typ", "G"},
                             {"docnum", "J1"},
                             {"trandt", "04/20/2021"},
                             {"doctype", "3"},
                             {"cd", "D"},
                             {"gltranamt", "12.00"}});
    }

    EarlierBooks earlier;
};

TEST_F(ConvertWizardScreens, ChecksItsFieldsThenCopiesZipsAndConvertsIntoTheNewDirectory)
{
    const QString wizard = "Tools > Convert a Veldmarsh Orvantis Edition Data Directory";
    menu(wizard);
    shot("checklist");
    EXPECT_FALSE(isEnabled("< Back"));
    EXPECT_EQ(focused(), "Next >");
    key("Enter");
    shot("folders");
    ASSERT_TRUE(isShown("Convert"));
    type("What GL do you use for JIB Offset", "7632");
    press("Convert");
    expectMessage("JIB Offset must be 5 characters long.");
    type("What GL do you use for JIB Offset", "76320");
    press("Convert");
    expectMessage("Directory to convert");

    press("Select...");
    chooseFile(earlier.path());
    type("Enter name for new Data Directory", earlier.path());
    press("Convert");
    expectMessage("The new data directory cannot be the directory to convert.  Please enter another.");
    type("Enter name for new Data Directory", dataPath());
    press("Convert");
    expectMessage("The new data directory cannot be the current data directory.  Please enter another.");

    const QString target = programPath() + "/Converted";
    type("Enter name for new Data Directory", target);
    press("Convert");
    expectMessage("Have you been using State Tax as Oklahoma Non-Resident State Tax?", Answer::No);
    expectMessage("A copy of Data Directory " + earlier.path() + " has been made in " + target);
    EXPECT_TRUE(QFileInfo::exists(target + "/Earlier.zip"));
    EXPECT_EQ(QDir::cleanPath(oApp().cDataDirectory()), target);
    EXPECT_EQ(Directory(target).open("TRAN.DBF").read(1)[tran::glnum], "60000");
    EXPECT_FALSE(earlier::isEarlierEdition(target));
}

TEST_F(ConvertWizardScreens, AConversionIntoAFolderWithAnEarlierArchiveKeepsItAndTakesTheNextName)
{
    const QString target = programPath() + "/Converted";
    ASSERT_TRUE(QDir().mkpath(target));
    QFile older(target + "/Earlier.zip");
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("the archive of an earlier conversion");
    older.close();

    startConversion(*this, earlier.path(), target);
    expectMessage("This directory already exists.  Do you want to continue anyway?", Answer::Yes);
    expectMessage("Have you been using State Tax as Oklahoma Non-Resident State Tax?", Answer::No);
    expectMessage("A copy of Data Directory " + earlier.path() + " has been made in " + target);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "the archive of an earlier conversion");
    EXPECT_TRUE(QFileInfo::exists(target + "/Earlier1.zip"));
    EXPECT_FALSE(QFileInfo::exists(target + "/Earlier2.zip"));
}

TEST_F(ConvertWizardScreens, AConversionThatFailsTakesAwayTheFolderItMade)
{
    QFile::remove(earlier.path() + "/APDET.DBF");
    const QString target = programPath() + "/Converted";
    startConversion(*this, earlier.path(), target);
    expectMessage("The table APDET is missing from " + earlier.path() + ", so the books cannot be converted.");
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(isEnabled("Convert"));
}

}  // namespace
}  // namespace talvo
