#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/folder_targets.h"
#include "books/upkeep/new_directory.h"

#include "support/child_checks.h"
#include "support/desks.h"
#include "support/fatal_disk.h"
#include "support/files.h"
#include "support/full_disk.h"
#include "support/test_books.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

/// Every entry of the folder, hidden ones too, as it is: a file with its bytes and mode, a link with where it leads,
/// a folder or a pipe by its kind.
QStringList entriesOf(const QString& folder)
{
    QStringList found;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (entry.fileName() == "TALVO.LCK") continue;
        QString seen = entry.fileName() + " ";
        if (entry.isSymLink())
            seen += "-> " + entry.symLinkTarget();
        else if (entry.isDir())
            seen += "folder";
        else if (!entry.isFile())
            seen += "other";
        else {
            QFile file(entry.filePath());
            file.open(QIODevice::ReadOnly);
            seen += QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex() + " " +
                    QString::number(entry.permissions(), 16);
        }
        found << seen;
    }
    return found;
}

/// The same without the folders.
QStringList filesOf(const QString& folder)
{
    QStringList files = entriesOf(folder);
    files.removeIf([](const QString& entry) { return entry.endsWith(" folder"); });
    return files;
}

/// A copy of the data directory in a folder of the user's beside the books.
class CopyOfTheBooksTest : public BooksTest {
protected:
    CopyOfTheBooksTest()
    {
        QDir().mkpath(target());
        QFile program(programPath() + "/talvo");
        program.open(QIODevice::WriteOnly);
        program.write("#!/bin/sh\n");
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    }

    QString parent() const { return mine_.filePath("Copies"); }
    QString target() const { return parent() + "/Copy"; }

    /// Copies the books into `folder` as the screen does once it has judged the folder: true when the copy was
    /// made; false, with the reason shown, or the error's words when it was refused or stopped.
    std::pair<bool, QString> copy(const QString& folder)
    {
        session.closeTables();
        dialogs.takeShown();
        try {
            const bool made = copyAllFiles(session, folder, [](const QString&) {});
            return {made, dialogs.takeShown().join('\n')};
        } catch (const Error& error) {
            return {false, error.message()};
        }
    }

    /// What the books and the program folder hold, which no copy may change.
    QStringList untouchable() const { return entriesOf(dataPath()) + entriesOf(programPath()); }

    QTemporaryDir mine_;
};

TEST_F(CopyOfTheBooksTest, WhatLiesInTheTargetAtOtherNamesIsKeptAndEachCopyKeepsItsMode)
{
    const QString ledger = dataPath() + "/TRAN.DBF";
    ASSERT_TRUE(QFile(dataPath() + "/GL.DBF").setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(target() + "/" + name).path());
        QFile file(target() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put(".profile", "export PATH");
    put(".ssh/id_key", "secret");
    put("notes.txt", "mine");
    put("docs/a.txt", "a");
    put("TRAN.DBF", "last year's copy");
    ASSERT_TRUE(QFile::link(target() + "/notes.txt", target() + "/notes-link"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(target() + "/pipe").constData(), 0600), 0);
    // Laid at a table's name: replaced by the copy, never written through.
    ASSERT_TRUE(QFile::link(ledger, target() + "/CUST.DBF"));
    ASSERT_EQ(::link(QFile::encodeName(dataPath() + "/GLMHED.DBF").constData(),
                     QFile::encodeName(target() + "/AFE.DBF").constData()),
              0);
    const QStringList books = untouchable();
    QStringList kept = entriesOf(target());
    kept.removeIf([](const QString& entry) {
        return entry.startsWith("TRAN.DBF ") || entry.startsWith("CUST.DBF ") || entry.startsWith("AFE.DBF ");
    });

    const auto [made, said] = copy(target() + "/");
    ASSERT_TRUE(made) << said.toStdString();
    EXPECT_EQ(untouchable(), books);
    QStringList copied = entriesOf(target());
    for (const QString& entry : kept) EXPECT_TRUE(copied.removeOne(entry)) << entry.toStdString();
    EXPECT_EQ(copied, filesOf(dataPath())) << "each file of the books, with its bytes and mode, and nothing else";
    EXPECT_EQ(entriesOf(target() + "/.ssh").size(), 1);
    EXPECT_EQ(entriesOf(target() + "/docs").size(), 1);
}

TEST_F(CopyOfTheBooksTest, AFolderAtATablesNameIsRefusedInWordsAndKeptWithNothingWritten)
{
    ASSERT_TRUE(QDir().mkpath(target() + "/AFE.DBF"));
    QFile inside(target() + "/AFE.DBF/mine.txt");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("mine");
    inside.close();
    const QStringList before = entriesOf(target());
    const auto [made, said] = copy(target());
    EXPECT_FALSE(made);
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("AFE.DBF is a folder, and is left as it is."));
    EXPECT_EQ(entriesOf(target()), before);
    EXPECT_EQ(entriesOf(target() + "/AFE.DBF").size(), 1);
}

TEST_F(CopyOfTheBooksTest, ACopyThatCannotBeWrittenNamesTheFileInTheTargetAndLeavesNothingThere)
{
    const QStringList books = untouchable();
    const QStringList before = entriesOf(target());
    std::pair<bool, QString> result;
    {
        const FullDisk full("TRAN.DBF.talvo-new");
        result = copy(target());
    }
    EXPECT_FALSE(result.first);
    EXPECT_THAT(result.second.toStdString(),
                testing::StartsWith(("The file '" + target() + "/TRAN.DBF' could not be written.").toStdString()));
    EXPECT_EQ(entriesOf(target()), before);
    EXPECT_EQ(untouchable(), books);
}

TEST_F(CopyOfTheBooksTest, AFileOfTheBooksTurnedIntoAPipeOrADeviceWhileTheCopyRunsIsToldRatherThanWaitedOnOrReadForever)
{
    putFile(dataPath() + "/ZNOTES.TXT", "notes");
    putFile(dataPath() + "/ZZINFO.TXT", "info");
    const QStringList before = entriesOf(target());
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "device");
        const QString laid = dataPath() + (pipe ? "/ZNOTES.TXT" : "/ZZINFO.TXT");
        // Laid as the copy reaches the file; a reader left waiting on the pipe is let go after a while.
        std::atomic<bool> waited = false;
        std::atomic<bool> done = false;
        std::thread watch;
        const StatusLine say = [&](const QString& line) {
            if (!line.endsWith(QFileInfo(laid).fileName())) return;
            QFile::remove(laid);
            if (pipe) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(laid).constData(), 0600), 0);
                watch = std::thread([&] {
                    for (int tick = 0; tick < 300 && !done; ++tick)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    if (done) return;
                    waited = true;
                    ::close(::open(QFile::encodeName(laid).constData(), O_WRONLY | O_NONBLOCK));
                });
            } else {
                ASSERT_TRUE(QFile::link("/dev/null", laid));
            }
        };
        session.closeTables();
        dialogs.takeShown();
        QString said;
        try {
            EXPECT_FALSE(copyAllFiles(session, target(), say));
        } catch (const Error& error) {
            said = error.message();
        }
        done = true;
        if (watch.joinable()) watch.join();
        EXPECT_FALSE(waited) << "the copy waited for a writer of the pipe";
        EXPECT_EQ(said, "The file '" + laid + "' could not be read: it is not a plain file.");
        EXPECT_EQ(entriesOf(target()), before);
        QFile::remove(laid);
        putFile(laid, "again");
    }
}

// Whoever may write the books may lay a link there to a file of the user's elsewhere: the copy takes no file through
// a link out of the books, nor a pipe, and leaves each out in words, a table with its memos; a link to a file of the
// books is copied as the file it leads to.
TEST_F(CopyOfTheBooksTest, ALinkOutOfTheBooksOrAPipeThereIsLeftOutInWordsWhileALinkWithinIsCopied)
{
    const QString secret = putFile(mine_.filePath("private/id_key"), "secret words");
    ASSERT_TRUE(QFile::exists(dataPath() + "/LDESC.FPT"));
    for (const char* name : {"GHOST.FPT", "ZNOTES.TXT", "LDESC.FPT"}) {
        QFile::remove(dataPath() + '/' + name);
        ASSERT_TRUE(QFile::link(secret, dataPath() + '/' + name)) << name;
    }
    ASSERT_TRUE(QFile::link("/dev/zero", dataPath() + "/ZERO.TXT"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dataPath() + "/ZPIPE.TXT").constData(), 0600), 0);
    ASSERT_TRUE(QFile::copy(dataPath() + "/DIVORD.DBF", dataPath() + "/divord.kept"));
    ASSERT_TRUE(QFile::link("divord.kept", dataPath() + "/EXTRA.DBF"));
    const QStringList books = untouchable();

    const auto [made, said] = copy(target());
    ASSERT_TRUE(made) << said.toStdString();
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("left out of the copy in"));
    for (const char* name : {"GHOST.FPT", "ZNOTES.TXT", "LDESC.FPT", "LDESC.DBF", "ZERO.TXT", "ZPIPE.TXT"}) {
        EXPECT_THAT(said.toStdString(), testing::HasSubstr(name));
        EXPECT_FALSE(QFileInfo::exists(target() + '/' + name)) << name;
    }
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("GHOST.FPT' is a link to " + secret.toStdString()));
    EXPECT_EQ(fileContent(target() + "/EXTRA.DBF"), fileContent(dataPath() + "/DIVORD.DBF"));
    EXPECT_FALSE(QFileInfo(target() + "/EXTRA.DBF").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target() + "/TRAN.DBF"));
    for (const auto& [name, bytes] : folderContents(target()))
        EXPECT_FALSE(bytes.contains("secret words")) << name.toStdString();
    EXPECT_EQ(fileContent(secret), "secret words");
    EXPECT_EQ(untouchable(), books);
}

// A colleague's link out of the books at a memo's name is no table in use: the copy is made, and leaves that table out
// in words, however little the colleague may read of what his link leads to.
TEST_F(CopyOfTheBooksTest, AColleaguesLinkOutOfTheBooksLeavesItsTableOutOfTheCopyInWords)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    ASSERT_TRUE(desks::letWrite(dataPath()));
    const QString secret = desks::privateFolder(programPath() + "/private", "LDESC.FPT", "secret words") + "/LDESC.FPT";
    ASSERT_TRUE(QFile::remove(dataPath() + "/LDESC.FPT"));
    ASSERT_EQ(desks::linkAs(desks::deskB, secret, dataPath() + "/LDESC.FPT"), "");

    const auto [made, said] = copy(target());
    ASSERT_TRUE(made) << said.toStdString();
    EXPECT_THAT(said.toStdString(), testing::HasSubstr("LDESC.FPT' is a link to " + secret.toStdString()));
    EXPECT_FALSE(QFileInfo::exists(target() + "/LDESC.DBF"));
    EXPECT_TRUE(QFileInfo::exists(target() + "/TRAN.DBF"));
    for (const auto& [name, bytes] : folderContents(target()))
        EXPECT_FALSE(bytes.contains("secret words")) << name.toStdString();
    EXPECT_EQ(fileContent(secret), "secret words");
}

/// The target, or the folder that holds it, moved aside and a link laid at its name, to the books or the program.
struct Swap {
    QString folder;
    QString to;

    bool lay() const { return QDir().rename(folder, folder + ".aside") && QFile::link(to, folder); }
    void undo() const
    {
        QFile::remove(folder);
        QDir().rename(folder + ".aside", folder);
    }
};

TEST_F(CopyOfTheBooksTest, ATargetSwappedForALinkOnceJudgedLeadsNoCopyIntoTheBooksOrTheProgram)
{
    constexpr char making[] = "make a copy of the data directory in";
    const QStringList books = untouchable();
    for (const QString& folder : {target(), parent()})
        for (const QString& to : {dataPath(), programPath()}) {
            SCOPED_TRACE((folder + " -> " + to).toStdString());
            ASSERT_EQ(refusalOfFolderTarget(workplace, target(), making), std::nullopt);
            const Swap swap{folder, to};
            ASSERT_TRUE(swap.lay());
            const auto [made, said] = copy(target() + "/");
            swap.undo();
            EXPECT_FALSE(made);
            EXPECT_FALSE(said.isEmpty());
            EXPECT_EQ(untouchable(), books) << said.toStdString();
        }
    for (const auto& [made, said] : {copy(target())}) EXPECT_TRUE(made) << said.toStdString();
    EXPECT_EQ(entriesOf(target()), filesOf(dataPath()));
}

TEST_F(CopyOfTheBooksTest, ATargetSwappedForALinkDuringTheCopyLeadsNoCopyIntoTheBooksOrTheProgram)
{
    const QStringList books = untouchable();
    for (const QString& folder : {target(), parent()})
        for (const QString& to : {dataPath(), programPath()}) {
            SCOPED_TRACE((folder + " -> " + to).toStdString());
            std::atomic<bool> done = false;
            std::atomic<int> swaps = 0;
            std::thread swapper([&] {
                const Swap swap{folder, to};
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                for (; !done && swaps < 300 && std::chrono::steady_clock::now() < until; ++swaps) {
                    if (swap.lay()) std::this_thread::sleep_for(std::chrono::microseconds(300));
                    swap.undo();
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
            });
            int runs = 0;
            for (; runs < 40 && swaps < 300; ++runs) {
                const auto [made, said] = copy(target() + "/");
                if (!made) EXPECT_FALSE(said.isEmpty());
                if (!made && said.startsWith("The file '"))
                    EXPECT_THAT(said.toStdString(), testing::HasSubstr(mine_.path().toStdString()));
            }
            done = true;
            swapper.join();
            EXPECT_GT(swaps, 0);
            EXPECT_EQ(untouchable(), books);
        }
    // Left whole, the folder takes a copy as ever.
    for (const auto& [made, said] : {copy(target())}) EXPECT_TRUE(made) << said.toStdString();
    EXPECT_EQ(entriesOf(target()), filesOf(dataPath()));
}

/// A copy of the books cut off by a kill at any rename over an older copy of theirs: the next user of the folder finds
/// the older copy as it was or the new one whole, never tables of the one among those of the other, nor anything
/// staged.
class KilledCopies : public BooksTest {};

TEST_F(KilledCopies, ACopyCutOffAtAnyRenameLeavesTheOlderCopyAsItWasOrTheNewOneWhole)
{
    const std::vector<std::pair<const char*, std::function<bool(DataSession&, const QString&)>>> tools{
        {"Create Copy of Data Directory",
         [](DataSession& books, const QString& folder) { return copyAllFiles(books, folder, [](const QString&) {}); }},
        {"Create New Data Directory",
         [](DataSession& books, const QString& folder) {
             return copyMasterFiles(books, folder, [](const QString&) {});
         }},
        {"a complete backup",
         [](DataSession& books, const QString& folder) { return CompleteBackup(books).backUpTo(folder); }}};
    const QTemporaryDir mine;
    const auto laidAgain = [&](const QString& from, const QString& name) {
        const QString folder = mine.filePath(name);
        QDir(folder).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QFileInfo& file : QDir(from).entryInfoList(QDir::Files | QDir::Hidden))
            QFile::copy(file.filePath(), QDir(folder).filePath(file.fileName()));
        return folder;
    };
    int runs = 0;
    for (const auto& [tool, make] : tools) {
        SCOPED_TRACE(tool);
        const QString earlier = mine.filePath(QString(tool).replace(' ', '_'));
        ASSERT_TRUE(QDir().mkpath(earlier));
        addVendor(QString("OLD%1").arg(runs));
        session.closeTables();
        ASSERT_TRUE(make(session, earlier));
        const QStringList before = entriesOf(earlier);
        addVendor(QString("NEW%1").arg(runs));
        addOwner(QString("NEW%1").arg(runs));
        session.closeTables();
        // At the very path of the runs that follow, which the backup's note names.
        const QString done = laidAgain(earlier, "Target");
        ASSERT_TRUE(make(session, done));
        session.closeTables();
        const QStringList whole = entriesOf(done);
        ASSERT_NE(whole, before);

        for (int moment = 0;; ++moment, ++runs) {
            SCOPED_TRACE(moment);
            ASSERT_LT(moment, 1'000);
            const QString target = laidAgain(earlier, "Target");
            const pid_t child = forkChecked();
            if (child == 0) {
                Workstation doomed(dataPath(), programPath(), 2);
                const FatalDisk disk(moment, FatalDisk::Counted::Renames);
                _exit(make(doomed.session, target) ? 0 : 1);
            }
            int status = -1;
            waitChecked(child, &status);
            ASSERT_TRUE(WIFEXITED(status));
            // As the next start on the folder, or the next copy into it, takes back what was cut off.
            EXPECT_EQ(Directory(target).settle(), std::nullopt);
            const QStringList found = entriesOf(target);
            if (WEXITSTATUS(status) == 0) {
                EXPECT_EQ(found, whole);
                break;
            }
            ASSERT_EQ(WEXITSTATUS(status), FatalDisk::killed);
            ASSERT_TRUE(found == before || found == whole) << found.join('\n').toStdString();
        }
    }
    EXPECT_GT(runs, 100);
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
