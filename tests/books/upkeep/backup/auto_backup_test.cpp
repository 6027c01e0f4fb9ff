#include "books/upkeep/backup/auto_backup.h"

#include "catalogue/vendor.h"
#include "support/programs.h"
#include "support/test_books.h"

#include <QDir>

namespace talvo {
namespace {

using testing::ElementsAre;

class Backups : public BooksTest {
protected:
    Backups()
    {
        addVendor("OLD");
        EXPECT_TRUE(backups.makeBackup());
        addVendor("NEW");
    }

    QStringList filesIn(const QString& folder) { return QDir(dataPath() + '/' + folder).entryList(QDir::Files); }
    bool hasVendor(const char* number)
    {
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
    colleague.reset();

    QFile archive(backups.backups().first().filePath());
    archive.resize(archive.size() / 2);
    EXPECT_THROW(backups.restoreBackup("20210715.zip"), Error);
    EXPECT_TRUE(hasVendor("NEW"));
}

TEST_F(Backups, TheDailyBackupIsMadeOnceAndOthersKeepTheirElders)
{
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

}  // namespace
}  // namespace talvo
