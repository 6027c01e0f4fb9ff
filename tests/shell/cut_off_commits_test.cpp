// A restore or an Index with Pack killed at any rename of its commit, and a posting killed at any change, also where
// tables are links to files elsewhere: the next start, and Change Data Directory, take the commit back before they
// judge the folder, and open the books whole, with nothing staged left.
#include "base/paths.h"
#include "books/mods/m_index_pack.h"
#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/table_files.h"
#include "catalogue/cust.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/child_checks.h"
#include "support/crafted_journals.h"
#include "support/desks.h"
#include "support/fatal_disk.h"
#include "support/files.h"
#include "support/journal_reads.h"
#include "tools/books/master_files.h"
#include "ui/app/application.h"
#include "xbase/bytes.h"
#include "xbase/files/file.h"

#include <QDir>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

constexpr int killed = 9;

/// Dies in place of a rename, as when the program is killed there, for as long as it lives.
class KilledAtRename : public Disk {
public:
    explicit KilledAtRename(int renamesLeft) : renamesLeft_(renamesLeft) { use(this); }
    KilledAtRename(const KilledAtRename&) = delete;
    ~KilledAtRename() override { use(nullptr); }

    int rename(const QString& from, const QString& to) override { return die(), Disk::rename(from, to); }
    int renameAt(int folder, const QString& from, const QString& to) override
    {
        return die(), Disk::renameAt(folder, from, to);
    }

private:
    void die()
    {
        if (renamesLeft_-- == 0) _exit(killed);
    }

    int renamesLeft_;
};

/// What the program stages and sets aside while it replaces files.
QStringList stagedIn(const QString& folder)
{
    return QDir(folder).entryList({"*.talvo-new", "*.talvo-old", ".talvo-stage-*"},
                                  QDir::Files | QDir::Hidden | QDir::System);
}

class CutOffCommits : public ScreenTest {
protected:
    using Work = std::function<bool(Workstation&)>;

    /// The files of each copy of the books that lie elsewhere, with a link in their place, as a user may lay a share.
    QStringList linked;
    /// The work is killed at each change of a file, not only at its renames.
    bool atEachChange = false;
    /// The work writes no byte into a file that a link leads to, but renames the links.
    bool sharesKept = false;
    /// The last moment at which a commit had been cut off, or -1.
    int cutOff = -1;
    /// The files that the links lead to lie in a folder of the books, not beside them.
    bool shareWithin = false;

    /// A fresh copy of the books in `folder`, on which `work` is killed in place of its rename `moment`. False when
    /// it lived to its end.
    bool killedAt(int moment, const QString& folder, const Work& work) const
    {
        QDir(folder).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(folder));
        for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files))
            QFile::copy(file.filePath(), QDir(folder).filePath(file.fileName()));
        const QString share = shareOf(folder);
        QDir(share).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(share));
        for (const QString& name : linked) {
            EXPECT_TRUE(QFile::rename(QDir(folder).filePath(name), QDir(share).filePath(name)));
            EXPECT_TRUE(QFile::link(QDir(share).filePath(name), QDir(folder).filePath(name)));
        }
        const pid_t child = forkChecked();
        if (child == 0) {
            Workstation doomed(folder, programPath(), 2);
            std::optional<KilledAtRename> atRename;
            std::optional<FatalDisk> atChange;
            if (atEachChange)
                atChange.emplace(moment);
            else
                atRename.emplace(moment);
            _exit(work(doomed) ? 0 : 1);
        }
        int status = -1;
        waitChecked(child, &status);
        EXPECT_TRUE(WIFEXITED(status)) << status;
        if (WEXITSTATUS(status) == killed) return true;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the work failed of itself";
        return false;
    }

    /// Where the tables of `linked` lie for the copy of the books in `folder`, as on a share.
    QString shareOf(const QString& folder) const
    {
        if (shareWithin) return QDir(folder).filePath("Share");
        return QDir(programPath()).filePath("Share/" + QFileInfo(folder).fileName());
    }
    /// Each file of the share that `folder` links to, with its bytes.
    std::map<QString, QByteArray> sharedFiles(const QString& folder) const
    {
        std::map<QString, QByteArray> files;
        for (const QString& name : linked) files[name] = fileContent(QDir(shareOf(folder)).filePath(name));
        return files;
    }

    /// Kills `work` at each rename in turn; after each, the start's own judging of the folder lets it in, with
    /// nothing staged, and every table opens whole, as before the work or after it; nothing is written into a file
    /// that a table's link leads to. Answers a moment at which a table of the books had been set aside, or -1.
    int killAtEachRename(const Work& work, const std::function<std::pair<int, int>(DataSession&)>& state,
                         std::pair<int, int> before, std::pair<int, int> after)
    {
        const QString folder = QDir(programPath()).filePath("Killed");
        std::map<QString, QByteArray> original;
        for (const QString& name : linked) original[name] = fileContent(QDir(dataPath()).filePath(name));
        int setAside = -1;
        for (int moment = 0;; ++moment) {
            SCOPED_TRACE(moment);
            if (moment > 3'000) {
                ADD_FAILURE() << "the work never ended";
                break;
            }
            const bool cut = killedAt(moment, folder, work);
            if (!existsIn(folder, "jibhist.dbf") && setAside < 0) setAside = moment;
            if (cutOffIn(folder)) cutOff = moment;
            const std::map<QString, QByteArray> shared = sharedFiles(folder);
            EXPECT_EQ(Application::ddProblem(folder), QString());
            EXPECT_EQ(stagedIn(folder), QStringList());
            EXPECT_EQ(cutOffIn(folder), false);
            EXPECT_TRUE(sharedFiles(folder) == shared) << "written through a link";
            if (sharesKept) EXPECT_TRUE(shared == original) << "a file that a link leads to was written";
            Workstation next(folder, programPath(), 3);
            const Directory books(folder);
            for (const QString& file : tableFilesIn(folder)) {
                const Table table = books.open(file);
                if (QFileInfo::exists(QDir(folder).filePath(QFileInfo(file).completeBaseName() + ".CDX")))
                    EXPECT_NO_THROW(table.checkIndex()) << file.toStdString();
            }
            const std::pair<int, int> found = state(next.session);
            EXPECT_TRUE(found == before || found == after) << found.first << " " << found.second;
            if (testing::Test::HasFailure() || !cut) break;
        }
        return setAside;
    }

    /// A commit was cut off in `folder`, and not taken back yet.
    static bool cutOffIn(const QString& folder)
    {
        QFile journal(QDir(folder).filePath("TALVO.LCK"));
        if (!journal.open(QIODevice::ReadOnly)) return false;
        const QByteArray header = journal.read(16);
        return header.size() == 16 && qFromLittleEndian<qint64>(header.constData() + 8) != 0;
    }

    void backUpAndAddTo(const QString& backup, std::pair<int, int>& backedUp, std::pair<int, int>& present);

    /// Answers each message and error that the start shows after the first, which is the test's own.
    void answerTheStartsChecks()
    {
        for (QString next = message(); !next.isEmpty(); next = message()) {
            if (next.startsWith("Method:"))
                expectError(next.left(30));
            else
                expectMessage(next.left(30));
        }
    }

    /// The start on books whose lock file was laid by hand tells `refused` at once, having read a few bytes of it,
    /// and lets the books in for Tools, Index, which sets it aside, keeping no more of it than the books' own files
    /// would give, those that were `laid` beside it aside.
    void startRefusesAndIndexSetsAside(const char* refused, const QStringList& laid)
    {
        qint64 books = 0;
        for (const QFileInfo& own : QDir(dataPath()).entryInfoList(QDir::Files))
            if (!own.fileName().startsWith("TALVO.") && !laid.contains(own.fileName()))
                books += own.size() + own.fileName().size() + 64;
        {
            const JournalReads reads;
            start();
            expectMessage(refused);
            // The start's own checks that follow are told what their tables' opens say, at once.
            answerTheStartsChecks();
            EXPECT_EQ(focused(), "Quick Menu");
            EXPECT_LT(reads.bytes, 64 * 1024);
        }
        menu("Tools > Data Maintenence > Index");
        tick("Vendor");
        press("Index");
        expectMessage("Index is complete.");
        press("Cancel");
        stop();
        EXPECT_LE(QFileInfo(pathIn(dataPath(), "TALVO.JNL")).size(), books);
        EXPECT_FALSE(cutOffIn(dataPath()));
    }

    /// The start on books left by `work` killed at `moment`, and then Change Data Directory to another such copy.
    void startAndChangeTo(int moment, const Work& work)
    {
        const QString first = QDir(programPath()).filePath("Killed1");
        const QString second = QDir(programPath()).filePath("Killed2");
        ASSERT_TRUE(killedAt(moment, first, work));
        ASSERT_TRUE(killedAt(moment, second, work));
        ASSERT_TRUE(cutOffIn(first));
        const bool setAside = !existsIn(first, "jibhist.dbf");
        setup.dataDirectory = first;
        start();
        EXPECT_EQ(caption(), "Talvo 2021          Data Directory - " + first + "/");
        EXPECT_EQ(focused(), "Quick Menu");
        EXPECT_TRUE(existsIn(first, "jibhist.dbf"));
        EXPECT_FALSE(cutOffIn(first));
        EXPECT_EQ(stagedIn(first), QStringList());
        if (setAside)
            EXPECT_EQ(QFileInfo(pathIn(first, "JIBHIST.DBF")).isSymLink(),
                      linked.contains("JIBHIST.DBF", Qt::CaseInsensitive));

        menu("Tools > Change Data Directory");
        press("Find New Directory");
        chooseFile(second);
        EXPECT_EQ(cell(0, "Number", "Companies"), "01");
        press("OK");
        expectMessage("Data Directory has been changed to " + second + "/");
        EXPECT_EQ(stagedIn(second), QStringList());
        stop();
    }
};

std::pair<int, int> mastersOf(DataSession& books)
{
    return {books.table(vendor::table).count(), books.table(cust::table).count()};
}

/// A complete backup in `backup` of the books with one vendor more, and then a vendor and an owner more: the vendors
/// and customers of the backup and of the books.
void CutOffCommits::backUpAndAddTo(const QString& backup, std::pair<int, int>& backedUp, std::pair<int, int>& present)
{
    ASSERT_TRUE(QDir().mkpath(backup));
    addVendor("OLD");
    ASSERT_TRUE(CompleteBackup(session).backUpTo(backup));
    backedUp = mastersOf(session);
    addVendor("NEW");
    addOwner("NEW");
    present = mastersOf(session);
    session.closeTables();
}

TEST_F(CutOffCommits, ARestoreKilledAtAnyRenameLeavesBooksThatTheStartOpensWhole)
{
    const QString backup = QDir(programPath()).filePath("Backup");
    std::pair<int, int> backedUp;
    std::pair<int, int> present;
    ASSERT_NO_FATAL_FAILURE(backUpAndAddTo(backup, backedUp, present));

    const Work restore = [&](Workstation& doomed) { return CompleteBackup(doomed.session).restoreFrom(backup); };
    const int setAside = killAtEachRename(restore, mastersOf, present, backedUp);
    ASSERT_GE(setAside, 0) << "no moment found the ledger's history set aside";
    startAndChangeTo(setAside, restore);

    // Where the way back cannot be taken, the start says so, not that the folder holds no books.
    const QString folder = QDir(programPath()).filePath("Unsettled");
    ASSERT_TRUE(killedAt(setAside, folder, restore));
    std::string body = "X";
    appendLittleEndian<qint64>(body, 8);
    body += "TRAN.DBF";
    std::string header;
    appendLittleEndian<quint64>(header, 7);
    appendLittleEndian<qint64>(header, std::ssize(body));
    appendLittleEndian<quint64>(header, checksumOf(body));
    QFile journal(QDir(folder).filePath("TALVO.LCK"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
    journal.write(QByteArray::fromStdString(header).leftJustified(512, '\0') + QByteArray::fromStdString(body));
    journal.close();
    const QString problem = Application::ddProblem(folder);
    EXPECT_THAT(problem.toStdString(), testing::HasSubstr("cannot be taken: it holds a step that is not known"));
    EXPECT_THAT(problem.toStdString(), testing::Not(testing::HasSubstr("does not contain the required file(s)")));
    setup.dataDirectory = folder;
    start();
    shot("unsettled");
    expectMessage("it holds a step that is not known");
    chooseFile(dataPath());
    EXPECT_EQ(focused(), "Quick Menu");
    stop();

    // Nor where the folder cannot be written: in a process of its own, which sees it mounted for reading only.
    ASSERT_TRUE(killedAt(setAside, folder, restore));
    int said[2];
    ASSERT_EQ(::pipe(said), 0);
    const QByteArray path = QFile::encodeName(folder);
    const pid_t child = forkChecked();
    if (child == 0) {
        ::close(said[0]);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            _exit(2);
        const QByteArray words = Application::ddProblem(folder).toUtf8();
        std::ignore = ::write(said[1], words.constData(), words.size());
        _exit(0);
    }
    ::close(said[1]);
    QByteArray words;
    char part[512];
    for (qint64 got; (got = ::read(said[0], part, sizeof part)) > 0;) words.append(part, got);
    ::close(said[0]);
    int status = -1;
    waitChecked(child, &status);
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no folder can be mounted for reading only here";
    EXPECT_THAT(words.toStdString(), testing::HasSubstr("was cut off, and cannot be taken back here, since its lock "
                                                        "file " +
                                                        path.toStdString() + "/TALVO.LCK cannot be written"));
    EXPECT_FALSE(existsIn(folder, "jibhist.dbf"));
    EXPECT_EQ(Application::ddProblem(folder), QString()) << "where it can be written";
}

// A user may keep tables elsewhere, with links in their place. A commit that replaces such a table renames the link
// itself, and so does its way back; the way back of a commit that wrote into the file a link leads to, in a folder of
// the books, puts the table back in place of the link, never writing through it, so that the file elsewhere keeps
// what the cut-off commit wrote. Through a link out of the books the way back is never taken: the books are let in
// for Tools, Index, with the link and its file as they were.
TEST_F(CutOffCommits, BooksWhoseTablesAreLinksOpenWholeAfterACommitKilledAtAnyChange)
{
    const QString backup = QDir(programPath()).filePath("Backup");
    std::pair<int, int> backedUp;
    std::pair<int, int> present;
    ASSERT_NO_FATAL_FAILURE(backUpAndAddTo(backup, backedUp, present));
    for (const QString& name : QDir(dataPath()).entryList(QDir::Files))
        if (QFileInfo(name).completeBaseName().toUpper() == "VENDOR" || name.toUpper() == "JIBHIST.DBF") linked << name;
    ASSERT_EQ(linked.size(), 3) << linked.join(' ').toStdString();

    const Work restore = [&](Workstation& doomed) { return CompleteBackup(doomed.session).restoreFrom(backup); };
    sharesKept = true;
    const int setAside = killAtEachRename(restore, mastersOf, present, backedUp);
    ASSERT_GE(setAside, 0) << "no moment found the ledger's history set aside";
    startAndChangeTo(setAside, restore);
    ASSERT_FALSE(testing::Test::HasFailure());

    const Work posting = [](Workstation& doomed) {
        MasterFiles(Directory(doomed.workplace.cDataDirectory)).addVendor("LATE");
        return true;
    };
    sharesKept = false;
    atEachChange = true;
    shareWithin = true;
    cutOff = -1;
    killAtEachRename(posting, mastersOf, present, {present.first + 1, present.second});
    ASSERT_GE(cutOff, 0) << "no moment found the posting cut off";
    // Killed as the commit was to be marked done: the books are as before it, and the file elsewhere is as the commit
    // left it, whole, since every page had been written into it and synced.
    startAndChangeTo(cutOff, posting);
    const QString books = QDir(programPath()).filePath("Killed1");
    EXPECT_FALSE(QFileInfo(pathIn(books, vendor::table.fileName())).isSymLink());
    Workstation next(books, programPath(), 3);
    EXPECT_EQ(mastersOf(next.session), present);
    const Table shared = Directory(shareOf(books)).open(vendor::table.fileName());
    EXPECT_NO_THROW(shared.checkIndex());
    EXPECT_EQ(shared.count(), present.first + 1);

    shareWithin = false;
    const QString outside = QDir(programPath()).filePath("Outside");
    ASSERT_TRUE(killedAt(cutOff, outside, posting));
    ASSERT_TRUE(cutOffIn(outside));
    const std::map<QString, QByteArray> sharedBefore = sharedFiles(outside);
    const QString vendors = pathIn(outside, vendor::table.fileName());
    EXPECT_THAT(Application::ddSettle(outside).toStdString(),
                testing::HasSubstr("a link that leads out of the folder, to " + shareOf(outside).toStdString()));
    EXPECT_EQ(Application::ddProblem(outside), QString()) << "let in for Tools, Index";
    EXPECT_TRUE(sharedFiles(outside) == sharedBefore);
    EXPECT_TRUE(QFileInfo(vendors).isSymLink());
    EXPECT_EQ(stagedIn(outside), QStringList());
    setup.dataDirectory = outside;
    start();
    expectMessage("a link that leads out of the folder, to " + shareOf(outside));
    // The start's own checks that follow may not write the books either.
    answerTheStartsChecks();
    EXPECT_EQ(focused(), "Quick Menu");
    stop();
    Directory(outside).setAsideJournal();
    EXPECT_FALSE(cutOffIn(outside));
    EXPECT_TRUE(sharedFiles(outside) == sharedBefore);
    EXPECT_TRUE(QFileInfo(vendors).isSymLink());
}

// No workstation can use a lock file that is not a file of its own, so the start says how to mend it, rather than
// letting the user in to books of which no table opens; done as it says, the books open.
TEST_F(CutOffCommits, ALockFileThatIsNoFileOfItsOwnIsToldWithHowToMendIt)
{
    const QString folder = QDir(programPath()).filePath("Books2");
    const QString lockFile = QDir(folder).filePath("TALVO.LCK");
    const QString elsewhere = QDir(programPath()).filePath("Elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    struct Case {
        const char* name;
        std::function<void()> lay;
        std::string words;
        std::function<void()> mend;
    };
    const auto removeIt = [&] { ASSERT_EQ(::unlink(QFile::encodeName(lockFile).constData()), 0); };
    const std::vector<Case> cases{
        {"a link to the lock file moved elsewhere",
         [&] {
             ASSERT_TRUE(QFile::rename(lockFile, elsewhere + "/TALVO.LCK"));
             ASSERT_TRUE(QFile::link(elsewhere + "/TALVO.LCK", lockFile));
         },
         "put a copy of the file that the link leads to in its place",
         [&] {
             removeIt();
             ASSERT_TRUE(QFile::copy(elsewhere + "/TALVO.LCK", lockFile));
         }},
        {"a link that leads nowhere",
         [&] {
             ASSERT_TRUE(QFile::remove(lockFile));
             ASSERT_TRUE(QFile::link(elsewhere + "/gone", lockFile));
         },
         "remove the link where it leads to no file", removeIt},
        {"a pipe",
         [&] {
             ASSERT_TRUE(QFile::remove(lockFile));
             ASSERT_EQ(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
         },
         "remove TALVO.LCK (or rename it, to keep it); the program makes a new one", removeIt},
        {"another name of the ledger",
         [&] {
             ASSERT_TRUE(QFile::remove(lockFile));
             ASSERT_EQ(::link(QFile::encodeName(pathIn(folder, "TRAN.DBF")).constData(),
                              QFile::encodeName(lockFile).constData()),
                       0);
         },
         "remove TALVO.LCK (or rename it, to keep it)", removeIt},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        QDir(folder).removeRecursively();
        QDir(elsewhere).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(file.filePath(), QDir(folder).filePath(file.fileName())));
        const QByteArray ledger = fileContent(pathIn(folder, "TRAN.DBF"));
        std::ignore = Directory(folder).open("TRAN.DBF");
        ASSERT_TRUE(QFile::exists(lockFile));
        ASSERT_NO_FATAL_FAILURE(tried.lay());
        const QString problem = Application::ddProblem(folder);
        EXPECT_THAT(problem.toStdString(), testing::HasSubstr("the lock file of a folder must be a file of its own"));
        EXPECT_THAT(problem.toStdString(), testing::HasSubstr("Close Talvo 2021 on every workstation"));
        EXPECT_THAT(problem.toStdString(), testing::HasSubstr(tried.words));
        EXPECT_EQ(fileContent(pathIn(folder, "TRAN.DBF")), ledger);
        ASSERT_NO_FATAL_FAILURE(tried.mend());
        EXPECT_EQ(Application::ddProblem(folder), QString());
        EXPECT_EQ(fileContent(pathIn(folder, "TRAN.DBF")), ledger);
    }

    // At the start: told, and another folder chosen.
    QFile::remove(lockFile);
    ASSERT_EQ(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
    setup.dataDirectory = folder;
    start();
    expectMessage("Close Talvo 2021 on every workstation, and remove TALVO.LCK");
    chooseFile(dataPath());
    EXPECT_EQ(focused(), "Quick Menu");
    stop();
}

// A way back laid by hand that would make a table larger than any commit leaves it, or write past that, is no disk's
// fault: the start says that it cannot be taken, changes no file, and lets the books in for Tools, Index, which sets
// it aside.
TEST_F(CutOffCommits, AWayBackPastWhatACommitWritesLetsTheBooksInForToolsIndexAndChangesNoFile)
{
    const QString folder = QDir(programPath()).filePath("Laid");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(file.filePath(), QDir(folder).filePath(file.fileName())));
    const QString vendors = pathIn(folder, vendor::table.fileName());
    const qint64 size = QFileInfo(vendors).size();
    constexpr qint64 fourEiB = qint64{1} << 62;
    const std::string name = vendor::table.fileName().toStdString();
    for (const std::string& step : {fileStep(name, fourEiB, {}), fileStep(name, 100, {{fourEiB, "EVIL"}}),
                                    fileStep(name, size, {{size - 2, "EVIL"}})}) {
        const std::map<QString, QByteArray> before = folderContents(folder);
        QFile lock(pathIn(folder, "TALVO.LCK"));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(lock.write(cutOffJournal(step)), cutOffJournal(step).size());
        lock.close();
        const std::map<QString, QByteArray> laid = folderContents(folder);

        const QString said = Application::ddSettle(folder);
        EXPECT_THAT(said.toStdString(), testing::HasSubstr("Tools, Index"));
        EXPECT_THAT(said.toStdString(), testing::Not(testing::HasSubstr("disk space")));
        EXPECT_EQ(Application::ddProblem(folder), QString()) << "let in for Tools, Index";
        EXPECT_TRUE(folderContents(folder) == laid) << "a file was changed";
        Directory(folder).setAsideJournal();
        EXPECT_EQ(fileContent(vendors), before.at(vendor::table.fileName()));
        EXPECT_EQ(Directory(folder).open(vendor::table.fileName()).count(),
                  Directory(dataPath()).open(vendor::table.fileName()).count());
        QFile::remove(pathIn(folder, "TALVO.JNL"));
    }
}

// A colleague lays a lock file of 64 GiB that takes a few kilobytes of the disk and claims all of it as a way back,
// with the right checksum: the start tells at once that it cannot be taken, having read a few bytes of it, and lets
// the books in for Tools, Index, which sets it aside, keeping no more of it than the books' files would give.
TEST_F(CutOffCommits, AHugeSparseLockFileIsRefusedAtOnceAsTheBooksOpenAndToolsIndexSetsItAside)
{
    session.closeTables();
    ASSERT_TRUE(laySparseJournal(pathIn(dataPath(), "TALVO.LCK"), qint64{64} << 30));
    startRefusesAndIndexSetsAside(
        "cannot be taken: it is 68719476224 bytes long, while a commit can write no more than", {});
}

// A colleague lays in the books a sparse file of 64 GiB and one of 1 GiB, and a lock file whose right checksum claims
// the smaller one back whole, all of it a few blocks of the disk: the start refuses it at once, having read a few bytes
// of it, and Tools, Index keeps no more of it than the books' own files would give.
TEST_F(CutOffCommits, SparseFilesAndAClaimOfThemLaidInTheBooksAreRefusedAtOnceAsTheBooksOpen)
{
    session.closeTables();
    const QStringList laid{"HUGE.DAT", "LARGE.DAT"};
    for (const auto& [name, size] : {std::pair{"HUGE.DAT", qint64{64} << 30}, {"LARGE.DAT", qint64{1} << 30}}) {
        QFile sparse(pathIn(dataPath(), name));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(size));
    }
    ASSERT_TRUE(laySparseClaim(pathIn(dataPath(), "TALVO.LCK"), "LARGE.DAT", qint64{1} << 30));
    startRefusesAndIndexSetsAside("cannot be taken: it is 1073741874 bytes long, while a commit can write no more than",
                                  laid);
}

// A conversion cut off as its books were taking a folder's place is finished wherever the folder is chosen, not only
// at the start of the program in it, where its token proves the mark; a folder that holds a work folder's mark is
// let in, in words that say what the mark is.
TEST_F(CutOffCommits, ChangeDataDirectoryFinishesAConversionCutOffAsItsBooksTookTheFoldersPlace)
{
    // As a conversion killed right after it swapped the folders leaves them: the new books in the user's folder,
    // marked as taking its place, and what the folder held before at the work folder's name.
    const QString converted = QDir(programPath()).filePath("Converted");
    ASSERT_TRUE(QDir().mkpath(converted) && QDir().mkpath(converted + "-converting"));
    for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(file.filePath(), QDir(converted).filePath(file.fileName())));
    // A mark names the folder that it lies in by device and file number (and the one whose place it takes).
    const auto named = [](const QString& folder) {
        struct stat status {};
        EXPECT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
        return QByteArray::number(status.st_dev) + ':' + QByteArray::number(status.st_ino);
    };
    // And the token that the conversion kept in the folder whose place the books took, which the mark holds too.
    const QByteArray token = "00112233445566778899aabbccddeeff";
    const QString work = QDir(programPath()).filePath("Other-converting");
    ASSERT_TRUE(QDir().mkpath(work));
    for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(file.filePath(), QDir(work).filePath(file.fileName())));
    for (const auto& [path, bytes] :
         {std::pair{converted + "/REPLACING.RUN",
                    "talvo " + named(converted) + ' ' + named(converted + "-converting") + ' ' + token + '\n'},
          std::pair{converted + "-converting/REPLACED.RUN",
                    "talvo " + named(converted + "-converting") + ' ' + token + '\n'},
          std::pair{converted + "-converting/notes.txt", QByteArray("the user's notes")},
          std::pair{work + "/CONVERTING.RUN", "talvo " + named(work) + '\n'}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    menu("Tools > Change Data Directory");
    press("Find New Directory");
    // The work folder's mark only tells, and its books open.
    chooseFile(work);
    expectMessage("This directory holds the mark of a conversion that was making books here or putting them in "
                  "place when it was cut off, so they may not be finished.  Convert the earlier edition's books "
                  "again with Tools, Convert a Veldmarsh Orvantis Edition Data Directory, or choose another "
                  "directory.");
    EXPECT_EQ(cell(0, "Number", "Companies"), "01");
    press("Find New Directory");
    chooseFile(converted);
    EXPECT_EQ(cell(0, "Number", "Companies"), "01");
    press("OK");
    expectMessage("Data Directory has been changed to " + converted + "/");
    EXPECT_EQ(fileContent(converted + "/notes.txt"), "the user's notes");
    EXPECT_FALSE(QFileInfo::exists(converted + "/REPLACING.RUN"));
    EXPECT_FALSE(QFileInfo::exists(converted + "-converting"));
    EXPECT_FALSE(QFileInfo::exists(converted + "/REPLACED.RUN"));
    EXPECT_TRUE(QFileInfo::exists(work + "/CONVERTING.RUN"));

    // Chosen from the list of previous directories, a folder is refused in the same words.
    const QString lockFile = dataPath() + "/TALVO.LCK";
    ASSERT_TRUE(QFile::remove(lockFile));
    ASSERT_EQ(::mkfifo(QFile::encodeName(lockFile).constData(), 0600), 0);
    menu("Tools > Change Data Directory");
    choose("Previous Directories", dataPath());
    expectMessage("\n\nFile '" + lockFile +
                  "' is no plain file but a pipe or a device, and the lock file of a folder must be a file of its "
                  "own.\nClose Talvo 2021 on every workstation, and remove TALVO.LCK");
    press("OK");
    expectMessage("has not been changed.");
    ASSERT_TRUE(QFile::remove(lockFile));
}

// A colleague who may write the shared books lays a conversion's marks there, naming a private folder of the user's
// beside them: the start says what it found, opens the books, and leaves that folder whole.
TEST_F(CutOffCommits, AConversionsMarkThatAnotherUserLaidInTheBooksIsToldAndKeepsNobodyOut)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    session.closeTables();
    const QString beside = dataPath() + "-converting";
    putFile(beside + "/TRAN.DBF", "the user's ledger");
    putFile(beside + "/VENDOR.DBF", "the user's vendors");
    putFile(beside + "/letter.txt", "a private letter");
    ::chmod(QFile::encodeName(beside).constData(), 0700);
    ::chmod(QFile::encodeName(programPath()).constData(), 0755);
    ASSERT_TRUE(desks::letWrite(dataPath()));
    const auto kept = folderContents(beside);
    const QByteArray books = desks::identityText(dataPath());
    const QByteArray named = desks::identityText(beside);
    constexpr char unproven[] = "/REPLACING.RUN says that a conversion was putting its books in place there";
    constexpr char cutOff[] = "This directory holds the mark of a conversion that was making books here";
    for (const auto& [mark, bytes, words] :
         {std::tuple{"REPLACING.RUN", "talvo " + books + ' ' + named + '\n', unproven},
          std::tuple{"REPLACING.RUN", "talvo " + books + ' ' + named + " 0123456789abcdef0123456789abcdef\n", unproven},
          std::tuple{"CONVERTING.RUN", "talvo " + books + '\n', cutOff}}) {
        SCOPED_TRACE(bytes.toStdString());
        const QString laid = dataPath() + '/' + mark;
        ASSERT_EQ(desks::asDesk(desks::deskA, [&] { return desks::layFile(laid, bytes); }), "");
        start();
        expectMessage(words);
        EXPECT_EQ(focused(), "Quick Menu");
        stop();
        EXPECT_EQ(folderContents(beside), kept);
        EXPECT_EQ(fileContent(laid), bytes);
        ASSERT_TRUE(QFile::remove(laid));
    }
}

TEST_F(CutOffCommits, AnIndexWithPackKilledAtAnyRenameLeavesBooksThatTheStartOpensWhole)
{
    addVendor("A");
    addVendor("B");
    session.update(vendor::table, vendor::number == "A", [](Record& row) { row.setDeleted(true); });
    const std::pair<int, int> present = mastersOf(session);
    const std::pair<int, int> packed{present.first - 1, present.second};
    session.closeTables();

    const Work pack = [](Workstation& doomed) {
        IndexPack rebuild(doomed.session);
        rebuild.bPack = true;
        return rebuild.index("ALL");
    };
    const int setAside = killAtEachRename(pack, mastersOf, present, packed);
    ASSERT_GE(setAside, 0) << "no moment found the ledger's history set aside";
    startAndChangeTo(setAside, pack);
}

}  // namespace
}  // namespace talvo
