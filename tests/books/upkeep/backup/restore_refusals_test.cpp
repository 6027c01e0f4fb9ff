#include "base/paths.h"
#include "books/upkeep/backup/complete_backup.h"
#include "catalogue/cust.h"
#include "catalogue/ldesc.h"

#include "support/full_disk.h"
#include "support/swapped_folders.h"
#include "support/test_books.h"

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

using testing::HasSubstr;

class RestoreRefusals : public BooksTest {
protected:
    RestoreRefusals()
    {
        addVendor("OLD");
        CompleteBackup(session).backUpTo(folder.path());
        dialogs.takeShown();
        session.closeTables();
    }

    /// What the restore said, after it refused.
    QString refusal()
    {
        const CompleteBackup backup(session);
        bool restored = true;
        try {
            restored = CompleteBackup(session).restoreFrom(folder.path());
        } catch (const Error& error) {
            dialogs.show({error.message()});
            restored = false;
        }
        EXPECT_FALSE(restored);
        session.closeTables();
        return dialogs.takeShown().join('\n');
    }

    QString inBackup(const QString& name) const { return pathIn(folder.path(), name); }

    QTemporaryDir folder;
};

// The note is a line that anyone may lay in the folder by hand; what is not a small plain file is no note.
TEST_F(RestoreRefusals, ANoteThatIsAPipeOrADeviceOrHugeIsANoteNotFound)
{
    const QString note = inBackup("BAKDATA.TXT");
    EXPECT_THAT(CompleteBackup::describe(folder.path()).toStdString(), HasSubstr(" contains a backup of all Data"));
    const std::function<void()> lays[] = {
        [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(note).constData(), 0600), 0); },
        [&] { ASSERT_TRUE(QFile::link("/dev/zero", note)); },
        [&] { ASSERT_TRUE(QFile::link("/dev/urandom", note)); },
        [&] { ASSERT_TRUE(QDir().mkpath(note)); },
        [&] {
            QFile huge(note);
            ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
            ASSERT_TRUE(huge.resize(1 << 20));
        },
    };
    for (const auto& lay : lays) {
        QFile::remove(note);
        QDir(note).removeRecursively();
        lay();
        EXPECT_EQ(CompleteBackup::describe(folder.path()), "Backup Date and Time not found\n ");
    }
    // The same for the data directory's note of the last backup folder, which every opening of the forms reads.
    QFile::remove(pathIn(dataPath(), "BAKUPDIR.TXT"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pathIn(dataPath(), "BAKUPDIR.TXT")).constData(), 0600), 0);
    EXPECT_EQ(CompleteBackup(session).lastFolder(), "");
}

// A table that is no plain file would be passed over, and the books restored without it, mixed with today's.
TEST_F(RestoreRefusals, ATableThatIsAPipeOrAFolderIsRefusedInWordsAndTheBooksKept)
{
    addOwner("NEW");
    session.closeTables();
    const std::size_t owners = rows(cust::table).size();
    session.closeTables();
    const QString table = inBackup("VENDOR.DBF");
    QFile::remove(table);
    const std::function<void()> lays[] = {
        [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(table).constData(), 0600), 0); },
        [&] { ASSERT_TRUE(QDir().mkpath(table)); },
    };
    for (const auto& lay : lays) {
        lay();
        EXPECT_THAT(refusal().toStdString(),
                    HasSubstr(table.toStdString() + " is not a plain file, and a backup's files must be files of their "
                                                    "own."));
        EXPECT_EQ(rows(cust::table).size(), owners);
        session.closeTables();
        QFile::remove(table);
        QDir(table).removeRecursively();
    }
}

// The form judged a backup at the path before it asked; what lies there when the restore begins is judged again, as
// it is held: the program folder, or an empty folder laid there since, is no backup of the books.
TEST_F(RestoreRefusals, AFolderSwappedAfterTheQuestionForOneWithoutTheBooksIsRefusedAndTheBooksKept)
{
    const auto filesOf = [](const QString& folder) {
        QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        found.removeAll("TALVO.LCK");
        return found;
    };
    const QTemporaryDir empty;
    for (const QString& source : {programPath(), empty.path()}) {
        SCOPED_TRACE(source.toStdString());
        const QStringList books = filesOf(dataPath());
        const QStringList program = filesOf(programPath());
        bool restored = true;
        try {
            restored = CompleteBackup(session).restoreFrom(source);
        } catch (const Error& error) {
            dialogs.show({error.message()});
        }
        session.closeTables();
        EXPECT_FALSE(restored);
        EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(), HasSubstr("Restore from directory is invalid"));
        EXPECT_EQ(filesOf(dataPath()), books);
        EXPECT_EQ(filesOf(programPath()), program);
    }
}

// The user is asked about the backup whose note he is shown; another backup laid at its path while he reads it is not
// the one he said yes to.
TEST_F(RestoreRefusals, TheRestoreReadsTheBackupWhoseNoteWasShownWhateverIsLaidAtItsPathSince)
{
    const std::size_t owners = rows(cust::table).size();
    addOwner("NEW");
    const QTemporaryDir other;
    ASSERT_TRUE(CompleteBackup(session).backUpTo(other.path()));
    dialogs.takeShown();
    session.closeTables();

    CompleteBackup backup(session);
    EXPECT_THAT(backup.describeForRestore(folder.path()).toStdString(), HasSubstr(" contains a backup of all Data"));
    ASSERT_TRUE(exchange(folder.path(), other.path()));
    EXPECT_TRUE(backup.restoreFrom(folder.path()));
    session.closeTables();
    EXPECT_EQ(rows(cust::table).size(), owners) << "the backup asked about, made before the owner was added";

    // Asked about anew, the backup that lies at the path now is the one restored.
    EXPECT_THAT(backup.describeForRestore(folder.path()).toStdString(), HasSubstr(" contains a backup of all Data"));
    EXPECT_TRUE(backup.restoreFrom(folder.path()));
    session.closeTables();
    EXPECT_EQ(rows(cust::table).size(), owners + 1);
}

TEST_F(RestoreRefusals, EachRefusalSaysWhatWasFoundOnItsNextLineNamingTheUsersFile)
{
    const QString books = dataPath();
    // Tables copied by hand with the books' own index flags, and without their index files.
    for (const QString& table : QDir(folder.path()).entryList({"*.DBF"})) {
        QFile::remove(inBackup(table));
        ASSERT_TRUE(QFile::copy(pathIn(books, table), inBackup(table)));
    }
    QString said = refusal();
    EXPECT_THAT(said.toStdString(), HasSubstr("There was an error while trying to restore a backup of your data "
                                              "files.\nNo files have been restored\nIndex file '"));
    EXPECT_THAT(said.toStdString(), HasSubstr((folder.path() + "/").toStdString()));
    EXPECT_THAT(said.toStdString(), HasSubstr(".CDX' is missing."));
    EXPECT_THAT(said.toStdString(), testing::Not(HasSubstr("/proc/")));

    // A backup table that is another name of a file in the archives of the books.
    CompleteBackup(session).backUpTo(folder.path());
    dialogs.takeShown();
    const QString archives = pathIn(books, "AutoBack");
    ASSERT_TRUE(QDir().mkpath(archives));
    ASSERT_TRUE(QFile::copy(inBackup("TRAN.DBF"), archives + "/TRAN.DBF"));
    QFile::remove(inBackup("TRAN.DBF"));
    ASSERT_EQ(::link(QFile::encodeName(archives + "/TRAN.DBF").constData(),
                     QFile::encodeName(inBackup("TRAN.DBF")).constData()),
              0);
    said = refusal();
    EXPECT_THAT(said.toStdString(), HasSubstr("There was an error while trying to restore a backup of your data "
                                              "files.\n" +
                                              (folder.path() + "/TRAN.DBF is another name of " + archives +
                                               "/TRAN.DBF, a file of your data directory.")
                                                  .toStdString()));

    // A memo that points past the end of its file.
    addRow(ldesc::table, {{ldesc::ldesc, QString(2000, 'x')}});
    session.closeTables();
    CompleteBackup(session).backUpTo(folder.path());
    dialogs.takeShown();
    ASSERT_TRUE(QFile::resize(inBackup("LDESC.FPT"), 1024));
    said = refusal();
    EXPECT_THAT(said.toStdString(),
                HasSubstr("File '" + (folder.path() + "/LDESC.FPT").toStdString() + "' is damaged: a memo at block "));
    EXPECT_THAT(said.toStdString(), testing::Not(HasSubstr("/proc/")));
}

TEST_F(RestoreRefusals, AFullDiskIsToldByTheNameOfTheUsersFile)
{
    QString said;
    {
        const FullDisk disk("VENDOR.DBF.talvo-new");
        said = refusal();
    }
    EXPECT_THAT(said.toStdString(),
                HasSubstr("There is not enough disk space for '" + dataPath().toStdString() + "/VENDOR.DBF'."));
    EXPECT_THAT(said.toStdString(), testing::Not(HasSubstr("talvo-new")));
}

}  // namespace
}  // namespace talvo
