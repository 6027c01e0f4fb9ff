// The files that the engine writes under names of its own: a folder's lock file, which is its journal too, and the
// staged files of a whole file that a user names.
#include "fixture.h"

#include "base/staging.h"
#include "support/child_checks.h"
#include "support/desks.h"
#include "xbase/files/file.h"
#include "xbase/files/folder.h"

#include <QDir>

#include <gmock/gmock.h>

#include <algorithm>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

using testing::HasSubstr;

void hardLink(const QString& from, const QString& to)
{
    ASSERT_EQ(::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0);
}

using LockFiles = TableTest;

TEST_F(LockFiles, OneThatIsAnotherNameOfAFileOfTheFolderOrOfOpenBooksIsRefusedInWordsAndNotWritten)
{
    items(3);
    const QTemporaryDir books;
    const Directory open(books.path());
    open.create("LEDGER", item::schema(), item::tags());
    const QTemporaryDir target;
    const QString lock = QDir(target.path()).filePath("TALVO.LCK");
    const struct {
        const char* name;
        std::function<void()> lay;
        QString says;
    } refused[] = {
        {"a table of the books", [&] { hardLink(books.filePath("LEDGER.DBF"), lock); },
         "is another name of '" + books.filePath("LEDGER.DBF") + "'"},
        {"the books' own lock file", [&] { hardLink(books.filePath("TALVO.LCK"), lock); },
         "is another name of '" + books.filePath("TALVO.LCK") + "'"},
        {"a table of the folder itself",
         [&] {
             ASSERT_TRUE(QFile::copy(file("ITEM.DBF"), QDir(target.path()).filePath("ITEM.DBF")));
             hardLink(QDir(target.path()).filePath("ITEM.DBF"), lock);
         },
         "is another name of '" + QDir(target.path()).filePath("ITEM.DBF") + "'"},
        {"a link", [&] { ASSERT_TRUE(QFile::link(books.filePath("LEDGER.DBF"), lock)); }, "is a link"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); },
         "is no plain file but a pipe or a device"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        for (const QString& name : QDir(target.path()).entryList(QDir::Files | QDir::System))
            QFile::remove(QDir(target.path()).filePath(name));
        c.lay();
        const QByteArray ledger = bytesOf(books.filePath("LEDGER.DBF"));
        const QByteArray journal = bytesOf(books.filePath("TALVO.LCK"));
        const QByteArray items = bytesOf(file("ITEM.DBF"));
        alarm(20);  // A pipe opened for the journal would wait for good.
        try {
            Directory(target.path()).copy({{directory.open("ITEM"), "COPY"}});
            ADD_FAILURE() << "the copy was made";
        } catch (const TableError& error) {
            EXPECT_THAT(error.message().toStdString(), HasSubstr(lock.toStdString()));
            EXPECT_THAT(error.message().toStdString(), HasSubstr(c.says.toStdString()));
            EXPECT_THAT(error.message().toStdString(),
                        HasSubstr("the lock file of a folder must be a file of its own"));
        }
        alarm(0);
        EXPECT_EQ(bytesOf(books.filePath("LEDGER.DBF")), ledger);
        EXPECT_EQ(bytesOf(books.filePath("TALVO.LCK")), journal);
        EXPECT_EQ(bytesOf(file("ITEM.DBF")), items);
        EXPECT_FALSE(QFileInfo::exists(QDir(target.path()).filePath("COPY.DBF")));
    }
    EXPECT_EQ(idsOf(open.open("LEDGER")), std::vector<int>());
}

// A link is mended in its place by a copy of what it leads to, unless that is a file of the books: a copy of a table
// would be taken for the lock file, so the words say to remove the link, as for a second name.
TEST_F(LockFiles, OneThatIsALinkIsToldToBeRemovedWhereItLeadsToAFileOfTheBooks)
{
    items(3);
    const QTemporaryDir books;
    const Directory open(books.path());
    open.create("LEDGER", item::schema(), item::tags());
    writeFile(books.filePath("LEDGER.FPT"), "memo");
    const QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath("lock.bin"), {});
    writeFile(elsewhere.filePath("TALVO.LCK"), {});
    const QString removeIt = "remove the link TALVO.LCK (the file it leads to stays); the program makes a new one.";
    const QString copyIt = "put a copy of the file that the link leads to in its place";
    const auto real = [](const QString& path) { return QFileInfo(path).canonicalFilePath(); };
    const struct {
        const char* name;
        std::function<QString(const QString& target)> leadsTo;  // answers the file that the words should name
        QString says;
    } cases[] = {
        {"a table of the same folder",
         [&](const QString& target) {
             EXPECT_TRUE(QFile::copy(file("ITEM.DBF"), target + "/GL.DBF"));
             return target + "/GL.DBF";
         },
         removeIt},
        {"a table of the same folder, by a relative link",
         [&](const QString& target) {
             EXPECT_TRUE(QFile::copy(file("ITEM.DBF"), target + "/GL.DBF"));
             return QString("GL.DBF");
         },
         removeIt},
        {"an index of open books", [&](const QString&) { return books.filePath("LEDGER.CDX"); }, removeIt},
        {"a memo of open books", [&](const QString&) { return books.filePath("LEDGER.FPT"); }, removeIt},
        {"another file of the same folder",
         [&](const QString& target) {
             writeFile(target + "/notes.txt", "mine");
             return target + "/notes.txt";
         },
         removeIt},
        {"a file elsewhere", [&](const QString&) { return elsewhere.filePath("lock.bin"); }, copyIt},
        {"another folder's lock file", [&](const QString&) { return elsewhere.filePath("TALVO.LCK"); }, copyIt},
        {"nothing", [&](const QString&) { return elsewhere.filePath("gone"); }, copyIt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir target;
        const QString lock = QDir(target.path()).filePath("TALVO.LCK");
        const QString leadsTo = c.leadsTo(target.path());
        ASSERT_TRUE(QFile::link(leadsTo, lock));
        const QString at = real(lock);
        const QByteArray led = at.isEmpty() ? QByteArray() : bytesOf(at);
        try {
            Directory(target.path()).copy({{directory.open("ITEM"), "COPY"}});
            ADD_FAILURE() << "the copy was made";
        } catch (const TableError& error) {
            const std::string message = error.message().toStdString();
            EXPECT_THAT(message, HasSubstr("is a link"));
            EXPECT_THAT(message, HasSubstr(c.says.toStdString()));
            if (c.says == removeIt)
                EXPECT_THAT(message, HasSubstr("It leads to " + real(lock).toStdString() + ", a file of the books"));
            else
                EXPECT_THAT(message, testing::Not(HasSubstr("a file of the books")));
        }
        EXPECT_TRUE(QFileInfo(lock).isSymLink());
        if (!at.isEmpty()) EXPECT_EQ(bytesOf(at), led);
    }
}

TEST_F(LockFiles, AnOrdinaryOneAndOneWithASecondNameElsewhereServe)
{
    items(3);
    const QTemporaryDir elsewhere;
    const struct {
        const char* name;
        std::function<void(const QString& lock)> lay;
    } served[] = {
        {"none yet", [](const QString&) {}},
        {"an empty one", [](const QString& lock) { writeFile(lock, {}); }},
        {"one copied with the tables", [&](const QString& lock) { QFile::copy(file("TALVO.LCK"), lock); }},
        {"one with a second name in a folder of no books",
         [&](const QString& lock) {
             writeFile(elsewhere.filePath("kept"), {});
             hardLink(elsewhere.filePath("kept"), lock);
         }},
    };
    for (const auto& c : served) {
        SCOPED_TRACE(c.name);
        const QTemporaryDir target;
        c.lay(QDir(target.path()).filePath("TALVO.LCK"));
        const Directory copy(target.path());
        ASSERT_NO_THROW(copy.copy({{directory.open("ITEM"), "COPY"}}));
        EXPECT_EQ(idsOf(copy.open("COPY")), (std::vector<int>{1, 2, 3}));
    }
}

/// Waits a while for another desk to lay `path`.
void waitFor(const QString& path)
{
    for (int wait = 0; wait < 1000 && !QFileInfo::exists(path); ++wait) ::usleep(10'000);
}

/// The other desk's part in a race: once `made` is laid, `work`, in whose words a failure is answered, and then `done`
/// is laid whatever came of it.
std::function<std::string()> once(const QString& made, const QString& done, const std::function<void()>& work)
{
    return [=]() -> std::string {
        waitFor(made);
        std::string said;
        try {
            work();
        } catch (const Error& refused) {
            said = refused.message().toStdString();
        }
        static_cast<void>(desks::layFile(done, {}));
        return said;
    };
}

/// Lets the other desk at the lock file the moment it is made, before it has its rights: lays `made` there and waits
/// for the other desk to lay `done`. Where `noUnnamed`, the file system is one that cannot make a file without a name.
class OtherDeskAtTheMaking : public Disk {
public:
    OtherDeskAtTheMaking(QString made, QString done, bool noUnnamed)
        : made_(std::move(made)), done_(std::move(done)), noUnnamed_(noUnnamed)
    {
        use(this);
    }
    OtherDeskAtTheMaking(const OtherDeskAtTheMaking&) = delete;
    ~OtherDeskAtTheMaking() override { use(nullptr); }

    int create(const QString& path) override { return madeAt(path, Disk::create(path)); }
    int createNewAt(int folder, const QString& path) override { return madeAt(path, Disk::createNewAt(folder, path)); }
    int createUnnamedAt(int folder, const QString& path) override
    {
        if (!noUnnamed_) return madeAt(path, Disk::createUnnamedAt(folder, path));
        errno = EOPNOTSUPP;
        return -1;
    }

private:
    int madeAt(const QString& path, int made)
    {
        const QString name = path.section('/', -1);
        if (made < 0 || (name != "TALVO.LCK" && !name.startsWith(stagingName("TALVO.LCK"))) ||
            !std::exchange(letIn_, false))
            return made;
        const int cause = errno;
        static_cast<void>(desks::layFile(made_, {}));
        waitFor(done_);
        errno = cause;
        return made;
    }

    QString made_;
    QString done_;
    bool noUnnamed_;
    bool letIn_ = true;
};

void appendTo(const QString& folder, int id)
{
    const Directory books(folder);
    Transaction saving(books);
    books.open("ITEM").append(item::row(id, "saved"));
    saving.commit();
}

// Two desks open books that have no lock file yet at the same moment. The lock file has the books' rights before it
// has its name, made without one or under a name of its own, so that the other desk never holds it for reading
// alone; the desk that loses the race to make it opens the winner's, which has one name; both save through it.
TEST_F(LockFiles, TwoDesksThatOpenBooksWithoutOneAtOnceBothSaveThroughTheOneMade)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    items(3);
    ASSERT_TRUE(desks::letWrite(folder.path()));
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) {
        ASSERT_EQ(::chown(QFile::encodeName(file(name)).constData(), desks::deskA, desks::sharedGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file(name)).constData(), 0664), 0);
    }
    std::vector<int> saved{1, 2, 3};
    for (const bool noUnnamed : {false, true}) {
        SCOPED_TRACE(noUnnamed ? "under a name of its own" : "without a name");
        const QString made = file("lock-made");
        const QString done = file("other-done");
        for (const QString& gone : {file("TALVO.LCK"), made, done}) QFile::remove(gone);
        const int round = noUnnamed ? 1000 : 0;
        desks::Desk other(desks::deskB, once(made, done, [&] { appendTo(folder.path(), round + 200); }));
        EXPECT_EQ(desks::asDesk(desks::deskA,
                                [&] {
                                    const OtherDeskAtTheMaking letIn(made, done, noUnnamed);
                                    appendTo(folder.path(), round + 100);
                                    return std::string();
                                }),
                  "");
        EXPECT_EQ(other.result(), "");
        EXPECT_TRUE(QFileInfo::exists(made)) << "the other desk was never let in";
        for (const auto& [desk, id] : {std::pair{desks::deskB, round + 201}, std::pair{desks::deskA, round + 101}})
            EXPECT_EQ(desks::asDesk(desk, [&] { return appendTo(folder.path(), id), std::string(); }), "");
        saved.insert(saved.end(), {round + 100, round + 101, round + 200, round + 201});
        std::vector<int> ids = idsOf(Directory(folder.path()).open("ITEM"));
        std::ranges::sort(ids);
        std::ranges::sort(saved);
        EXPECT_EQ(ids, saved);
        struct stat lock {};
        ASSERT_EQ(::stat(QFile::encodeName(file("TALVO.LCK")).constData(), &lock), 0);
        EXPECT_EQ(lock.st_nlink, 1u);
        EXPECT_EQ(lock.st_gid, desks::sharedGroup);
        EXPECT_EQ(lock.st_mode & 0060, 0060u);
        EXPECT_EQ(QDir(folder.path()).entryList({".talvo-stage-*"}, QDir::Files | QDir::Hidden), QStringList());
    }
}

/// A file system that lacks the newer calls, as a file server's client may: it can make no file without a name, and,
/// where `noRenameNoReplace`, cannot rename one only where nothing lies either. The first desk to make the lock file
/// is held a while where another desk could meet it half made: between making it at its name and giving it its
/// rights, or between renaming it into place and letting go of it. It lays `made` as it is held there.
class ShareWithoutNewerCalls : public Disk {
public:
    ShareWithoutNewerCalls(QString made, bool noRenameNoReplace) : made_(std::move(made)), noRename_(noRenameNoReplace)
    {
        use(this);
    }
    ShareWithoutNewerCalls(const ShareWithoutNewerCalls&) = delete;
    ~ShareWithoutNewerCalls() override { use(nullptr); }

    int createUnnamedAt(int, const QString&) override
    {
        errno = EOPNOTSUPP;
        return -1;
    }
    int createNewAt(int folder, const QString& path) override
    {
        const int made = Disk::createNewAt(folder, path);
        if (made >= 0 && path.endsWith("/TALVO.LCK")) holdAt();
        return made;
    }
    int renameNewAt(int folder, const QString& from, const QString& to) override
    {
        if (noRename_) {
            errno = EINVAL;
            return -1;
        }
        const int renamed = Disk::renameNewAt(folder, from, to);
        if (renamed == 0 && to.endsWith("/TALVO.LCK")) holdAt();
        return renamed;
    }

private:
    void holdAt()
    {
        const int cause = errno;
        static_cast<void>(desks::layFile(made_, {}));
        ::usleep(300'000);
        errno = cause;
    }

    QString made_;
    bool noRename_;
};

/// Saves `id` at the books in `folder`, and answers what stood in the way: that the desk was made one who may only
/// read them too.
std::string saveAt(const QString& folder, int id)
{
    const Directory books(folder);
    if (books.mayOnlyRead()) return "the desk may only read the books";
    // As a form does: its table is open before the save.
    Table items = books.open("ITEM");
    Transaction saving(books);
    items.append(item::row(id, "saved"));
    saving.commit();
    return {};
}

// Two desks open books that have no lock file yet at once, on a file system without the newer calls, and the second
// meets the first one's lock file in each window of its making: it waits until it has its rights and its maker has
// let go of it, and both save through it, neither made a reader.
TEST_F(LockFiles, TwoDesksOnAShareWithoutTheNewerCallsBothSaveThoughOneMeetsTheOthersLockFileHalfMade)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    items(0);
    ASSERT_TRUE(desks::letWrite(folder.path()));
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) {
        ASSERT_EQ(::chown(QFile::encodeName(file(name)).constData(), desks::deskA, desks::sharedGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file(name)).constData(), 0664), 0);
    }
    std::vector<int> saved;
    int id = 0;
    for (const bool noRenameNoReplace : {false, true}) {
        SCOPED_TRACE(noRenameNoReplace ? "made at its name" : "renamed into place");
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            const QString made = file("lock-held");
            for (const QString& gone : {file("TALVO.LCK"), made}) QFile::remove(gone);
            const int first = ++id, second = ++id;
            desks::Desk other(desks::deskB, [&]() -> std::string {
                waitFor(made);
                const ShareWithoutNewerCalls share(file("unused"), noRenameNoReplace);
                return saveAt(folder.path(), second);
            });
            EXPECT_EQ(desks::asDesk(desks::deskA,
                                    [&] {
                                        const ShareWithoutNewerCalls share(made, noRenameNoReplace);
                                        return saveAt(folder.path(), first);
                                    }),
                      "");
            EXPECT_EQ(other.result(), "");
            ASSERT_TRUE(QFileInfo::exists(made)) << "the first desk never made the lock file";
            saved.insert(saved.end(), {first, second});
            std::vector<int> ids = idsOf(Directory(folder.path()).open("ITEM"));
            std::ranges::sort(ids);
            EXPECT_EQ(ids, saved);
        }
    }
}

/// Lets the other desk at the folder `NOTES` as it is about to be given its name, having its rights already: lays
/// `made` and waits for the other desk to lay `done`.
class OtherDeskAtTheNaming : public Disk {
public:
    OtherDeskAtTheNaming(QString made, QString done) : made_(std::move(made)), done_(std::move(done)) { use(this); }
    OtherDeskAtTheNaming(const OtherDeskAtTheNaming&) = delete;
    ~OtherDeskAtTheNaming() override { use(nullptr); }

    int renameNewAt(int folder, const QString& from, const QString& to) override
    {
        if (to.endsWith("/NOTES") && std::exchange(letIn_, false)) {
            static_cast<void>(desks::layFile(made_, {}));
            waitFor(done_);
        }
        return Disk::renameNewAt(folder, from, to);
    }

private:
    QString made_;
    QString done_;
    bool letIn_ = true;
};

// A kept folder, as the notes', has the books' rights before it has its name, so that another desk that finds it may
// write its notes there at once; of two desks that make it in the same moment, the one that loses writes in the
// winner's, and no folder of its own is left behind.
TEST_F(LockFiles, TwoDesksThatMakeAKeptFolderAtOnceBothWriteInTheOneMade)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    ASSERT_TRUE(desks::letWrite(folder.path()));
    const QString made = file("folder-made");
    const QString done = file("other-done");
    const auto note = [&](const char* name) {
        return [&, name]() -> std::string {
            HeldFolder::open(folder.path()).keptFolder("NOTES").createNew(name).write(0, name);
            return {};
        };
    };
    desks::Desk other(desks::deskB, once(made, done, [&] { note("B.TXT")(); }));
    EXPECT_EQ(desks::asDesk(desks::deskA,
                            [&] {
                                const OtherDeskAtTheNaming letIn(made, done);
                                return note("A.TXT")();
                            }),
              "");
    EXPECT_EQ(other.result(), "");
    EXPECT_TRUE(QFileInfo::exists(made)) << "the other desk was never let in";
    EXPECT_EQ(desks::asDesk(desks::deskB, note("B2.TXT")), "");
    EXPECT_EQ(QDir(file("NOTES")).entryList(QDir::Files), (QStringList{"A.TXT", "B.TXT", "B2.TXT"}));
    struct stat notes {};
    ASSERT_EQ(::stat(QFile::encodeName(file("NOTES")).constData(), &notes), 0);
    EXPECT_EQ(notes.st_gid, desks::sharedGroup);
    EXPECT_EQ(notes.st_mode & 0070, 0070u);
    EXPECT_EQ(QDir(folder.path()).entryList({".talvo-stage-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

// The names at which a commit stages a table and sets the old one aside are the program's own. Whatever a peer lays
// there is no file of the books: a file, a link or a second name of one goes, a folder is kept, and the commit is
// made all the same, where a folder there refused every pack and index of the table with words that named the table.
TEST_F(LockFiles, WhatLiesAtTheNamesOfACommitsStagedAndSetAsideFilesStandsNotInItsWay)
{
    items(3);
    const QTemporaryDir elsewhere;
    writeFile(elsewhere.filePath("kept"), "kept");
    ASSERT_TRUE(QDir(folder.path()).mkpath("ITEM.DBF.talvo-new/inside"));
    writeFile(file("ITEM.DBF.talvo-new/inside/mine.txt"), "mine");
    ASSERT_TRUE(QDir(folder.path()).mkdir("ITEM.CDX.talvo-old"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("ITEM.DBF.talvo-old"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("ITEM.DBF.1.talvo-old"));
    hardLink(elsewhere.filePath("kept"), file("ITEM.CDX.talvo-new"));
    ASSERT_TRUE(QFile::link(elsewhere.filePath("kept"), file("ITEM.FPT.talvo-new")));
    {
        Table table = directory.open("ITEM", Access::Exclusive);
        table.update(table.read(2).setDeleted(true));
        ASSERT_NO_THROW(table.pack());
        ASSERT_NO_THROW(table.reindex(item::tags()));
    }
    EXPECT_EQ(idsOf(directory.open("ITEM"), "id"), (std::vector{1, 3}));
    EXPECT_NO_THROW(directory.open("ITEM").checkIndex());
    EXPECT_EQ(bytesOf(elsewhere.filePath("kept")), "kept");
    EXPECT_EQ(bytesOf(file("ITEM.DBF.talvo-new/inside/mine.txt")), "mine");
    EXPECT_EQ(QDir(folder.path()).entryList({"*.talvo-*"}, QDir::AllEntries | QDir::System),
              (QStringList{"ITEM.CDX.talvo-old", "ITEM.DBF.1.talvo-old", "ITEM.DBF.talvo-new", "ITEM.DBF.talvo-old"}));
    // A message names such a file as the one whose place it was to take, which is the user's.
    EXPECT_EQ(withoutStagedNames("File '/b/ITEM.DBF.2.talvo-old' or '/b/ITEM.CDX.talvo-new' cannot be written."),
              "File '/b/ITEM.DBF' or '/b/ITEM.CDX' cannot be written.");
}

/// Writes of one name, each in a process of its own: one pauses once its bytes are staged, until it is told to go
/// on, and one dies halfway through writing them.
class Writers : public testing::Test {
protected:
    struct Writer {
        pid_t process = -1;
        bool paused = false;
        int told = -1;    // Written to let it go on.
        int staged = -1;  // Read once its bytes are staged.
    };

    enum class Way { Whole, Paused, Killed };

    /// A disk on which the process pauses after its first write, or dies halfway through it.
    class WritingDisk : public Disk {
    public:
        WritingDisk(Way way, int staged, int told) : way_(way), staged_(staged), told_(told) { use(this); }
        ~WritingDisk() override { use(nullptr); }

        qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes) override
        {
            if (way_ == Way::Killed) {
                Disk::write(path, descriptor, offset, bytes.substr(0, bytes.size() / 2));
                _exit(9);
            }
            const qint64 done = Disk::write(path, descriptor, offset, bytes);
            if (way_ == Way::Paused && std::exchange(first_, false)) {
                char go = 0;
                std::ignore = ::write(staged_, "s", 1);
                std::ignore = ::read(told_, &go, 1);
            }
            return done;
        }

    private:
        Way way_;
        int staged_;
        int told_;
        bool first_ = true;
    };

    Writer start(Way way, const QByteArray& bytes) const
    {
        int toldPipe[2];
        int stagedPipe[2];
        EXPECT_EQ(::pipe(toldPipe), 0);
        EXPECT_EQ(::pipe(stagedPipe), 0);
        const pid_t child = forkChecked();
        if (child == 0) {
            const WritingDisk disk(way, stagedPipe[1], toldPipe[0]);
            try {
                replaceWhole(target(), std::string_view(bytes.constData(), bytes.size()));
            } catch (const TableError&) {
                _exit(1);
            }
            _exit(0);
        }
        ::close(toldPipe[0]);
        ::close(stagedPipe[1]);
        Writer writer{child, way == Way::Paused, toldPipe[1], stagedPipe[0]};
        if (way == Way::Paused) {
            char staged = 0;
            EXPECT_EQ(::read(writer.staged, &staged, 1), 1);
        }
        return writer;
    }

    /// Its status once it has ended, after it was let go on.
    static int finish(const Writer& writer)
    {
        if (writer.paused) std::ignore = ::write(writer.told, "g", 1);
        int status = -1;
        waitChecked(writer.process, &status);
        ::close(writer.told);
        ::close(writer.staged);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    QString target() const { return folder_.filePath("EXPORT.CSV"); }
    QStringList staged() const
    {
        return QDir(folder_.path()).entryList({".talvo-stage-*"}, QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir folder_;
    const QByteArray mine_ = QByteArray(8 << 20, 'A');
    const QByteArray theirs_ = QByteArray(4 << 20, 'B');
};

TEST_F(Writers, OneKilledWhileTheOtherIsStagedTakesNothingFromItAndIsClearedByTheNextWrite)
{
    writeFile(target(), "as it was");
    const Writer first = start(Way::Paused, mine_);
    const Writer killed = start(Way::Killed, theirs_);
    EXPECT_EQ(finish(killed), 9);
    EXPECT_EQ(bytesOf(target()), "as it was") << "a write cut off replaced the file";
    EXPECT_EQ(finish(first), 0);
    EXPECT_EQ(bytesOf(target()) == mine_, true) << "the write told that it was saved finds other bytes";
    EXPECT_EQ(staged().size(), 1) << "what the killed write left";

    replaceWhole(target(), "next");
    EXPECT_EQ(bytesOf(target()), "next");
    EXPECT_EQ(staged(), QStringList());
}

TEST_F(Writers, EachOfTwoAtOnceIsWhollyItsOwnAndNeitherTakesTheOthersStagedFile)
{
    const Writer paused = start(Way::Paused, mine_);
    const Writer whole = start(Way::Whole, theirs_);
    EXPECT_EQ(finish(whole), 0);
    EXPECT_EQ(bytesOf(target()) == theirs_, true) << "the write told that it was saved finds other bytes";
    EXPECT_EQ(finish(paused), 0);
    EXPECT_EQ(bytesOf(target()) == mine_, true) << "the write told that it was saved finds other bytes";
    EXPECT_EQ(staged(), QStringList());
}

TEST_F(Writers, ASecondFileStagedForOneNameTakesThePlaceOfTheFirst)
{
    const HeldFolder folder = HeldFolder::open(QDir(folder_.path()).canonicalPath());
    {
        StagedFiles staged(folder);
        staged.create("EXPORT.CSV").write(0, "first");
        staged.create("EXPORT.FPT").write(0, "memo");
        staged.create("EXPORT.CSV").write(0, "second");
        staged.commit();
    }
    EXPECT_EQ(bytesOf(target()), "second");
    EXPECT_EQ(bytesOf(folder_.filePath("EXPORT.FPT")), "memo");
    EXPECT_EQ(staged(), QStringList());
}

TEST_F(Writers, AFileWrittenInThePlaceOfAnotherKeepsItsPermissionsAndALinkThereIsNotFollowed)
{
    const auto modeOf = [](const QString& path) {
        struct stat status {};
        EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        return status.st_mode & 07777;
    };
    for (const unsigned mode : {0600u, 0640u, 0755u}) {
        writeFile(target(), "as it was");
        ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), mode), 0);
        replaceWhole(target(), "next");
        EXPECT_EQ(bytesOf(target()), "next");
        EXPECT_EQ(modeOf(target()), mode);
    }
    // The user's own link is replaced by a file with the rights of the file that it led to, which keeps its own.
    const QString elsewhere = folder_.filePath("elsewhere.txt");
    writeFile(elsewhere, "mine");
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0751), 0);
    QFile::remove(target());
    ASSERT_TRUE(QFile::link(elsewhere, target()));
    replaceWhole(target(), "next");
    EXPECT_FALSE(QFileInfo(target()).isSymLink());
    EXPECT_EQ(modeOf(target()), 0751u);
    EXPECT_EQ(bytesOf(elsewhere), "mine");
    EXPECT_EQ(modeOf(elsewhere), 0751u);
}

}  // namespace
}  // namespace talvo
