#include "screen_support/screen_test.h"
#include "ui/app/task_manager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

namespace talvo {
namespace {

/// Every entry below the program folder, which holds the data folder, with the bytes of each file; the lock files and
/// the note of the last backup folder, which the backup form writes whatever the outcome, left out.
QStringList everythingIn(const QString& folder)
{
    QStringList found;
    for (QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                              QDirIterator::Subdirectories);
         entries.hasNext();) {
        const QFileInfo entry = entries.nextFileInfo();
        if (entry.fileName() == "TALVO.LCK" || entry.fileName() == "BAKUPDIR.TXT") continue;
        QFile file(entry.filePath());
        const QString what = !entry.isSymLink() && entry.isFile() && file.open(QIODevice::ReadOnly)
                                 ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()
                                 : QString("entry");
        found << entry.filePath() + " " + what;
    }
    found.sort();
    return found;
}

bool exchange(const QString& at, const QString& link)
{
    return ::renameat2(AT_FDCWD, QFile::encodeName(at).constData(), AT_FDCWD, QFile::encodeName(link).constData(),
                       RENAME_EXCHANGE) == 0;
}

/// The target of the form, or the folder that holds it, is swapped for a link to the data or the program folder
/// while the form asks its question, after it has judged the folder.
class SwappedWhileAsked : public ScreenTest {
protected:
    struct Aim {
        const char* name;
        QString folder;
        bool parent;
    };
    std::vector<Aim> aims() const
    {
        return {{"the target, to the data folder", dataPath(), false},
                {"the target, to the program folder", programPath(), false},
                {"its parent, to the data folder", dataPath(), true},
                {"its parent, to the program folder", programPath(), true}};
    }

    struct Layout {
        QString target;
        QString swapped;
        QString link;
    };
    /// Named so that the swapped link leads the target to the folder aimed at; the target itself is not made.
    Layout lay(const Aim& aim, int run) const
    {
        const QString base = QDir(other.path()).filePath(QString("run%1").arg(run));
        EXPECT_TRUE(QDir().mkpath(base));
        if (aim.parent) {
            EXPECT_TRUE(QDir().mkpath(base + "/parent"));
            EXPECT_TRUE(QFile::link(QFileInfo(aim.folder).path(), base + "/link"));
            return {base + "/parent/" + QFileInfo(aim.folder).fileName(), base + "/parent", base + "/link"};
        }
        EXPECT_TRUE(QFile::link(aim.folder, base + "/link"));
        return {base + "/target", base + "/target", base + "/link"};
    }

    QString refusalFor(const Aim& aim, const char* sameAsBooks) const
    {
        return aim.folder == dataPath() ? sameAsBooks : "the same directory that your programs are installed";
    }

    void expectUntouched(const QStringList& before) const
    {
        EXPECT_EQ(everythingIn(programPath()), before);
        for (const QString& folder : {dataPath(), programPath()})
            EXPECT_THAT(QDir(folder).entryList({"*.talvo-new", "*.talvo-old", ".talvo-stage-*"},
                                               QDir::AllEntries | QDir::Hidden | QDir::System),
                        testing::IsEmpty());
    }

    QTemporaryDir other;
};

TEST_F(SwappedWhileAsked, TheCompleteBackupJudgesTheFolderAgainAsItBeginsAndRefusesTheBooksAndTheProgram)
{
    session.closeTables();
    run([] {});
    const QStringList before = everythingIn(programPath());
    int runs = 0;
    for (const Aim& aim : aims()) {
        SCOPED_TRACE(aim.name);
        const Layout layout = lay(aim, runs++);
        menu("Tools > Backup/Restore > Make a Complete Backup...");
        type("Backup To", layout.target);
        press("OK");
        expectMessage("Destination directory does not exist.  Do you want to create it now?", Yes);
        // Made and judged; swapped while the user reads that it was made.
        ASSERT_TRUE(message().contains("has been created."));
        ASSERT_TRUE(exchange(layout.swapped, layout.link));
        expectMessage("has been created.");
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
    for (const Aim& aim : aims()) {
        SCOPED_TRACE(aim.name);
        const Layout layout = lay(aim, runs++);
        ASSERT_TRUE(QDir().mkpath(layout.target));
        run([] { oTaskManager().loadForm("newdirectory", FormType::Modal, {QString("NEW")}); });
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
    const QString note = folder + "/BAKDATA.TXT";
    const std::function<void()> lays[] = {
        [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(note).constData(), 0600), 0); },
        [&] { ASSERT_TRUE(QFile::link("/dev/zero", note)); },
    };
    for (const auto& lay : lays) {
        QFile::remove(note);
        lay();
        session.closeTables();
        menu("Tools > Backup/Restore > Restore a Complete Backup...");
        type("Restore From", folder);
        press("OK");
        expectMessage("Backup Date and Time not found\n .  Do you want to continue?", No);
        press("Cancel");
    }
}

}  // namespace
}  // namespace talvo
