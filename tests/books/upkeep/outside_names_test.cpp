#include "books/upkeep/table_files.h"

#include "support/test_books.h"

#include <QDir>

#include <unistd.h>

namespace talvo {
namespace {

/// The books with what lies beside their tables: a scanned document and its notes, a run's archive, a complete
/// backup made elsewhere, and a folder of the user's with links into the books.
class OutsideNamesTest : public BooksTest {
protected:
    OutsideNamesTest()
    {
        write(inBooks("SCANS/OWN_SCAN00000001.pdf"));
        write(inBooks("NOTES/OWN_NOTE00000001.txt"));
        write(inBooks("RevTotStubBack/01-E-2021615-2459381-36000_jib.zip"));
        write(QDir(programPath()).filePath("talvo.conf"));
        write(backup_.filePath("BAKDATA.TXT"));
        write(backup_.filePath("TRAN.DBF"));
        write(mine("mine.txt"));
        link(inBooks("SCANS"), mine("scanslink"));
        link(dataPath(), mine("bookslink"));
        link(inBooks("TRAN.DBF"), mine("ledger.xls"));
        link(inBooks("PAYREST.RUN"), mine("later.txt"));
        link(mine("loop"), mine("loop"));
        EXPECT_EQ(::link(QFile::encodeName(inBooks("SCANS/OWN_SCAN00000001.pdf")).constData(),
                         QFile::encodeName(mine("hard.pdf")).constData()),
                  0);
    }

    QString inBooks(const QString& name) const { return QDir(dataPath()).filePath(name); }
    QString mine(const QString& name) const { return QDir(out_.path()).filePath(name); }

    static void write(const QString& path)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }

    static void link(const QString& target, const QString& at) { ASSERT_TRUE(QFile::link(target, at)); }

    std::optional<QString> judged(const QString& path) { return refusalOfOutsideTarget(workplace, path); }

    QTemporaryDir out_;
    QTemporaryDir backup_;
};

TEST_F(OutsideNamesTest, EveryFileOfTheBooksIsRefusedWhereverTheNameLeads)
{
    const auto program = [&](const char* name) { return QDir(programPath()).filePath(name); };
    const QStringList refused{
        // Catalogued tables, memos and indexes, also those kept under an extension of their own.
        inBooks("TRAN.DBF"), inBooks("tran.dbf"), inBooks("Cust.Cdx"), inBooks("LDESC.FPT"), inBooks("BAKDAT.FXP"),
        inBooks("frmstate.fxp"), inBooks("BAKDAT.FPT"), inBooks("FRMSTATE.CDX"), program("INSTALL.DBF"),
        // Marks, journals and backups that a restore or a recovery reads.
        inBooks("PAYREST.RUN"), inBooks("payrest.run"), inBooks("PAYREST.NEW"), inBooks("payrest.old"),
        inBooks("TALVO.LCK"), inBooks("OP2021-05-31.OPC"), inBooks("june.opc"), inBooks("BAKDATA.TXT"),
        inBooks("TRAN.BAC"), inBooks("duwarn.dbf"), backup_.filePath("bakdata.txt"), backup_.filePath("tran.dbf"),
        // The saved e-file batches, their backups and the sheet's document.
        inBooks("Year end.1099"), inBooks("Year end.109~"), inBooks("PAYROLL.w2"), inBooks("PAYROLL.W~"),
        inBooks("Year end.A10"), inBooks("PAYROLL.AW2"), inBooks("EFILE.XML"),
        // The installation's settings.
        program("talvo.conf"), program("TALVO.CONF"),
        // Whatever lies, or would lie, under the scanned documents, their notes and the archives.
        inBooks("SCANS/OWN_SCAN00000001.pdf"), inBooks("SCANS/new.pdf"), inBooks("NOTES/OWN_NOTE00000001.txt"),
        inBooks("RevTotStubBack/01-E-2021615-2459381-36000_jib.zip"), inBooks("RevTotStubBack/other.txt"),
        // Through links: ".." after a link leaves the folder that it leads to, and a link to a file not yet there
        // makes that file.
        mine("scanslink/../PAYREST.RUN"), mine("scanslink/../BAKDAT.FXP"), mine("scanslink/scan.pdf"),
        mine("bookslink/../talvo.conf"), mine("bookslink/Tran.dbf"), mine("ledger.xls"), mine("later.txt"),
        mine("./bookslink/./NOTES/../SCANS/x.txt"),
        // Another name of a scanned document.
        mine("hard.pdf"),
        // A folder, and the place of one that the books keep whole, which a file there would stop being made.
        mine("."), mine("scanslink/.."), inBooks("SCANS"), inBooks("notes"), inBooks("REVTOTSTUBBACK"),
        // A name that a line of the books' own would not give: past the root, and through a loop of links.
        "/../../.." + inBooks("TRAN.DBF"), mine("loop/x.txt")};
    for (const QString& path : refused) EXPECT_TRUE(judged(path)) << path.toStdString();

    const QStringList allowed{mine("vendors.xls"),
                              mine("mine.txt"),
                              mine("TRAN.DBF"),
                              mine("BAKDAT.FXP"),
                              inBooks("TRAN.TXT"),
                              inBooks("vendors.xls"),
                              inBooks("OK1099.TXT"),
                              mine("talvo.conf"),
                              mine("scanslink/../../owners.txt"),
                              mine("bookslink/../Exports.txt"),
                              inBooks("SCANS.TXT")};
    for (const QString& path : allowed) EXPECT_EQ(judged(path), std::nullopt) << path.toStdString();
}

TEST_F(OutsideNamesTest, BooksOpenedThroughALinkAreJudgedWhereTheyReallyLie)
{
    Workplace throughLink = workplace;
    throughLink.cDataDirectory = mine("bookslink");
    for (const QString& path : {inBooks("BAKDAT.FXP"), inBooks("SCANS/new.pdf"), mine("bookslink/NOTES/x.txt"),
                                mine("scanslink/../june.OPC"), mine("hard.pdf")})
        EXPECT_TRUE(refusalOfOutsideTarget(throughLink, path)) << path.toStdString();
    EXPECT_EQ(refusalOfOutsideTarget(throughLink, inBooks("vendors.xls")), std::nullopt);
}

TEST_F(OutsideNamesTest, ANameWithAControlCharacterIsRefusedAndShownWithIt)
{
    for (const QString& name : {QString("OK1099.TXT\n"), QString("OK\x1b[2J.TXT"), QString("OK\t.TXT"),
                                QString("TRAN.DBF") + QChar::Null + ".TXT"}) {
        const std::optional<QString> refusal = judged(inBooks(name));
        ASSERT_TRUE(refusal) << name.toStdString();
        EXPECT_THAT(refusal->toStdString(), testing::HasSubstr("holds a control character"));
    }
    EXPECT_THAT(judged(mine("a\nb.txt"))->toStdString(), testing::HasSubstr("a\\x0Ab.txt"));
}

TEST_F(OutsideNamesTest, TheRefusalNamesTheFileThatTheNameReaches)
{
    EXPECT_THAT(judged(mine("scanslink/../PAYREST.RUN"))->toStdString(),
                testing::EndsWith(QDir(dataPath()).canonicalPath().toStdString() +
                                  "/PAYREST.RUN is a file of the books and cannot be written over."));
    EXPECT_THAT(judged(mine("scanslink/scan.pdf"))->toStdString(), testing::HasSubstr("whose files the books keep"));
    EXPECT_THAT(judged(mine("hard.pdf"))->toStdString(), testing::HasSubstr("another name of a file of the books"));
}

}  // namespace
}  // namespace talvo
