#include "base/replacing_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace talvo {
namespace {

unsigned modeOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 07777;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
        EXPECT_EQ(bytesOf(path), "next");
        EXPECT_EQ(modeOf(path), mode);
    }
    const QString elsewhere = folder.filePath("elsewhere.txt");
    ASSERT_TRUE(write(elsewhere, "mine"));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0751), 0);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(elsewhere, path));
    ASSERT_TRUE(write(path, "next"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(bytesOf(path), "next");
    EXPECT_NE(modeOf(path), 0751u);
    EXPECT_EQ(bytesOf(elsewhere), "mine");
    EXPECT_EQ(modeOf(elsewhere), 0751u);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"elsewhere.txt", "member.txt"}));
}

}  // namespace
}  // namespace talvo
