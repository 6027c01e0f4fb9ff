/*
 * Exports vendor rows out of small test books and checks which rows are chosen, what each kind of
 * file holds and which targets are refused. The fixture fills the books and hands out one base
 * request, which the tests alter before passing it on. A refused target comes back as an optional
 * text, so a false result means that the target may be written; a condition that cannot be used
 * throws Error instead. Links, folders and copies are laid in a temporary folder of the fixture's
 * own, to tell where a name stands from where it leads.
 */
#include "books/upkeep/export_data.h"

#include "catalogue/vendor.h"
#include "support/files.h"
#include "support/programs.h"
#include "support/test_books.h"

#include <QDir>

#include <atomic>
#include <thread>

#include <unistd.h>

namespace talvo {
namespace {

// Each vendor tests one part of the base request: O'BRIENSON passes only an inexact comparison,
// SMITH fails by name, and the O'BRIEN of company 02 fails by company. That last one shares the
// number 00001, so if the company test were ignored, 00001 would be found twice.
class ExportDataTest : public BooksTest {
protected:
    ExportDataTest()
    {
        addVendor("00001", {{vendor::name, "O'BRIEN"}, {vendor::balance, 10.5_d}});
        addVendor("00002", {{vendor::name, "O'BRIENSON"}, {vendor::balance, 2}});
        addVendor("00003", {{vendor::name, "SMITH"}});
        addCompany("02");
        addVendor("00001", {{vendor::comp, "02"}, {vendor::name, "O'BRIEN"}});
        session.closeTables();
    }

    // Both tests must hold for a row to be chosen. NUMBER has to stay among the fields, since
    // numbers() reads it from each row found.
    ExportRequest obrienOf01(bool exact = true)
    {
        return {.source = QDir(dataPath()).filePath("VENDOR.DBF"),
                .fields = {"NUMBER", "NAME", "BALANCE"},
                .tests = {{"COMP", ExportOperator::Equals, "01"}, {"NAME", ExportOperator::Equals, "O'BRIEN"}},
                .order = {"NAME"},
                .exact = exact};
    }

    // Keeps the order and any duplicates of the rows, so comparing with a list also checks how
    // many rows came and in what order.
    QStringList numbers(const Cursor& rows)
    {
        QStringList found;
        for (const Record& row : rows) found << row[vendor::number];
        return found;
    }

    // Removed with its contents when the test ends, and before the base class is torn down, as
    // members of a derived class go first.
    QTemporaryDir out_;
};

TEST_F(ExportDataTest, AQuoteInAValueIsAValueAndExactnessDecidesHowFarItCompares)
{
    EXPECT_EQ(numbers(exportRows(session, obrienOf01())), QStringList{"00001"});
    // Inexact comparison goes only as far as the value does: O'BRIENSON begins with the seven
    // characters of O'BRIEN and so matches too.
    EXPECT_EQ(numbers(exportRows(session, obrienOf01(false))), QStringList({"00001", "00002"}));

    ExportRequest widened = obrienOf01();
    // Pasted into the text of a condition, this value would close its quote and add a test that is
    // true of every row. No rows found shows that it is compared whole, as a name that no vendor
    // has.
    widened.tests[1].value = "x' OR '1'='1";
    EXPECT_TRUE(exportRows(session, widened).empty());

    // Only the second row is filled: it stands alone, whatever joins it to the first.
    ExportRequest second = obrienOf01();
    second.tests = {{"COMP", ExportOperator::Equals, ""}, {"NAME", ExportOperator::Equals, "SMITH", true}};
    EXPECT_EQ(numbers(exportRows(session, second)), QStringList{"00003"});
}

TEST_F(ExportDataTest, ValuesThatTheirFieldCannotHoldAndRowsWithoutAnOperatorAreRefused)
{
    const Schema schema = session.table(vendor::table).schema();
    EXPECT_THROW(exportCondition(schema, {{"BALANCE", ExportOperator::Equals, "ten"}}, true), Error);
    // A value without an operator is refused rather than dropped, since dropping it would export
    // more rows than were asked for. The next case shows that a value of blanks alone counts as
    // not filled in.
    EXPECT_THROW(exportCondition(schema, {{"NAME", ExportOperator::None, "SMITH"}}, true), Error);
    EXPECT_NO_THROW(exportCondition(schema, {{"NAME", ExportOperator::None, "   "}}, true));
    // The field is looked up first because the schema may lack it. February 2021 has 28 days, so
    // the value has the shape of a date but is none.
    if (schema.find("insexpdt"))
        EXPECT_THROW(exportCondition(schema, {{"INSEXPDT", ExportOperator::Equals, "02/30/2021"}}, true), Error);
}

TEST_F(ExportDataTest, EveryKindHoldsTheChosenVendorsRowsAndValues)
{
    // Taken once and written in every kind, so differences between the files come from the writing
    // and not from the choice of rows.
    const Cursor rows = exportRows(session, obrienOf01(false));
    for (const ExportType& type : exportTypes()) {
        // The number of the kind is part of the name, so kinds that share an extension do not
        // overwrite one another.
        const QString path = out_.filePath(QString("vendors%1.%2").arg(int(type.kind)).arg(type.extension));
        writeExport(path, rows, type.kind, '\t');
        QString read;
        // Tables are told by their extension and text files by their kind; whatever is left is
        // read as a sheet. A new kind that is none of these needs a branch of its own here.
        if (type.extension == "DBF")
            read = tableAsText(path);
        else if (type.kind == ExportKind::Delimited || type.kind == ExportKind::Sdf) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            read = QString::fromLatin1(file.readAll());
        } else
            read = sheetAsCsv(path);
        // O'BRIEN is also the start of O'BRIENSON, so it is the balance 10.5, held by 00001 alone,
        // that shows that vendor's own row was written.
        for (const char* wanted : {"O'BRIEN", "O'BRIENSON", "10.5"})
            EXPECT_TRUE(read.contains(wanted)) << type.entry.toStdString() << ": " << read.toStdString();
        EXPECT_FALSE(read.contains("SMITH")) << type.entry.toStdString();
    }
}

TEST_F(ExportDataTest, AnExportIsWrittenWhereItsNameLandsAndNeverOverTheBooks)
{
    // Through a link to the data folder: refused, and the ledger as it was.
    const QString books = out_.filePath("books");
    ASSERT_TRUE(QFile::link(dataPath(), books));
    const QString ledger = QDir(dataPath()).filePath("TRAN.DBF");
    QFile original(ledger);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Taken before the attempt, because a refusal that came after the file was opened for writing
    // would already have emptied it.
    const QByteArray ledgerBytes = original.readAll();
    original.close();
    const std::optional<QString> refusal =
        exportToFile(session, obrienOf01(), books + "/out/../TRAN.DBF", ExportKind::Delimited, '\t');
    ASSERT_TRUE(refusal);
    EXPECT_THAT(refusal->toStdString(), testing::HasSubstr("is a file of the books"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), ledgerBytes);

    // Through a link to a folder of the user's: written there, where the name leads.
    ASSERT_TRUE(QDir(out_.path()).mkdir("mine"));
    ASSERT_TRUE(QFile::link(out_.filePath("mine"), out_.filePath("minelink")));
    EXPECT_FALSE(
        exportToFile(session, obrienOf01(), out_.filePath("minelink/vendors.txt"), ExportKind::Delimited, ','));
    QFile written(out_.filePath("mine/vendors.txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("O'BRIEN"));
    // The link is the folder, not the file: the export must leave a plain file in the folder that
    // the link leads to.
    EXPECT_FALSE(QFileInfo(out_.filePath("minelink/vendors.txt")).isSymLink());
}

TEST_F(ExportDataTest, NoTableMemoOrIndexOfTheBooksCanBeTheTarget)
{
    const QString source = QDir(dataPath()).filePath("VENDOR.DBF");
    // Letter case does not matter: vendor.dbf is refused as VENDOR.DBF is, even where the file
    // system would take them for two files.
    for (const QString& target : {source, QDir(dataPath()).filePath("vendor.dbf"),
                                  QDir(dataPath()).filePath("Vendor.CDX"), QDir(dataPath()).filePath("TRAN.DBF"),
                                  QDir(dataPath()).filePath("LDESC.FPT"), QDir(programPath()).filePath("INSTALL.DBF")})
        EXPECT_TRUE(refusalOfTarget(session, source, target)) << target.toStdString();

    const QString link = out_.filePath("other name.dbf");
    ASSERT_TRUE(QFile::link(source, link) || QFile(source).copy(link));
    // Tried only where a link could be made; a copy is a file of its own and proves nothing about
    // following links.
    if (QFileInfo(link).isSymLink()) EXPECT_TRUE(refusalOfTarget(session, source, link));
    // The place decides together with the name: VENDOR.DBF is free outside the books, and so is a
    // name in the data folder that the books do not use.
    EXPECT_FALSE(refusalOfTarget(session, source, out_.filePath("VENDOR.DBF")));
    EXPECT_FALSE(refusalOfTarget(session, source, QDir(dataPath()).filePath("vendors.xls")));
}

TEST_F(ExportDataTest, NoFileThatTheBooksKeepOrARestoreReadsCanBeTheTarget)
{
    const QString source = QDir(dataPath()).filePath("VENDOR.DBF");
    const QDir books(dataPath());
    // Made for real, as the hard link further down needs an existing file to point at.
    QFile kept(books.filePath("TRAN.BAC"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    // Those that are there, and those that an update, a restore or a commit will make, in either directory.
    for (const QDir& folder : {books, QDir(programPath())})
        for (const QString name :
             {"TALVO.LCK", "talvo.lck", "TRAN.BAC", "tran1.bac", "DOI.BAX", "PAYTRAN.PAC", "PAQTRYTD.pax", "EMP.PAC",
              "OP2021-05-31.OPS", "optemp.xxx", "OPTEMP.UPD", "curemail.jib", "file1.jib", "eft_01_11052021.eft",
              "_JIBTRAN.DBF", "PAYREST.RUN", "TALVO.JNL", "TRAN.DBF.talvo-new"})
            EXPECT_TRUE(refusalOfTarget(session, source, folder.filePath(name))) << name.toStdString();

    // Through a link to a file that is not there yet, a folder that is a link, or another name of the same file.
    const QString link = out_.filePath("export.txt");
    // The link can be laid although TRAN1.BAC does not exist. Writing through it would create that
    // file in the books, so the refusal must follow a link whose end is missing.
    ASSERT_TRUE(QFile::link(books.filePath("TRAN1.BAC"), link));
    EXPECT_TRUE(refusalOfTarget(session, source, link));
    ASSERT_TRUE(QFile::link(dataPath(), out_.filePath("books")));
    EXPECT_TRUE(refusalOfTarget(session, source, out_.filePath("books/Tran1.bac")));
    // A hard link has no path leading back to the books; only the identity of the file itself
    // gives it away. Both folders must lie on one file system, or the call fails and the test
    // stops here.
    ASSERT_EQ(::link(QFile::encodeName(kept.fileName()).constData(),
                     QFile::encodeName(out_.filePath("hard.txt")).constData()),
              0);
    EXPECT_TRUE(refusalOfTarget(session, source, out_.filePath("hard.txt")));

    EXPECT_FALSE(refusalOfTarget(session, source, out_.filePath("TRAN.BAC")));
    EXPECT_FALSE(refusalOfTarget(session, source, out_.filePath("books/owners.txt")));
}

TEST_F(ExportDataTest, TheSettingsTablesMarksScansBatchesAndTheInstallationAreRefusedInWords)
{
    const QString source = QDir(dataPath()).filePath("VENDOR.DBF");
    const QDir books(dataPath());
    ASSERT_TRUE(books.mkpath("SCANS"));
    ASSERT_TRUE(QFile::link(books.filePath("SCANS"), out_.filePath("scans")));
    // Refusals name the place where the target really lies, so the expected words need the data
    // folder with its own links resolved.
    const QString canonical = books.canonicalPath();
    // The case scans/../PAYREST.RUN depends on the order of resolving. Shortened as text it stays
    // in the temporary folder; followed as the system does, scans leads to SCANS in the books, and
    // the step up from there lands in the data folder.
    const struct {
        QString target, says;
    } cases[] = {
        {books.filePath("BAKDAT.FXP"), canonical + "/BAKDAT.FXP is a file of the books"},
        {books.filePath("OP2021-06-30.OPC"), canonical + "/OP2021-06-30.OPC is a file of the books"},
        {books.filePath("SCANS/SCAN_AB12CD34E.pdf"), "whose files the books keep"},
        {books.filePath("Year end.1099"), "Year end.1099 is a file of the books"},
        {QDir(programPath()).filePath("talvo.conf"), "talvo.conf is a file of the books"},
        {out_.filePath("scans/../PAYREST.RUN"), canonical + "/PAYREST.RUN is a file of the books"},
        {out_.filePath("vendor.dbf\n"), "holds a control character"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> refusal = refusalOfTarget(session, source, c.target);
        ASSERT_TRUE(refusal) << c.target.toStdString();
        EXPECT_THAT(refusal->toStdString(), testing::HasSubstr(c.says.toStdString()));
    }
    // The source itself, outside the books, under another name.
    const QString outside = out_.filePath("vendors.dbf");
    // With the source outside the books, the rules about the books no longer apply, and only its
    // being the source can refuse the link to it.
    ASSERT_TRUE(QFile::copy(source, outside));
    ASSERT_TRUE(QFile::link(outside, out_.filePath("again.dbf")));
    EXPECT_THAT(refusalOfTarget(session, outside, out_.filePath("again.dbf"))->toStdString(),
                testing::HasSubstr("is the file being exported"));
    EXPECT_FALSE(refusalOfTarget(session, outside, out_.filePath("vendors.txt")));
}

TEST_F(ExportDataTest, ATableIsNotWrittenWhereItsMemosWouldReplaceThoseOfTheBooks)
{
    const QString source = QDir(dataPath()).filePath("VENDOR.DBF");
    const QString memos = QDir(dataPath()).filePath("LDESC.FPT");
    ASSERT_TRUE(QFile::exists(memos));
    ASSERT_TRUE(QFile::link(memos, out_.filePath("notes.fpt")));
    for (const ExportKind kind : {ExportKind::Table2x, ExportKind::TableOlder, ExportKind::DBase4}) {
        // Neither target is itself a file of the books. The memos beside them are: ldesc.txt would
        // bring an ldesc.fpt, which is LDESC.FPT in other letters, and notes.dbf a notes.fpt,
        // which is the link laid above.
        for (const QString& target : {QDir(dataPath()).filePath("ldesc.txt"), out_.filePath("notes.dbf")}) {
            const std::optional<QString> refusal = refusalOfTarget(session, source, target, kind);
            ASSERT_TRUE(refusal) << target.toStdString();
            EXPECT_THAT(refusal->toStdString(), testing::HasSubstr("is written with its memos beside it, and"));
        }
    }
    // Other kinds write the one file, and a table elsewhere has no memos of the books beside it.
    EXPECT_FALSE(refusalOfTarget(session, source, QDir(dataPath()).filePath("ldesc.txt"), ExportKind::Delimited));
    EXPECT_FALSE(refusalOfTarget(session, source, out_.filePath("notes.xls"), ExportKind::Excel5));
    EXPECT_FALSE(refusalOfTarget(session, source, out_.filePath("vendors.dbf"), ExportKind::Table2x));
}

TEST_F(ExportDataTest, AFolderOnThePathSwappedForALinkToTheBooksWhileExportingNeverLeadsThere)
{
    // Someone who may rename entries in a folder on the path moves the user's folder aside and lays a link to the
    // books in its place, and back, over and over, while the export writes TRAN.DBF there.
    const QString ledger = QDir(dataPath()).filePath("TRAN.DBF");
    const QByteArray ledgerBytes = fileContent(ledger);
    ASSERT_FALSE(ledgerBytes.isEmpty());
    const QString mine = out_.filePath("shared");
    const QString aside = out_.filePath("shared.aside");
    ASSERT_TRUE(QDir(out_.path()).mkdir("shared"));
    // Read by the swapping thread while this one sets it, hence atomic.
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        const QByteArray at = QFile::encodeName(mine), away = QFile::encodeName(aside);
        const QByteArray books = QFile::encodeName(dataPath());
        for (int turn = 0; !done; ++turn) {
            // Nothing was moved, so no link may be laid; the next turn tries again.
            if (::rename(at.constData(), away.constData()) != 0) continue;
            if (::symlink(books.constData(), at.constData()) == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                ::unlink(at.constData());
            }
            ::rename(away.constData(), at.constData());
            // The folder stays in place for 2000 microseconds after even turns and 200 after odd
            // ones, so some exports have time to finish and others are caught midway.
            std::this_thread::sleep_for(std::chrono::microseconds(turn % 2 ? 200 : 2000));
        }
    });
    int written = 0;
    for (int round = 0; round < 300; ++round) {
        const ExportKind kind = round % 2 ? ExportKind::Delimited : ExportKind::Table2x;
        try {
            // No refusal counts as one export written. A refusal adds nothing, and neither does an
            // Error.
            written += !exportToFile(session, obrienOf01(), mine + "/TRAN.DBF", kind, ',');
        } catch (const Error&) {
            // The folder was away, or a link stood on the way when it was opened.
        }
        if (fileContent(ledger) != ledgerBytes) {
            ADD_FAILURE() << "the ledger was replaced in round " << round;
            // Leaves the loop and not the test: the thread must still be joined, since destroying
            // a joinable std::thread ends the program.
            break;
        }
    }
    done = true;
    // The swapper finishes its turn before it stops, taking the link away and moving the folder
    // back, so the path read below is the user's folder again.
    swapper.join();
    EXPECT_EQ(fileContent(ledger), ledgerBytes);
    EXPECT_GT(written, 0) << "the export was written in the user's folder";
    // Both bounds are needed: with none written the ledger would be unharmed for no good reason,
    // and with all 300 written the swap would never have been met.
    EXPECT_LT(written, 300) << "the swap was met, and the export refused";
    EXPECT_TRUE(fileContent(mine + "/TRAN.DBF").contains("O'BRIEN"));
    // Names that begin with a dot are listed only when hidden files are asked for.
    for (const QString& leftover : QDir(dataPath()).entryList({".talvo-stage-*"}, QDir::Files | QDir::Hidden))
        ADD_FAILURE() << "staged in the books: " << leftover.toStdString();
}

}  // namespace
}  // namespace talvo
