/*
 * Puts the table library through failed, torn and lost writes, killed and competing processes,
 * damaged files and unusable journals, and checks that the books then hold a whole state or that
 * an error is reported. FaultyDisk installs itself as the Disk in use and counts changes down to
 * the one that goes wrong; expectOldOrNew repeats an action for each such count on a fresh copy
 * and compares what the reopened folder shows with the states before and after. Tests with
 * competing or killed processes fork through startWriter. The last tests lay hand-made journals in
 * TALVO.LCK and open the folder over them.
 */
#include "fixture.h"

#include "support/child_checks.h"
#include "support/printers.h"
#include "xbase/bytes.h"
#include "xbase/files/file.h"

#include <QDir>

#include <csignal>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace talvo {
namespace {

enum class Mishap {
    DiskFull,  ///< One call fails.
    Crash,     ///< That call is torn, and none follows.
    PowerCut,  ///< Likewise, and files may lose what was not synced.
};

/// Goes wrong at its `failingCall`th change of a file.
class FaultyDisk : public Disk {
public:
    // Takes effect at once and until destroyed, so two of these must not overlap. `failingCall`
    // counts from 0: with 2, two changes go through and the third goes wrong.
    FaultyDisk(Mishap mishap, int failingCall) : mishap_(mishap), callsLeft_(failingCall) { Disk::use(this); }
    ~FaultyDisk() override { Disk::use(nullptr); }

    // The count drops below zero at the failing call, so false means the action finished before
    // the mishap was due.
    bool hasFailed() const { return callsLeft_ < 0; }

    // For a power cut, puts about half of the files with unsynced changes back to their earlier
    // bytes. Each file is drawn on its own, since one may reach the disk while another does not. A
    // path that no longer exists is skipped, as writing it would bring back a file that was
    // renamed or removed.
    void loseUnsyncedWrites(std::mt19937& random) const
    {
        for (const auto& [path, synced] : syncedBytes_) {
            if (mishap_ == Mishap::PowerCut && random() % 2 == 0 && QFile::exists(path)) writeFile(path, synced);
        }
    }

    qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes) override
    {
        noteUnsynced(path);
        // Must be read before fails() lowers the count. A failing write of 1300 bytes leaves its
        // first 512 in the file and still returns -1; one of 512 bytes or fewer leaves nothing.
        const bool isTorn = callsLeft_ == 0 && bytes.size() > sector;
        if (isTorn) Disk::write(path, descriptor, offset, bytes.substr(0, sector));
        return fails() ? -1 : Disk::write(path, descriptor, offset, bytes);
    }
    int truncate(const QString& path, int descriptor, Offset size) override
    {
        noteUnsynced(path);
        return fails() ? -1 : Disk::truncate(path, descriptor, size);
    }
    int sync(const QString& path, int /*descriptor*/) override
    {
        // A sync counts as a change and can fail too. When it succeeds, the remembered bytes are
        // dropped, so a later power cut keeps what the file holds now. The real sync is not
        // called, as the loss is played out by loseUnsyncedWrites.
        if (fails()) return -1;
        syncedBytes_.erase(path);
        return 0;
    }
    int rename(const QString& from, const QString& to) override { return fails() ? -1 : Disk::rename(from, to); }
    int remove(const QString& path) override { return fails() ? -1 : Disk::remove(path); }
    int renameAt(int folder, const QString& from, const QString& to) override
    {
        return fails() ? -1 : Disk::renameAt(folder, from, to);
    }
    int removeAt(int folder, const QString& path) override { return fails() ? -1 : Disk::removeAt(folder, path); }

private:
    static constexpr size_t sector = 512;

    bool fails()
    {
        --callsLeft_;
        errno = ENOSPC;
        // With `failingCall` 0 the first call brings the count to -1 and fails. A full disk fails
        // at exactly -1, so the calls that undo the change afterwards go through; after a crash or
        // power cut every later call fails as well.
        return mishap_ == Mishap::DiskFull ? callsLeft_ == -1 : callsLeft_ < 0;
    }
    // Runs before the change itself, and keeps the bytes already remembered: a second unsynced
    // write must not replace them with contents that were not synced either.
    void noteUnsynced(const QString& path)
    {
        if (!syncedBytes_.contains(path)) syncedBytes_[path] = bytesOf(path);
    }

    Mishap mishap_;
    int callsLeft_;
    std::map<QString, QByteArray> syncedBytes_;
};

// Takes the files directly in `from`, not its subfolders. QFile::copy does not overwrite, so `to`
// is expected to be empty.
void copyFolder(const QString& from, const QString& to)
{
    for (const QString& name : QDir(from).entryList(QDir::Files)) QFile::copy(from + '/' + name, to + '/' + name);
}

// Opens the folder anew, which is when a change that was cut off gets undone. Joining both tables
// in one string lets a single comparison catch a transaction that reached just one of them.
QString contentsOfBoth(const QString& path)
{
    const Directory books(path);
    return contentsOf(books.open("ITEM")) + contentsOf(books.open("OTHER"));
}

void changeBothTables(const Directory& books)
{
    // The fixed seed makes each run write the same rows; otherwise the result on one copy could
    // not be compared with that on another.
    std::mt19937 random(5);
    Transaction change(books);
    for (Table table : {books.open("ITEM"), books.open("OTHER")}) {
        // Updates the six rows 1, 8, 15, 22, 29 and 36, then appends 40 new ones, so that the
        // transaction both overwrites old bytes and lengthens the files.
        for (int id = 1; id <= 40; id += 7) {
            Record row = table.read(id);
            table.update(scramble(row, random));
        }
        for (int id = 1001; id <= 1040; ++id) {
            Record row = item::row(id);
            table.append(scramble(row, random));
        }
    }
    change.commit();
}

void packATable(const Directory& books)
{
    books.open("ITEM", Access::Exclusive).pack();
}

class Safety : public TableTest {
protected:
    /// Does `act` on a fresh copy of the books for each call at which `mishap` can strike.
    void expectOldOrNew(const std::function<void(const Directory&)>& act, Mishap mishap)
    {
        // The two allowed outcomes: the books as they stand, and a copy on which the action ran
        // undisturbed. If they were equal, the checks below would prove nothing.
        const QString before = contentsOfBoth(folder.path());
        const QTemporaryDir unharmed;
        copyFolder(folder.path(), unharmed.path());
        act(Directory(unharmed.path()));
        const QString after = contentsOfBoth(unharmed.path());
        ASSERT_NE(before, after);

        // Moves the mishap one call later each time and ends with the first run that finishes
        // before it is due. A failed check stops the loop too.
        for (int call = 0; !HasFailure(); ++call) {
            SCOPED_TRACE(testing::Message() << "mishap " << static_cast<int>(mishap) << " at call " << call);
            const QTemporaryDir books;
            copyFolder(folder.path(), books.path());
            std::optional<TableFault> fault;
            {
                // The inner block ends the faulty disk before the books are read again, so that
                // the recovery on reopening works with a disk that does not fail.
                const FaultyDisk disk(mishap, call);
                fault = faultOf([&] { act(Directory(books.path())); });
                if (!disk.hasFailed()) {
                    // Guards against an action that hardly touches the disk: at least calls 0 to 5
                    // must have been struck.
                    EXPECT_GT(call, 5);
                    return;
                }
                disk.loseUnsyncedWrites(random);
            }
            const QString found = contentsOfBoth(books.path());
            // No error means the change was promised, so even a power cut must leave the new
            // state. A full disk leaves the process alive to undo its work, so the old state is
            // required. After a crash or power cut either state will do, since the commit may have
            // been complete before the error.
            if (!fault)
                EXPECT_TRUE(found == after) << "reported as done, but it is not";
            else if (mishap == Mishap::DiskFull)
                EXPECT_TRUE(found == before && fault == TableFault::DiskFull) << "reported as failed, but not undone";
            else
                EXPECT_TRUE(found == before || found == after) << "half done";
        }
    }
};

TEST_F(Safety, AMishapAtAnyWriteLeavesTheOldStateOrTheNew)
{
    // The row marked as deleted gives packATable something to remove.
    Record marked = items(60).read(9).setDeleted(true);
    directory.open("ITEM").update(marked);
    items(60, "OTHER");
    // The power cut needs real sync calls, as FaultyDisk learns from them which bytes would
    // survive.
    skipDiskSyncs(false);
    // PowerCut stands twice because the files that lose their writes are drawn at random, and a
    // second pass draws anew.
    for (const Mishap mishap : {Mishap::DiskFull, Mishap::Crash, Mishap::PowerCut, Mishap::PowerCut}) {
        expectOldOrNew(changeBothTables, mishap);
        expectOldOrNew(packATable, mishap);
    }
}

/// Adds the next row to both tables, `times` times, in a process of its own.
pid_t startWriter(const QString& path, int times)
{
    const pid_t child = forkChecked();
    // The parent gets the child's id and must wait for it. The child leaves through _exit on both
    // paths, so it neither returns into the test nor runs the destructors of objects copied from
    // the parent.
    if (child != 0) return child;
    try {
        const Directory books(path);
        for (int done = 0; done < times; ++done) {
            // Opened before the count is read: the new row's number is the count plus one, and two
            // writers reading the same count would add the same number.
            Transaction adding(books);
            const Record row = item::row(books.open("ITEM").count() + 1).set(item::note, QString(700, 'x'));
            books.open("ITEM").append(row);
            books.open("OTHER").append(row);
            adding.commit();
        }
    } catch (...) {
        _exit(1);
    }
    _exit(0);
}

TEST_F(Safety, AKilledProcessLeavesWholeTransactions)
{
    items();
    items(0, "OTHER");
    for (int round = 0; round < 40; ++round) {
        const int before = directory.open("ITEM").count();
        // Far more rows than fit in the time, so the writer is still busy when it is killed.
        const pid_t writer = startWriter(folder.path(), 1'000'000);
        while (directory.open("ITEM").count() == before) ASSERT_EQ(waitChecked(writer, nullptr, WNOHANG), 0);
        // Waits first for one row to arrive, then up to 5 ms more, so that the kill lands at
        // varying points of a transaction.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 5000));
        kill(writer, SIGKILL);
        // Reaps the writer, so that it is certainly gone before the tables are compared.
        waitChecked(writer, nullptr);
        ASSERT_TRUE(contentsOf(directory.open("ITEM")) == contentsOf(directory.open("OTHER")));
    }
}

TEST_F(Safety, FourWritersLoseNoRowAndAReaderNeverSeesHalfATransaction)
{
    const Table first = items();
    const Table second = items(0, "OTHER");
    std::vector<pid_t> writers;
    for (int count = 0; count < 4; ++count) writers.push_back(startWriter(folder.path(), 150));

    for (const pid_t writer : writers) {
        int status = 0;
        while (waitChecked(writer, &status, WNOHANG) == 0) {
            // Holds both counts to one moment; without the lock, a commit between the two calls
            // would make them differ though nothing is wrong.
            const ReadLock moment(directory);
            EXPECT_EQ(first.count(), second.count());
        }
        EXPECT_EQ(status, 0);
    }
    // Four writers with 150 rows each, starting from empty tables.
    EXPECT_EQ(first.count(), 600);
    expectTagsInOrder(first);
}

TEST_F(Safety, AWaitForALockEndsInAnError)
{
    struct Impatient : Disk {
        std::chrono::milliseconds patience() const override { return std::chrono::milliseconds(50); }
    } impatient;
    items();
    const Transaction holding(directory);
    Disk::use(&impatient);
    // The transaction above keeps the lock while another user tries to append. The thread is
    // joined before the disk is reset, as `impatient` must stay in use until the wait has run out.
    std::thread([&] {
        EXPECT_EQ(faultOf([&] { otherUser.open("ITEM").append(item::row(1)); }), TableFault::InUse);
    }).join();
    Disk::use(nullptr);
}

TEST_F(Safety, DamagedFilesGiveErrorsAndNoCrash)
{
    items(300);
    const QStringList names = QDir(folder.path()).entryList({"ITEM.*"});
    int errors = 0;
    for (int round = 0; round < 600; ++round) {
        const QTemporaryDir books;
        copyFolder(folder.path(), books.path());
        const QString path = books.filePath(names[round % names.size()]);
        QByteArray bytes = bytesOf(path);
        // Headers are small, and where damage tells most.
        const qsizetype reach = random() % 2 == 0 ? std::min<qsizetype>(bytes.size(), 1600) : bytes.size();
        // Overwrites 1 to 12 random bytes; one time in six the file is then also cut to a random
        // shorter length, possibly to nothing.
        for (unsigned hits = 1 + random() % 12; hits > 0; --hits) bytes[random() % reach] = static_cast<char>(random());
        if (random() % 6 == 0) bytes.truncate(random() % bytes.size());
        writeFile(path, bytes);

        const std::function<void(Table)> acts[]{[](const Table& table) { contentsOf(table); },
                                                [](const Table& table) { table.findAll("name", {"01"}); },
                                                [](const Table& table) { table.last("day"); },
                                                [&](Table table) {
                                                    for (int id = 301; id < 330; ++id)
                                                        table.append(item::row(id).set(item::note, "note"));
                                                    Record row = table.read(1 + random() % 300);
                                                    table.update(scramble(row, random));
                                                }};
        // The actions run in turn on the same damaged copy, each opening it afresh. Just the
        // library's own Error is caught, so any other exception fails the test.
        for (const auto& act : acts) {
            try {
                act(Directory(books.path()).open("ITEM"));
            } catch (const Error&) {
                ++errors;
            }
        }
    }
    // Of 2400 attempts, more than 100 must report an error, which shows that the damage does reach
    // the code that reads the files.
    EXPECT_GT(errors, 100);
}

TEST_F(Safety, AWayBackThatCannotBeTakenIsRefusedInWordsAndToolsSetItAside)
{
    items(3);
    const QString lockFile = file("TALVO.LCK");
    // Writes a name as its length in eight bytes and then its text: "ITEM.DBF" gets the length 8.
    const auto name = [](std::string& body, const std::string& text) {
        appendLittleEndian<qint64>(body, std::ssize(text));
        body += text;
    };
    std::string outside = "F";
    name(outside, "../ITEM.DBF");
    appendLittleEndian<qint64>(outside, 0), appendLittleEndian<qint64>(outside, 0);
    // Ends after the name, without the two numbers that follow it in `outside`.
    std::string cutShort = "F";
    name(cutShort, "ITEM.DBF");
    std::string unknown = "X";
    name(unknown, "ITEM.DBF");
    // A link whose file the way back cannot read to put it back: to a pipe, a folder, or nothing.
    const QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath("precious.txt");
    writeFile(victim, "precious");
    ASSERT_EQ(::mkfifo(QFile::encodeName(elsewhere.filePath("pipe")).constData(), 0600), 0);
    // Also lays the link in the books as a side effect, so the pipe and the folder it may lead to
    // are made before the list of journals is built.
    const auto linkedTo = [&](const QString& table, const QString& target) {
        EXPECT_TRUE(QFile::link(elsewhere.filePath(target), file(table)));
        return fileStep(table.toStdString(), 4, {{0, "EVIL"}});
    };
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir("folder"));
    const std::string pipe = fileStep("PIPE.DBF", 0, {});
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("PIPE.DBF")).constData(), 0600), 0);
    const std::vector<std::pair<std::string, std::string>> journals{
        {outside, "names a file outside the folder (../ITEM.DBF)"},
        {cutShort, "is cut short"},
        {unknown, "holds a step that is not known"},
        {pipe, "names PIPE.DBF, which is no plain file"},
        {linkedTo("TOPIPE.DBF", "pipe"), "names TOPIPE.DBF, a link that leads to no plain file"},
        {linkedTo("TOFOLDER.DBF", "folder"), "names TOFOLDER.DBF, a link that leads to no plain file"},
        {linkedTo("NOWHERE.DBF", "gone"),
         "names NOWHERE.DBF, a link that leads to no plain file (to " + elsewhere.filePath("gone").toStdString() + ")"},
    };
    const QByteArray sound = bytesOf(file("ITEM.DBF"));
    QByteArray journal;
    for (const auto& [body, words] : journals) {
        SCOPED_TRACE(words);
        journal = cutOffJournal(body);
        writeFile(lockFile, journal);

        const Directory books(folder.path());
        EXPECT_THAT([&] { contentsOf(books.open("ITEM")); },
                    testing::ThrowsMessage<TableError>(testing::AllOf(
                        testing::HasSubstr(words), testing::HasSubstr("Restore the books from the backup"),
                        testing::HasSubstr("Tools, Index"))));
        // A refused journal must not have changed the table, not even in part.
        EXPECT_EQ(bytesOf(file("ITEM.DBF")), sound);
        ASSERT_TRUE(books.journalProblem());
        books.setAsideJournal();
        EXPECT_FALSE(books.journalProblem());
        EXPECT_EQ(idsOf(books.open("ITEM")), (std::vector{1, 2, 3}));
        // The kept file holds the journal's body without its header, and takes the place of the
        // one kept in the round before.
        EXPECT_EQ(bytesOf(file("TALVO.JNL")), QByteArray::fromStdString(body));
        EXPECT_EQ(bytesOf(victim), "precious");
    }

    // A folder laid at the name of the kept way back is kept, and the way back goes beside it.
    ASSERT_TRUE(QFile::remove(file("TALVO.JNL")));
    ASSERT_TRUE(QDir(folder.path()).mkpath("TALVO.JNL/inside"));
    writeFile(lockFile, journal);
    const Directory books(folder.path());
    ASSERT_TRUE(books.journalProblem());
    books.setAsideJournal();
    EXPECT_FALSE(books.journalProblem());
    // The body starts after a header of 512 bytes.
    EXPECT_EQ(bytesOf(file("TALVO.1.JNL")), journal.mid(512));
    EXPECT_TRUE(QFileInfo(file("TALVO.JNL/inside")).isDir());
}

// A table that is a link to another file of the books: the way back puts the table back in its place, and never
// writes through the link into the file it leads to, which a journal laid in the folder could name.
TEST_F(Safety, AWayBackReplacesATableThatIsALinkAndNeverWritesThroughIt)
{
    items(3);
    const QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(folder.path()).mkdir("Share"));
    const QString victim = file("Share/precious.txt");
    writeFile(victim, "precious");
    ASSERT_TRUE(QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(victim, file("LINKED.DBF")));
    // The step gives the file's old length and the bytes to put back by offset: "precious" cut to
    // 6 is "precio", and "EVIL" at offset 2 makes it "prEVIL".
    writeFile(file("TALVO.LCK"), cutOffJournal(fileStep("LINKED.DBF", 6, {{2, "EVIL"}})));

    EXPECT_FALSE(Directory(folder.path()).journalProblem());
    EXPECT_EQ(idsOf(Directory(folder.path()).open("ITEM")), (std::vector{1, 2, 3}));
    EXPECT_EQ(bytesOf(victim), "precious");
    EXPECT_FALSE(QFileInfo(file("LINKED.DBF")).isSymLink());
    EXPECT_EQ(bytesOf(file("LINKED.DBF")), "prEVIL");
    struct stat status {};
    // lstat looks at the entry itself, where stat would follow a link.
    ASSERT_EQ(::lstat(QFile::encodeName(file("LINKED.DBF")).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u) << "no more open to others than the file it came from";
    // No temporary files may stay behind. QDir::System also lists links that lead nowhere.
    EXPECT_EQ(QDir(folder.path()).entryList({"*.talvo-*"}, QDir::Files | QDir::System), QStringList());

    // A commit cut off as it replaced a table that is a link leading nowhere: the link is put back as it stands.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("gone"), file("GONE.DBF.talvo-old")));
    writeFile(file("GONE.DBF"), "staged");
    // The steps stand in the order of undoing: the staged file first leaves the table's name, then
    // the old link returns to it. The other way round, the link would be moved off again.
    writeFile(file("TALVO.LCK"), cutOffJournal(renameStep("GONE.DBF.talvo-new", "GONE.DBF") +
                                               renameStep("GONE.DBF", "GONE.DBF.talvo-old")));
    EXPECT_FALSE(Directory(folder.path()).settle());
    EXPECT_EQ(QFile::symLinkTarget(file("GONE.DBF")), elsewhere.filePath("gone"));
    EXPECT_EQ(QDir(folder.path()).entryList({"GONE.*"}, QDir::Files | QDir::System), QStringList{"GONE.DBF"});
}

// The lock file is one that anyone who can write in the folder may lay, of any size: a way back is read a piece at a
// time, so that a huge one is never held in memory whole. Past what a commit could write for these files, it is
// refused in words, and set aside by Tools, Index.
TEST_F(Safety, AHugeWayBackIsReadAPieceAtATime)
{
    items(3);
    const QString lockFile = file("TALVO.LCK");
    // 1.25 GiB, which is more than the 1 GiB of address space the child gets below.
    constexpr qint64 size = qint64{5} << 28;
    std::string header;
    appendLittleEndian<quint64>(header, 7);
    // The length of the body, which is the file's size less the header, so that the header agrees
    // with the file.
    appendLittleEndian<qint64>(header, size - 512);
    appendLittleEndian<quint64>(header, 12345);
    writeFile(lockFile, QByteArray::fromStdString(header).leftJustified(512, '\0'));
    // Lengthens the file with zeros, without building them in memory.
    ASSERT_TRUE(QFile(lockFile).resize(size));
    // The memory limit would bind the rest of the test run too, so it is set in a child. Its exit
    // code tells what went wrong: 1 the table opened, 2 other words, 3 wrong rows, 4 setting aside
    // or reopening threw.
    const pid_t child = forkChecked();
    if (child == 0) {
        // Far less memory than the way back would take.
        const rlimit limit{qint64{1} << 30, qint64{1} << 30};
        ::setrlimit(RLIMIT_AS, &limit);
        const Directory books(folder.path());
        try {
            std::ignore = books.open("ITEM");
            _exit(1);
        } catch (const TableError& refused) {
            if (!refused.message().contains("while a commit can write no more than")) _exit(2);
        }
        try {
            books.setAsideJournal();
            _exit(idsOf(books.open("ITEM")) == std::vector{1, 2, 3} ? 0 : 3);
        } catch (...) {
            _exit(4);
        }
    }
    int status = 0;
    ASSERT_EQ(waitChecked(child, &status), child);
    // Tells a child that ended by itself from one killed by a signal, for which the exit code
    // means nothing.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace talvo
