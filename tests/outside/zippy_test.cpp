/*
 * Packs and unpacks real archives in a temporary folder and checks them with the `unzip` program,
 * or makes them with Python where `Zippy` would not write such a thing itself. The tests share one
 * pattern: put a known file where the result will go, make the call, then see whether that file
 * was replaced or kept. A call that succeeds must replace it, and one that throws must leave it as
 * it was. The last test kills a child process in the middle of a backup to see what stays on the
 * disk.
 */
#include "outside/zippy.h"

#include "base/error.h"
#include "base/staging.h"
#include "support/child_checks.h"
#include "support/files.h"
#include "support/printers.h"
#include "support/programs.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

// The order of the members matters: `zippy` is built from `progress`, and `archive` is a path
// inside `root`. The archive itself does not exist until a test writes it.
struct ZippyTest : testing::Test {
    QTemporaryDir root;
    SilentProgress progress;
    Zippy zippy{progress};
    QString archive = root.filePath("backup.zip");
};

TEST_F(ZippyTest, PacksAFolderWithABlankInItsNameAndUnpacksChosenMembers)
{
    // Each file holds its own name, so its content tells later which file it came from, whatever
    // name it was unpacked under.
    for (const char* name : {"TRAN.DBF", "tran.fpt", "Cust.dbf", "skip.txt"})
        putFile(root.filePath("My Books/") + name, name);
    putFile(archive, "the earlier backup");
    // Both patterns differ in case from some of the files they must find: `*.dbf` has to take
    // TRAN.DBF, and TRAN.FPT has to take tran.fpt.
    zippy.zip({root.filePath("My Books/*.dbf"), root.filePath("My Books/TRAN.FPT")}, archive);
    EXPECT_EQ(outputOf("unzip", {"-Z1", archive}), "Cust.dbf\nTRAN.DBF\ntran.fpt\n");
    EXPECT_EQ(outputOf("unzip", {"-p", archive, "Cust.dbf"}), "Cust.dbf");

    const QString stale = putFile(root.filePath("out/tran.dbf"), "stale");
    EXPECT_EQ(zippy.unzipx(archive, root.filePath("out"), "TRAN.* ", Zippy::Holds::Backup).size(), 2);
    EXPECT_EQ(fileContent(stale), "TRAN.DBF");
    // Two files and not three: TRAN.DBF went into the existing tran.dbf instead of being written
    // beside it.
    EXPECT_EQ(QDir(root.filePath("out")).entryList(QDir::Files).size(), 2);
}

TEST_F(ZippyTest, AFailureKeepsTheEarlierArchive)
{
    putFile(archive, "the earlier backup");
    const QString one = putFile(root.filePath("a/X.DBF"), "1");
    const QString namesake = putFile(root.filePath("b/X.DBF"), "2");
    EXPECT_THROW(zippy.zip({one, root.filePath("gone.dbf")}, archive), Error);
    EXPECT_THROW(zippy.zip({root.filePath("*.none")}, archive), Error);
    // Members are stored without their folders, so these two would both be X.DBF in the archive.
    EXPECT_THROW(zippy.zip({one, namesake}, archive), Error);
    EXPECT_EQ(fileContent(archive), "the earlier backup");
}

TEST_F(ZippyTest, NeitherEscapesTheFolderNorRestoresHalfOfADamagedArchive)
{
    outputOf("/usr/bin/python3", {"-c",
                                  "import sys, zipfile\n"
                                  "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                  "  z.writestr('../a.dbf', 'first'); z.writestr('..\\\\b.dbf', 'second')",
                                  archive});
    const QString first = root.filePath("out/a.dbf");
    EXPECT_EQ(zippy.unzip(archive, root.filePath("out"), Zippy::Holds::Backup),
              (QStringList{first, root.filePath("out/b.dbf")}));

    putFile(first, "today's");
    // Python's zipfile stores members uncompressed unless told otherwise, so the text can be found
    // in the archive. The new word is as long as the old, which keeps every offset right and
    // leaves only the second member's checksum wrong. The first member is still sound, yet it must
    // not be restored alone.
    putFile(archive, fileContent(archive).replace("second", "SECOND"));
    EXPECT_THROW(zippy.unzip(archive, root.filePath("out"), Zippy::Holds::Backup), Error);
    EXPECT_EQ(fileContent(first), "today's");
}

TEST_F(ZippyTest, RefusesAnArchiveTooLargeToUnpackOrWithTwoFilesOfOneNameAndWritesNothing)
{
    const auto make = [&](const char* members) {
        outputOf("/usr/bin/python3", {"-c",
                                      "import sys, zipfile\n"
                                      "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n" +
                                          QString(members),
                                      archive});
    };
    const QString kept = putFile(root.filePath("out/TRAN.DBF"), "today's");
    // The first pair differs in folder and case, but both would land on one name in the target.
    // The second overwrites the unpacked size in both places where a zip keeps it, 22 bytes into
    // the local header and 24 into the central directory; 2 << 30 bytes are 2,048 MB.
    const std::vector<std::pair<const char*, std::string>> refused{
        {"  z.writestr('a/TRAN.DBF', 'one'); z.writestr('b/tran.dbf', 'two')", "two files named tran.dbf"},
        // A small member that claims to unpack to 2 GB.
        {"  z.writestr('REPORT.DBF', b'x' * 100)\n"
         "b = bytearray(open(sys.argv[1], 'rb').read())\n"
         "for mark, at in ((b'PK\\3\\4', 22), (b'PK\\1\\2', 24)):\n"
         "  p = b.find(mark) + at; b[p:p + 4] = (2 << 30).to_bytes(4, 'little')\n"
         "open(sys.argv[1], 'wb').write(b)",
         "it would unpack to 2,048 MB, more than such an archive can hold (1,024 MB)"},
    };
    for (const auto& [members, reason] : refused) {
        make(members);
        EXPECT_THAT([&] { zippy.unzip(archive, root.filePath("out"), Zippy::Holds::SavedReport); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr(reason)));
        EXPECT_EQ(fileContent(kept), "today's");
        EXPECT_EQ(QDir(root.filePath("out")).entryList(QDir::Files).size(), 1);
    }
}

/// Tells the parent once the archive is well on its way, and waits there to be killed.
class StopsHalfWay : public SilentProgress {
public:
    explicit StopsHalfWay(int told) : told_(told) {}
    void progBar(qint64 count, qint64, const QString&, const QString&) override
    {
        // Earlier calls return, so that part of the archive is already written when the parent is
        // told.
        if (count < 30) return;
        static_cast<void>(::write(told_, "z", 1));
        ::pause();
    }

private:
    int told_;
};

// A backup killed while it writes leaves only the earlier archive and a staged file under the program's own name for
// it; the next backup clears that and nothing else, whatever else lies beside the archive.
TEST_F(ZippyTest, AnArchiveKilledHalfWayLeavesWhatTheNextOneClears)
{
    QByteArray noise(8 << 20, Qt::Uninitialized);
    // Random bytes hardly compress, so the archive stays about as large as the table. The fixed
    // seed gives the same bytes on every run.
    QRandomGenerator(55).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const QString table = putFile(root.filePath("books/TRAN.DBF"), noise);
    putFile(archive, "the earlier backup");
    // It looks like a temporary file of the archive, but the program did not make it, so the
    // clearing must pass it over.
    const QString users = putFile(archive + ".a1B2c3", "a file of the user's");
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t child = forkChecked();
    if (child == 0) {
        StopsHalfWay stopping(told[1]);
        Zippy(stopping).zip({table}, archive);
        // Reached only if the backup ends without being stopped; the parent then finds no death by
        // signal. `_exit` runs no destructors, so the child does not remove the temporary folder
        // that the parent still uses.
        static_cast<void>(::write(told[1], "d", 1));
        _exit(0);
    }
    char word = 0;
    // Waits until the child has written its byte, so the kill cannot come before the archive is
    // begun.
    ASSERT_EQ(::read(told[0], &word, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    waitChecked(child, &status);
    ::close(told[0]);
    ::close(told[1]);
    ASSERT_TRUE(WIFSIGNALED(status));
    const auto beside = [&] { return QDir(root.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };
    const QStringList left = beside();
    // The earlier archive, the user's file and the staged one; the books folder is not counted, as
    // only files are listed.
    ASSERT_EQ(left.size(), 3) << left.join(' ').toStdString();
    EXPECT_TRUE(left.filter(stagingName("backup.zip")).size() == 1) << left.join(' ').toStdString();
    EXPECT_EQ(fileContent(archive), "the earlier backup");

    zippy.zip({table}, archive);
    EXPECT_EQ(beside(), (QStringList{"backup.zip", "backup.zip.a1B2c3"}));
    EXPECT_EQ(fileContent(users), "a file of the user's");
    EXPECT_EQ(outputOf("unzip", {"-Z1", archive}), "TRAN.DBF\n");
    EXPECT_EQ(zippy.unzip(archive, root.filePath("out"), Zippy::Holds::Backup).size(), 1);
    EXPECT_EQ(fileContent(root.filePath("out/TRAN.DBF")), noise);
}

}  // namespace
}  // namespace talvo
