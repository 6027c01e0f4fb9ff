#include "base/machine.h"
#include "base/paths.h"
#include "support/desks.h"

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

// Where a plain file is meant, what lies at the name is told in words: missing, a pipe or a device, a folder, or too
// large; and a copy of one is never begun.
TEST(SmallFiles, AFileThatIsNotAPlainOneOrIsTooLargeIsRefusedInWords)
{
    const QTemporaryDir folder;
    const QString plain = folder.filePath("plain.txt");
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
    file.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0400), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", folder.filePath("zero")));
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));

    const auto refusal = [](const QString& path, qint64 most) -> std::pair<QString, bool> {
        try {
            readPlainFile(path, most);
            return {"read", false};
        } catch (const FileRefused& refused) {
            return {refused.message(), refused.missing()};
        }
    };
    const QString at = folder.path() + '/';
    EXPECT_EQ(readPlainFile(plain, 10), "0123456789");
    EXPECT_EQ(refusal(plain, 9), std::pair(at + "plain.txt is larger than 9 bytes, and is not read.", false));
    EXPECT_EQ(refusal(at + "missing", 9), std::pair(at + "missing cannot be found.", true));
    for (const char* device : {"pipe", "zero"})
        EXPECT_EQ(refusal(at + device, 1 << 20),
                  std::pair(at + device + " is a pipe or a device, not a file, and is not read.", false));
    EXPECT_EQ(refusal(at + "folder", 64 * 1024),
              std::pair(at + "folder is a folder, not a file, and is not read.", false));
    EXPECT_EQ(sizeInWords(64 * 1024), "64 KB");
    EXPECT_EQ(sizeInWords(qint64(256) << 20), "256 MB");
    EXPECT_EQ(sizeInWords(qint64(4) << 30), "4 GB");

    copyPlainFile(plain, at + "copy", 10);
    EXPECT_EQ(readPlainFile(at + "copy", 10), "0123456789");
    EXPECT_THROW(copyPlainFile(plain, at + "copy", 10), Error);  // never over what lies there
    for (const char* refused : {"pipe", "zero", "folder"}) {
        EXPECT_THROW(copyPlainFile(at + refused, at + "second", 1 << 20), FileRefused);
        EXPECT_FALSE(QFileInfo::exists(at + "second"));
    }
    EXPECT_THROW(copyPlainFile(plain, at + "second", 9), FileRefused);
    EXPECT_FALSE(QFileInfo::exists(at + "second"));
}

// Only a name that is not there is missing: a look-up that fails otherwise, as through a folder that may not be
// searched or on a server out of reach, is told in the system's words, never taken for a missing file.
TEST(SmallFiles, ALookUpThatFailsIsNoMissingFile)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    const QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("closed"));
    QFile(folder.filePath("closed/TRAN.DBF")).open(QIODevice::WriteOnly);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.filePath("closed")).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    EXPECT_TRUE(existsIn(folder.filePath("closed"), "tran.dbf"));
    EXPECT_FALSE(existsIn(folder.path(), "TRAN.DBF"));
    EXPECT_FALSE(existsIn(folder.filePath("missing"), "TRAN.DBF"));
    EXPECT_EQ(desks::asDesk(desks::deskA,
                            [&]() -> std::string {
                                EXPECT_FALSE(existsIn(folder.path(), "TRAN.DBF"));
                                existsIn(folder.filePath("closed"), "TRAN.DBF");
                                return "found";
                            }),
              "File '" + folder.filePath("closed/TRAN.DBF").toStdString() +
                  "' cannot be looked up: Permission denied.");
    // A local disk is no network file system, and the start says nothing of it.
    EXPECT_EQ(networkShareNotice(folder.path()), std::nullopt);
}

}  // namespace
}  // namespace talvo
