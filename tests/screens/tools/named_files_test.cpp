/*
 * Checks that a file name typed by the user cannot lead a PDF or a report copy onto the books or
 * the program's own files. The fixture lays symbolic and hard links in the data folder, and the
 * tests type their names into the Print dialog and the report's Save As dialog. Each refusal is
 * recognised by its words, and the files are compared with contents read beforehand. One test also
 * confirms that a link to the user's own folder may be written through.
 */
#include "screen_support/screen_test.h"
#include "support/files.h"
#include "support/payables.h"

#include <QTemporaryDir>

#include <unistd.h>

namespace talvo {
namespace {

/// Files that the user names when he prints to PDF or saves a report: the trial balance of Starter's company, with
/// links and other names of the ledger and of a scanned document laid beside the books, and a folder of his own
/// that the data folder reaches through a link.
class NamedFiles : public ScreenTest {
protected:
    // The OLDREP links differ only in extension, so one typed name can reach the ledger by way of
    // PDF, Excel or text. The ledger.pdf entry is a hard link: it has no target that could be
    // followed back to TRAN.DBF, which is why its refusal speaks of another name.
    NamedFiles()
    {
        addVendor("00042");
        InvoiceAP invoices(session);
        postInvoice(invoices, 100, {.docnum = "100"});
        putFile(dataPath() + "/SCANS/SCAN_000000001.pdf", "%PDF a scanned lease");
        putFile(dataPath() + "/BAKUPDIR.TXT", "/backups/june/");
        EXPECT_TRUE(QFile::link(tran(), dataPath() + "/old-report.pdf"));
        EXPECT_TRUE(QFile::link(tran(), dataPath() + "/OLDREP.pdf"));
        EXPECT_TRUE(QFile::link(tran(), dataPath() + "/OLDREP.xlsx"));
        EXPECT_TRUE(QFile::link(tran(), dataPath() + "/OLDREP.txt"));
        EXPECT_TRUE(QFile::link(dataPath() + "/SCANS/SCAN_000000001.pdf", dataPath() + "/LEASE.pdf"));
        EXPECT_EQ(::link(QFile::encodeName(tran()).constData(), QFile::encodeName(dataPath() + "/ledger.pdf")), 0);
        EXPECT_TRUE(QFile::link(mine.path(), dataPath() + "/Reports"));
    }

    QString tran() const { return dataPath() + "/TRAN.DBF"; }

    void askForTheTrialBalance()
    {
        menu("Financials > Trial Balance");
        type("Company", "01");
    }

    // As a member it is created before the constructor body runs, so its path exists when the
    // Reports link is made, and the folder is removed with the fixture.
    QTemporaryDir mine;
};

TEST_F(NamedFiles, PrintToPdfRefusesTheBooksInWordsAndWritesToTheUsersFolderThroughALink)
{
    askForTheTrialBalance();
    press("Print");
    // Once the screen has kept its choices.
    const std::map<QString, QByteArray> before = folderContents(dataPath());
    choose("Printer", "Print to PDF");
    // Typed names may lack the extension: "ledger" is refused as ledger.pdf, and "LEASE" leads
    // through LEASE.pdf to the scan.
    const std::pair<const char*, const char*> refused[] = {
        {"old-report.pdf", "TRAN.DBF is a file of the books and cannot be written over."},
        {"ledger", "ledger.pdf is another name of a file of the books and cannot be written over."},
        {"SCANS/SCAN_000000001.pdf", "whose files the books keep, and cannot be written."},
        {"LEASE", "whose files the books keep, and cannot be written."},
    };
    // The dialog stays open after a refusal, so the next name is typed into the same field.
    for (const auto& [name, words] : refused) {
        type("File", name);
        press("Print");
        expectMessage(words);
        EXPECT_THAT(changedFiles(dataPath(), before), testing::IsEmpty()) << name;
    }

    // The existing file is TB.PDF while the name typed is tb.pdf. The question about overwriting
    // shows that the two are matched without regard to case, and the new PDF must land in the old
    // file rather than beside it.
    putFile(mine.filePath("TB.PDF"), "last month's");
    type("File", "Reports/tb.pdf");
    press("Print");
    expectMessage("This file already exists.  Do you want to overwrite it?", Yes);
    EXPECT_TRUE(fileContent(mine.filePath("TB.PDF")).startsWith("%PDF-"));
    EXPECT_FALSE(QFile::exists(mine.filePath("tb.pdf"))) << "the file that was there is the one replaced";
    for (const char* kept : {"TRAN.DBF", "SCANS/SCAN_000000001.pdf"})
        EXPECT_EQ(fileContent(dataPath() + '/' + kept), before.at(kept));
    press("Close");
}

TEST_F(NamedFiles, TheReportsCopiesRefuseTheBooksInWordsAndWriteNothing)
{
    askForTheTrialBalance();
    press("File");
    press("Cancel");
    // Once the screen has kept its choices.
    const std::map<QString, QByteArray> before = folderContents(dataPath());
    // A null tick leaves the format boxes alone, which gives the text copy: OLDREP then means
    // OLDREP.txt and BAKUPDIR meets BAKUPDIR.TXT.
    struct Case {
        const char* name;
        const char* tick;
        const char* words;
    };
    const Case refused[] = {
        {"OLDREP", "PDF", "TRAN.DBF is a file of the books"},
        {"OLDREP", "Excel", "TRAN.DBF is a file of the books"},
        {"OLDREP", nullptr, "TRAN.DBF is a file of the books"},
        {"LEASE", "PDF", "whose files the books keep"},
        {"ledger", "PDF", "is another name of a file of the books"},
        {"BAKUPDIR", nullptr, "BAKUPDIR.TXT is a file of the books"},
    };
    for (const Case& one : refused) {
        press("File");
        type("Save As", one.name);
        if (one.tick) tick(one.tick);
        press("OK");
        expectMessage(one.words);
        // A refusal leaves the Save As dialog open, so it is cancelled here before the next case
        // opens it again.
        press("Cancel");
        EXPECT_THAT(changedFiles(dataPath(), before), testing::IsEmpty())
            << one.name << " " << (one.tick ? one.tick : "");
    }
    press("Close");
}

// The program, a report layout and a help text, reached through links laid in the data folder, under another name
// and, where the screen takes a path, typed as their own paths: neither Print to PDF nor a copy of the report writes
// them.
TEST_F(NamedFiles, PrintToPdfAndTheReportsCopiesRefuseTheProgramsOwnFiles)
{
    const QString program = programPath() + "/talvo";
    putFile(program, "#!/bin/sh\nexec true\n");
    // The owner's execute permission is set so that the comparison of permissions at the end would
    // notice a program file replaced by an ordinary one.
    ASSERT_TRUE(QFile(program).setPermissions(QFile(program).permissions() | QFileDevice::ExeOwner));
    putFile(programPath() + "/Reports/AfeMonth.frx", "{\"title\": \"a layout\"}");
    putFile(programPath() + "/Monthly.txt", "Reminders of the office");
    EXPECT_TRUE(QFile::link(program, dataPath() + "/h.pdf"));
    EXPECT_TRUE(QFile::link(programPath() + "/Reports/AfeMonth.frx", dataPath() + "/form.pdf"));
    EXPECT_TRUE(QFile::link(programPath() + "/Monthly.txt", dataPath() + "/Notes.txt"));
    EXPECT_EQ(::link(QFile::encodeName(program).constData(), QFile::encodeName(dataPath() + "/prog.pdf")), 0);
    const QStringList laidOut{program, programPath() + "/Reports/AfeMonth.frx", programPath() + "/Monthly.txt"};
    // Contents are read from the real paths before any printing, so a write through a link would
    // show up in the last loop.
    std::map<QString, QByteArray> before;
    for (const QString& file : laidOut) before[file] = fileContent(file);
    const QFileDevice::Permissions mode = QFile(program).permissions();
    askForTheTrialBalance();
    press("Print");
    choose("Printer", "Print to PDF");
    // The first three names reach existing files through links, "prog" by a hard link.
    // "../Reports/new" names none of the files laid out, so its refusal rests on the folder and
    // not on a file already there.
    const std::pair<const char*, const char*> printed[] = {
        {"h", "talvo is one of the program's own files and cannot be written over."},
        {"prog", "prog.pdf is another name of one of the program's own files"},
        {"form", "whose files the program keeps, and cannot be written."},
        {"../Reports/new", "whose files the program keeps, and cannot be written."},
    };
    for (const auto& [name, words] : printed) {
        type("File", name);
        press("Print");
        // The name is a plain character pointer; wrapping the literal in std::string compares the
        // text instead of the addresses.
        if (name == std::string("h")) shot("pdf-over-the-program");
        expectMessage(words);
    }
    press("Cancel");
    // Here the extension comes from the ticked format, so "Notes" with no tick reaches Notes.txt
    // and through it Monthly.txt.
    const struct {
        const char* name;
        const char* tick;
        const char* words;
    } copies[] = {
        {"h", "PDF", "talvo is one of the program's own files"},
        {"form", "PDF", "whose files the program keeps"},
        {"Notes", nullptr, "Monthly.txt is one of the program's own files"},
        {"prog", "PDF", "prog.pdf is another name of one of the program's own files"},
    };
    for (const auto& one : copies) {
        press("File");
        type("Save As", one.name);
        if (one.tick) tick(one.tick);
        press("OK");
        expectMessage(one.words);
        press("Cancel");
    }
    press("Close");
    for (const QString& file : laidOut) EXPECT_EQ(fileContent(file), before[file]) << file.toStdString();
    EXPECT_EQ(QFile(program).permissions(), mode);
}

}  // namespace
}  // namespace talvo
