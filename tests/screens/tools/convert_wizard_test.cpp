/*
 * Drives the wizard that converts an earlier edition's data directory, from the checks of its
 * fields to the finished books, and tests both its messages and what it leaves on disk. The
 * fixture lays a small set of earlier books beside the program, and the tests start conversions
 * from them and answer the questions in the order in which they come. The helpers entryAt,
 * entriesOf and ownFilesOf turn a folder into a map that can be compared, so a snapshot has to be
 * taken before the conversion starts. Several tests make a run fail first and then press Convert
 * again on the same form.
 */
#include "base/paths.h"
#include "books/upkeep/conversion/earlier_tables.h"
#include "catalogue/tran.h"
#include "screen_support/conversion_wizard.h"
#include "screen_support/screen_test.h"
#include "support/earlier_edition.h"
#include "support/files.h"
#include "support/full_disk.h"
#include "ui/app/application.h"
#include "xbase/tables/directory.h"

#include <QDir>

#include <sys/stat.h>

namespace talvo {
namespace {

// The earlier books lie in "Earlier" under the program folder and the usual target is "Converted"
// beside them, so a listing of the program folder also shows what a conversion left next to its
// target.
class ConvertWizardScreens : public ScreenTest {
protected:
    ConvertWizardScreens() : earlier(programPath() + "/Earlier")
    {
        earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
        earlier.add("INSTALL", {});
        // The account number goes in with seven characters, 6000001. The tests read it back from
        // the converted ledger as 60000, which a plain copy of the table could not give.
        earlier.add("TRAN", {{"glnum", "6000001"},
                             {"reference", "memo"},
                             {"typ", "G"},
                             {"docnum", "J1"},
                             {"trandt", "04/20/2021"},
                             {"doctype", "3"},
                             {"cd", "D"},
                             {"gltranamt", "12.00"}});
    }

    // Built after the ScreenTest base, whose programPath() gives it its place.
    EarlierBooks earlier;
};

/// What lies at `path`, a link not followed: its kind, and a link's target or a file's bytes and mode.
QString entryAt(const QString& path)
{
    struct stat status {};
    // An entry that lstat cannot find becomes the word "nothing" instead of an error, so a lost
    // entry shows up as a difference between two snapshots.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return "nothing";
    // Qt gives the target as an absolute path, so notes-link reads as "link to" and the full path
    // of notes.txt. Two snapshots therefore compare equal only when they are taken under the same
    // folder name.
    if (S_ISLNK(status.st_mode)) return "link to " + QFile::symLinkTarget(path);
    // Pipes have to be told apart before the last line reads the content: opening a pipe that has
    // no writer would block the test.
    if (S_ISFIFO(status.st_mode)) return "pipe";
    if (S_ISDIR(status.st_mode)) return "folder";
    // The mask keeps the nine permission bits, written in octal: a file that its owner alone may
    // read and write gives "file 600" and then its bytes. Latin-1 maps one byte to one character,
    // so differing bytes stay different.
    return QString("file %1 %2").arg(status.st_mode & 0777, 0, 8).arg(QString::fromLatin1(fileContent(path)));
}

/// The user's own entries of a folder: hidden ones, a folder of theirs with its files, a link and a pipe.
const QStringList usersEntries{".profile", ".ssh", ".ssh/id_key", "notes.txt", "docs/a.txt", "notes-link", "pipe"};

// Must lay what usersEntries lists, or the snapshots would compare "nothing" with "nothing" for a
// name. The folder need not exist yet, as putFile makes the folders on the way.
void layUsersEntries(const QString& folder)
{
    putFile(folder + "/.profile", "export PATH");
    putFile(folder + "/.ssh/id_key", "private key");
    // entryAt records the mode, so a conversion that brought back the bytes of this file but not
    // its mode 600 would be noticed.
    QFile::setPermissions(folder + "/.ssh/id_key", QFile::ReadOwner | QFile::WriteOwner);
    putFile(folder + "/notes.txt", "notes");
    putFile(folder + "/docs/a.txt", "a");
    // The link is relative, so it still leads to the notes after the whole folder has been
    // renamed.
    ASSERT_TRUE(QFile::link("notes.txt", folder + "/notes-link"));
    // Nothing writes to this pipe, so a conversion that opened it to copy its content would hang
    // here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/pipe").constData(), 0600), 0);
}

// A missing name stays in the map as "nothing", so two snapshots for the same names have the same
// keys, and a failed comparison shows which entry changed.
std::map<QString, QString> entriesOf(const QString& folder, const QStringList& names)
{
    std::map<QString, QString> entries;
    for (const QString& name : names) entries[name] = entryAt(folder + "/" + name);
    return entries;
}

// Gives a wrong value first at the checks, which shows their order: the length of the offset, then
// the directory to convert, then the new directory.
TEST_F(ConvertWizardScreens, ChecksItsFieldsThenCopiesZipsAndConvertsIntoTheNewDirectory)
{
    const QString wizard = "Tools > Convert a Veldmarsh Orvantis Edition Data Directory";
    menu(wizard);
    shot("checklist");
    EXPECT_FALSE(isEnabled("< Back"));
    // Enter goes to the focused button, so the focus is checked before the key is sent.
    EXPECT_EQ(focused(), "Next >");
    key("Enter");
    shot("folders");
    ASSERT_TRUE(isShown("Convert"));
    type("What GL do you use for JIB Offset", "7632");
    press("Convert");
    expectMessage("JIB Offset must be 5 characters long.");
    type("What GL do you use for JIB Offset", "76320");
    press("Convert");
    // No directory has been chosen yet. The form says so only now, once the offset has its five
    // characters.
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
    // The program has gone over to the new books by itself. cleanPath takes off a trailing slash,
    // which would otherwise spoil the comparison.
    EXPECT_EQ(QDir::cleanPath(oApp().cDataDirectory()), target);
    EXPECT_EQ(Directory(target).open("TRAN.DBF").read(1)[tran::glnum], "60000");
    EXPECT_FALSE(earlier::isEarlierEdition(target));
}

// The archive is named for the source folder, so a second conversion of "Earlier" into the same
// target meets the name Earlier.zip again.
TEST_F(ConvertWizardScreens, AConversionIntoAFolderWithAnEarlierArchiveKeepsItAndTakesTheNextName)
{
    const QString target = programPath() + "/Converted";
    ASSERT_TRUE(QDir().mkpath(target));
    QFile older(target + "/Earlier.zip");
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("the archive of an earlier conversion");
    older.close();

    startConversion(*this, earlier.path(), target);
    // This question comes ahead of the one about the tax because the target is there already; a
    // conversion into a new folder does not ask it.
    expectMessage("This directory already exists.  Do you want to continue anyway?", Answer::Yes);
    expectMessage("Have you been using State Tax as Oklahoma Non-Resident State Tax?", Answer::No);
    expectMessage("A copy of Data Directory " + earlier.path() + " has been made in " + target);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "the archive of an earlier conversion");
    // With Earlier.zip taken, the number 1 goes before the extension. That Earlier2.zip is absent
    // shows that the run made one archive and not two.
    EXPECT_TRUE(QFileInfo::exists(target + "/Earlier1.zip"));
    EXPECT_FALSE(QFileInfo::exists(target + "/Earlier2.zip"));
}

TEST_F(ConvertWizardScreens, AConversionThatFailsTakesAwayTheFolderItMade)
{
    // Without this table the source is incomplete, and the run stops before it asks about the tax.
    QFile::remove(earlier.path() + "/APDET.DBF");
    const QString target = programPath() + "/Converted";
    startConversion(*this, earlier.path(), target);
    expectMessage("The table APDET is missing from " + earlier.path() + ", so the books cannot be converted.");
    // The target did not exist before the run, so a failed run must not leave it behind, even
    // empty.
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(isEnabled("Convert"));
}

TEST_F(ConvertWizardScreens, AConversionIntoAFolderOfTheUsersKeepsEachOfItsEntriesAsItWas)
{
    // Into a folder of its own, and into the folder that holds the books to convert.
    const QString above = programPath() + "/Above";
    // In the second pair the target is the parent of the source, so the conversion works on a
    // folder that holds its own input and must still leave that input as it was.
    for (const auto& [target, source] :
         {std::pair{programPath() + "/Converted", earlier.path()}, std::pair{above, above + "/Earlier"}}) {
        SCOPED_TRACE(target.toStdString());
        QDir().mkpath(source);
        // In the first pass the source is the folder of the earlier books itself. QFile::copy does
        // not write over an existing file, so the loop changes nothing there; in the second pass
        // it fills Above/Earlier.
        for (const QFileInfo& file : QDir(earlier.path()).entryInfoList(QDir::Files))
            QFile::copy(file.filePath(), source + "/" + file.fileName());
        layUsersEntries(target);
        // Built afresh by the conversion, and the backups of the run, which go.
        putFile(target + "/jibhist.dbf", "an old history");
        putFile(target + "/old.bak", "a backup");
        // Both snapshots come after all files are laid and before the conversion starts. The names
        // in usersEntries leave out jibhist.dbf and old.bak, which the run is meant to change.
        const auto before = entriesOf(target, usersEntries);
        const auto sourceFiles = folderContents(source);

        startConversion(*this, source, target);
        expectMessage("This directory already exists.  Do you want to continue anyway?", Answer::Yes);
        expectMessage("Have you been using State Tax as Oklahoma Non-Resident State Tax?", Answer::No);
        expectMessage("A copy of Data Directory " + source + " has been made in " + target);
        EXPECT_EQ(entriesOf(target, usersEntries), before);
        EXPECT_EQ(folderContents(source), sourceFiles);
        EXPECT_EQ(Directory(target).open("TRAN.DBF").read(1)[tran::glnum], "60000");
        EXPECT_NE(fileContent(target + "/jibhist.dbf"), "an old history");
        EXPECT_FALSE(QFileInfo::exists(target + "/old.bak"));
        // Looks beside the target for the two names that a conversion uses for a while: the work
        // folder and the user's folder set aside. Hidden entries are listed too.
        const QStringList left = QDir(QFileInfo(target).path())
                                     .entryList({"*-converting", "*.talvo-replaced"}, QDir::AllEntries | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
    }
}

TEST_F(ConvertWizardScreens, AConversionCutOffWhileItsFolderWasSetAsideGetsTheFolderBackBeforeItAsks)
{
    // As a conversion killed between its two renames leaves them, on a share that cannot swap two folders: the
    // user's folder set aside, and the new books, marked as taking its place, at the work folder's name.
    const QString target = programPath() + "/Converted";
    layUsersEntries(target);
    // Taken before the rename, because the text for notes-link contains the folder's path and is
    // compared later under that same path.
    const auto before = entriesOf(target, usersEntries);
    ASSERT_TRUE(QDir().rename(target, target + ".talvo-replaced"));
    // This text is no table, so the 60000 read at the end can come only from the new conversion
    // and not from the books left lying here.
    putFile(target + "-converting/TRAN.DBF", "the books of the run cut off");
    // The mark names the folder that it lies in and the folder whose place its books take, by device and file number,
    // and holds the token that the conversion kept in that folder.
    const auto named = [](const QString& folder) {
        struct stat status {};
        // Both folders must exist when they are named. A failed stat would leave the zeroed
        // structure, and the mark would read 0:0.
        EXPECT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
        // Device 2049 and file number 77 would give "2049:77". A rename within one file system
        // keeps both numbers, so the folder is still known under its other name.
        return QByteArray::number(status.st_dev) + ':' + QByteArray::number(status.st_ino);
    };
    const QByteArray token = "0123456789abcdef0123456789abcdef";
    putFile(target + ".talvo-replaced/REPLACED.RUN", "talvo " + named(target + ".talvo-replaced") + ' ' + token);
    // This mark names two folders, first the one it lies in and then the one set aside, where
    // REPLACED.RUN names its own folder alone. The token is the same in both, which ties them
    // together.
    putFile(target + "-converting/REPLACING.RUN",
            "talvo " + named(target + "-converting") + ' ' + named(target + ".talvo-replaced") + ' ' + token + '\n');

    startConversion(*this, earlier.path(), target);
    // The question itself shows the recovery: no folder lay at the target when the run began, so
    // it had to be renamed back before the program could find it there.
    expectMessage("This directory already exists.  Do you want to continue anyway?", Answer::Yes);
    expectMessage("Have you been using State Tax as Oklahoma Non-Resident State Tax?", Answer::No);
    expectMessage("A copy of Data Directory " + earlier.path() + " has been made in " + target);
    EXPECT_EQ(entriesOf(target, usersEntries), before);
    EXPECT_EQ(Directory(target).open("TRAN.DBF").read(1)[tran::glnum], "60000");
    // The question mark in the pattern asks for at least one more character, so
    // "Converted-converting" and "Converted.talvo-replaced" match and "Converted" itself does not.
    const QStringList left =
        QDir(programPath()).entryList({"Converted?*"}, QDir::AllEntries | QDir::Hidden | QDir::System);
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
}

// Tries two obstacles in turn in the same form. In both cases the user's file must survive and the
// conversion must stop before it puts books into the target.
TEST_F(ConvertWizardScreens, AFolderOfTheUsersAtTheWorkFoldersNameOrAtATablesNameIsRefusedAndKept)
{
    const QString target = programPath() + "/Converted";
    QDir().mkpath(target);
    // This folder has the work folder's name but holds none of the marks of a conversion, so it
    // has to count as the user's.
    putFile(target + "-converting/mine.txt", "mine");
    startConversion(*this, earlier.path(), target);
    expectMessage("This directory already exists.  Do you want to continue anyway?", Answer::Yes);
    shot("work-folder-refused");
    expectMessage("The conversion makes its books in a folder named " + target + "-converting beside " + target +
                  ", and a folder or file of that name is there already, which is not the conversion's own.");
    EXPECT_EQ(fileContent(target + "-converting/mine.txt"), "mine");
    EXPECT_FALSE(existsIn(target, "TRAN.DBF"));
    // The first obstacle is cleared so that the second half meets nothing but the folder at the
    // table's name.
    QDir(target + "-converting").removeRecursively();

    // putFile makes TRAN.DBF a folder here, with a file in it that would be lost if the folder
    // gave way to the table.
    putFile(target + "/TRAN.DBF/kept.txt", "kept");
    press("Convert");
    expectMessage("This directory already exists.  Do you want to continue anyway?", Answer::Yes);
    expectMessage("The folder " + target + "/TRAN.DBF lies where the converted books need a file of that name.");
    EXPECT_EQ(fileContent(target + "/TRAN.DBF/kept.txt"), "kept");
    EXPECT_FALSE(QFileInfo::exists(target + "-converting"));
    EXPECT_TRUE(isEnabled("Convert"));
}

/// The program's own files, which lie in its folder beside the folders of the test, but those that the running
/// program keeps: its workstations and their locks, and its error log.
std::map<QString, QByteArray> ownFilesOf(const QString& folder)
{
    static const QStringList kept{"TALVO.LCK", "USERS.DBF", "ERRORS.DBF", "DESK1.lock", "oecheck.txt"};
    std::map<QString, QByteArray> files;
    // The listing takes files and does not go down into folders, so the numbered Place folders
    // made by the test do not count as changes to the program.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        if (!kept.contains(file.fileName())) files[file.fileName()] = fileContent(file.filePath());
    return files;
}

// Goes through eight cases: the target or its parent, swapped for a link to the books or to the
// program, at the first or the second question. The answer given before the swap must not carry
// over to the folder that the path leads to afterwards.
TEST_F(ConvertWizardScreens, ATargetOrItsParentSwappedForALinkWhileAQuestionWaitsLeadsNothingIntoTheBooks)
{
    int run = 0;
    for (const bool parent : {false, true})
        for (const QString& to : {dataPath(), programPath()})
            for (const char* question : {"This directory already exists.  Do you want to continue anyway?",
                                         "Have you been using State Tax as Oklahoma Non-Resident State Tax?"}) {
                SCOPED_TRACE(QString("%1 to %2 at %3").arg(parent ? "parent" : "target", to, question).toStdString());
                // The number gives each case a folder of its own, Place1 to Place8, so nothing
                // left by one case can influence the next.
                const QString place = programPath() + "/Place" + QString::number(++run);
                const QString target = place + "/Converted";
                putFile(target + "/keep.txt", "kept");
                const QString swapped = parent ? place : target;
                session.closeTables();
                const auto books = folderContents(dataPath());
                const auto program = ownFilesOf(programPath());

                startConversion(*this, earlier.path(), target);
                // To reach the tax question, the first one has to be answered while the real
                // folder is still in place.
                if (QString(question).startsWith("Have"))
                    expectMessage("This directory already exists.  Do you want to continue anyway?", Answer::Yes);
                // Makes sure that the intended question is waiting, since the swap below tests
                // something only at that moment.
                ASSERT_TRUE(message().contains(question)) << message().toStdString();
                ASSERT_TRUE(QFile::rename(swapped, swapped + ".away"));
                // With the target swapped, Converted is the books themselves. With the parent
                // swapped, Place1 leads to the books, and Place1/Converted would be a new folder
                // inside them.
                ASSERT_TRUE(QFile::link(to, swapped));
                // Yes to the first question and No to the second both let the conversion go on, so
                // it is the swap that stops it and not the answer.
                expectMessage(question, QString(question).startsWith("This") ? Answer::Yes : Answer::No);
                const QString refusal = message();
                expectMessage("or a link was put in its place");
                // Removing a link leaves what it leads to alone. It has to go first, as
                // QFile::rename does not replace an existing entry.
                QFile::remove(swapped);
                ASSERT_TRUE(QFile::rename(swapped + ".away", swapped));

                EXPECT_THAT(refusal.toStdString(), testing::HasSubstr(target.toStdString()));
                EXPECT_TRUE(changedFiles(dataPath(), books).isEmpty())
                    << changedFiles(dataPath(), books).join(", ").toStdString();
                EXPECT_EQ(ownFilesOf(programPath()), program);
                // Neither a work folder nor one set aside may be left beside the target.
                EXPECT_EQ(QDir(place).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList{"Converted"});
                EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList{"keep.txt"});
                EXPECT_NE(QDir::cleanPath(oApp().cDataDirectory()), target);
                // Closes the wizard so that the next case can start it from the menu.
                press("Cancel");
            }
}

// Lets the same conversion fail in three ways in one form. A FullDisk lasts to the end of its
// block, so the failures do not overlap.
TEST_F(ConvertWizardScreens, ADamagedEarlierTableAndAFullDiskAreToldWithTheFileThatWasFound)
{
    const QString target = programPath() + "/Converted";
    {
        // A full disk while the books are copied names the file where there was no room, in the new folder.
        FullDisk full("TRAN.DBF");
        startConversion(*this, earlier.path(), target);
        expectMessage("The file TRAN.DBF could not be copied from " + earlier.path() +
                      "; it may be in use by another program. Close it and convert again.\nThere is not enough disk "
                      "space for '" +
                      target + "/TRAN.DBF'.");
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_FALSE(QFileInfo::exists(target + "-converting"));
    }
    {
        // A full disk while the books are brought up to date names the table, not the file that it was staged in.
        FullDisk full("AFE.DBF.talvo-new");
        // The form kept its entries after the first failure, so pressing Convert is enough to run
        // it again.
        press("Convert");
        expectMessage("The conversion stopped: There is not enough disk space for '" + target + "/AFE.DBF'.");
        EXPECT_FALSE(QFileInfo::exists(target + "-converting"));
    }

    QFile afe(earlier.path() + "/AFE.DBF");
    ASSERT_TRUE(afe.open(QIODevice::WriteOnly));
    // Opening the file for writing has emptied it, so these few words are all that is left of the
    // table.
    afe.write("no table at all");
    afe.close();
    press("Convert");
    shot("damaged-table");
    // A damaged table is told under the same heading as one in use: its name on a line, and the
    // reason after it.
    expectMessage(
        "All data files must be closed in Source Data Directory before a the data can be copied.\nAFE\nFile '" +
        earlier.path() + "/AFE.DBF' is not a table, or is damaged.");
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(ConvertWizardScreens, ATableThatAnotherHoldsIsNamedAndStopsTheCopyAndTheBooksAreOnlyRead)
{
    const QString target = programPath() + "/Converted";
    const std::map<QString, QByteArray> before = folderContents(earlier.path());
    {
        // Another program's hold on the ledger, as a form of another workstation has it.
        const Directory elsewhere(earlier.path());
        // The exclusive hold lasts as long as this object, so it must stay in the block until the
        // refusal has been seen.
        const Table held = elsewhere.open("TRAN.DBF", Access::Exclusive);
        startConversion(*this, earlier.path(), target);
        expectMessage("All data files must be closed in Source Data Directory before a the data can be copied.\nTRAN");
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    // The hold ended with the block above, and the same form now converts without any further
    // change.
    press("Convert");
    expectMessage("Have you been using State Tax as Oklahoma Non-Resident State Tax?", Answer::No);
    expectMessage("A copy of Data Directory " + earlier.path() + " has been made in " + target);
    EXPECT_TRUE(existsIn(target, "jibhist.dbf"));
    // Compares the source after one refused and one finished run, so neither may have written to
    // it.
    EXPECT_THAT(changedFiles(earlier.path(), before), testing::IsEmpty());
}

}  // namespace
}  // namespace talvo
