/*
 * Tests backup and restore through the Data Store by putting a small shell script in place of its
 * client. The script writes down the words it is called with, and the tests compare them. A
 * restore runs on after the client has started, so waitFor keeps the program's timers going until
 * a message comes.
 */
#include "catalogue/tran.h"
#include "screen_support/screen_test.h"
#include "support/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

namespace talvo {
namespace {

using namespace std::chrono_literals;

/// A client that notes its words, and for a restore leaves its marker, as the real one does when it is done.
class DataStoreScreens : public ScreenTest {
protected:
    void installClient()
    {
        const QString client = QDir(programPath()).filePath("data store client");
        // A bar follows each word, so a call with "from" and "/books/" writes "from|/books/|". A
        // later call replaces the file, and the marker is made only for "from".
        putFile(client, "#!/bin/sh\nprintf '%s|' \"$@\" > words.txt\n[ \"$1\" = from ] && : > RestoreComplete.txt\n");
        QFile(client).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        putFile(QDir(programPath()).filePath("talvo.conf"), "data_store_program = " + client.toUtf8() + "\n");
    }

    QString words() const
    {
        QFile file(QDir(programPath()).filePath("words.txt"));
        // If the client has not run, the file is missing and the result is empty, so the
        // comparison fails with a readable difference.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    /// Lets the program's timers run until a message waits or the time is up.
    void waitFor(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        // Ends early as soon as a message waits; otherwise the whole time passes.
        while (std::chrono::steady_clock::now() < end && message().isEmpty()) {
            QThread::msleep(50);
            run([] { QCoreApplication::processEvents(); });
        }
    }
};

TEST_F(DataStoreScreens, WithoutAClientItSaysSo)
{
    menu("Tools > Backup/Restore > Backup to Kvo Server");
    expectMessage("The Data Store is not installed on this computer.");
}

TEST_F(DataStoreScreens, TheBackupNamesTheFolderAndTheDayAndTheRestoreWaitsForFreeTablesAndItsMarker)
{
    installClient();
    menu("Tools > Backup/Restore > Backup to Kvo Server");
    waitFor(300ms);
    EXPECT_EQ(words(), "to|" + QDir(dataPath()).absolutePath() + "/|Books_2021-07-15.rbu|");

    // A stale marker of an earlier restore does not count.
    putFile(QDir(programPath()).filePath("RestoreComplete.txt"), "");
    {
        // The colleague's open ledger blocks the restore until this block ends.
        auto colleague = otherWorkstation();
        colleague->session.table(tran::table);
        menu("Tools > Backup/Restore > Restore From Kvo Server");
        expectMessage("These data files are open on this or another workstation: TRAN.DBF");
    }
    session.closeTables();
    menu("Tools > Backup/Restore > Restore From Kvo Server");
    waitFor(300ms);
    EXPECT_EQ(words(), "from|" + QDir(dataPath()).absolutePath() + "/|");
    waitFor(5s);
    expectMessage("Data files will now be indexed.");
    expectMessage("Index is complete.");
    // The words are unchanged after the indexing.
    EXPECT_EQ(words(), "from|" + QDir(dataPath()).absolutePath() + "/|");
    EXPECT_FALSE(QFile::exists(QDir(programPath()).filePath("RestoreComplete.txt")));
}

}  // namespace
}  // namespace talvo
