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

    /// Serves the volume, with the client's caches of the volume on or off, and mounts it twice with `options`.
    void serve(bool volumeCaches, const QStringList& options)
    {
        if (server.whyNot()) GTEST_SKIP() << "No network file system can be tried here: " << *server.whyNot();
        if (!volumeCaches) {
            for (const QString& cache : FileServer::volumeCaches)
                ASSERT_TRUE(server.set(cache, "off")) << server.said();
        }
        const std::optional<QString> first = server.mount("a", options);
        const std::optional<QString> second = server.mount("b", options);
        if (!first || !second) GTEST_SKIP() << "FUSE would not mount the volume here: " << server.said();
        mountA = *first;
        mountB = *second;
        Directory books(mountA);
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

    const QTemporaryDir folder;
    const QTemporaryDir log;
    FileServer server{folder.path()};
    QString mountA;
    QString mountB;
};

TEST_F(NetworkShare, WithTheClientsCachesOffNoSaveIsLostInTurnAtOnceOrWhenADeskIsKilled)
{
    ASSERT_NO_FATAL_FAILURE(serve(false, FileServer::uncachedMount));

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

TEST_F(NetworkShare, ASizeThatTheClientCachedDoesNotMakeATableDamaged)
{
    ASSERT_NO_FATAL_FAILURE(serve(true, {"--direct-io-mode=enable"}));
    const pid_t a = startDesk(mountA, deskA, 40);
    const pid_t b = startDesk(mountB, deskB, 40);
    expectDone(a);
    expectDone(b);
    EXPECT_EQ(refusals().toStdString(), "");
    EXPECT_EQ(returned().size(), 80);
    expectEverySaveOnce(mountB);
}

// A colleague lays through his client a sparse file of 64 GiB and one of 1 GiB, and a lock file whose right checksum
// claims the smaller one back whole: the other workstation refuses it at once, having read a few bytes of it, and
// Tools, Index keeps no more of it than the books' own files would give.
TEST_F(NetworkShare, SparseFilesAndAClaimOfThemLaidThroughOneClientAreRefusedAtOnceThroughTheOther)
{
    ASSERT_NO_FATAL_FAILURE(serve(false, FileServer::uncachedMount));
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

TEST_F(NetworkShare, TheStartTellsWhatTheClientMustBeSetToAndALostConnectionIsNoMissingTable)
{
    ASSERT_NO_FATAL_FAILURE(serve(true, {}));
    const std::optional<QString> notice = networkShareNotice(mountA);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->startsWith("The books in '" + mountA + "' lie on a network file system (fuse.glusterfs)."))
        << notice->toStdString();
    EXPECT_TRUE(notice->contains("direct-io-mode=enable, attribute-timeout=0"));
    EXPECT_FALSE(networkShareNotice(log.path()));

    // A table that this workstation has looked up before, and one that the other made since.
    Directory(mountB).create("THIRD", item::schema(), item::tags());
    server.killClient("a");
    std::this_thread::sleep_for(500ms);
    const auto refusalOf = [&](const QString& table) -> std::string {
        try {
            Directory(mountA).open(table);
        } catch (const TableError& error) {
            EXPECT_EQ(error.fault(), TableFault::InputOutput) << error.message().toStdString();
            return error.message().toStdString();
        }
        return "opened through a client that has ended";
    };
    // Its client may still know the first, and fail at the lock file.
    EXPECT_THAT(refusalOf("ITEM"), testing::EndsWith(": Transport endpoint is not connected."));
    EXPECT_EQ(
        refusalOf("THIRD"),
        ("File '" + mountA + "/THIRD.DBF' cannot be looked up: Transport endpoint is not connected.").toStdString());
    // The other workstation goes on.
    expectDone(startDesk(mountB, deskB, 2));
    expectEverySaveOnce(mountB);
}

}  // namespace
}  // namespace talvo
