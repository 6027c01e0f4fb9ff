// Two workstations on one volume of a network file system, each through a client of its own: what one saves, the
// other sees before it saves, whatever the other's client may have cached.
#include "fixture.h"

#include "base/machine.h"
#include "support/child_checks.h"
#include "support/fatal_disk.h"
#include "support/file_server.h"
#include "support/journal_reads.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <set>
#include <sys/wait.h>
#include <thread>

namespace talvo {
namespace {

using namespace std::chrono_literals;

/// Desk A's entries are numbered from 100,000, desk B's from 200,000.
constexpr int deskA = 100'000;
constexpr int deskB = 200'000;

class NetworkShare : public testing::Test {
protected:
    NetworkShare() { skipDiskSyncs(false); }

    /// Serves the volume, with the client's caches of the volume on or off, and mounts it twice with `options`. Where
    /// the test is skipped, it must return at once: the mounts are none, and a `Directory` of none is the working one.
    void serve(bool volumeCaches, const QStringList& options) { serve(volumeCaches, options, options); }
    /// Likewise, desk A's mount with `optionsA` and desk B's with `optionsB`; the tables are made through B.
    void serve(bool volumeCaches, const QStringList& optionsA, const QStringList& optionsB,
               FileServer::Point pointA = FileServer::Point::Absolute)
    {
        if (server.whyNot()) GTEST_SKIP() << "No network file system can be tried here: " << *server.whyNot();
        if (!volumeCaches) {
            for (const QString& cache : FileServer::volumeCaches)
                ASSERT_TRUE(server.set(cache, "off")) << server.said();
        }
        const std::optional<QString> first = server.mount("a", optionsA, pointA);
        const std::optional<QString> second = server.mount("b", optionsB);
        if (!first || !second) GTEST_SKIP() << "FUSE would not mount the volume here: " << server.said();
        mountA = *first;
        mountB = *second;
        Directory books(mountB);
        books.create("ITEM", item::schema(), item::tags());
        books.create("OTHER", item::schema(), item::tags());
    }

    /// A fresh process that saves the entries `first` to `first + count - 1` through `mount`, each in a transaction
    /// of its own that writes both tables, and notes each as soon as its save returns; it dies in place of its change
    /// of a file numbered `diesAt`, if that is given.
    pid_t startDesk(const QString& mount, int first, int count, std::optional<int> diesAt = {})
    {
        const QString notes = log.filePath(QString("saved-%1").arg(first));
        const pid_t child = forkChecked();
        if (child != 0) return child;
        server.forgetInChild();
        QFile saved(notes);
        saved.open(QIODevice::Append);
        std::optional<FatalDisk> dying;
        if (diesAt) dying.emplace(*diesAt);
        try {
            const Directory books(mount);
            for (int id = first; id < first + count; ++id) {
                Transaction saving(books);
                const Record row = item::row(id, QString::number(id)).set(item::note, QString(700, 'x'));
                books.open("ITEM").append(row);
                books.open("OTHER").append(row);
                saving.commit();
                saved.write(QByteArray::number(id) + '\n');
                saved.flush();
            }
        } catch (const Error& error) {
            saved.write("refused: " + error.message().toUtf8() + '\n');
            saved.flush();
            _exit(1);
        }
        _exit(0);
    }

    void expectDone(pid_t desk)
    {
        int status = -1;
        waitChecked(desk, &status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << refusals().toStdString();
    }

    /// The entries whose save returned, and what was refused.
    std::set<int> returned() const
    {
        std::set<int> ids;
        for (const QString& name : QDir(log.path()).entryList({"saved-*"})) {
            QFile file(log.filePath(name));
            file.open(QIODevice::ReadOnly);
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.toInt() > 0) ids.insert(line.toInt());
        }
        return ids;
    }
    QString refusals() const
    {
        QString found;
        for (const QString& name : QDir(log.path()).entryList({"saved-*"})) {
            QFile file(log.filePath(name));
            file.open(QIODevice::ReadOnly);
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.startsWith("refused")) found += QString::fromUtf8(line) + '\n';
        }
        return found;
    }

    /// Through `mount`: every returned save there once, both tables alike, every index agreeing with its table.
    void expectEverySaveOnce(const QString& mount)
    {
        const Directory books(mount);
        const Table entries = books.open("ITEM");
        const std::vector<int> ids = idsOf(entries);
        const std::set<int> distinct(ids.begin(), ids.end());
        EXPECT_EQ(distinct.size(), ids.size()) << "an entry saved twice";
        EXPECT_GE(ids.size(), returned().size());
        for (const int id : returned()) EXPECT_TRUE(distinct.contains(id)) << "entry " << id << " was lost";
        EXPECT_EQ(contentsOf(entries), contentsOf(books.open("OTHER"))) << "half a save";
        expectTagsInOrder(entries);
        expectTagsInOrder(books.open("OTHER"));
    }

    /// The first words of the refusal where the client of `mount` answers from its cache, since `why`.
    static std::string refusalThrough(const QString& mount, const std::string& why)
    {
        return "The books in '" + mount.toStdString() +
               "' may only be read on this workstation: they lie on a network file system (fuse.glusterfs) whose "
               "client here answers from its cache, since " +
               why;
    }
    static constexpr char mountedPlainly[] =
        "it was mounted without direct-io-mode=enable, attribute-timeout=0, entry-timeout=0 and negative-timeout=0";

    const QTemporaryDir folder;
    const QTemporaryDir log;
    FileServer server{folder.path()};
    QString mountA;
    QString mountB;
};

TEST_F(NetworkShare, WithTheClientsCachesOffNoSaveIsLostInTurnAtOnceOrWhenADeskIsKilled)
{
    ASSERT_NO_FATAL_FAILURE(serve(false, FileServer::uncachedMount));
    if (IsSkipped()) return;

    // In turn, each save by a fresh process of its desk.
    for (int turn = 0; turn < 12; ++turn)
        expectDone(startDesk(turn % 2 ? mountB : mountA, (turn % 2 ? deskB : deskA) + turn, 1));
    ASSERT_NO_FATAL_FAILURE(expectEverySaveOnce(mountB));

    // At once.
    const pid_t a = startDesk(mountA, deskA + 1'000, 60);
    const pid_t b = startDesk(mountB, deskB + 1'000, 60);
    expectDone(a);
    expectDone(b);
    EXPECT_EQ(returned().size(), 12 + 120);
    ASSERT_NO_FATAL_FAILURE(expectEverySaveOnce(mountA));

    // Dead in place of each change of a file that a save makes in turn, while the other desk saves; the next save
    // takes back what was cut off.
    for (int change = 0;; ++change) {
        ASSERT_LT(change, 100);
        const pid_t doomed = startDesk(change % 2 ? mountA : mountB, deskA + 10'000 + change, 1, change);
        const pid_t other = startDesk(change % 2 ? mountB : mountA, deskB + 10'000 + 10 * change, 2);
        int status = -1;
        waitChecked(doomed, &status);
        expectDone(other);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) break;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == FatalDisk::killed) << refusals().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(expectEverySaveOnce(mountB));

    // Killed at any moment of its saves, its locks let go with it.
    std::mt19937 random(62);
    for (int round = 0; round < 4; ++round) {
        const pid_t doomed = startDesk(round % 2 ? mountA : mountB, deskA + 20'000 * (round + 1), 1'000);
        const pid_t other = startDesk(round % 2 ? mountB : mountA, deskB + 20'000 * (round + 1), 5);
        std::this_thread::sleep_for(200ms + std::chrono::milliseconds(random() % 300));
        ::kill(doomed, SIGKILL);
        waitChecked(doomed, nullptr);
        expectDone(other);
    }
    expectEverySaveOnce(mountA);
    expectEverySaveOnce(mountB);
}

/// A table and a memo file cut short through desk B's mount, as desk A reads them at once (where its client keeps no
/// size for a while) and a moment later: in words that hold `told`, and advise a restore only where the file is called
/// damaged.
void expectCutShortToldAs(const QString& mountA, const QString& mountB, const std::string& told, TableFault fault,
                          bool atOnce)
{
    for (const auto& [name, cut] : {std::pair{"OTHER.DBF", 725}, {"ITEM.FPT", -1'000}}) {
        SCOPED_TRACE(name);
        {
            QFile file(QDir(mountB).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.resize(cut > 0 ? file.size() - cut : -cut));
        }
        for (const auto wait : {atOnce ? 0s : 2s, 3s}) {
            std::this_thread::sleep_for(wait);
            try {
                contentsOf(Directory(mountA).open(QString(name).section('.', 0, 0)));
                ADD_FAILURE() << "a file cut short was read";
            } catch (const TableError& error) {
                const std::string said = error.message().toStdString();
                EXPECT_EQ(error.fault(), fault) << said;
                EXPECT_THAT(said, testing::HasSubstr(told));
                EXPECT_EQ(said.find("Restore the file from a backup.") != std::string::npos, told == "is damaged")
                    << said;
            }
        }
    }
}

/// Saves `id` through `books` in a transaction that writes both tables.
void saveThrough(const Directory& books, int id)
{
    Transaction saving(books);
    const Record row = item::row(id, QString::number(id)).set(item::note, QString(700, 'x'));
    books.open("ITEM").append(row);
    books.open("OTHER").append(row);
    saving.commit();
}

// Each save right after the other desk's, from tables that each desk had open before, and at once; and a table cut
// short, which a client that reads from the server gives as the server holds it, is damaged as on a local disk.
TEST_F(NetworkShare, RightAfterTheOtherDesksSaveNoneIsLostAndATableCutShortIsDamaged)
{
    ASSERT_NO_FATAL_FAILURE(serve(false, FileServer::uncachedMount));
    if (IsSkipped()) return;
    const pid_t a = startDesk(mountA, deskA, 40);
    const pid_t b = startDesk(mountB, deskB, 40);
    expectDone(a);
    expectDone(b);
    EXPECT_EQ(refusals().toStdString(), "");
    EXPECT_EQ(returned().size(), 80);
    expectEverySaveOnce(mountB);

    // In turn.
    const Directory first(mountA);
    const Directory second(mountB);
    const Table openA = first.open("ITEM");
    const Table openB = second.open("ITEM");
    std::set<int> saved;
    for (int turn = 0; turn < 16; ++turn) {
        const int id = (turn % 2 ? deskB : deskA) + 500 + turn;
        EXPECT_NO_THROW(saveThrough(turn % 2 ? second : first, id)) << "turn " << turn;
        saved.insert(id);
    }
    const std::vector<int> ids = idsOf(second.open("ITEM"));
    for (const int id : saved) EXPECT_TRUE(std::ranges::count(ids, id) == 1) << "entry " << id;

    // Cut short in truth, through the other mount, and read at once and a moment later.
    expectCutShortToldAs(mountA, mountB, "is damaged", TableFault::NotATable, true);
}

// A workstation whose client keeps the system's pages of the books, mounted by hand or after a restart, may read the
// books and save nothing; the correctly mounted workstation beside it loses none of its saves.
TEST_F(NetworkShare, ADeskWhoseClientCachesMayOnlyReadAndTheOtherLosesNothing)
{
    ASSERT_NO_FATAL_FAILURE(serve(false, {}, FileServer::uncachedMount));
    if (IsSkipped()) return;
    const std::string refusal = refusalThrough(mountA, mountedPlainly) + ", so that a save";
    ASSERT_TRUE(networkShareNotice(mountA));
    EXPECT_THAT(networkShareNotice(mountA)->toStdString(), testing::StartsWith(refusal));
    EXPECT_EQ(networkShareNotice(mountB), std::nullopt);
    EXPECT_TRUE(Directory(mountA).mayOnlyRead());
    EXPECT_FALSE(Directory(mountB).mayOnlyRead());

    // At once, and in turn from fresh processes.
    const pid_t a = startDesk(mountA, deskA, 20);
    const pid_t b = startDesk(mountB, deskB, 30);
    ::waitpid(a, nullptr, 0);
    expectDone(b);
    for (int turn = 0; turn < 6; ++turn) {
        const pid_t desk = startDesk(turn % 2 ? mountB : mountA, (turn % 2 ? deskB : deskA) + 1'000 + turn, 1);
        if (turn % 2)
            expectDone(desk);
        else
            ::waitpid(desk, nullptr, 0);
    }
    EXPECT_EQ(returned().size(), 33);
    for (const int id : returned()) EXPECT_GE(id, deskB);
    const QStringList refused = refusals().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(refused.size(), 4);
    for (const QString& said : refused)
        EXPECT_THAT(said.toStdString(),
                    testing::AllOf(testing::HasSubstr(refusal),
                                   testing::EndsWith("Nothing has been changed in '" + mountA.toStdString() + "'.")));
    expectEverySaveOnce(mountB);

    // What it reads is the books, also right after the other desk's saves, through its tables' tags too: never a
    // sound table or index called damaged, nor is it told to rebuild an index that only its client gives so; a
    // table of its own and one held for itself, as Tools, Index holds them, are refused likewise.
    const Directory books(mountA);
    const Directory other(mountB);
    const Table open = books.open("ITEM");
    for (int turn = 0; turn < 8; ++turn) {
        saveThrough(other, deskB + 2'000 + turn);
        for (const Table& entries : {open, books.open("OTHER")}) {
            try {
                entries.checkIndex();
                idsOf(entries, "id");
            } catch (const TableError& error) {
                EXPECT_THAT(error.message().toStdString(),
                            testing::AnyOf(testing::HasSubstr("seems shorter than its"),
                                           testing::HasSubstr("seems damaged as this workstation's client")));
            }
        }
    }
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(idsOf(books.open("ITEM")).size(), 41);
    for (const Table& entries : {open, books.open("OTHER")}) {
        EXPECT_NO_THROW(entries.checkIndex());
        EXPECT_EQ(idsOf(entries, "id").size(), 41);
        EXPECT_EQ(entries.indexFaults(), QStringList{});
    }
    // Through a client that may answer from its cache, a file cut short may only seem so: a restore is not advised,
    // which would lose every entry since the backup.
    expectCutShortToldAs(mountA, mountB, "seems shorter than its", TableFault::InputOutput, false);
    EXPECT_EQ(faultOf([&] { books.open("ITEM", Access::Exclusive); }), TableFault::ReadOnly);
    EXPECT_EQ(faultOf([&] { books.create("MINE", item::schema(), item::tags()); }), TableFault::ReadOnly);
    EXPECT_FALSE(QFileInfo::exists(QDir(mountB).filePath("MINE.DBF")));

    // A cache that the volume turns on reaches every client at once, which each workstation sees of its own.
    ASSERT_TRUE(server.set("performance.quick-read", "on")) << server.said();
    for (int wait = 0; wait < 100 && !networkShareNotice(mountB).value_or("").contains("its volume keeps"); ++wait)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(networkShareNotice(mountB));
    EXPECT_THAT(networkShareNotice(mountB)->toStdString(),
                testing::HasSubstr("whose client here answers from its cache, since its volume keeps "
                                   "performance.quick-read on, so that a save"));
    EXPECT_EQ(faultOf([&] { saveThrough(Directory(mountB), deskB + 3'000); }), TableFault::ReadOnly);
}

// A caching client started by hand, its mount point given relative to the folder it started in, as the mount table
// never shows it: it is judged by what its mount says of it, so its desk may only read, and the correctly mounted desk
// that saves beside it at once loses nothing.
TEST_F(NetworkShare, AClientStartedByHandWithARelativeMountPointMayOnlyReadAndTheOtherLosesNothing)
{
    ASSERT_NO_FATAL_FAILURE(serve(false, {}, FileServer::uncachedMount, FileServer::Point::Relative));
    if (IsSkipped()) return;
    const std::string refusal = refusalThrough(mountA, mountedPlainly) + ", so that a save";
    ASSERT_TRUE(networkShareNotice(mountA));
    EXPECT_THAT(networkShareNotice(mountA)->toStdString(), testing::StartsWith(refusal));

    const pid_t a = startDesk(mountA, deskA, 100);
    const pid_t b = startDesk(mountB, deskB, 100);
    ::waitpid(a, nullptr, 0);
    expectDone(b);
    EXPECT_EQ(returned().size(), 100);
    for (const int id : returned()) EXPECT_GE(id, deskB);
    EXPECT_THAT(refusals().toStdString(), testing::HasSubstr(refusal));
    expectEverySaveOnce(mountB);
}

// Each of the client's four options wrong alone, missing or with a time of a second: the desk may only read, and is
// told of just that one. The right ones are given as the mount command gives them, or as two words.
TEST_F(NetworkShare, AMountWithOneOptionWrongMayOnlyReadAndIsToldWhich)
{
    if (server.whyNot()) GTEST_SKIP() << "No network file system can be tried here: " << *server.whyNot();
    for (const QString& cache : FileServer::volumeCaches) ASSERT_TRUE(server.set(cache, "off")) << server.said();
    const std::vector<std::pair<QString, QString>> readme{
        {"direct-io-mode", "enable"}, {"attribute-timeout", "0"}, {"entry-timeout", "0"}, {"negative-timeout", "0"}};
    const std::vector<std::pair<QString, std::optional<QString>>> wrongs{
        {"direct-io-mode", {}}, {"direct-io-mode", "disable"}, {"attribute-timeout", {}}, {"attribute-timeout", "1"},
        {"entry-timeout", {}},  {"entry-timeout", "1"},        {"negative-timeout", {}},  {"negative-timeout", "1"}};
    for (size_t at = 0; at < wrongs.size(); ++at) {
        const auto& [wrong, value] = wrongs[at];
        QStringList options;
        for (const auto& [option, right] : readme) {
            if (option == wrong && value)
                options << "--" + option + '=' + *value;
            else if (option != wrong && at % 2 && option.endsWith("timeout"))
                options << "--" + option << right;
            else if (option != wrong)
                options << "--" + option + '=' + right;
        }
        SCOPED_TRACE(options.join(' ').toStdString());
        const std::optional<QString> mount = server.mount(QString("m%1").arg(at), options);
        if (!mount) GTEST_SKIP() << "FUSE would not mount the volume here: " << server.said();
        const QString named = wrong + '=' + (wrong == "direct-io-mode" ? "enable" : "0");
        const std::optional<QString> refusal = cachingClientRefusal(*mount);
        ASSERT_TRUE(refusal);
        EXPECT_THAT(refusal->toStdString(), testing::HasSubstr("answers from its cache, since it was mounted without " +
                                                               named.toStdString() + ", so that a save"));
        EXPECT_EQ(faultOf([&] { Directory(*mount).create("MINE", item::schema(), item::tags()); }),
                  TableFault::ReadOnly);
    }
}

// Desks keep their tables open while one's mount is made again under them without the options, and while the
// volume's caches are turned back on: the next change of each is refused in the refusal's words, and nothing of it
// reaches the books.
TEST_F(NetworkShare, ADeskWhoseMountOrVolumeComesToCacheWhileItRunsIsRefusedItsNextChange)
{
    ASSERT_NO_FATAL_FAILURE(serve(false, FileServer::uncachedMount));
    if (IsSkipped()) return;
    const Directory first(mountA);
    const Directory second(mountB);
    const Table openA = first.open("ITEM");
    const Table openB = second.open("OTHER");
    saveThrough(first, deskA);
    saveThrough(second, deskB);
    const auto refusalOf = [&](const Directory& books, int id) -> std::string {
        try {
            saveThrough(books, id);
        } catch (const TableError& error) {
            EXPECT_EQ(error.fault(), TableFault::ReadOnly) << error.message().toStdString();
            return error.message().toStdString();
        }
        return "saved through a client that caches";
    };
    ASSERT_TRUE(server.mountAgain("b")) << server.said();
    EXPECT_THAT(refusalOf(second, deskB + 1),
                testing::StartsWith(refusalThrough(mountB, mountedPlainly) + ", so that a save"));
    EXPECT_NO_THROW(saveThrough(first, deskA + 1));

    ASSERT_TRUE(server.reset()) << server.said();
    // While the client takes up the volume's new stack, its mount may not yet say what the stack holds.
    for (int wait = 0; wait < 300 && !cachingClientRefusal(mountA).value_or("").contains("its volume keeps"); ++wait)
        std::this_thread::sleep_for(100ms);
    EXPECT_THAT(refusalOf(first, deskA + 2),
                testing::AllOf(testing::StartsWith(refusalThrough(mountA, "its volume keeps ")),
                               testing::HasSubstr(" on, so that a save")));

    // A fresh client has nothing cached to answer from.
    const std::optional<QString> fresh = server.mount("c", FileServer::uncachedMount);
    ASSERT_TRUE(fresh) << server.said();
    const std::vector<int> ids = idsOf(Directory(*fresh).open("ITEM"));
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), (std::set<int>{deskA, deskB, deskA + 1}));
    EXPECT_EQ(ids.size(), 3);
}

// A colleague lays through his client a sparse file of 64 GiB and one of 1 GiB, and a lock file whose right checksum
// claims the smaller one back whole: the other workstation refuses it at once, having read a few bytes of it, and
// Tools, Index keeps no more of it than the books' own files would give.
TEST_F(NetworkShare, SparseFilesAndAClaimOfThemLaidThroughOneClientAreRefusedAtOnceThroughTheOther)
{
    ASSERT_NO_FATAL_FAILURE(serve(false, FileServer::uncachedMount));
    if (IsSkipped()) return;
    qint64 ownFiles = 0;
    for (const QFileInfo& own : QDir(mountA).entryInfoList(QDir::Files))
        if (!own.fileName().startsWith("TALVO.")) ownFiles += own.size() + own.fileName().size() + 64;
    for (const auto& [name, size] : {std::pair{"HUGE.DAT", qint64{64} << 30}, {"LARGE.DAT", qint64{1} << 30}}) {
        QFile sparse(QDir(mountA).filePath(name));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(size));
    }
    ASSERT_TRUE(laySparseClaim(QDir(mountA).filePath("TALVO.LCK"), "LARGE.DAT", qint64{1} << 30));
    const JournalReads reads;
    const Directory books(mountB);
    const std::optional<QString> said = books.journalProblem();
    ASSERT_TRUE(said);
    EXPECT_THAT(said->toStdString(), testing::HasSubstr("while a commit can write no more than"));
    EXPECT_LT(reads.bytes, 64 * 1024);
    books.setAsideJournal();
    EXPECT_EQ(idsOf(books.open("ITEM")), std::vector<int>{});
    EXPECT_LE(QFileInfo(QDir(mountB).filePath("TALVO.JNL")).size(), ownFiles);
}

// The client of a workstation ended, while a save is under way and before the next: whatever looks up the books,
// their folder, the lock file or a table, is told the connection's failure, never missing books or another's change.
TEST_F(NetworkShare, ALostConnectionIsToldAsItsOwnOnEveryPathOfASave)
{
    ASSERT_NO_FATAL_FAILURE(serve(false, FileServer::uncachedMount));
    if (IsSkipped()) return;
    EXPECT_EQ(networkShareNotice(mountA), std::nullopt);
    EXPECT_FALSE(networkShareNotice(log.path()));
    // A table that this workstation has looked up before, and one that the other made since.
    Directory(mountB).create("THIRD", item::schema(), item::tags());
    const Directory books(mountA);
    std::optional<Transaction> saving(std::in_place, books);
    books.open("ITEM").append(item::row(deskA));
    books.open("OTHER").append(item::row(deskA));

    server.killClient("a");
    std::this_thread::sleep_for(500ms);
    const std::string lost = "Transport endpoint is not connected.";
    const auto refusalOf = [&](const std::function<void()>& act) -> std::string {
        try {
            act();
        } catch (const TableError& error) {
            EXPECT_EQ(error.fault(), TableFault::InputOutput) << error.message().toStdString();
            return error.message().toStdString();
        }
        return "done through a client that has ended";
    };
    EXPECT_THAT(refusalOf([&] { saving->commit(); }), testing::EndsWith(": " + lost));
    saving.reset();
    EXPECT_THAT(refusalOf([&] { saveThrough(Directory(mountA), deskA + 1); }), testing::EndsWith(": " + lost));
    EXPECT_THAT(refusalOf([&] { saveThrough(books, deskA + 2); }), testing::EndsWith(": " + lost));
    // Its client may still know the first, and fail at the lock file.
    EXPECT_THAT(refusalOf([&] { Directory(mountA).open("ITEM"); }), testing::EndsWith(": " + lost));
    EXPECT_EQ(refusalOf([&] { Directory(mountA).open("THIRD"); }),
              "File '" + mountA.toStdString() + "/THIRD.DBF' cannot be looked up: " + lost);
    // The other workstation goes on.
    expectDone(startDesk(mountB, deskB, 2));
    expectEverySaveOnce(mountB);
}

}  // namespace
}  // namespace talvo
