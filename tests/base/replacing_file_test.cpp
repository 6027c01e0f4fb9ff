#include "base/replacing_file.h"

#include "base/staging.h"
#include "support/child_checks.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

unsigned modeOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 07777;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool write(const QString& path, const QByteArray& bytes)
{
    ReplacingFile file(path);
    return file.open() && file.file().write(bytes) == bytes.size() && file.commit();
}

// Written beside its name and put in its place: a plain file there keeps its permissions, a link there is replaced
// and what it leads to keeps its bytes and its own, and nothing is left beside the name.
TEST(ReplacingFiles, APlainFileKeepsItsPermissionsAndALinkIsReplacedNotWrittenThrough)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("member.txt");
    for (const unsigned mode : {0600u, 0640u, 0755u}) {
        ASSERT_TRUE(write(path, "as it was"));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        ASSERT_TRUE(write(path, "next"));
        EXPECT_EQ(fileContent(path), "next");
        EXPECT_EQ(modeOf(path), mode);
    }
    const QString elsewhere = folder.filePath("elsewhere.txt");
    ASSERT_TRUE(write(elsewhere, "mine"));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0751), 0);
    ASSERT_TRUE(QFile::remove(path));
    // The user's own link is replaced by a file with the rights of the file that it led to.
    ASSERT_TRUE(QFile::link(elsewhere, path));
    ASSERT_TRUE(write(path, "next"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(fileContent(path), "next");
    EXPECT_EQ(modeOf(path), 0751u);
    EXPECT_EQ(fileContent(elsewhere), "mine");
    EXPECT_EQ(modeOf(elsewhere), 0751u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"elsewhere.txt", "member.txt"}));
}

/// A write of `path` in a child, killed once it has written `bytes` and not yet put them in place.
void killMidWrite(const QString& path, qint64 bytes)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = forkChecked();
    if (child == 0) {
        ReplacingFile file(path);
        if (!file.open()) _exit(1);
        file.file().write(QByteArray(bytes, 'x'));
        file.file().flush();
        static_cast<void>(::write(ready[1], "w", 1));
        ::pause();
        _exit(2);
    }
    char written = 0;
    ASSERT_EQ(::read(ready[0], &written, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    waitChecked(child, &status);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_TRUE(WIFSIGNALED(status));
}

// A write killed half way leaves its staged file under the program's own name for it; the next write of the name
// clears it, and only it: a write of the same name at work, another name's leftover and a user's file with a name of
// the same look stay.
TEST(ReplacingFiles, TheNextWriteOfTheNameClearsWhatACutOffOneLeftAndNothingElse)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("20210715.zip");
    ASSERT_TRUE(write(path, "the earlier archive"));
    ASSERT_NO_FATAL_FAILURE(killMidWrite(path, 4 << 20));
    ASSERT_NO_FATAL_FAILURE(killMidWrite(folder.filePath("other.zip"), 1000));
    const QStringList left = entriesOf(folder.path());
    ASSERT_EQ(left.size(), 3) << left.join(' ').toStdString();
    EXPECT_EQ(fileContent(path), "the earlier archive");
    const QString stem = stagingName("20210715.zip");
    EXPECT_EQ(left.filter(stem).size(), 1);

    // The user's files keep their names, whatever they look like.
    const QStringList users{"20210715.zip.a1B2c3", ".talvo-new-0123456789abcdef", stem + "x.txt"};
    for (const QString& name : users) ASSERT_TRUE(write(folder.filePath(name), "the user's"));
    ReplacingFile atWork(path);
    ASSERT_TRUE(atWork.open());
    ASSERT_TRUE(write(path, "the next archive"));
    ASSERT_TRUE(atWork.file().write("at work") == 7 && atWork.commit());
    EXPECT_EQ(fileContent(path), "at work");
    QStringList expected = users + QStringList{"20210715.zip"} + left.filter(stagingName("other.zip"));
    expected.sort();
    QStringList after = entriesOf(folder.path());
    after.sort();
    EXPECT_EQ(after, expected);
}

}  // namespace
}  // namespace talvo
