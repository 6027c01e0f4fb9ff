/*
 * Makes backups of a set of test books, restores them, and checks both what the archives hold and
 * what the user is told. The base fixture takes a backup between adding two vendors, so a restore
 * can be judged by which of them is left. A second fixture on top of it lets another system user
 * write in the data folder and lay links there, at single files or in place of whole backup
 * folders. Archives are looked into with the unzip program. Messages collect in the dialogs until
 * they are taken, so a test empties them before the calls it wants to hear.
 */
#include "books/upkeep/backup/auto_backup.h"

#include "catalogue/vendor.h"
#include "support/desks.h"
#include "support/programs.h"
#include "support/test_books.h"

#include <QDir>

#include <sys/stat.h>

namespace talvo {
namespace {

using testing::ElementsAre;

class Backups : public BooksTest {
protected:
    // The order matters: of the two vendors the archive holds only OLD while the books hold both,
    // so a restore that worked loses NEW and one that was refused keeps it.
    Backups()
    {
        addVendor("OLD");
        EXPECT_TRUE(backups.makeBackup());
        addVendor("NEW");
    }

    // QDir sorts by name unless told otherwise, so the tests can expect a fixed order; a missing
    // folder gives an empty list.
    QStringList filesIn(const QString& folder) { return QDir(dataPath() + '/' + folder).entryList(QDir::Files); }
    bool hasVendor(const char* number)
    {
        // The row is sought through the index tag, so the answer rests on the restored index as
        // well as on the table.
        return table(vendor::table).find(vendor::tag::vendor, {"01", number}).has_value();
    }

    AutoBackup backups{session};
};

TEST_F(Backups, ARestoreBringsBackTheTablesWithTheirIndexes)
{
    EXPECT_TRUE(backups.restoreBackup("20210715.zip"));
    EXPECT_TRUE(hasVendor("OLD"));
    EXPECT_FALSE(hasVendor("NEW"));
}

TEST_F(Backups, ARestoreChangesNothingWhileATableIsInUseOrWhenTheArchiveIsDamaged)
{
    auto colleague = otherWorkstation();
    colleague->session.table(vendor::table);
    dialogs.willAnswer({Answer::No});
    EXPECT_FALSE(backups.restoreBackup("20210715.zip"));
    // Lets go of the vendor table, so that the damaged archive is what stops the second restore.
    colleague.reset();

    QFile archive(backups.backups().first().filePath());
    // A zip keeps its directory at the end, so half the file has lost the list of its members.
    archive.resize(archive.size() / 2);
    EXPECT_THROW(backups.restoreBackup("20210715.zip"), Error);
    EXPECT_TRUE(hasVendor("NEW"));
}

TEST_F(Backups, TheDailyBackupIsMadeOnceAndOthersKeepTheirElders)
{
    // The second round meets the names of the first: SysBack still ends with one file, while the
    // other two folders gain one ending in _1. The date in a run's name has no leading zeros, so 5
    // March 2021 gives 202135.
    for (int times = 0; times < 2; ++times) {
        backups.makeSysBackup();
        backups.makeSysBackup("SysOpRestore");
        backups.makeRevTotStubBackup("01", "B", "2459279-45678", {2021, 3, 5});
    }
    EXPECT_THAT(filesIn("SysBack"), ElementsAre("20210715.zip"));
    EXPECT_THAT(filesIn("SysOpRestore"), ElementsAre("20210715.zip", "20210715_1.zip"));
    EXPECT_THAT(filesIn("RevTotStubBack"),
                ElementsAre("01-B-202135-2459279-45678_jib.zip", "01-B-202135-2459279-45678_jib_1.zip"));
    EXPECT_TRUE(outputOf("unzip", {"-Z1", dataPath() + "/SysBack/20210715.zip"}).split('\n').contains("TRAN.DBF"));
}

// A run's backup of a name already taken sets the elder aside whole, with the part that holds a table the books keep
// private, so that the new one replaces none of it.
TEST_F(Backups, ARunsElderBackupIsSetAsideWithItsPrivatePart)
{
    session.closeTables();
    // Mode 0600 shuts out group and others, which is what sends this table into the -private
    // archive.
    ASSERT_EQ(::chmod(QFile::encodeName(dataPath() + "/REVSTUB.DBF").constData(), 0600), 0);
    for (int times = 0; times < 2; ++times) backups.makeRevTotStubBackup("01", "B", "2459279-45678", {2021, 3, 5});
    // In this order '-' comes before '.', and '.' before '_', so a private part stands ahead of
    // its main archive and the elder pair comes last.
    EXPECT_THAT(filesIn("RevTotStubBack"),
                ElementsAre("01-B-202135-2459279-45678_jib-private.zip", "01-B-202135-2459279-45678_jib.zip",
                            "01-B-202135-2459279-45678_jib_1-private.zip", "01-B-202135-2459279-45678_jib_1.zip"));
    // Comparing the whole output, line end included, shows that the table is the only member of
    // the private part.
    for (const char* archive : {"_jib_1-private.zip", "_jib-private.zip"})
        EXPECT_EQ(outputOf("unzip", {"-Z1", dataPath() + "/RevTotStubBack/01-B-202135-2459279-45678" + archive}),
                  "REVSTUB_KVO.DBF\n")
            << archive;
}

/// A colleague who may write in the books lays links there, to a folder of the user's own that he cannot read.
class ColleaguesLinks : public Backups {
protected:
    void SetUp() override
    {
        // GTEST_SKIP and ASSERT return from the function they stand in, which a constructor does
        // not allow; from SetUp they also keep the test body from running.
        if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
        ASSERT_TRUE(desks::letWrite(dataPath()));
    }

    QStringList membersOf(const QString& archive) { return outputOf("unzip", {"-Z1", archive}).split('\n'); }
    // Hidden and System bring in dot files, pipes and broken links, so a stray entry of those
    // kinds shows as well.
    QStringList privateFiles() const { return QDir(mine).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    // The text PRIVATE KEY is the mark: found in an archive, it proves that a link was followed
    // into this folder.
    const QString mine = desks::privateFolder(programPath() + "/mine", "id_rsa", "PRIVATE KEY");
};

TEST_F(ColleaguesLinks, AtAFileThatABackupTakesLeaveItOutInWordsWhileALinkWithinTheBooksIsTaken)
{
    // Between them the names reach all four backups: GHOST.FPT is checked in the automatic one,
    // TRAN.BAC in the system one, DOIHIST.DBF in the 1099 one, and QTRYTD.DBF in the first three.
    for (const char* name : {"GHOST.FPT", "TRAN.BAC", "QTRYTD.DBF", "DOIHIST.DBF"}) {
        QFile::remove(dataPath() + '/' + name);
        ASSERT_EQ(desks::linkAs(desks::deskB, mine + "/id_rsa", dataPath() + '/' + name), "") << name;
    }
    // A plain open of a pipe for reading waits for a writer, so a backup that tried it here would
    // hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dataPath() + "/DOI.BAC").constData(), 0666), 0);
    QFile within(dataPath() + "/kept.bin");
    ASSERT_TRUE(within.open(QIODevice::WriteOnly) && within.write("within") == 6);
    within.close();
    // The target is relative and resolves from the folder of the link, so it stays within the
    // books.
    ASSERT_TRUE(QFile::link("kept.bin", dataPath() + "/EXTRA.DBF"));
    // The fixture's archive has the name that the next automatic backup takes; with it gone, the
    // one read below is surely new.
    ASSERT_TRUE(QFile::remove(dataPath() + "/AutoBack/20210715.zip"));
    dialogs.takeShown();

    EXPECT_TRUE(backups.makeBackup());
    EXPECT_TRUE(backups.makeSysBackup());
    backups.makeW2Backup("W2_2021.zip");
    backups.make1099Backup("1099_2021.zip");
    const QStringList told = dialogs.takeShown();
    // One message for each backup, in the order of the calls; the indexes below rely on that,
    // hence ASSERT.
    ASSERT_EQ(told.size(), 4) << told.join("\n---\n").toStdString();

    const QStringList automatic = membersOf(dataPath() + "/AutoBack/20210715.zip");
    EXPECT_TRUE(automatic.contains("VENDOR.DBF"));
    EXPECT_TRUE(automatic.contains("EXTRA.DBF"));
    EXPECT_FALSE(automatic.contains("GHOST.FPT"));
    EXPECT_FALSE(automatic.contains("QTRYTD.DBF"));
    // The member holds the bytes of kept.bin, not the path that the link stores.
    EXPECT_EQ(outputOf("unzip", {"-p", dataPath() + "/AutoBack/20210715.zip", "EXTRA.DBF"}), "within");
    EXPECT_THAT(told[0].toStdString(), testing::HasSubstr("GHOST.FPT' is a link"));
    EXPECT_THAT(told[0].toStdString(), testing::HasSubstr("QTRYTD.DBF' is a link"));

    const QStringList system = membersOf(dataPath() + "/SysBack/20210715.zip");
    EXPECT_TRUE(system.contains("TRAN.DBF"));
    for (const char* name : {"TRAN.BAC", "DOI.BAC", "QTRYTD.DBF"}) {
        EXPECT_FALSE(system.contains(name)) << name;
        EXPECT_THAT(told[1].toStdString(), testing::HasSubstr(name));
    }
    EXPECT_THAT(told[1].toStdString(), testing::HasSubstr("DOI.BAC' is no plain file but a pipe or a device"));

    const QStringList payroll = membersOf(dataPath() + "/W2_2021.zip");
    EXPECT_TRUE(payroll.contains("EMP.DBF"));
    EXPECT_FALSE(payroll.contains("QTRYTD.DBF"));
    EXPECT_THAT(told[2].toStdString(), testing::HasSubstr("QTRYTD.DBF' is a link"));

    const QStringList payees = membersOf(dataPath() + "/1099_2021.zip");
    EXPECT_TRUE(payees.contains("VENDOR.DBF"));
    EXPECT_FALSE(payees.contains("DOIHIST.DBF"));
    EXPECT_THAT(told[3].toStdString(), testing::HasSubstr("DOIHIST.DBF' is a link"));
    for (const char* archive : {"/AutoBack/20210715.zip", "/SysBack/20210715.zip", "/W2_2021.zip", "/1099_2021.zip"})
        EXPECT_FALSE(outputOf("unzip", {"-p", dataPath() + archive}).contains("PRIVATE KEY")) << archive;
}

TEST_F(ColleaguesLinks, InPlaceOfABackupFolderLeadNoBackupOutOfTheBooksAndTheUsersOwnIsFollowed)
{
    const QString run = "01-B-202135-2459279-45678_jib.zip";
    // The private folder already holds the names that the backups use, so one that followed the
    // link and set an elder aside would show as a new name ending in _1.
    ASSERT_TRUE(QFile::copy(mine + "/id_rsa", mine + '/' + run));
    ASSERT_TRUE(QFile::copy(mine + "/id_rsa", mine + "/20210715.zip"));
    const QStringList before = privateFiles();
    const std::vector<std::pair<QString, std::function<bool()>>> cases{
        {"AutoBack", [&] { return backups.makeBackup(); }},
        {"SysBack", [&] { return backups.makeSysBackup(); }},
        {"SysOpRestore", [&] { return backups.makeSysBackup("SysOpRestore"); }},
        {"RevTotStubBack",
         [&] {
             return backups.makeRevTotStubBackup("01", "B", "2459279-45678", {2021, 3, 5});
         }},
    };
    // Each link stays after its round, and the checks on AutoBack after the loop depend on it.
    for (const auto& [folder, backUp] : cases) {
        QDir(dataPath() + '/' + folder).removeRecursively();
        ASSERT_EQ(desks::linkAs(desks::deskB, mine, dataPath() + '/' + folder), "");
        dialogs.takeShown();
        EXPECT_FALSE(backUp()) << folder.toStdString();
        const QString told = dialogs.takeShown().join('\n');
        EXPECT_THAT(told.toStdString(),
                    testing::HasSubstr((dataPath() + '/' + folder + " is a link of").toStdString()));
        EXPECT_THAT(told.toStdString(), testing::HasSubstr("user 65534"));
        EXPECT_EQ(privateFiles(), before) << folder.toStdString();
    }
    // AutoBack still leads to the private folder, where a 20210715.zip does lie, yet it is neither
    // listed nor restored from.
    EXPECT_TRUE(backups.backups().isEmpty());
    EXPECT_THROW(backups.restoreBackup("20210715.zip"), Error);
    EXPECT_TRUE(hasVendor("NEW"));

    // The user's own link is his to follow.
    const QString own = programPath() + "/own";
    ASSERT_TRUE(QDir().mkdir(own));
    ::unlink(QFile::encodeName(dataPath() + "/AutoBack").constData());
    // The name had to be freed first; unlink takes away the colleague's link itself and leaves the
    // folder behind it alone.
    ASSERT_TRUE(QFile::link(own, dataPath() + "/AutoBack"));
    EXPECT_TRUE(backups.makeBackup());
    EXPECT_TRUE(QFile::exists(own + "/20210715.zip"));
    // The folder was new and empty, so the one backup listed is the one just made, found through
    // the link.
    EXPECT_EQ(backups.backups().size(), 1);
}

}  // namespace
}  // namespace talvo
