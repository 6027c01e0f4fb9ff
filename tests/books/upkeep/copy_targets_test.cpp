#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/folder_targets.h"
#include "books/upkeep/new_directory.h"

#include "support/test_books.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace talvo {
namespace {

/// The data directory reached by a second path that no link joins to it, as a share mounted in two places, or by a
/// server's name and a drive's, shows it. The second path is mounted only where this test can see it.
class SameFolderTest : public BooksTest {
protected:
    void SetUp() override
    {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no mount namespace of the test's own can be made here";
        ASSERT_TRUE(QDir().mkpath(alias()));
        if (!mount(dataPath(), alias())) GTEST_SKIP() << "no folder can be mounted here";
    }

    void TearDown() override
    {
        // Before the temporary folder is removed, which would otherwise empty the books through it.
        for (const QString& at : mounted_) ASSERT_EQ(::umount(QFile::encodeName(at).constData()), 0);
    }

    /// Mounts `folder` a second time, at `at`, until the test ends.
    bool mount(const QString& folder, const QString& at)
    {
        if (::mount(QFile::encodeName(folder).constData(), QFile::encodeName(at).constData(), nullptr, MS_BIND,
                    nullptr) != 0)
            return false;
        mounted_.prepend(at);
        return true;
    }

    QString alias() const { return other_.filePath("Mounted"); }

    /// Every file of the books with its bytes.
    QStringList books() const
    {
        QStringList found;
        for (QDirIterator files(dataPath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             files.hasNext();) {
            QFile file(files.next());
            if (file.fileName().endsWith("TALVO.LCK") || !file.open(QIODevice::ReadOnly)) continue;
            found << file.fileName() + " " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        }
        found.sort();
        return found;
    }

    QTemporaryDir other_;
    QStringList mounted_;
};

TEST_F(SameFolderTest, TheBooksUnderASecondPathAreTheBooks)
{
    for (const QString& path : {alias(), alias() + "/", alias() + "/./", other_.filePath("Mounted/../Mounted")})
        EXPECT_TRUE(isSameFolder(path, dataPath())) << path.toStdString();
    EXPECT_FALSE(isSameFolder(other_.path(), dataPath()));
}

TEST_F(SameFolderTest, NoCopyOfTheBooksIsMadeOverThemUnderASecondPath)
{
    const QStringList before = books();
    const std::pair<const char*, bool (*)(DataSession&, const QString&, const StatusLine&)> copies[] = {
        {"a new data directory", copyMasterFiles}, {"a copy of the data directory", copyAllFiles}};
    for (const auto& [what, copy] : copies) {
        SCOPED_TRACE(what);
        dialogs.takeShown();
        bool made = true;
        EXPECT_NO_THROW(made = copy(session, alias() + "/", [](const QString&) {}));
        EXPECT_FALSE(made);
        EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(),
                    testing::HasSubstr("The new directory cannot be the current Data Directory."));
        EXPECT_EQ(books(), before);
    }
}

// The program folder mounted a second time as well, and the archive folders, made or not, reached through either.
TEST_F(SameFolderTest, TheProgramAndTheArchiveFoldersUnderASecondPathAreRefusedAsCopyTargets)
{
    const QString program = other_.filePath("Program");
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(mount(programPath(), program));
    ASSERT_TRUE(QDir().mkpath(dataPath() + "/AutoBack"));
    constexpr char making[] = "make a backup to";
    const std::pair<QString, const char*> refused[] = {
        {program, "the same directory that your programs are installed"},
        {program + "/", "the same directory that your programs are installed"},
        {alias() + "/AutoBack", "holds the backups of your data files"},
        {alias() + "/autoback/Today", "holds the backups of your data files"},
        // Not made yet: judged by the folder that holds it, which is the books under another path.
        {alias() + "/SysOpRestore", "holds the backups of your data files"},
        {alias() + "/RevTotStubBack/Later", "holds the backups of your data files"},
        {program + "/Books/SysBack", "holds the backups of your data files"},
    };
    for (const auto& [folder, says] : refused) {
        SCOPED_TRACE(folder.toStdString());
        const std::optional<QString> refusal = refusalOfFolderTarget(workplace, folder, making);
        ASSERT_TRUE(refusal);
        EXPECT_THAT(refusal->toStdString(), testing::HasSubstr(says));
        if (QFileInfo(folder).isDir())
            EXPECT_EQ(refusalOfFolderTarget(workplace, HeldFolder::reached(folder), folder, making), refusal);
    }
    for (const QString& folder : {alias() + "/Copy", other_.filePath("SysOpRestore"), program + "/Elsewhere"})
        EXPECT_EQ(refusalOfFolderTarget(workplace, folder, making), std::nullopt) << folder.toStdString();
    // The files that a user names there, as well.
    for (const QString& file : {alias() + "/SysOpRestore/notes.txt", alias() + "/sysback", alias() + "/tran.dbf"})
        EXPECT_TRUE(refusalOfOutsideTarget(workplace, file)) << file.toStdString();
    EXPECT_TRUE(isSameFolder(alias() + "/SysOpRestore", dataPath() + "/sysoprestore"));
    EXPECT_FALSE(isSameFolder(alias() + "/SysOpRestore", dataPath() + "/SysOpRestore/Later"));
}

/// Every file of the folder with its bytes.
QStringList contentsOf(const QString& folder)
{
    QStringList found;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(entry.filePath());
        if (entry.fileName() != "TALVO.LCK" && file.open(QIODevice::ReadOnly))
            found << entry.fileName() + " " +
                         QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
    }
    return found;
}

using CopyTargetsTest = BooksTest;

// A folder that others may write in, where the names that the program's tools make there were laid beforehand as links
// or other names of the books' own files: the copy may fail, but it never writes the books.
TEST_F(CopyTargetsTest, NamesLaidBeforehandInTheTargetNeverLeadTheCopyIntoTheBooks)
{
    const QString ledger = QDir(dataPath()).filePath("TRAN.DBF");
    const auto link = [&](const QString& at) { ASSERT_TRUE(QFile::link(ledger, at)); };
    const auto hardLink = [&](const QString& at) {
        ASSERT_EQ(::link(QFile::encodeName(ledger).constData(), QFile::encodeName(at).constData()), 0);
    };
    const struct {
        const char* name;
        std::function<void(const QString& at)> lay;
    } laid[] = {
        {"TRAN.DBF.talvo-new", link}, {"TRAN.DBF.talvo-new", hardLink}, {"TALVO.LCK", link}, {"BAKDATA.TXT", link}};
    const std::pair<const char*, std::function<void(const QString& folder)>> tools[] = {
        {"a complete backup", [&](const QString& folder) { CompleteBackup(session).backUpTo(folder); }},
        {"a new data directory",
         [&](const QString& folder) { copyMasterFiles(session, folder, [](const QString&) {}); }},
    };
    for (const auto& [tool, make] : tools)
        for (const auto& [name, lay] : laid) {
            SCOPED_TRACE(std::string(tool) + ", " + name);
            const QStringList before = contentsOf(dataPath());
            const QTemporaryDir target;
            lay(QDir(target.path()).filePath(name));
            session.closeTables();
            try {
                make(target.path() + "/");
            } catch (const Error&) {
                // Refused, which is as good as made.
            }
            EXPECT_EQ(contentsOf(dataPath()), before);
        }
}

TEST_F(CopyTargetsTest, ARestoreFromAFolderWhoseLockFileLeadsIntoTheBooksIsRefusedByName)
{
    const QTemporaryDir folder;
    CompleteBackup backup(session);
    ASSERT_TRUE(backup.backUpTo(folder.path()));
    const QString lock = QDir(folder.path()).filePath("TALVO.LCK");
    QFile::remove(lock);
    ASSERT_TRUE(QFile::link(QDir(dataPath()).filePath("TRAN.DBF"), lock));
    dialogs.takeShown();
    session.closeTables();
    const QStringList books = contentsOf(dataPath());
    const QStringList kept = contentsOf(folder.path());
    EXPECT_FALSE(backup.restoreFrom(folder.path()));
    const QString shown = dialogs.takeShown().join('\n');
    EXPECT_THAT(shown.toStdString(), testing::HasSubstr("TALVO.LCK is a link to " + dataPath().toStdString() +
                                                        "/TRAN.DBF, and a backup's files must be files of their own."));
    EXPECT_THAT(shown.toStdString(), testing::HasSubstr("No files have been restored"));
    EXPECT_EQ(contentsOf(dataPath()), books);
    EXPECT_EQ(contentsOf(folder.path()), kept);
    EXPECT_TRUE(QFileInfo(lock).isSymLink());
}

TEST_F(CopyTargetsTest, TheFoldersWhoseFilesTheBooksOrTheProgramKeepAreRefusedMadeOrNot)
{
    ASSERT_TRUE(QDir().mkpath(dataPath() + "/SCANS"));
    ASSERT_TRUE(QDir().mkpath(programPath() + "/reports"));
    for (const QString& folder :
         {dataPath() + "/SCANS", dataPath() + "/scans/Copy", dataPath() + "/NOTES", programPath() + "/Reports",
          programPath() + "/_Reports", programPath() + "/guide/x"}) {
        const std::optional<QString> refusal = refusalOfFolderTarget(workplace, folder, "make a backup to");
        ASSERT_TRUE(refusal) << folder.toStdString();
        EXPECT_THAT(refusal->toStdString(), testing::HasSubstr("holds files that the books or the program keep"));
    }
    EXPECT_EQ(refusalOfFolderTarget(workplace, programPath() + "/Backups", "make a backup to"), std::nullopt);
}

TEST_F(CopyTargetsTest, AFolderNameThatWouldTurnAroundOrBreakWhereItIsShownIsRefused)
{
    const QString mine = QDir(programPath()).filePath("Back");
    const std::pair<QString, const char*> refused[] = {
        {mine + QChar(0x202E) + "pu", "Back\\u202Epu: its name holds a control character"},
        {mine + QChar(0x2028) + "up", "Back\\u2028up: its name holds a control character"},
        {mine + QChar(0x2067) + "up", "Back\\u2067up: its name holds a control character"},
        {mine + "\x1b[2Jup", "Back\\x1B[2Jup: its name holds a control character"},
    };
    for (const char* making : {"make a backup to", "convert the data into", "make a copy of the data directory in"})
        for (const auto& [folder, says] : refused) {
            SCOPED_TRACE(std::string(making) + ", " + says);
            const std::optional<QString> refusal = refusalOfFolderTarget(workplace, folder, making);
            ASSERT_TRUE(refusal);
            EXPECT_THAT(refusal->toStdString(), testing::StartsWith(std::string("You cannot ") + making));
            EXPECT_THAT(refusal->toStdString(), testing::HasSubstr(says));
        }
    // A format character that turns nothing around passes, as it does in the name of a file.
    EXPECT_EQ(refusalOfFolderTarget(workplace, mine + QChar(0x200B) + "up", "make a backup to"), std::nullopt);
}

}  // namespace
}  // namespace talvo
