#include "base/paths.h"
#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/gate/folder_targets.h"
#include "books/upkeep/new_directory.h"

#include "support/child_checks.h"
#include "support/full_disk.h"
#include "support/swapped_folders.h"
#include "support/test_books.h"

#include <QDir>
#include <QtEndian>

#include <atomic>
#include <chrono>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace talvo {
namespace {

using testing::HasSubstr;

class BackupTargets : public BooksTest {
protected:
    BackupTargets()
    {
        addVendor("V1");
        addOwner("10001");
        session.closeTables();
    }

    struct Tool {
        const char* name;
        const char* refusedWith;
        std::function<bool(const QString& folder)> make;
    };
    std::vector<Tool> tools()
    {
        return {{"a complete backup", "Your current directory cannot be the same as your backup directory.",
                 [this](const QString& folder) { return CompleteBackup(session).backUpTo(folder); }},
                {"a new data directory", "The new directory cannot be the current Data Directory.",
                 [this](const QString& folder) { return copyMasterFiles(session, folder, [](const QString&) {}); }}};
    }

    /// Runs the tool, and gives what it said; a failure thrown says its message, as the program's handler shows it.
    QString said(const Tool& tool, const QString& folder, bool* made = nullptr)
    {
        dialogs.takeShown();
        bool done = false;
        try {
            done = tool.make(folder);
        } catch (const Error& error) {
            dialogs.show({error.message()});
        }
        if (made) *made = done;
        session.closeTables();
        return dialogs.takeShown().join('\n');
    }

    QTemporaryDir other;
};

TEST_F(BackupTargets, WhatLiesInTheTargetIsKeptAndAFolderAtATablesNameIsRefusedAndKept)
{
    for (const Tool& tool : tools()) {
        SCOPED_TRACE(tool.name);
        const QString target = QDir(other.path()).filePath(tool.name).replace(' ', '_');
        ASSERT_TRUE(QDir().mkpath(target + "/.hidden/deeper"));
        QFile(target + "/.hidden/deeper/key").open(QIODevice::WriteOnly);
        QFile notes(target + "/notes.txt");
        notes.open(QIODevice::WriteOnly);
        notes.write("mine");
        notes.close();
        ASSERT_TRUE(QFile::link(target + "/notes.txt", target + "/notes-link"));
        ASSERT_EQ(::mkfifo(QFile::encodeName(target + "/pipe").constData(), 0600), 0);
        const QStringList theirs = everythingIn(target);

        bool made = false;
        const QString first = said(tool, target + "/", &made);
        EXPECT_TRUE(made) << first.toStdString();
        QStringList after = everythingIn(target);
        for (const QString& entry : theirs) EXPECT_TRUE(after.contains(entry)) << entry.toStdString();

        // A folder of the user's at a name that the copy lays, in any letter case, with a file in it.
        for (const char* name : {"TRAN.DBF", "vendor.dbf", "LDESC.FPT", "Cust.cdx"}) {
            SCOPED_TRACE(name);
            const QString folder = target + '/' + name;
            QFile::remove(pathIn(target, name));
            ASSERT_TRUE(QDir().mkpath(folder));
            QFile kept(folder + "/kept.txt");
            kept.open(QIODevice::WriteOnly);
            kept.write("kept");
            kept.close();
            const QStringList before = everythingIn(target);
            const QString refused = said(tool, target + "/", &made);
            EXPECT_FALSE(made);
            EXPECT_THAT(refused.toStdString(), HasSubstr(QString("%1 is a folder").arg(folder).toStdString()));
            EXPECT_EQ(everythingIn(target), before);
            ASSERT_TRUE(QDir(folder).removeRecursively());
        }
    }
}

// The names under which a copy stages its tables are the program's own; a pipe or a link left or laid at one in the
// folder stood in the way of every copy there, told by a table's name that was in order.
TEST_F(BackupTargets, APipeOrALinkAtAStagingNameIsReplacedAndTheCopyMade)
{
    const QByteArray ledger = everythingIn(dataPath()).join('\n').toUtf8();
    for (const Tool& tool : tools()) {
        for (const bool pipe : {true, false}) {
            SCOPED_TRACE(std::string(tool.name) + (pipe ? ", a pipe" : ", a link"));
            const QString target =
                QDir(other.path()).filePath(QString("%1-%2").arg(tool.name).arg(pipe)).replace(' ', '_');
            ASSERT_TRUE(QDir().mkpath(target));
            const QString staged = target + "/VENDOR.DBF.talvo-new";
            if (pipe)
                ASSERT_EQ(::mkfifo(QFile::encodeName(staged).constData(), 0600), 0);
            else
                ASSERT_TRUE(QFile::link(dataPath() + "/TRAN.DBF", staged));
            bool made = false;
            const QString says = said(tool, target + "/", &made);
            EXPECT_TRUE(made) << says.toStdString();
            EXPECT_TRUE(QFileInfo::exists(target + "/VENDOR.DBF"));
            EXPECT_THAT(stagedIn(target), testing::IsEmpty());
            EXPECT_EQ(everythingIn(dataPath()).join('\n').toUtf8(), ledger);
        }
    }
}

/// Lays a link to `aim` at the invoice counter of the folder as soon as a commit has put it in place, as another who
/// writes in the folder can, and notes how many rows the counter held as it was put there.
class LinkLaidAtTheCounter : public Disk {
public:
    explicit LinkLaidAtTheCounter(QString aim) : aim_(std::move(aim)) { use(this); }
    LinkLaidAtTheCounter(const LinkLaidAtTheCounter&) = delete;
    ~LinkLaidAtTheCounter() override { use(nullptr); }

    int rename(const QString& from, const QString& to) override
    {
        const int done = Disk::rename(from, to);
        if (done == 0 && !laid_ && to.endsWith("/INVNUM.DBF")) {
            laid_ = true;
            QFile placed(to);
            EXPECT_TRUE(placed.open(QIODevice::ReadOnly));
            const QByteArray header = placed.read(8);
            rowsPlaced = header.size() == 8 ? qFromLittleEndian<quint32>(header.constData() + 4) : -1;
            placed.close();
            QFile::remove(to);
            EXPECT_TRUE(QFile::link(aim_, to));
        }
        return done;
    }

    qint64 rowsPlaced = -1;

private:
    QString aim_;
    bool laid_ = false;
};

TEST_F(BackupTargets, ANewDataDirectoryStartsItsInvoiceCounterInItsOwnFolderThroughALinkLaidThere)
{
    const QString counter = dataPath() + "/INVNUM.DBF";
    ASSERT_TRUE(QFileInfo::exists(counter));
    QFile books(counter);
    ASSERT_TRUE(books.open(QIODevice::ReadOnly));
    const QByteArray before = books.readAll();
    books.close();
    const QString target = other.filePath("fresh");
    ASSERT_TRUE(QDir().mkpath(target));
    {
        const LinkLaidAtTheCounter link(counter);
        EXPECT_TRUE(copyMasterFiles(session, target + "/", [](const QString&) {}));
        // The counter's row comes in the commit of the copy itself, so no later write can meet the link.
        EXPECT_EQ(link.rowsPlaced, 1);
    }
    session.closeTables();
    ASSERT_TRUE(books.open(QIODevice::ReadOnly));
    EXPECT_EQ(books.readAll(), before);
}

TEST_F(BackupTargets, AFullDiskIsToldByTheFileOfTheUsersFolderAndLeavesNothingStaged)
{
    for (const Tool& tool : tools()) {
        SCOPED_TRACE(tool.name);
        const QString target = QDir(other.path()).filePath(tool.name).replace(' ', '_');
        ASSERT_TRUE(QDir().mkpath(target));
        const QStringList books = everythingIn(dataPath());
        QString says;
        bool made = true;
        {
            const FullDisk disk("VENDOR.DBF.talvo-new");
            says = said(tool, target + "/", &made);
        }
        EXPECT_FALSE(made);
        EXPECT_EQ(says, "There is not enough disk space for '" + target + "/VENDOR.DBF'.");
        EXPECT_EQ(everythingIn(dataPath()), books);
        EXPECT_THAT(stagedIn(target), testing::IsEmpty());
        EXPECT_FALSE(QFileInfo::exists(target + "/VENDOR.DBF"));
    }
    // Over an earlier backup: what was cut off leaves it whole, with the note that tells of it.
    const QString folder = other.filePath("Earlier");
    ASSERT_TRUE(QDir().mkpath(folder));
    CompleteBackup backup(session);
    ASSERT_TRUE(backup.backUpTo(folder));
    const QString note = CompleteBackup::describe(folder);
    ASSERT_NE(note, "Backup Date and Time not found\n ");
    addVendor("V2");
    session.closeTables();
    const QStringList earlier = everythingIn(folder);
    {
        const FullDisk disk("VENDOR.DBF.talvo-new");
        EXPECT_THROW(backup.backUpTo(folder), Error);
    }
    EXPECT_EQ(CompleteBackup::describe(folder), note);
    EXPECT_EQ(everythingIn(folder), earlier);
}

// One folder that keeps the backups of two companies' books in turn: each backup replaces the one before it whole, so
// that a restore brings back no table of the other company's, and what else the folder holds stays.
TEST_F(BackupTargets, ABackupOverAnOlderOneOfOtherBooksReplacesItWholeAndKeepsWhatElseIsThere)
{
    const QString others = other.filePath("OtherBooks");
    ASSERT_TRUE(QDir().mkpath(others));
    for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files))
        if (file.fileName() != "TALVO.LCK") QFile::copy(file.filePath(), QDir(others).filePath(file.fileName()));
    // A table that only the other company's books have.
    ASSERT_TRUE(QFile::copy(dataPath() + "/DIVORD.DBF", others + "/THEIRS.DBF"));
    const QString folder = other.filePath("Backups");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile notes(folder + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("mine");
    notes.close();
    {
        Workstation theirs(others, programPath(), 2);
        ASSERT_TRUE(CompleteBackup(theirs.session).backUpTo(folder));
    }
    ASSERT_TRUE(QFileInfo::exists(folder + "/THEIRS.DBF"));

    CompleteBackup backup(session);
    ASSERT_TRUE(backup.backUpTo(folder));
    EXPECT_FALSE(QFileInfo::exists(folder + "/THEIRS.DBF"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/notes.txt"));
    session.closeTables();
    ASSERT_TRUE(backup.restoreFrom(folder));
    session.closeTables();
    EXPECT_FALSE(QFileInfo::exists(dataPath() + "/THEIRS.DBF"));

    // A folder without a backup's note keeps every table that lies in it.
    ASSERT_TRUE(QFile::remove(folder + "/BAKDATA.TXT"));
    ASSERT_TRUE(QFile::copy(dataPath() + "/DIVORD.DBF", folder + "/MINE.DBF"));
    ASSERT_TRUE(backup.backUpTo(folder));
    EXPECT_TRUE(QFileInfo::exists(folder + "/MINE.DBF"));
}

// Two workstations back up two companies' books into one folder at once: whichever commits last leaves its own
// tables and note there, and none of the other's, at whatever moment the second began.
TEST_F(BackupTargets, TwoBackupsOfTwoCompaniesIntoOneFolderAtOnceLeaveOneCompanysTablesAndNote)
{
    const auto booksOf = [&](const QString& name, const QString& own) {
        const QString books = other.filePath(name);
        EXPECT_TRUE(QDir().mkpath(books));
        for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files))
            if (file.fileName() != "TALVO.LCK") QFile::copy(file.filePath(), QDir(books).filePath(file.fileName()));
        // A table that only this company's books have.
        EXPECT_TRUE(QFile::copy(dataPath() + "/DIVORD.DBF", books + "/" + own));
        return books;
    };
    const std::vector<std::pair<QString, QString>> companies{{booksOf("First", "FIRST.DBF"), "FIRST.DBF"},
                                                             {booksOf("Second", "SECOND.DBF"), "SECOND.DBF"}};
    session.closeTables();
    const auto backUp = [&](const QString& books, const QString& folder) {
        const pid_t child = forkChecked();
        if (child == 0) {
            Workstation desk(books, programPath(), books.endsWith("First") ? 2 : 3);
            _exit(CompleteBackup(desk.session).backUpTo(folder) ? 0 : 1);
        }
        return child;
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const QString folder = other.filePath(QString("Backups%1").arg(round));
        ASSERT_TRUE(QDir().mkpath(folder));
        // Over an older backup of either company, or into a folder that holds none.
        if (round % 3 != 2) {
            const pid_t older = backUp(companies[round % 3].first, folder);
            int status = -1;
            ASSERT_EQ(waitChecked(older, &status), older);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const bool firstFirst = round % 2 == 0;
        const pid_t first = backUp(companies[firstFirst ? 0 : 1].first, folder);
        std::this_thread::sleep_for(std::chrono::milliseconds(round * 90 / 39));
        const pid_t second = backUp(companies[firstFirst ? 1 : 0].first, folder);
        for (const pid_t child : {first, second}) {
            int status = -1;
            ASSERT_EQ(waitChecked(child, &status), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a backup that was not made";
        }
        const QString note = CompleteBackup::describe(folder);
        int kept = 0;
        for (const auto& [books, own] : companies) {
            if (!QFileInfo::exists(folder + "/" + own)) continue;
            ++kept;
            EXPECT_THAT(note.toStdString(), HasSubstr(books.toStdString())) << "the note of the other's tables";
        }
        EXPECT_EQ(kept, 1) << "the tables of both companies, or of neither";
    }
}

/// The target, or the folder that holds it, is swapped for a link to the data or the program folder: once between
/// the form's check and the run, and by a thread during the run.
class SwappedTargets : public BackupTargets {
protected:
    std::vector<SwapAim> aims() const { return swapAims(dataPath(), programPath()); }
    SwapLayout lay(const SwapAim& aim, int run) const
    {
        return laySwap(QDir(other.path()).filePath(QString("run%1").arg(run)), aim, true);
    }

    void expectUntouched(const QStringList& program, const QString& says) const
    {
        EXPECT_EQ(everythingIn(programPath()), program) << says.toStdString();
        EXPECT_THAT(stagedIn(dataPath()), testing::IsEmpty());
        EXPECT_THAT(stagedIn(programPath()), testing::IsEmpty());
    }
};

TEST_F(SwappedTargets, ASwapBetweenTheCheckAndTheRunIsRefusedInWordsAndChangesNothing)
{
    const QStringList program = everythingIn(programPath());  // The data folder lies in it.
    int run = 0;
    for (const Tool& tool : tools())
        for (const SwapAim& aim : aims()) {
            SCOPED_TRACE(std::string(tool.name) + ", " + aim.name);
            const SwapLayout layout = lay(aim, run++);
            ASSERT_EQ(refusalOfFolderTarget(workplace, layout.target + "/", "make a backup to"), std::nullopt);
            ASSERT_TRUE(exchange(layout.swapped, layout.link));
            bool made = true;
            const QString says = said(tool, layout.target + "/", &made);
            EXPECT_FALSE(made);
            const char* expected =
                aim.folder == dataPath() ? tool.refusedWith : "the same directory that your programs";
            EXPECT_THAT(says.toStdString(), HasSubstr(expected));
            expectUntouched(program, says);
        }
}

TEST_F(SwappedTargets, ASwapToAFolderWhoseFilesTheBooksOrTheProgramKeepIsRefusedInWordsAndChangesNothing)
{
    int run = 0;
    for (const QString& kept :
         {dataPath() + "/SCANS", dataPath() + "/NOTES", programPath() + "/Reports", programPath() + "/guide"}) {
        ASSERT_TRUE(QDir().mkpath(kept));
        QFile file(kept + "/kept.txt");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
        file.close();
        const QStringList program = everythingIn(programPath());
        for (const Tool& tool : tools()) {
            SCOPED_TRACE(std::string(tool.name) + ", " + kept.toStdString());
            const QString base = QDir(other.path()).filePath(QString("kept%1").arg(run++));
            ASSERT_TRUE(QDir().mkpath(base + "/target"));
            ASSERT_TRUE(QFile::link(kept, base + "/link"));
            ASSERT_EQ(refusalOfFolderTarget(workplace, base + "/target/", "make a backup to"), std::nullopt);
            ASSERT_TRUE(exchange(base + "/target", base + "/link"));
            bool made = true;
            const QString says = said(tool, base + "/target/", &made);
            EXPECT_FALSE(made);
            EXPECT_THAT(says.toStdString(), HasSubstr("holds files that the books or the program keep"));
            expectUntouched(program, says);
        }
    }
}

TEST_F(SwappedTargets, ASwapByAThreadDuringTheRunLeadsNoFileOfTheRunIntoTheBooksOrTheProgram)
{
    const QStringList program = everythingIn(programPath());
    int run = 0;
    for (const Tool& tool : tools())
        for (const SwapAim& aim : aims()) {
            SCOPED_TRACE(std::string(tool.name) + ", " + aim.name);
            const SwapLayout layout = lay(aim, run++);
            std::atomic<bool> done = false;
            std::atomic<int> swaps = 0;
            // A few hundred swaps, ended by the run or by a bound on their number and time.
            std::thread swapper([&] {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (!done && swaps < 400 && std::chrono::steady_clock::now() < until) {
                    if (exchange(layout.swapped, layout.link)) ++swaps;
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                // Back as it was, so that the next look finds the folder where the user made it.
                if (swaps % 2 == 1) exchange(layout.swapped, layout.link);
            });
            bool anyMade = false;
            for (int again = 0; again < 3; ++again) {
                bool made = false;
                const QString says = said(tool, layout.target + "/", &made);
                if (!made) EXPECT_FALSE(says.isEmpty());
                anyMade = anyMade || made;
                expectUntouched(program, says);
            }
            done = true;
            swapper.join();
            EXPECT_GT(swaps, 0);
            expectUntouched(program, {});
            // What was made went whole into the folder the user made.
            if (anyMade) EXPECT_TRUE(QFileInfo::exists(layout.target + "/GLMHED.DBF"));
        }
}

}  // namespace
}  // namespace talvo
