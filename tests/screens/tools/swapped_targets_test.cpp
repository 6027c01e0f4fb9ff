/*
 * Checks how the backup, new directory and restore forms behave when something unexpected stands
 * at a path they use. The swap tests list the program folder, bring a form as far as its message,
 * exchange the target for a link while that message is open, and then answer it; the form must
 * refuse and leave the data and program folders as they were. The other tests plant a folder at a
 * table's name, or a pipe or device at the name of the backup's note. Tables are closed before
 * each of these forms is opened.
 */
#include "screen_support/screen_test.h"
#include "support/swapped_folders.h"
#include "ui/app/task_manager.h"

#include <QDir>

#include <sys/stat.h>

namespace talvo {
namespace {

/// The target of the form, or the folder that holds it, is swapped for a link to the data or the program folder
/// while the form asks its question, after it has judged the folder.
class SwappedWhileAsked : public ScreenTest {
protected:
    std::vector<SwapAim> aims() const { return swapAims(dataPath(), programPath()); }
    /// The target itself is not made: the form makes it.
    SwapLayout lay(const SwapAim& aim, int run) const
    {
        // Each run gets a folder of its own, run0, run1 and so on, so a link left by one aim does
        // not stand in the way of the next.
        return laySwap(QDir(other.path()).filePath(QString("run%1").arg(run)), aim, false);
    }

    QString refusalFor(const SwapAim& aim, const char* sameAsBooks) const
    {
        // Only the refusal for the data folder is worded differently by the two forms, so the
        // caller passes that sentence; the one for the program folder is shared.
        return aim.folder == dataPath() ? sameAsBooks : "the same directory that your programs are installed";
    }

    void expectUntouched(const QStringList& before) const
    {
        // The lists are compared for equality, so a file that vanished fails the test just as an
        // added one does. The loop below also looks for staged copies in both folders.
        EXPECT_EQ(everythingIn(programPath()), before);
        for (const QString& folder : {dataPath(), programPath()}) EXPECT_THAT(stagedIn(folder), testing::IsEmpty());
    }

    QTemporaryDir other;
};

TEST_F(SwappedWhileAsked, TheCompleteBackupJudgesTheFolderAgainAsItBeginsAndRefusesTheBooksAndTheProgram)
{
    session.closeTables();
    run([] {});
    const QStringList before = everythingIn(programPath());
    int runs = 0;
    for (const SwapAim& aim : aims()) {
        SCOPED_TRACE(aim.name);
        const SwapLayout layout = lay(aim, runs++);
        menu("Tools > Backup/Restore > Make a Complete Backup...");
        type("Backup To", layout.target);
        press("OK");
        expectMessage("Destination directory does not exist.  Do you want to create it now?", Yes);
        // Made and judged; swapped while the user reads that it was made.
        ASSERT_TRUE(message().contains("has been created."));
        // Reading message() leaves the box open, so the exchange falls between the form's first
        // judgement and the answer that lets it continue.
        ASSERT_TRUE(exchange(layout.swapped, layout.link));
        expectMessage("has been created.");
        // The counter was already raised when the layout was made, so 1 means the first aim and
        // one picture is taken.
        if (runs == 1) shot("backup-swapped-target");
        expectMessage(refusalFor(aim, "Your current directory cannot be the same as your backup directory."));
        expectUntouched(before);
    }
}

TEST_F(SwappedWhileAsked, ANewDataDirectoryJudgesTheFolderAgainAsItBeginsAndRefusesTheBooksAndTheProgram)
{
    session.closeTables();
    run([] {});
    const QStringList before = everythingIn(programPath());
    int runs = 0;
    for (const SwapAim& aim : aims()) {
        SCOPED_TRACE(aim.name);
        const SwapLayout layout = lay(aim, runs++);
        // The folder is made beforehand, unlike in the backup test, because this form asks its
        // question about a directory that already exists.
        ASSERT_TRUE(QDir().mkpath(layout.target));
        run([] { oTaskManager().loadForm("newdirectory", FormType::Modal, {QString("NEW")}); });
        // The name is given relative to the program folder, so the form has to resolve it from
        // there to reach the temporary folder.
        type("New Directory Name", QDir(programPath()).relativeFilePath(layout.target));
        press("OK");
        ASSERT_TRUE(message().contains("This directory already exists."));
        ASSERT_TRUE(exchange(layout.swapped, layout.link));
        expectMessage("This directory already exists.  Do you want to continue anyway?", Yes);
        expectMessage(refusalFor(aim, "The new directory cannot be the current Data Directory."));
        expectUntouched(before);
    }
}

TEST_F(SwappedWhileAsked, AFolderAtATablesNameInTheTargetIsRefusedInWordsAndKept)
{
    const QString target = QDir(other.path()).filePath("Target");
    // This makes a directory, not a file, at the table's name; the file put inside it shows later
    // whether its contents survived.
    ASSERT_TRUE(QDir().mkpath(target + "/TRAN.DBF"));
    QFile mine(target + "/TRAN.DBF/mine.txt");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    session.closeTables();
    menu("Tools > Backup/Restore > Make a Complete Backup...");
    type("Backup To", target);
    press("OK");
    expectMessage(target + "/TRAN.DBF is a folder, which the copy would replace with all that it holds.");

    run([] { oTaskManager().loadForm("newdirectory", FormType::Modal, {QString("NEW")}); });
    type("New Directory Name", QDir(programPath()).relativeFilePath(target));
    press("OK");
    expectMessage("This directory already exists.  Do you want to continue anyway?", Yes);
    expectMessage(target + "/TRAN.DBF is a folder, which the copy would replace with all that it holds.");
    // Hidden entries are listed too, so a staged file whose name starts with a dot would also be
    // noticed. A single entry means that neither form copied another table before it refused.
    EXPECT_THAT(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                testing::ElementsAre("TRAN.DBF"));
    EXPECT_TRUE(QFile::exists(target + "/TRAN.DBF/mine.txt"));
}

// Read without waiting: a pipe or a device at the note's name is a note that cannot be read, and the question is
// asked at once.
TEST_F(SwappedWhileAsked, ARestoreWhoseNoteIsAPipeOrADeviceAsksWithBackupDateAndTimeNotFound)
{
    const QString folder = QDir(other.path()).filePath("Backup");
    ASSERT_TRUE(QDir().mkpath(folder));
    session.closeTables();
    menu("Tools > Backup/Restore > Make a Complete Backup...");
    type("Backup To", folder);
    press("OK");
    expectMessage("Routine completed...");
    // The backup above has just written a real note here, which the loop replaces first with a
    // pipe and then with a link to an endless device. Opening a pipe that has no writer would
    // normally block, and reading /dev/zero to its end would never finish.
    const QString note = folder + "/BAKDATA.TXT";
    const std::function<void()> lays[] = {
        [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(note).constData(), 0600), 0); },
        [&] { ASSERT_TRUE(QFile::link("/dev/zero", note)); },
    };
    for (const auto& lay : lays) {
        // Clears the real note in the first round and the pipe in the second, since neither mkfifo
        // nor link replaces an existing name.
        QFile::remove(note);
        lay();
        session.closeTables();
        menu("Tools > Backup/Restore > Restore a Complete Backup...");
        type("Restore From", folder);
        press("OK");
        // Answering No keeps the books from being restored, so the next round starts from the same
        // state.
        expectMessage("Backup Date and Time not found\n .  Do you want to continue?", No);
        press("Cancel");
    }
}

}  // namespace
}  // namespace talvo
