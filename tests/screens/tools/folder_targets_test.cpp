/*
 * Checks that the tools which write a set of books refuse the program folder and the archive
 * folders, however the path is spelled, and leave no trace when they do. The fixture lays links
 * and archives, targets() lists the spellings with the words expected for them, and everything()
 * and changedSince() compare the whole tree before and after. The snapshot is taken once a screen
 * is ready and before the first target is tried. Two further tests deal with a folder swapped
 * during a question and with a backup that links to the books.
 */
#include "screen_support/conversion_wizard.h"
#include "screen_support/screen_test.h"
#include "support/earlier_edition.h"
#include "ui/app/task_manager.h"

#include <QDir>
#include <QDirIterator>

namespace talvo {
namespace {

// The tools begin their refusals differently, so the tests look for the part that they share and
// check the beginning separately.
constexpr char programWords[] = "the same directory that your programs are installed";
constexpr char archiveWords[] = "holds the backups of your data files";

/// The program folder and the data directory's archive folders, each also through a link and in other capitals, as
/// the tools that make a copy of the books are given them.
class FolderTargets : public ScreenTest {
protected:
    FolderTargets() : earlier(programPath() + "/Earlier")
    {
        earlier.add("GLMHED", {{"compnum", "01"}, {"fiscalyear", "12/31/2021"}});
        earlier.add("INSTALL", {});
        // These two archives exist with a file in them, while other archive names in targets() are
        // never made.
        for (const char* archive : {"AutoBack", "SysBack"}) {
            QDir().mkpath(dataPath() + "/" + archive);
            QFile backup(dataPath() + "/" + archive + "/20210714.zip");
            backup.open(QIODevice::WriteOnly);
            backup.write("yesterday's backup");
        }
        QFile program(programPath() + "/talvo");
        program.open(QIODevice::WriteOnly);
        program.write("#!/bin/sh\n");
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        // This link leads from the program folder back to itself, so a walk that followed links
        // would go round in it.
        QFile::link(programPath(), programPath() + "/ProgramLink");
        QFile::link(dataPath() + "/AutoBack", programPath() + "/BackupLink");
    }

    struct Target {
        QString folder;
        const char* says;
    };
    // Two reasons are covered, by several routes. "Earlier/.." comes back to the program folder,
    // and "BackupLink/Today" is a new folder inside an archive that is reached through a link.
    // SysOpRestore and RevTotStubBack do not exist, so their refusal has to go by the name.
    std::vector<Target> targets() const
    {
        return {{programPath(), programWords},
                {programPath().toUpper(), programWords},
                {programPath() + "/ProgramLink", programWords},
                {programPath() + "/Earlier/..", programWords},
                {dataPath() + "/AutoBack", archiveWords},
                {dataPath() + "/autoback", archiveWords},
                {dataPath() + "/AutoBack/20210715", archiveWords},
                {dataPath() + "/SysBack", archiveWords},
                {dataPath() + "/SysOpRestore", archiveWords},
                {dataPath() + "/RevTotStubBack/Later", archiveWords},
                {programPath() + "/BackupLink", archiveWords},
                {programPath() + "/BackupLink/Today", archiveWords}};
    }

    /// Every file and folder below the program folder, with its size and mode.
    QStringList everything() const
    {
        QStringList found;
        // Without the FollowSymlinks flag the iterator lists ProgramLink and BackupLink but does
        // not enter them, so the walk ends.
        for (QDirIterator entries(programPath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDirIterator::Subdirectories);
             entries.hasNext();) {
            const QFileInfo entry = entries.nextFileInfo();
            // The running program keeps this file itself, so it says nothing about what a tool has
            // made.
            if (entry.fileName() == "TALVO.LCK") continue;
            found << QString("%1 %2 %3").arg(entry.filePath()).arg(entry.size()).arg(entry.permissions(), 0, 16);
        }
        // The iterator promises no order; sorting makes the lists and the failure messages
        // repeatable.
        found.sort();
        return found;
    }

    /// What is there now and was not, or was there and is not.
    QStringList changedSince(const QStringList& before) const
    {
        // Size and mode are part of an entry's text, so a file that grows from 10 to 12 bytes
        // appears twice, as new with 12 and as gone with 10.
        const QStringList now = everything();
        QStringList changed;
        for (const QString& entry : now)
            if (!before.contains(entry)) changed << "new: " + entry;
        for (const QString& entry : before)
            if (!now.contains(entry)) changed << "gone: " + entry;
        return changed;
    }

    EarlierBooks earlier;
};

TEST_F(FolderTargets, TheConversionRefusesTheProgramFolderAndTheArchivesAndMakesNothing)
{
    menu("Tools > Convert a Veldmarsh Orvantis Edition Data Directory");
    press("Next >");
    press("Select...");
    chooseFile(earlier.path());
    // Taken after the source has been chosen, so that what follows is due to the attempts alone.
    const QStringList before = everything();
    for (const Target& target : targets()) {
        SCOPED_TRACE(target.folder.toStdString());
        type("Enter name for new Data Directory", target.folder);
        press("Convert");
        // expectMessage finds the reason within the message and returns the whole text, whose
        // beginning shows that this tool is speaking.
        EXPECT_THAT(expectMessage(target.says).toStdString(), testing::StartsWith("You cannot convert the data into"));
    }
    // Compared once after all the targets, so whatever any of the attempts made would show here.
    EXPECT_THAT(changedSince(before), testing::IsEmpty());
}

TEST_F(FolderTargets, TheCompleteBackupRefusesTheProgramFolderAndTheArchivesAndMakesNothing)
{
    session.closeTables();
    menu("Tools > Backup/Restore > Make a Complete Backup...");
    const QStringList before = everything();
    for (const Target& target : targets()) {
        SCOPED_TRACE(target.folder.toStdString());
        type("Backup To", target.folder);
        press("OK");
        if (target.folder.endsWith("/autoback")) shot("backup-into-archive");
        EXPECT_THAT(expectMessage(target.says).toStdString(), testing::StartsWith("You cannot make a backup to"));
    }
    EXPECT_THAT(changedSince(before), testing::IsEmpty());
}

TEST_F(FolderTargets, ANewDataDirectoryAndACopyOfTheBooksRefuseTheProgramFolderAndTheArchivesAndMakeNothing)
{
    session.closeTables();
    run([] {});  // The program lays its files out as it starts.
    const QStringList before = everything();
    // One form serves both modes, which differ here in the beginning of the refusal.
    for (const QString mode : {"NEW", "COPY"}) {
        SCOPED_TRACE(mode.toStdString());
        run([&] { oTaskManager().loadForm("newdirectory", FormType::Modal, {mode}); });
        const QString making = mode == "NEW" ? "You cannot make a new data directory in"
                                             : "You cannot make a copy of the data directory in";
        // The form stays open after a refusal, so the next name can be typed over the last one.
        for (const Target& target : targets()) {
            SCOPED_TRACE(target.folder.toStdString());
            // The new folder is named below the data directory's parent, which is the program folder.
            type("New Directory Name", QDir(programPath()).relativeFilePath(target.folder));
            press("OK");
            EXPECT_THAT(expectMessage(target.says).toStdString(), testing::StartsWith(making.toStdString()));
        }
        press("Cancel");
    }
    EXPECT_THAT(changedSince(before), testing::IsEmpty());
}

// The folder named for the copy, or the one that holds it, swapped for a link to the books or to the program while
// the screen asks whether to go on into the folder that is there: the copy judges it again as it begins.
TEST_F(FolderTargets, ACopyOfTheBooksWhoseFolderIsSwappedForALinkAtTheQuestionIsRefusedAndMakesNothing)
{
    // The copy goes two levels down, so that either the folder itself or the one above it can be
    // swapped.
    const QString parent = programPath() + "/Copies";
    const QString target = parent + "/Copy";
    ASSERT_TRUE(QDir().mkpath(target));
    session.closeTables();
    run([] {});
    const QStringList before = everything();
    // A swapped target is the books or the program itself and gets the usual refusal. With the
    // parent swapped, Copies/Copy would lie inside one of them, which is told in other words.
    const struct {
        QString folder;
        QString to;
        const char* says;
    } swaps[] = {
        {target, dataPath(), "The new directory cannot be the current Data Directory."},
        {target, programPath(), programWords},
        {parent, dataPath(), "The copy cannot be made in"},
        {parent, programPath(), "The copy cannot be made in"},
    };
    run([&] { oTaskManager().loadForm("newdirectory", FormType::Modal, {QString("COPY")}); });
    for (const auto& swap : swaps) {
        SCOPED_TRACE((swap.folder + " -> " + swap.to).toStdString());
        type("New Directory Name", "Copies/Copy");
        press("OK");
        // The question is already waiting, so the name has passed the first check as a real
        // folder; the swap happens between that check and the copy.
        ASSERT_TRUE(QDir().rename(swap.folder, swap.folder + ".aside"));
        ASSERT_TRUE(QFile::link(swap.to, swap.folder));
        expectMessage("This directory already exists.  Do you want to continue anyway?", Yes);
        if (swap.to == programPath()) shot("copy-swapped-for-the-program");
        expectMessage(swap.says);
        // The link has to go before the real folder can get its name back, and removing it does
        // not touch what it leads to.
        ASSERT_TRUE(QFile::remove(swap.folder));
        ASSERT_TRUE(QDir().rename(swap.folder + ".aside", swap.folder));
        // Compared after the folder is back in place, so that the swap itself does not count as a
        // change.
        EXPECT_THAT(changedSince(before), testing::IsEmpty());
        // Loads the form afresh for the next swap; after the last one it stays open for the copy
        // below.
        run([&] { oTaskManager().loadForm("newdirectory", FormType::Modal, {QString("COPY")}); });
    }
    // Left as it is, the folder takes the copy.
    type("New Directory Name", "Copies/Copy");
    press("OK");
    expectMessage("This directory already exists.  Do you want to continue anyway?", Yes);
    expectMessage("has been made in");
    EXPECT_TRUE(QFile::exists(target + "/TRAN.DBF"));
}

// Makes a real backup first and then replaces one of its tables by a link, so that the link is
// what sets it apart from a backup that could be restored.
TEST_F(FolderTargets, ARestoreFromAFolderThatLinksToTheBooksNamesTheFileAndLeavesTheFolderAsItWas)
{
    const QString folder = programPath() + "/Backups";
    QDir().mkpath(folder);
    session.closeTables();
    menu("Tools > Backup/Restore > Make a Complete Backup...");
    type("Backup To", folder);
    press("OK");
    expectMessage("Routine completed...");
    // As a backup copied by hand, with the ledger's table laid in as a link to the books' own.
    QFile::remove(folder + "/TALVO.LCK");
    QFile::remove(folder + "/TRAN.DBF");
    // Restoring this file would mean copying the ledger onto itself, since both names lead to the
    // same table.
    ASSERT_TRUE(QFile::link(dataPath() + "/TRAN.DBF", folder + "/TRAN.DBF"));
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    session.closeTables();
    menu("Tools > Backup/Restore > Restore a Complete Backup...");
    type("Restore From", folder);
    press("OK");
    expectMessage("Do you want to continue?", Yes);
    shot("restore-refused");
    const QString said = expectMessage("No files have been restored");
    EXPECT_THAT(said.toStdString(), testing::HasSubstr((folder + "/TRAN.DBF is a link to " + dataPath() +
                                                        "/TRAN.DBF, and a backup's files must be files of their own.")
                                                           .toStdString()));
    // The refused restore may leave no file of its own in the backup folder, and TALVO.LCK,
    // removed above, must not have come back.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
}

}  // namespace
}  // namespace talvo
