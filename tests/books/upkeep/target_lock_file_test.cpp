// A target folder of the complete backup or of a new data directory whose lock file is already there.
#include "books/upkeep/backup/complete_backup.h"
#include "books/upkeep/new_directory.h"
#include "catalogue/vendor.h"
#include "support/test_books.h"

#include <QDir>

#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

using TargetLockFile = BooksTest;
using testing::HasSubstr;

// An unreadable file gives the word "missing" and an empty one gives no bytes, so a file that
// vanishes between two calls shows up as a difference.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

TEST_F(TargetLockFile, ThatIsAnotherNameOfTheLedgerIsRefusedInWordsAndTheLedgerKeptByteForByte)
{
    addVendor("100");
    const QString ledger = QDir(dataPath()).filePath("TRAN.DBF");
    const QTemporaryDir elsewhere;
    // Both tools take the folder without a closing slash; the second lambda adds the one it passes
    // to copyMasterFiles.
    const std::pair<const char*, std::function<bool(const QString& folder)>> tools[] = {
        {"a complete backup", [&](const QString& folder) { return CompleteBackup(session).backUpTo(folder); }},
        {"a new data directory",
         [&](const QString& folder) { return copyMasterFiles(session, folder + "/", [](const QString&) {}); }},
    };
    for (const auto& [tool, make] : tools) {
        SCOPED_TRACE(tool);
        session.closeTables();
        const QByteArray before = bytesOf(ledger);
        const QTemporaryDir target;
        const QString lock = QDir(target.path()).filePath("TALVO.LCK");
        // A hard link gives one file two names, so any byte written through the lock file's name
        // would land in the ledger. Both folders must lie on one file system, or link fails and
        // the test stops here.
        ASSERT_EQ(::link(QFile::encodeName(ledger).constData(), QFile::encodeName(lock).constData()), 0);
        // Messages from earlier steps are dropped here, so that what is gathered below belongs to
        // this run alone.
        dialogs.takeShown();
        QString said;
        try {
            EXPECT_FALSE(make(target.path()));
        } catch (const Error& error) {
            said = error.message();
        }
        // A refusal may arrive as a thrown Error or as a dialog; both texts are joined, so the
        // check holds for either way.
        said += dialogs.takeShown().join('\n');
        EXPECT_THAT(said.toStdString(),
                    HasSubstr("File '" + lock.toStdString() + "' is another name of '" + ledger.toStdString() +
                              "', and the lock file of a folder must be a file of its own."));
        EXPECT_EQ(bytesOf(ledger), before);
        EXPECT_EQ(rows(vendor::table).size(), 1);

        // The same tool serves where the lock file is a plain one, or has its second name in a folder of no books.
        for (const bool secondName : {false, true}) {
            const QTemporaryDir served;
            // The name carries the tool and the flag, so the four runs that share this folder each
            // get a file of their own.
            const QString kept = elsewhere.filePath(QString("kept-%1-%2").arg(tool).arg(secondName));
            // The temporary QFile creates an empty file and closes it at the end of the statement.
            QFile(kept).open(QIODevice::WriteOnly);
            const QString servedLock = QDir(served.path()).filePath("TALVO.LCK");
            // Here the lock file also has two names, yet the tool must succeed: a second name
            // alone is no ground for refusal.
            if (secondName)
                ASSERT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(servedLock).constData()), 0);
            else
                QFile::copy(kept, servedLock);
            session.closeTables();
            EXPECT_TRUE(make(served.path())) << secondName;
            EXPECT_TRUE(QFileInfo::exists(QDir(served.path()).filePath("VENDOR.DBF")));
            dialogs.takeShown();
        }
    }

    // A pipe laid there is refused without waiting for a writer at its other end.
    const QTemporaryDir target;
    const QString lock = QDir(target.path()).filePath("TALVO.LCK");
    ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    session.closeTables();
    // Opening a pipe can block until its other end is opened, and nobody does that here. SIGALRM
    // would then end the process after 20 seconds instead of leaving the test hanging.
    alarm(20);
    QString said;
    try {
        EXPECT_FALSE(CompleteBackup(session).backUpTo(target.path()));
    } catch (const Error& error) {
        said = error.message();
    }
    // The pending alarm is cancelled, or it would kill whatever test runs next in this process.
    alarm(0);
    said += dialogs.takeShown().join('\n');
    EXPECT_THAT(said.toStdString(), HasSubstr("is no plain file but a pipe or a device"));
}

TEST_F(TargetLockFile, ThatIsAnotherNameOfAnArchiveAScanOrALayoutIsRefusedForACopyAndARestore)
{
    addVendor("100");
    session.closeTables();
    const QTemporaryDir backup;
    // The restore needs a real backup to read from, so one is made before any lock file is linked.
    ASSERT_TRUE(CompleteBackup(session).backUpTo(backup.path()));
    session.closeTables();
    dialogs.takeShown();
    // Files that the books and the program keep below their folders, each with bytes that a journal would take for a
    // commit cut off, and write over as it takes it back.
    const QString kept[] = {dataPath() + "/AutoBack/0715/TRAN.DBF", dataPath() + "/SCANS/deed.pdf",
                            programPath() + "/Reports/checks.frx"};
    const std::pair<const char*, std::function<bool(const QString& folder)>> tools[] = {
        {"a complete backup", [&](const QString& folder) { return CompleteBackup(session).backUpTo(folder); }},
        {"a new data directory",
         [&](const QString& folder) { return copyMasterFiles(session, folder + "/", [](const QString&) {}); }},
        {"a complete restore", [&](const QString& folder) { return CompleteBackup(session).restoreFrom(folder); }},
    };
    for (const QString& file : kept) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
        made.write(QByteArray(64, '\x7f'));
        // Closing flushes the 64 bytes to disk, where bytesOf reads them through a second handle.
        made.close();
        for (const auto& [tool, make] : tools) {
            SCOPED_TRACE(tool);
            const QByteArray before = bytesOf(file);
            const QTemporaryDir fresh;
            // The string_view makes this a comparison of text; two plain char pointers would be
            // compared by address. A restore gets the real backup, the other tools an empty
            // folder.
            const QString folder = tool == std::string_view("a complete restore") ? backup.path() : fresh.path();
            const QString lock = QDir(folder).filePath("TALVO.LCK");
            // link fails if the name already exists, as it may in the backup folder. In a fresh
            // folder there is nothing to remove, and the result is ignored.
            QFile::remove(lock);
            ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(lock).constData()), 0);
            session.closeTables();
            dialogs.takeShown();
            QString said;
            try {
                EXPECT_FALSE(make(folder));
            } catch (const Error& error) {
                said = error.message();
            }
            said += dialogs.takeShown().join('\n');
            EXPECT_THAT(said.toStdString(), HasSubstr("File '" + lock.toStdString() + "' is another name of"));
            EXPECT_EQ(bytesOf(file), before);
            // This removes only the second name; the kept file stays, and the backup folder is
            // ready for the next round.
            QFile::remove(lock);
        }
    }
    session.closeTables();
    // After nine refused runs, three files by three tools, the books still hold the one vendor
    // added at the start.
    EXPECT_EQ(rows(vendor::table).size(), 1);
}

}  // namespace
}  // namespace talvo
