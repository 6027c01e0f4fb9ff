/*
 * Rebuilds the indexes of test books and checks the tags on disk, the questions asked on the way
 * and the tables reported as not rebuilt. index() answers whether the whole run succeeded, while
 * reportOutcome() afterwards shows the summary. Scripted answers are used up in the order in which
 * the questions come, so they depend on the order of the tables.
 */
#include "base/paths.h"
#include "books/mods/m_index_pack.h"
#include "catalogue/catalogue.h"
#include "catalogue/tran.h"
#include "catalogue/vendor.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class IndexPackTest : public BooksTest {
protected:
    // The tables are closed first so that this session does not hold an index that is being
    // deleted.
    void removeIndexes()
    {
        session.closeTables();
        for (const QFileInfo& file : QDir(dataPath()).entryInfoList({"*.CDX"})) QFile::remove(file.filePath());
    }
    QStringList tagsOf(const QString& table)
    {
        QStringList names;
        for (const Tag& tag : session.table(table).tags()) names << tag.name;
        return names;
    }
    // Tags come first and index files second. Tables are found by their .CDX files, so one without
    // an index is not counted.
    std::pair<int, int> countTagsAndTables()
    {
        std::pair<int, int> counts;
        for (const QFileInfo& file : QDir(dataPath()).entryInfoList({"*.CDX"})) {
            counts.first += static_cast<int>(tagsOf(file.baseName()).size());
            ++counts.second;
        }
        return counts;
    }

    IndexPack rebuild{session};
};

TEST_F(IndexPackTest, AllGives43TagsOn26Tables)
{
    removeIndexes();
    EXPECT_TRUE(rebuild.index("MAIL.DBF"));
    EXPECT_TRUE(rebuild.index("TRAN.DBF"));
    EXPECT_EQ(countTagsAndTables(), std::pair(5, 2));
    // The two indexes already built are built again, not added to: 43 and 26 are totals for all
    // the tables.
    EXPECT_TRUE(rebuild.index("ALL"));
    EXPECT_EQ(countTagsAndTables(), std::pair(43, 26));
    rebuild.reportOutcome("Index");
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("Index is complete."));
}

TEST_F(IndexPackTest, TheRebuiltIndexIsNamedAsItsTableStandsOnDisk)
{
    session.closeTables();
    const QDir books(dataPath());
    // An index left in other capitals by an earlier rebuild, and a table that another program named in small letters.
    QFile::rename(books.filePath("EMP.CDX"), books.filePath("emp.CDX"));
    for (const QString& file : books.entryList({"VENDOR.*"})) {
        const QString renamed = file.toLower();
        QFile::rename(books.filePath(file), books.filePath(renamed));
    }
    EXPECT_TRUE(rebuild.index("ALL"));
    // QDir matches name filters without regard to case, so an index left as emp.CDX would be
    // listed here as well.
    EXPECT_EQ(books.entryList({"emp.*"}, QDir::Files), (QStringList{"EMP.CDX", "EMP.DBF"}));
    EXPECT_EQ(books.entryList({"vendor.*"}, QDir::Files), (QStringList{"vendor.cdx", "vendor.dbf"}));
    EXPECT_THAT(tagsOf("vendor"), ElementsAre("vendor"));
}

TEST_F(IndexPackTest, PacksOnlyWhenAskedAndDropsForeignTags)
{
    addVendor("A");
    addVendor("B");
    session.update(vendor::table, vendor::number == "A", [](Record& row) { row.setDeleted(true); });
    session.dataDirectory().open("vendor", Access::Exclusive).reindex({{"byname", "name"}});

    EXPECT_TRUE(rebuild.index("VENDOR.DBF"));
    EXPECT_THAT(tagsOf("vendor"), ElementsAre("vendor"));
    // The row marked as deleted is still counted, as rebuilding alone removes no rows.
    EXPECT_EQ(session.count(vendor::table, {}), 2);
    rebuild.bPack = true;
    EXPECT_TRUE(rebuild.index("VENDOR.DBF"));
    // Packing drops A, the first record, so B moves from record 2 to record 1.
    EXPECT_EQ(session.table(vendor::table).find("vendor", {"01", "B"})->recno(), 1);
}

TEST_F(IndexPackTest, NoSkipsATableInUseAndCancelEndsTheRun)
{
    removeIndexes();
    const auto other = otherWorkstation();
    other->session.table("emp");
    other->session.table("jibhist");
    // Yes tries emp again and finds it still in use, No passes over it, and Cancel at jibhist ends
    // the run. The summary therefore lists both, and the tables not yet reached.
    dialogs.willAnswer({Answer::Yes, Answer::No, Answer::Cancel});

    EXPECT_FALSE(rebuild.index("ALL"));
    EXPECT_EQ(dialogs.takeShown().first(), "emp.dbf File is in use.\nDo you want to retry?");
    EXPECT_THAT(tagsOf("qtrytd"), ElementsAre("qtrytd"));
    EXPECT_THAT(tagsOf("doihist"), IsEmpty());
    rebuild.reportOutcome("Index");
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("These files were not rebuilt:\n\nEMP.DBF, JIBHIST.DBF, DOIHIST.DBF, "
                                                 "LDESC.DBF, SCANNED.DBF"));
}

TEST_F(IndexPackTest, ATableThatFailsDoesNotStopTheOthers)
{
    // Without its tags the table takes two rows with the same tran_id, which the rebuild then
    // stumbles on.
    session.dataDirectory().open("tran", Access::Exclusive).reindex({});
    addRow(tran::table, {{tran::tran_id, 1}});
    addRow(tran::table, {{tran::tran_id, 1}});
    session.dataDirectory().remove("land");
    // Ten bytes are too few for the 32 that begin a DBF header.
    QFile::resize(pathIn(dataPath(), "LDESC.DBF"), 10);
    dialogs.willAnswer({Answer::Retry, Answer::Ignore});

    EXPECT_FALSE(rebuild.index("ALL"));
    EXPECT_THAT(rebuild.notRebuilt(), ElementsAre("TRAN.DBF", "LAND.DBF", "LDESC.DBF"));
    EXPECT_THAT(tagsOf("tran"), ElementsAre("inv", "reference", "trandt"));
    // The first two dialogs are the questions about TRAN.DBF, answered by Retry and Ignore.
    EXPECT_THAT(dialogs.takeShown().mid(2),
                ElementsAre("File : land.dbf is missing from directory. Did you move this file?  I can't Index what's "
                            "not there.",
                            "ldesc.dbf contains an improper header and is unusable.  This file will need to restored "
                            "from a backup.\nFile '" +
                                pathIn(dataPath(), "LDESC.DBF") + "' is not a table, or is damaged."));
}

}  // namespace
}  // namespace talvo
