// The way back of a cut-off commit as a colleague who may write the books folder could lay it: it acts on the books
// alone, within what a commit writes, and only as far as the user who takes it may.
#include "fixture.h"

#include "support/desks.h"
#include "support/journal_reads.h"
#include "support/printers.h"
#include "xbase/bytes.h"
#include "xbase/files/file.h"
#include "xbase/files/way_back.h"

#include <QDir>

#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace talvo {
namespace {

constexpr gid_t group = desks::sharedGroup;
constexpr uid_t user = desks::deskA;
constexpr uid_t colleague = desks::deskB;
constexpr qint64 fourEiB = qint64{1} << 62;

using desks::asDesk;
using desks::Desk;

void setOwner(const QString& path, uid_t owner, gid_t ownGroup, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::lchown(name.constData(), owner, ownGroup), 0) << name.constData();
    ASSERT_EQ(::chmod(name.constData(), mode), 0) << name.constData();
}

struct stat statusOf(const QString& path)
{
    struct stat status {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

class WayBack : public TableTest {
protected:
    /// Books shared by the group: the folder and every file its members' to write, as a workstation's README lays
    /// them out.
    void share()
    {
        items(3);
        items(3, "OTHER");
        setOwner(folder.path(), 0, group, 02775);
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) setOwner(file(name), user, group, 0664);
    }

    QStringList staged() const
    {
        return QDir(folder.path()).entryList({"*.talvo-*"}, QDir::Files | QDir::System | QDir::Hidden);
    }
    qint64 unfinished() const { return qFromLittleEndian<qint64>(bytesOf(file("TALVO.LCK")).constData() + 8); }
};

// A colleague lays a link to a file in the user's private folder and a journal that names it: the user's start
// copies nothing into the books, leaves the link and the file as they were, says so, and lets Tools, Index in.
TEST_F(WayBack, NeverReadsThroughALinkOutOfTheBooks)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    share();
    const QTemporaryDir home;
    const QString secret = home.filePath("private.txt");
    writeFile(secret, "secret words");
    setOwner(secret, user, user, 0600);
    setOwner(home.path(), user, user, 0700);
    // Also where the way leads through a folder of the books that is itself a link out of them.
    ASSERT_TRUE(QFile::link(home.path(), file("Linked")));
    struct Case {
        const char* link;
        QString leadsTo;
    };
    for (const Case& laid : {Case{"GHOST.DBF", secret}, Case{"GHOST2.DBF", file("Linked/private.txt")}}) {
        SCOPED_TRACE(laid.link);
        const std::string peer = asDesk(colleague, [&] {
            if (!QFile::link(laid.leadsTo, file(laid.link))) return std::string("not laid");
            writeFile(file("TALVO.LCK"), cutOffJournal(fileStep(laid.link, 12, {{0, "EVIL"}})));
            QFile through(file(laid.link));
            return through.open(QIODevice::ReadOnly) ? "read: " + through.readAll().toStdString() : std::string();
        });
        ASSERT_EQ(peer, "") << "the colleague cannot read the private file himself";
        const QByteArray journal = bytesOf(file("TALVO.LCK"));

        const std::string start = asDesk(user, [&] {
            const Directory books(folder.path());
            return books.settle().value_or("taken").toStdString() + "\n" +
                   books.journalProblem().value_or("none").toStdString();
        });
        EXPECT_THAT(start, testing::HasSubstr(QString("it names %1, a link that leads out of the folder, to %2")
                                                  .arg(laid.link, secret)
                                                  .toStdString()));
        EXPECT_THAT(start, testing::HasSubstr("Tools, Index"));
        EXPECT_EQ(bytesOf(secret), "secret words");
        EXPECT_EQ(statusOf(secret).st_mode & 07777, 0600u);
        EXPECT_EQ(QFile::symLinkTarget(file(laid.link)), laid.leadsTo);
        EXPECT_EQ(staged(), QStringList()) << "nothing copied";
        EXPECT_EQ(bytesOf(file("TALVO.LCK")), journal);

        const std::string index = asDesk(user, [&] {
            const Directory books(folder.path());
            books.setAsideJournal();
            const std::vector<int> ids = idsOf(books.open("ITEM"));
            return std::to_string(ids.size()) + books.journalProblem().value_or("").toStdString();
        });
        EXPECT_EQ(index, "3");
        EXPECT_EQ(bytesOf(secret), "secret words");
        EXPECT_EQ(QFile::symLinkTarget(file(laid.link)), laid.leadsTo);
        ASSERT_TRUE(QFile::remove(file("TALVO.JNL")));
    }
}

// A colleague's link to a file of the user's within the books, in a folder of hers that he may not pass, and a journal
// that names it: the start refuses it in words and takes nothing through it.
TEST_F(WayBack, NeverTakesAColleaguesLinkToAFileHeCouldNotReachHimself)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    share();
    ASSERT_TRUE(QDir(folder.path()).mkdir("PRIV"));
    writeFile(file("PRIV/private.txt"), "secret words");
    setOwner(file("PRIV/private.txt"), user, user, 0600);
    setOwner(file("PRIV"), user, user, 0700);
    ASSERT_EQ(asDesk(colleague,
                     [&] {
                         if (!QFile::link("PRIV/private.txt", file("GHOST.DBF"))) return std::string("not laid");
                         writeFile(file("TALVO.LCK"), cutOffJournal(fileStep("GHOST.DBF", 12, {{0, "EVIL"}})));
                         return std::string();
                     }),
              "");
    const std::string start = asDesk(user, [&] {
        const Directory books(folder.path());
        return books.settle().value_or("taken").toStdString();
    });
    EXPECT_THAT(start, testing::HasSubstr("it names GHOST.DBF, through a link that another user laid"));
    EXPECT_THAT(start, testing::HasSubstr("Tools, Index"));
    EXPECT_EQ(bytesOf(file("PRIV/private.txt")), "secret words");
    EXPECT_TRUE(QFileInfo(file("GHOST.DBF")).isSymLink());
    EXPECT_EQ(staged(), QStringList());
}

// A link to a file within the books is taken back, beside it and renamed into its place: the file put back is no more
// open than the one it came from, whatever the user's umask or the folder's group give.
TEST_F(WayBack, TakesALinkWithinTheBooksBackWithTheRightsOfItsFile)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    share();
    ASSERT_TRUE(QDir(folder.path()).mkdir("Share"));
    struct Case {
        gid_t fileGroup;
        mode_t mode;
        mode_t putBack;
    };
    // The user is of group 3000 and not of group 5000, so the last keeps no group rights.
    for (const Case& kind : {Case{group, 0640, 0640}, Case{group, 0660, 0660}, Case{5000, 0664, 0604}}) {
        SCOPED_TRACE(kind.mode);
        const QString shared = file("Share/LINKED.DBF");
        writeFile(shared, "precious");
        setOwner(shared, user, kind.fileGroup, kind.mode);
        QFile::remove(file("LINKED.DBF"));
        ASSERT_TRUE(QFile::link("Share/LINKED.DBF", file("LINKED.DBF")));
        writeFile(file("TALVO.LCK"), cutOffJournal(fileStep("LINKED.DBF", 6, {{2, "EVIL"}})));
        setOwner(file("TALVO.LCK"), user, group, 0664);

        const std::string start =
            asDesk(user, [&] { return Directory(folder.path()).settle().value_or("taken").toStdString(); });
        EXPECT_EQ(start, "taken");
        EXPECT_FALSE(QFileInfo(file("LINKED.DBF")).isSymLink());
        EXPECT_EQ(bytesOf(file("LINKED.DBF")), "prEVIL");
        EXPECT_EQ(bytesOf(shared), "precious");
        const struct stat putBack = statusOf(file("LINKED.DBF"));
        EXPECT_EQ(putBack.st_mode & 07777, kind.putBack);
        if (kind.fileGroup == group) EXPECT_EQ(putBack.st_gid, group);
        EXPECT_EQ(staged(), QStringList());
        EXPECT_EQ(unfinished(), 0);
    }
}

// A commit writes its pages into a file without making it shorter, so its way back never makes a file longer than it
// is now, nor writes past the size it leaves: one that would is refused in words of that, never of disk space, changes
// no file, and lets Tools, Index in. Within the bound it is taken.
TEST_F(WayBack, PastWhatACommitWritesCannotBeTaken)
{
    items(3);
    const QString table = file("ITEM.DBF");
    const QByteArray sound = bytesOf(table);
    const qint64 size = sound.size();
    struct Case {
        const char* what;
        std::string step;
        std::string words;
    };
    const std::vector<Case> cases{
        {"a size of 4 EiB", fileStep("ITEM.DBF", fourEiB, {}),
         QString("it would make ITEM.DBF %1 bytes long, while it holds %2").arg(fourEiB).arg(size).toStdString()},
        {"an offset of 4 EiB", fileStep("ITEM.DBF", 100, {{fourEiB, "EVIL"}}),
         QString("it writes 4 bytes at byte %1 of ITEM.DBF, past the 100 bytes").arg(fourEiB).toStdString()},
        {"a byte longer", fileStep("ITEM.DBF", size + 1, {}), "never makes one longer"},
        {"a run a byte past", fileStep("ITEM.DBF", size - 10, {{size - 13, "EVIL"}}), "past the"},
        {"a negative offset", fileStep("ITEM.DBF", size, {{-4, "EVIL"}}), "past the"},
        {"the file twice", fileStep("ITEM.DBF", size, {}) + fileStep("ITEM.DBF", size, {}),
         "it puts ITEM.DBF back twice"},
        {"renames and writes", renameStep("A.DBF", "B.DBF") + fileStep("ITEM.DBF", size, {}),
         "it both renames files and writes into them"},
    };
    for (const Case& laid : cases) {
        SCOPED_TRACE(laid.what);
        writeFile(file("TALVO.LCK"), cutOffJournal(laid.step));
        const Directory books(folder.path());
        const std::optional<QString> said = books.settle();
        ASSERT_TRUE(said);
        EXPECT_THAT(said->toStdString(), testing::HasSubstr(laid.words));
        EXPECT_THAT(said->toStdString(), testing::HasSubstr("Tools, Index"));
        EXPECT_THAT(said->toStdString(), testing::Not(testing::HasSubstr("disk space")));
        EXPECT_EQ(bytesOf(table), sound);
        ASSERT_TRUE(books.journalProblem());
        books.setAsideJournal();
        EXPECT_EQ(idsOf(books.open("ITEM")), (std::vector{1, 2, 3}));
        EXPECT_EQ(bytesOf(table), sound);
    }

    // At the bound: back to a size it is cut to, with a run that ends there.
    writeFile(file("TALVO.LCK"), cutOffJournal(fileStep("ITEM.DBF", size - 8, {{size - 12, "EVIL"}})));
    EXPECT_FALSE(Directory(folder.path()).settle());
    EXPECT_EQ(bytesOf(table), sound.first(size - 12).append("EVIL"));
}

/// What the table's open says.
std::string refusalOf(const Directory& books, const QString& table)
{
    try {
        std::ignore = books.open(table);
    } catch (const Error& refused) {
        return refused.message().toStdString();
    }
    return "opened";
}

// A colleague lays a lock file of 64 GiB that takes a few kilobytes of the disk and claims all of it as a way back,
// with the right checksum, which is cheap to reach for a body of zeros. No commit could write one as long for these
// files, so it is refused before it is summed, as the books open and at every table open, in the same words; Tools,
// Index sets aside no more of it than a commit could have written, a way back of every file of the books.
TEST_F(WayBack, ALockFileThatClaimsMoreThanACommitCanWriteIsRefusedBeforeItIsSummed)
{
    items(3);
    items(3, "OTHER");
    // A link out of the books to a file larger than any claim adds nothing to what a commit could write here.
    const QTemporaryDir elsewhere;
    QFile large(elsewhere.filePath("LARGE.DBF"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly) && large.resize(qint64{128} << 30));
    ASSERT_TRUE(QFile::link(large.fileName(), file("LARGE.DBF")));
    for (const qint64 size : {qint64{64} << 30, qint64{1} << 30}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(laySparseJournal(file("TALVO.LCK"), size));
        const JournalReads reads;
        const Directory books(folder.path());
        const std::optional<QString> said = books.journalProblem();
        ASSERT_TRUE(said);
        EXPECT_THAT(said->toStdString(),
                    testing::HasSubstr(QString("cannot be taken: it is %1 bytes long, while a commit can write no more "
                                               "than")
                                           .arg(size - 512)
                                           .toStdString()));
        EXPECT_THAT(said->toStdString(), testing::HasSubstr("use Tools, Index"));
        EXPECT_EQ(books.settle(), said);
        for (const char* table : {"ITEM", "OTHER", "ITEM"}) EXPECT_EQ(refusalOf(books, table), said->toStdString());
        EXPECT_LT(reads.bytes, 4096);

        books.setAsideJournal();
        EXPECT_EQ(idsOf(books.open("ITEM")), (std::vector{1, 2, 3}));
        EXPECT_EQ(unfinished(), 0);
        qint64 wayBackOfAll = 0;
        for (const QFileInfo& own : QDir(folder.path()).entryInfoList(QDir::Files | QDir::NoSymLinks))
            if (!own.fileName().startsWith("TALVO.")) wayBackOfAll += own.size() + own.fileName().size() + 64;
        EXPECT_GT(QFileInfo(file("TALVO.JNL")).size(), 0);
        EXPECT_LE(QFileInfo(file("TALVO.JNL")).size(), wayBackOfAll);
        ASSERT_TRUE(QFile::remove(file("TALVO.JNL")));
    }

    // Within the bound, one that cannot be taken is summed to tell it from one cut off as it was written, but once
    // for as long as it lies there: the table opens that follow read its header alone, in any folder of the books.
    const std::string unknown = "X" + std::string(8000, '\0');
    const QByteArray journal = cutOffJournal(unknown);
    writeFile(file("TALVO.LCK"), journal);
    const JournalReads reads;
    const Directory books(folder.path());
    const std::string said = refusalOf(books, "ITEM");
    EXPECT_THAT(said, testing::HasSubstr("it holds a step that is not known"));
    const qint64 judged = reads.bytes;
    EXPECT_GE(judged, std::ssize(unknown));
    for (const char* table : {"OTHER", "ITEM", "OTHER"}) EXPECT_EQ(refusalOf(books, table), said);
    // So too for the other folders of the same books that the program opens, as the start does several.
    const Directory again(folder.path());
    EXPECT_EQ(again.journalProblem(), QString::fromStdString(said));
    EXPECT_EQ(refusalOf(again, "ITEM"), said);
    EXPECT_LT(reads.bytes - judged, 1024);
    // Cut off while it was written, it is cleared as before.
    writeFile(file("TALVO.LCK"), journal.left(journal.size() - 1).append('\1'));
    EXPECT_EQ(idsOf(Directory(folder.path()).open("ITEM")), (std::vector{1, 2, 3}));
    EXPECT_EQ(unfinished(), 0);
}

/// The bytes of the files of the books in `folder`, each with its name and a step's header, as a way back of all of
/// them would hold them.
qint64 wayBackOfFilesIn(const QString& folder, const QStringList& laid)
{
    qint64 all = 0;
    for (const QFileInfo& own : QDir(folder).entryInfoList(QDir::Files))
        if (!own.fileName().startsWith("TALVO.") && !laid.contains(own.fileName()))
            all += own.size() + own.fileName().size() + 64;
    return all;
}

// A colleague lays a sparse file of 64 GiB and one of 1 GiB, each a few blocks of the disk, and a lock file whose right
// checksum claims the smaller one back whole. A commit writes no more into its way back than the bytes that the files
// hold, so the user's start refuses it having read a few bytes, every table open refuses it in the same words, and
// Tools, Index keeps no more of it than the books' own files would give. Within that bound, what the lock file does
// not hold on the disk is summed as the zeros that it reads as, without reading it.
TEST_F(WayBack, SparseFilesLaidInTheBooksAddNothingToWhatACommitCanWrite)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    share();
    const QStringList sparse{"HUGE.DAT", "LARGE.DAT"};
    const qint64 ownFiles = wayBackOfFilesIn(folder.path(), {});
    const qint64 claimed = qint64{1} << 30;
    const std::string laid = asDesk(
        colleague,
        [&] {
            for (const auto& [name, size] : {std::pair{"HUGE.DAT", qint64{64} << 30}, {"LARGE.DAT", claimed}}) {
                QFile made(file(name));
                if (!made.open(QIODevice::WriteOnly) || !made.resize(size)) return std::string("not laid: ") + name;
            }
            return laySparseClaim(file("TALVO.LCK"), "LARGE.DAT", claimed) ? std::string() : "no lock file";
        },
        002);
    ASSERT_EQ(laid, "");

    const QStringList start =
        QString::fromStdString(asDesk(user, [&] {
            const JournalReads reads;
            const Directory books(folder.path());
            const QString said = books.journalProblem().value_or("none");
            QStringList opens;
            for (const char* table : {"ITEM", "OTHER", "ITEM"})
                opens << QString::fromStdString(refusalOf(books, table));
            opens.removeAll(said);
            return QStringList{said, QString::number(reads.bytes), opens.join(',')}.join('\n').toStdString();
        })).split('\n');
    ASSERT_EQ(start.size(), 3) << start.join('\n').toStdString();
    EXPECT_THAT(
        start[0].toStdString(),
        testing::HasSubstr(QString("cannot be taken: it is %1 bytes long, while a commit can write no more than")
                               .arg(claimed + 50)
                               .toStdString()));
    EXPECT_THAT(start[0].toStdString(), testing::HasSubstr("use Tools, Index"));
    EXPECT_LT(start[1].toLongLong(), 4096) << "read of the lock file";
    EXPECT_EQ(start[2], "") << "each table open refuses it in the same words";

    const std::string index = asDesk(user, [&] {
        const Directory books(folder.path());
        books.setAsideJournal();
        return std::to_string(idsOf(books.open("ITEM")).size()) + books.journalProblem().value_or("").toStdString();
    });
    EXPECT_EQ(index, "3");
    EXPECT_EQ(unfinished(), 0);
    EXPECT_GT(QFileInfo(file("TALVO.JNL")).size(), 0);
    EXPECT_LE(QFileInfo(file("TALVO.JNL")).size(), ownFiles);
    for (const QString& name : sparse) EXPECT_LT(statusOf(file(name)).st_blocks, 1024) << name.toStdString();
    ASSERT_TRUE(QFile::remove(file("TALVO.JNL")));

    // Within the bound, which a file of 8 MiB that the colleague fills gives, a claim that names a file no longer
    // there is taken, having read of the lock file little more than its steps (each walked a few times).
    const qint64 filled = qint64{8} << 20;
    ASSERT_EQ(asDesk(
                  colleague,
                  [&] {
                      writeFile(file("FULL.DAT"), QByteArray(filled, 'x'));
                      return laySparseClaim(file("TALVO.LCK"), "GONE.DAT", filled) ? std::string() : "no lock file";
                  },
                  002),
              "");
    const std::string taken = asDesk(user, [&] {
        const JournalReads reads;
        const Directory books(folder.path());
        return books.journalProblem().value_or("taken").toStdString() + " " +
               std::to_string(idsOf(books.open("ITEM")).size()) + " " + std::to_string(reads.bytes < 65536);
    });
    EXPECT_EQ(taken, "taken 3 1");
    EXPECT_EQ(unfinished(), 0);
    EXPECT_FALSE(QFileInfo::exists(file("GONE.DAT")));
}

/// A disk that notes the most room asked for at once, and gives none of it beforehand.
class NotedRoom : public Disk {
public:
    NotedRoom() { Disk::use(this); }
    NotedRoom(const NotedRoom&) = delete;
    ~NotedRoom() override { Disk::use(nullptr); }

    int allocate(const QString&, int, Offset, Offset length) override
    {
        most = std::max(most, length);
        return 0;
    }
    Offset most = 0;
};

// A colleague lays a sparse file, or a link within the books to one, and a way back with a run at each end of it: it
// is taken, and room on the disk is asked for the runs and for what the file holds, never for the holes between,
// which stay holes.
TEST_F(WayBack, AWayBackIntoASparseFileAsksNoRoomForItsHoles)
{
    items(3);
    ASSERT_TRUE(QDir(folder.path()).mkdir("Share"));
    const std::vector<std::pair<QString, qint64>> cases{{"HUGE.DAT", qint64{64} << 30},
                                                        {"LINKED.DAT", qint64{1} << 30}};
    for (const auto& [name, size] : cases) {
        SCOPED_TRACE(name.toStdString());
        const QString made = name == "LINKED.DAT" ? file("Share/" + name) : file(name);
        QFile sparse(made);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(size));
        sparse.close();
        if (made != file(name)) ASSERT_TRUE(QFile::link(made, file(name)));
        writeFile(file("TALVO.LCK"),
                  cutOffJournal(fileStep(name.toStdString(), size, {{0, "EVIL"}, {size - 4, "EVIL"}})));
        const NotedRoom room;
        EXPECT_EQ(Directory(folder.path()).settle(), std::nullopt);
        EXPECT_EQ(unfinished(), 0);
        EXPECT_LE(room.most, 4096);
        EXPECT_FALSE(QFileInfo(file(name)).isSymLink());
        QFile put(file(name));
        ASSERT_TRUE(put.open(QIODevice::ReadOnly));
        EXPECT_EQ(put.size(), size);
        EXPECT_EQ(put.read(4), "EVIL");
        ASSERT_TRUE(put.seek(size - 4));
        EXPECT_EQ(put.read(4), "EVIL");
        EXPECT_LT(statusOf(file(name)).st_blocks, 1024);
    }
}

/// A file system that knows nothing of holes, as some file servers: every file holds all of its size.
class NoHoles : public Disk {
public:
    NoHoles() { Disk::use(this); }
    NoHoles(const NoHoles&) = delete;
    ~NoHoles() override { Disk::use(nullptr); }

    Offset seek(const QString&, int, Offset, int) override
    {
        errno = EINVAL;
        return -1;
    }
};

// A sparse file of 8 MiB and a way back that puts all of it back as zeros: where the file system tells the file's
// holes, no commit could write so much for it, and it is refused unsummed; where it cannot tell, the file's size is
// the bound, as for a file that holds every byte, and the way back is taken.
TEST_F(WayBack, WhatAFileHoldsIsItsSizeWhereTheFileSystemCannotTellItsHoles)
{
    items(3);
    const qint64 size = qint64{8} << 20;
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told ? "holes told" : "no holes told");
        QFile sparse(file("SPARSE.DAT"));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly | QIODevice::Truncate) && sparse.resize(size));
        sparse.close();
        ASSERT_TRUE(laySparseClaim(file("TALVO.LCK"), "SPARSE.DAT", size));
        std::optional<NoHoles> server;
        if (!told) server.emplace();
        const std::optional<QString> said = Directory(folder.path()).settle();
        if (told) {
            ASSERT_TRUE(said);
            EXPECT_THAT(said->toStdString(), testing::HasSubstr("while a commit can write no more than"));
            Directory(folder.path()).setAsideJournal();
            ASSERT_TRUE(QFile::remove(file("TALVO.JNL")));
        } else {
            EXPECT_EQ(said, std::nullopt);
        }
        EXPECT_EQ(unfinished(), 0);
        EXPECT_EQ(QFileInfo(file("SPARSE.DAT")).size(), size);
    }
}

/// A disk on which there is no room for anything more.
class FullDisk : public Disk {
public:
    FullDisk() { Disk::use(this); }
    ~FullDisk() override { Disk::use(nullptr); }

    int allocate(const QString&, int, Offset, Offset) override
    {
        errno = ENOSPC;
        return -1;
    }
    qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes) override
    {
        ++changes;
        return Disk::write(path, descriptor, offset, bytes);
    }
    int truncate(const QString& path, int descriptor, Offset size) override
    {
        ++changes;
        return Disk::truncate(path, descriptor, size);
    }
    int changes = 0;
};

// Within the bound, a disk too full for the way back is found before any file is cut, and told as a full disk.
TEST_F(WayBack, ADiskTooFullIsFoundBeforeAnyFileIsCut)
{
    items(3);
    const QString table = file("ITEM.DBF");
    const QByteArray sound = bytesOf(table);
    ASSERT_TRUE(QDir(folder.path()).mkdir("Share"));
    writeFile(file("Share/LINKED.DBF"), "precious");
    ASSERT_TRUE(QFile::link("Share/LINKED.DBF", file("LINKED.DBF")));
    for (const std::string& step :
         {fileStep("ITEM.DBF", sound.size() - 8, {{0, "EVIL"}}), fileStep("LINKED.DBF", 6, {{2, "EVIL"}})}) {
        const QByteArray journal = cutOffJournal(step);
        writeFile(file("TALVO.LCK"), journal);
        const QByteArray before = bytesOf(table);
        std::optional<QString> said;
        {
            const FullDisk disk;
            said = Directory(folder.path()).settle();
            EXPECT_EQ(disk.changes, 0);
        }
        ASSERT_TRUE(said);
        EXPECT_THAT(said->toStdString(), testing::HasSubstr("There is not enough disk space to take back the last "
                                                            "change to the books"));
        EXPECT_THAT(said->toStdString(), testing::HasSubstr("No file was changed"));
        EXPECT_EQ(bytesOf(table), before);
        EXPECT_EQ(bytesOf(file("Share/LINKED.DBF")), "precious");
        EXPECT_TRUE(QFileInfo(file("LINKED.DBF")).isSymLink());
        EXPECT_EQ(staged(), QStringList());
        EXPECT_EQ(bytesOf(file("TALVO.LCK")), journal);
        EXPECT_FALSE(Directory(folder.path()).journalProblem()) << "it can be taken once there is room";

        EXPECT_FALSE(Directory(folder.path()).settle());
        EXPECT_EQ(unfinished(), 0);
    }
    EXPECT_EQ(bytesOf(table), QByteArray("EVIL").append(sound.mid(4, sound.size() - 12)));
    EXPECT_EQ(bytesOf(file("LINKED.DBF")), "prEVIL");
}

void appendTo(const Directory& books, const QString& name, int id)
{
    Transaction saving(books);
    books.open(name).append(item::row(id, "saved"));
    saving.commit();
}

/// Waits for the other desk to lay `path`.
void waitFor(const QString& path)
{
    for (int wait = 0; wait < 1000 && !QFileInfo::exists(path); ++wait) ::usleep(10'000);
}

// A desk whose user may not write a table is refused the save of it in words naming the table and the permission,
// before the journal holds anything: its saves of other tables go through at once, also while another desk saves,
// and once the table is given to the group its next save goes through.
TEST_F(WayBack, ASaveOfATableThisUserMayNotWriteLeavesNothingBehind)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    share();
    for (const QString& name : QDir(folder.path()).entryList({"ITEM.*"}, QDir::Files))
        setOwner(file(name), user, user, 0644);
    const QTemporaryDir marks;
    setOwner(marks.path(), 0, 0, 0777);
    const QString refused = marks.filePath("refused");
    const QString given = marks.filePath("given");
    Desk owner(user, [&] {
        waitFor(refused);
        for (int id = 200; id < 240; ++id) appendTo(Directory(folder.path()), "OTHER", id);
        // Whoever keeps the books gives the table to the group.
        for (const QString& name : QDir(folder.path()).entryList({"ITEM.*"}, QDir::Files))
            if (::chown(QFile::encodeName(file(name)).constData(), -1, group) != 0 ||
                ::chmod(QFile::encodeName(file(name)).constData(), 0664) != 0)
                return std::string("not given");
        writeFile(given, {});
        return std::string("saved");
    });
    Desk other(colleague, [&] {
        const Directory books(folder.path());
        std::string said;
        try {
            appendTo(books, "ITEM", 100);
            said = "saved";
        } catch (const Error& refusal) {
            said = refusal.message().toStdString();
        }
        const qint64 length = qFromLittleEndian<qint64>(bytesOf(file("TALVO.LCK")).constData() + 8);
        said += length == 0 ? "\nnothing in the journal" : "\nleft in the journal";
        writeFile(refused, {});
        for (int id = 300; id < 340; ++id) appendTo(books, "OTHER", id);
        waitFor(given);
        appendTo(books, "ITEM", 101);
        return said + "\nthen saved";
    });
    const std::string saves = other.result();
    EXPECT_EQ(owner.result(), "saved");
    EXPECT_EQ(saves, QString("File '%1' cannot be written: Permission denied. Nothing of this change was saved."
                             "\nnothing in the journal\nthen saved")
                         .arg(file("ITEM.DBF"))
                         .toStdString());
    const Directory books(folder.path());
    EXPECT_EQ(idsOf(books.open("ITEM")), (std::vector{1, 2, 3, 101}));
    EXPECT_EQ(books.open("OTHER").count(), 83);
    EXPECT_EQ(staged(), QStringList());
}

// A way back that this desk lacks the rights to take stays for a desk that has them, named with the table and the
// permission, and Tools, Index here never sets it aside; one whose tables hold already what it puts back is done.
TEST_F(WayBack, AWayBackThisUserMayNotTakeStaysForOneWhoMay)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    share();
    const QByteArray sound = bytesOf(file("ITEM.DBF"));
    for (const QString& name : QDir(folder.path()).entryList({"ITEM.*"}, QDir::Files))
        setOwner(file(name), user, user, 0644);
    const QByteArray journal = cutOffJournal(fileStep("ITEM.DBF", sound.size() - 4, {{0, "EVIL"}}));
    writeFile(file("TALVO.LCK"), journal);
    const std::string other = asDesk(colleague, [&] {
        const Directory books(folder.path());
        std::string said = books.settle().value_or("taken").toStdString();
        books.setAsideJournal();
        try {
            appendTo(books, "OTHER", 100);
            said += "\nsaved";
        } catch (const Error& refusal) {
            said += "\n" + refusal.message().toStdString();
        }
        return said;
    });
    EXPECT_THAT(other, testing::HasSubstr(QString("cannot be taken back by this user, since file '%1' cannot be "
                                                  "written: Permission denied")
                                              .arg(file("ITEM.DBF"))
                                              .toStdString()));
    EXPECT_THAT(other, testing::Not(testing::HasSubstr("Invalid argument")));
    EXPECT_THAT(other, testing::Not(testing::HasSubstr("\nsaved")));
    EXPECT_EQ(bytesOf(file("TALVO.LCK")), journal) << "kept for a desk that may take it";
    EXPECT_FALSE(QFileInfo::exists(file("TALVO.JNL")));
    EXPECT_EQ(bytesOf(file("ITEM.DBF")), sound);

    // The table's own user takes it.
    EXPECT_EQ(asDesk(user, [&] { return Directory(folder.path()).settle().value_or("taken").toStdString(); }), "taken");
    EXPECT_EQ(bytesOf(file("ITEM.DBF")), QByteArray("EVIL").append(sound.mid(4, sound.size() - 8)));

    // A way back of a commit that could not write the table, which holds what it puts back: the other desk takes it.
    const QByteArray now = bytesOf(file("ITEM.DBF"));
    writeFile(file("TALVO.LCK"), cutOffJournal(fileStep("ITEM.DBF", now.size(), {{0, now.first(8).toStdString()}})));
    EXPECT_EQ(asDesk(colleague, [&] { return Directory(folder.path()).settle().value_or("taken").toStdString(); }),
              "taken");
    EXPECT_EQ(unfinished(), 0);
    EXPECT_EQ(bytesOf(file("ITEM.DBF")), now);
}

}  // namespace
}  // namespace talvo

namespace talvo {
namespace {

/// What the files of `folder` hold on the disk, the lock file and the journal set aside left out.
qint64 heldIn(const QString& folder)
{
    qint64 held = 0;
    for (const QFileInfo& own : QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks))
        if (!own.fileName().startsWith("TALVO.")) held += qint64{statusOf(own.filePath()).st_blocks} * 512;
    return held;
}

// A file of 1 GiB that holds 1,100 bytes 8 KiB apart, and one of 10 MiB under 110 more names and 110 links: the bound
// walks every stretch of the first and counts the second once, a header more for each other name, and a claim past it
// is refused before it is summed.
TEST_F(WayBack, TheBoundCountsEachFileOnceByWhatItHolds)
{
    items(3);
    const qint64 before = way_back::longest(folder.path(), {});
    const int big = ::open(QFile::encodeName(file("BIG.DAT")).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0664);
    ASSERT_GE(big, 0);
    for (int stretch = 0; stretch < 1100; ++stretch) ASSERT_EQ(::pwrite(big, "x", 1, Offset{stretch} * 8192), 1);
    ASSERT_EQ(::ftruncate(big, Offset{1} << 30), 0);
    ::close(big);
    writeFile(file("TEN.DAT"), QByteArray(10 << 20, 't'));
    for (int name = 0; name < 110; ++name) {
        ASSERT_EQ(::link(QFile::encodeName(file("TEN.DAT")).constData(),
                         QFile::encodeName(file(QString("HARD%1.DAT").arg(name))).constData()),
                  0);
        ASSERT_TRUE(QFile::link("TEN.DAT", file(QString("SOFT%1.DAT").arg(name))));
    }
    const qint64 held = heldIn(folder.path());
    // Twice what they hold at most, with 64 bytes for each name and 16 for each mebibyte of runs.
    const qint64 allowance = 2 * held + 222 * 64 + 16 * (2 * held / (1 << 20) + 2);
    const qint64 bound = way_back::longest(folder.path(), {});
    EXPECT_LE(bound - before, allowance);
    EXPECT_GE(bound - before, qint64{10} << 20);

    ASSERT_TRUE(laySparseJournal(file("TALVO.LCK"), qint64{1} << 30));
    const JournalReads reads;
    const std::optional<QString> said = Directory(folder.path()).journalProblem();
    ASSERT_TRUE(said);
    EXPECT_THAT(said->toStdString(), testing::HasSubstr("while a commit can write no more than"));
    EXPECT_LT(reads.bytes, 4096);
}

/// No room on the disk for the journal set aside, while it lives.
class NoRoomForTheSetAside : public Disk {
public:
    NoRoomForTheSetAside() { use(this); }
    ~NoRoomForTheSetAside() override { use(nullptr); }
    int allocate(const QString& path, int descriptor, Offset offset, Offset length) override
    {
        if (!path.endsWith("/TALVO.JNL")) return Disk::allocate(path, descriptor, offset, length);
        errno = ENOSPC;
        return -1;
    }
    qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes) override
    {
        if (!path.endsWith("/TALVO.JNL")) return Disk::write(path, descriptor, offset, bytes);
        errno = ENOSPC;
        return -1;
    }
};

// A lock file whose right checksum claims a sparse file back as zeros: Tools, Index keeps of it what the bound allows
// and no more on the disk than the lock file holds, so never more than the books' files hold. A disk without room
// for it leaves none of it and says how much it needs; once there is room, the next Tools, Index sets it aside.
TEST_F(WayBack, SettingAClaimOfZerosAsideKeepsItsHolesAndLeavesNothingWhereThereIsNoRoom)
{
    items(3);
    // A file that the books hold whole lets the bound keep some mebibytes of the claim.
    writeFile(file("FULL.DAT"), QByteArray(8 << 20, 'x'));
    ASSERT_TRUE(laySparseClaim(file("TALVO.LCK"), "FULL.DAT", qint64{1} << 30));
    const qint64 lockHolds = qint64{statusOf(file("TALVO.LCK")).st_blocks} * 512;
    ASSERT_TRUE(Directory(folder.path()).journalProblem());
    {
        const NoRoomForTheSetAside disk;
        try {
            Directory(folder.path()).setAsideJournal();
            ADD_FAILURE() << "set aside with no room";
        } catch (const TableError& failure) {
            EXPECT_THAT(failure.message().toStdString(), testing::HasSubstr("not enough room on the disk to set the "
                                                                            "journal aside"));
            EXPECT_THAT(failure.message().toStdString(), testing::HasSubstr("bytes there"));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(file("TALVO.JNL")));
    EXPECT_GT(unfinished(), 0) << "the journal stays for the next try";

    const Directory books(folder.path());
    books.setAsideJournal();
    EXPECT_EQ(idsOf(books.open("ITEM")), (std::vector{1, 2, 3}));
    EXPECT_EQ(unfinished(), 0);
    EXPECT_GT(QFileInfo(file("TALVO.JNL")).size(), 0);
    EXPECT_LE(qint64{statusOf(file("TALVO.JNL")).st_blocks} * 512, lockHolds);
    EXPECT_LE(qint64{statusOf(file("TALVO.JNL")).st_blocks} * 512, heldIn(folder.path()));
}

/// Lays a link at the journal's set-aside name each time that name is cleared, as a colleague could again and again.
class LinkLaidAgain : public Disk {
public:
    explicit LinkLaidAgain(QString target) : target_(std::move(target)) { use(this); }
    ~LinkLaidAgain() override { use(nullptr); }
    int remove(const QString& path) override
    {
        const int done = Disk::remove(path);
        if (path.endsWith("/TALVO.JNL")) static_cast<void>(QFile::link(target_, path));
        return done;
    }

private:
    QString target_;
};

TEST_F(WayBack, ALinkLaidAtTheSetAsideNameIsToldAndNeverWrittenThrough)
{
    items(3);
    writeFile(file("TALVO.LCK"), cutOffJournal("X" + std::string(64, '\0')));
    const QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("theirs.txt");
    writeFile(target, "theirs");
    {
        const LinkLaidAgain disk(target);
        try {
            Directory(folder.path()).setAsideJournal();
            ADD_FAILURE() << "set aside through a link";
        } catch (const TableError& failure) {
            EXPECT_THAT(
                failure.message().toStdString(),
                testing::HasSubstr(
                    QString("a link to %1 lies at its name, laid by user root (uid 0)").arg(target).toStdString()));
        }
    }
    EXPECT_EQ(bytesOf(target), "theirs");
    ASSERT_TRUE(QFile::remove(file("TALVO.JNL")));
    Directory(folder.path()).setAsideJournal();
    EXPECT_EQ(idsOf(Directory(folder.path()).open("ITEM")), (std::vector{1, 2, 3}));
}

}  // namespace
}  // namespace talvo
