#include "base/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace talvo {
namespace {

// A note or a setting that anyone may lay by hand: only a small plain file is read, and nothing waits for a writer.
TEST(SmallFiles, OnlyASmallPlainFileIsReadAndAPipeOrADeviceNeverWaits)
{
    const QTemporaryDir folder;
    const QString plain = folder.filePath("plain.txt");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("C:\\BACK\\");
    file.close();
    EXPECT_EQ(readSmallFile(plain), QByteArray("C:\\BACK\\"));
    EXPECT_EQ(readSmallFile(plain, 8), QByteArray("C:\\BACK\\"));
    EXPECT_EQ(readSmallFile(plain, 7), std::nullopt);

    const QString pipe = folder.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", folder.filePath("zero")));
    ASSERT_TRUE(QFile::link(plain, folder.filePath("link")));
    EXPECT_EQ(readSmallFile(pipe), std::nullopt);
    EXPECT_EQ(readSmallFile(folder.filePath("zero")), std::nullopt);
    EXPECT_EQ(readSmallFile(folder.path()), std::nullopt);
    EXPECT_EQ(readSmallFile(folder.filePath("missing")), std::nullopt);
    // A link to a plain file reads as the file, as it always has.
    EXPECT_EQ(readSmallFile(folder.filePath("link")), QByteArray("C:\\BACK\\"));
}

}  // namespace
}  // namespace talvo
