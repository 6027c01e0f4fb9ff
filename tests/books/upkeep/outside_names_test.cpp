#include "books/upkeep/gate/file_targets.h"
#include "books/upkeep/gate/outside_file.h"

#include "support/test_books.h"

#include <QCoreApplication>
#include <QDir>

#include <atomic>
#include <thread>

#include <sys/stat.h>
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
        EXPECT_EQ(::mkfifo(QFile::encodeName(mine("pipe.csv")).constData(), 0600), 0);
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
        "/../../.." + inBooks("TRAN.DBF"), mine("loop/x.txt"),
        // What is no plain file.
        mine("pipe.csv"), "/dev/null"};
    for (const QString& path : refused) {
        EXPECT_TRUE(judged(path)) << path.toStdString();
        EXPECT_THROW(OutsideFile(workplace, path), Error) << path.toStdString();
    }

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
                              inBooks("SCANS.TXT"),
                              mine(QString(251, 'a') + ".csv")};
    for (const QString& path : allowed) {
        EXPECT_EQ(judged(path), std::nullopt) << path.toStdString();
        EXPECT_EQ(OutsideFile::refusal(workplace, path), std::nullopt) << path.toStdString();
    }
}

// A PDF, a text or a sheet at a table's, a memo's or an index's name would break every backup of the folder, so it
// is refused there also where no file lies yet, typed or through a dangling link; a table of the program's own
// making may take such a new name, and neither may take one that lies there.
TEST_F(OutsideNamesTest, NoTableTakesTheNameOfOneInTheBooksOrTheProgramFolderNewOrNot)
{
    const auto program = [&](const char* name) { return QDir(programPath()).filePath(name); };
    link(inBooks("NEWTAB.DBF"), mine("print.pdf"));
    link(program("Report.Mdx"), mine("sheet.xlsx"));
    const QStringList names{inBooks("NEWTAB.DBF"), inBooks("newtab.fpt"),      inBooks("X.Cdx"),
                            inBooks("x.dbt"),      inBooks("Y.IDX"),           inBooks("y.ndx"),
                            program("NEW.dbf"),    program("Report.Mdx"),      mine("print.pdf"),
                            mine("sheet.xlsx"),    backup_.filePath("NEW.DBF")};
    for (const QString& path : names) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<QString> refusal = judged(path);
        ASSERT_TRUE(refusal);
        EXPECT_THAT(refusal->toStdString(), testing::HasSubstr("has the name of a table, memo or index"));
        EXPECT_THAT(refusal->toStdString(), testing::HasSubstr("nothing was written"));
        EXPECT_THROW(OutsideFile(workplace, path).write("%PDF-1.4"), Error);
        EXPECT_EQ(refusalOfOutsideTarget(workplace, path, Writing::Table), std::nullopt);
        EXPECT_EQ(OutsideFile::refusal(workplace, path, Writing::Table), std::nullopt);
    }
    EXPECT_FALSE(QFileInfo::exists(inBooks("NEWTAB.DBF")));
    // Where one lies already, neither kind is written; outside the books a table's name is the user's to give.
    for (const QString& path : {inBooks("TRAN.DBF"), backup_.filePath("TRAN.DBF")})
        EXPECT_TRUE(refusalOfOutsideTarget(workplace, path, Writing::Table)) << path.toStdString();
    EXPECT_EQ(judged(mine("NEWTAB.DBF")), std::nullopt);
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
    QStringList names{QString("OK1099.TXT\n"), QString("OK\x1b[2J.TXT"), QString("OK\t.TXT"),
                      QString("TRAN.DBF") + QChar::Null + ".TXT", QString("TRAN.\u202EFBD.")};
    // Line and paragraph separators and every control of the writing direction as well, which would show another name.
    for (const char16_t code : {u'\u2028', u'\u2029', u'\u202A', u'\u202B', u'\u202C', u'\u202D', u'\u202E', u'\u2066',
                                u'\u2067', u'\u2068', u'\u2069'})
        names << "OK" + QString(QChar(code)) + ".TXT";
    for (const QString& name : names) {
        const std::optional<QString> refusal = judged(inBooks(name));
        ASSERT_TRUE(refusal) << name.toStdString();
        EXPECT_THAT(refusal->toStdString(), testing::HasSubstr("holds a control character"));
    }
    EXPECT_THAT(judged(mine("a\nb.txt"))->toStdString(), testing::HasSubstr("a\\x0Ab.txt"));
    EXPECT_THAT(judged(mine("TRAN.\u202EFBD."))->toStdString(), testing::HasSubstr("TRAN.\\u202EFBD."));
    // Other format characters pass, but every message shows them.
    EXPECT_EQ(judged(mine("a\u200Bb.txt")), std::nullopt);
    EXPECT_THAT(judged(mine("scanslink/a\u200Bb\u00ADc.pdf"))->toStdString(),
                testing::HasSubstr("a\\u200Bb\\u00ADc.pdf lies in"));
    EXPECT_EQ(visibly(QString("\u00E9t\u00E9 \u2013 1.txt")), QString("\u00E9t\u00E9 \u2013 1.txt"));
}

TEST_F(OutsideNamesTest, APipeOrADeviceIsRefusedInWords)
{
    for (const QString& path : {mine("pipe.csv"), QString("/dev/null"), QString("/dev/zero")}) {
        ASSERT_TRUE(judged(path)) << path.toStdString();
        EXPECT_THAT(judged(path)->toStdString(), testing::HasSubstr("is not a plain file"));
    }
    // One laid at the name after it was judged is refused when the file is written, and stays a pipe.
    const OutsideFile file(workplace, mine("later.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(mine("later.csv")).constData(), 0600), 0);
    try {
        file.write("rows");
        ADD_FAILURE() << "written over a pipe";
    } catch (const Error& error) {
        EXPECT_THAT(error.message().toStdString(), testing::HasSubstr("later.csv is not a plain file"));
    }
    for (const char* pipe : {"pipe.csv", "later.csv"}) {
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(mine(pipe)).constData(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << pipe;
    }
}

TEST_F(OutsideNamesTest, ALongNameIsStagedUnderAShortOneWhichTheNextWriteClearsOfWhatACutOffWriteLeft)
{
    const QString longest = mine(QString(251, 'a') + ".csv");
    // What a write cut off before its rename left behind.
    write(mine(stagingName(QFileInfo(longest).fileName())));
    OutsideFile(workplace, longest).write("rows");
    QFile written(longest);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "rows");
    EXPECT_EQ(QDir(out_.path()).entryList({".talvo-stage-*"}, QDir::Files | QDir::Hidden), QStringList());

    // One byte past what the system takes: the failure names the user's file, never the staged one.
    const QString tooLong = mine(QString(252, 'a') + ".csv");
    try {
        OutsideFile(workplace, tooLong).write("rows");
        ADD_FAILURE() << "a name too long was written";
    } catch (const Error& error) {
        EXPECT_THAT(error.message().toStdString(), testing::HasSubstr(tooLong.toStdString()));
        EXPECT_THAT(error.message().toStdString(), testing::Not(testing::HasSubstr("talvo-stage")));
    }
    EXPECT_EQ(QDir(out_.path()).entryList({".talvo-stage-*"}, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(OutsideNamesTest, TheFolderIsWrittenAsItWasJudgedWhateverItsPathLeadsToSince)
{
    ASSERT_TRUE(QDir(out_.path()).mkdir("shared"));
    const OutsideFile file(workplace, mine("shared/TRAN.DBF"));
    // The folder moved aside, and a link to the books laid in its place.
    ASSERT_TRUE(QDir(out_.path()).rename("shared", "aside"));
    link(dataPath(), mine("shared"));
    QFile ledger(inBooks("TRAN.DBF"));
    ASSERT_TRUE(ledger.open(QIODevice::ReadOnly));
    const QByteArray before = ledger.readAll();
    file.write("rows");
    ASSERT_TRUE(ledger.seek(0));
    EXPECT_EQ(ledger.readAll(), before);
    QFile written(mine("aside/TRAN.DBF"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "rows");

    // Opened now, the link on the way is refused; and the books' folder, held by whatever path, is judged as
    // what it is.
    EXPECT_THROW(HeldFolder::open(mine("shared")), Error);
    EXPECT_THROW(OutsideFile(workplace, mine("shared/TRAN.DBF")), Error);
    const HeldFolder books = HeldFolder::reached(mine("bookslink"));
    EXPECT_THAT(refusalInFolder(workplace, books, "Tran.dbf")->toStdString(),
                testing::HasSubstr("is a file of the books"));
    EXPECT_THAT(refusalInFolder(workplace, HeldFolder::reached(mine("scanslink")), "x.txt")->toStdString(),
                testing::HasSubstr("whose files the books keep"));
    EXPECT_THAT(refusalInFolder(workplace, HeldFolder::reached(out_.path()), "hard.pdf")->toStdString(),
                testing::HasSubstr("another name of a file of the books"));
    EXPECT_EQ(refusalInFolder(workplace, books, "vendors.xls"), std::nullopt);
}

// What the installation lays out in the program directory: the program, its help texts, a layout and the guide.
TEST_F(OutsideNamesTest, TheProgramsOwnFilesAreRefusedTypedThroughALinkAndUnderAnotherName)
{
    const auto program = [&](const QString& name) { return QDir(programPath()).filePath(name); };
    const QStringList laidOut{
        "talvo", "Monthly.txt", "STax.txt", "reports/AfeMonth.frx", "_Reports/GLTrial.frx", "guide/index.html"};
    for (const QString& name : laidOut) write(program(name));
    ASSERT_EQ(::chmod(QFile::encodeName(program("talvo")).constData(), 0755), 0);
    link(program("talvo"), mine("h.pdf"));
    link(program("reports/AfeMonth.frx"), mine("layout.pdf"));
    link(program("reports"), mine("layouts"));
    link(program("Monthly.txt"), mine("Monthly.txt"));
    ASSERT_EQ(::link(QFile::encodeName(program("talvo")).constData(), QFile::encodeName(mine("prog.pdf")).constData()),
              0);
    const std::pair<QString, const char*> refused[] = {
        {program("talvo"), "talvo is one of the program's own files"},
        {program("TALVO"), "TALVO is one of the program's own files"},
        {program("monthly.txt"), "monthly.txt is one of the program's own files"},
        {program("STax.txt"), "STax.txt is one of the program's own files"},
        {program("Reports/AfeMonth.frx"), "whose files the program keeps"},
        {program("reports/New.pdf"), "whose files the program keeps"},
        {program("guide/index.html"), "whose files the program keeps"},
        {program("_Reports/GLTrial.frx"), "whose files the program keeps"},
        {mine("h.pdf"), "talvo is one of the program's own files"},
        {mine("layout.pdf"), "whose files the program keeps"},
        {mine("layouts/other.pdf"), "whose files the program keeps"},
        {mine("Monthly.txt"), "Monthly.txt is one of the program's own files"},
        {mine("prog.pdf"), "prog.pdf is another name of one of the program's own files"},
    };
    for (const auto& [path, says] : refused) {
        SCOPED_TRACE(path.toStdString());
        const std::optional<QString> refusal = judged(path);
        ASSERT_TRUE(refusal);
        EXPECT_THAT(refusal->toStdString(), testing::HasSubstr(says));
    }
    // The program running now is one of them wherever it lies.
    EXPECT_THAT(judged(QCoreApplication::applicationFilePath()).value_or("").toStdString(),
                testing::HasSubstr("is one of the program's own files"));
    const HeldFolder held = HeldFolder::reached(programPath());
    EXPECT_THAT(refusalInFolder(workplace, held, "talvo").value_or("").toStdString(),
                testing::HasSubstr("one of the program's own files"));
    EXPECT_THAT(refusalInFolder(workplace, HeldFolder::reached(out_.path()), "prog.pdf").value_or("").toStdString(),
                testing::HasSubstr("another name of one of the program's own files"));
    // A name of the user's beside them is his to write.
    EXPECT_EQ(judged(program("statement.pdf")), std::nullopt);
    EXPECT_EQ(judged(mine("monthly-notes.txt")), std::nullopt);

    // A name that is now a file of the user's and now a link to the program: each write replaces what lies at the
    // name, or is refused, and the program stays as it was.
    write(mine("race.pdf"));
    std::atomic<bool> done = false;
    std::thread swapper([&] {
        const QByteArray race = QFile::encodeName(mine("race.pdf")), aside = QFile::encodeName(mine("race.aside"));
        const QByteArray to = QFile::encodeName(program("talvo"));
        for (int swaps = 0; !done && swaps < 100000; ++swaps) {
            ::unlink(aside.constData());
            if (::symlink(to.constData(), aside.constData()) == 0) ::rename(aside.constData(), race.constData());
            std::this_thread::yield();
            QFile plain(mine("race.aside"));
            ::unlink(aside.constData());
            if (plain.open(QIODevice::WriteOnly)) plain.close(), ::rename(aside.constData(), race.constData());
        }
    });
    int written = 0;
    for (int write = 0; write < 300; ++write) try {
            OutsideFile(workplace, mine("race.pdf")).write("%PDF a report");
            ++written;
        } catch (const Error&) {
            // Refused where the name led to the program.
        }
    done = true;
    swapper.join();
    // How many of the writes met the plain file depends on the machine's load; once the name is a plain file again,
    // the write goes through.
    write(mine("race.pdf"));
    EXPECT_NO_THROW(OutsideFile(workplace, mine("race.pdf")).write("%PDF a report"))
        << written << " written in the race";
    QFile kept(program("talvo"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    EXPECT_EQ(kept.permissions() & QFileDevice::ExeOwner, QFileDevice::ExeOwner);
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
