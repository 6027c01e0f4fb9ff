/*
 * Runs the maintenance forms on real table files: index, pack, backup, restore, and creating or
 * changing the data directory. Each test prepares rows through the session, closes the tables so
 * that a form can work on the files, and then reads rows, folders or printed reports to see what
 * changed. The fixture's single vendor is what the row counts of 1 rest on. Trial balance text
 * serves as a fingerprint of the postings, compared before and after a restore.
 */
#include "books/upkeep/table_files.h"
#include "catalogue/catalogue.h"
#include "catalogue/invnum.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/payables.h"
#include "support/pdf.h"

#include <QDir>

namespace talvo {
namespace {

class UpkeepScreens : public ScreenTest {
protected:
    UpkeepScreens() { addVendor("00042"); }

    void post(const Decimal& amount)
    {
        InvoiceAP invoices(session);
        // The amount doubles as the document number, 100 giving "100" and 250 giving "250", so the
        // postings made in one test stay distinct.
        postInvoice(invoices, amount, {.docnum = amount.toString(0)});
    }

    /// With a name, it is also saved as that file.
    QString printTrialBalance(const QString& saveAs = {})
    {
        menu("Financials > Trial Balance");
        type("Company", "01");
        press("Print");
        // The text is taken from the print before the report is saved, so the caller can later
        // hold the saved file against it.
        const QString report = pdfText(printToPdf());
        if (!saveAs.isEmpty()) {
            press("File");
            type("Save As", saveAs);
            press("OK");
            expectMessage("");
        }
        press("Close");
        return report;
    }

    // Walks each tag without bounds and expects as many record numbers as the table has records;
    // an index that was not rebuilt after a copy would come out short. Tables kept outside the
    // data directory or without tags are skipped.
    void expectWholeIndexes(const Directory& books)
    {
        for (const TableDef* known : allTables()) {
            if (known->home != Home::DataDirectory || !known->tags) continue;
            const Table stored = books.open(known->fileName());
            for (const Tag& tag : known->tags())
                EXPECT_EQ(std::ssize(stored.recnos(tag.name, {}, {})), stored.count()) << known->name;
        }
    }
};

TEST_F(UpkeepScreens, IndexKeepsDeletedRowsAndPackRemovesThoseOfTheChosenFiles)
{
    // The empty filter reaches every vendor. The rows are only flagged as deleted, and rows()
    // still returns them until a pack removes them.
    session.update(vendor::table, {}, [](Record& row) { row.setDeleted(true); });
    session.closeTables();
    menu("Tools > Data Maintenence > Index");
    press("Index");
    expectMessage("No file(s) have been selected.");
    // Ticked beforehand to show that Select All flips each box instead of setting it: Unit goes
    // off while Vendor goes on.
    tick("Unit");
    tick("Select All");
    EXPECT_FALSE(isTicked("Unit"));
    EXPECT_TRUE(isTicked("Vendor"));
    shot("index");
    press("Index");
    expectMessage("Index is complete.");
    press("Cancel");
    EXPECT_EQ(rows(vendor::table).size(), 1);

    session.closeTables();
    menu("Tools > Data Maintenence > Pack");
    tick("Vendor");
    press("Pack");
    expectMessage("Pack is complete.");
    EXPECT_TRUE(rows(vendor::table).empty());
}

TEST_F(UpkeepScreens, SelectAllAloneCountsAsAChoiceThatRebuildsNothing)
{
    session.update(vendor::table, {}, [](Record& row) { row.setDeleted(true); });
    for (const QString& work : QStringList{"Index", "Pack"}) {
        SCOPED_TRACE(work.toStdString());
        session.closeTables();
        menu("Tools > Data Maintenence > " + work);
        for (const char* box :
             {"GL Transaction", "GL Chart of Accounts for Company", "Vendor", "Unit", "A/P Computer Checks",
              "Recurrent Transaction", "Company Heading", "Owner/Customer", "Division of Interest",
              "GL Chart of Accounts for Unit", "Employee", "Employee Quarter & YTD Values", "Critical Action",
              "Land Management", "Bank Reconciliation"})
            tick(box);
        // With every box already ticked, this flips them all off and leaves only Select All itself
        // on. The form accepts that as a choice and reports completion. In the Pack round the
        // flagged vendor would be gone if its box still counted; in the Index round it would stay
        // either way.
        tick("Select All");
        EXPECT_FALSE(isTicked("Vendor"));
        press(work);
        expectMessage(work + " is complete.");
        press("Cancel");
        EXPECT_EQ(rows(vendor::table).size(), 1);
    }
}

// A link at a table's name that leads out of the books leaves that table out of the backup, which completes and names
// it, as Create Copy does.
TEST_F(UpkeepScreens, ABackupLeavesOutATableAtALinkOutOfTheBooksAndNamesIt)
{
    const QString elsewhere = programPath() + "/elsewhere";
    QDir().mkpath(elsewhere);
    // A copy of a sound table is used, so only the place it is linked from can be the reason for
    // leaving it out.
    ASSERT_TRUE(QFile::copy(dataPath() + "/VENDOR.DBF", elsewhere + "/GHOST.DBF"));
    ASSERT_TRUE(QFile::link(elsewhere + "/GHOST.DBF", dataPath() + "/GHOST.DBF"));
    const QString folder = programPath() + "/Backups";
    QDir().mkpath(folder);
    session.closeTables();
    menu("Tools > Backup/Restore > Make a Complete Backup...");
    type("Backup To", folder);
    press("OK");
    expectMessage("Routine completed...");
    shot("backup-left-out");
    expectMessage(QString("File '%1' is a link to %2, out of the folder")
                      .arg(dataPath() + "/GHOST.DBF", elsewhere + "/GHOST.DBF"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/VENDOR.DBF"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/GHOST.DBF"));
}

TEST_F(UpkeepScreens, ARestoreUndoesWhatWasPostedSinceTheBackup)
{
    const QString folder = programPath() + "/My Backups";
    QDir().mkpath(folder);
    post(100);
    // Counted after the first posting and before the backup; the restore must bring the table back
    // to this number.
    const size_t postings = rows(tran::table).size();
    const QString trialBalance = printTrialBalance("BEFORE");
    session.closeTables();
    menu("Tools > Backup/Restore > Make a Complete Backup...");
    shot("backup");
    // The same folder in capitals must still be recognized as the data directory. The form stays
    // open after the refusal, so the next line simply types another folder.
    type("Backup To", dataPath().toUpper());
    press("OK");
    expectMessage("cannot be the same as your backup directory");
    type("Backup To", folder);
    press("OK");
    expectMessage("Routine completed...");
    // Index files are not part of the backup, which is why the restore has to index afterwards and
    // why the test ends by checking every tag.
    EXPECT_TRUE(QDir(folder).entryList({"*.CDX"}).isEmpty());

    post(250);
    // Shows that the second posting does change the report; without this, the equality after the
    // restore would prove nothing.
    EXPECT_NE(printTrialBalance(), trialBalance);
    menu("Tools > Print Saved Reports");
    selectRow(0);
    press("Print");
    // A saved report keeps its figures: BEFORE still prints the old balance although 250 has been
    // posted since.
    EXPECT_EQ(pdfText(printToPdf()), trialBalance);
    closeWindow();
    session.closeTables();
    menu("Tools > Backup/Restore > Restore a Complete Backup...");
    // The form proposes the folder of the last backup, with a slash added.
    EXPECT_EQ(text("Restore From"), folder + '/');
    shot("restore");
    type("Restore From", dataPath());
    press("OK");
    expectMessage("cannot be the same as your backup directory");
    type("Restore From", folder);
    press("OK");
    expectMessage("was made on 07/15/2021 at 10:00am.  Do you want to continue?", Yes);
    expectMessage("Files will now be indexed.");
    EXPECT_EQ(rows(tran::table).size(), postings);
    EXPECT_EQ(printTrialBalance(), trialBalance);
    expectWholeIndexes(session);
}

TEST_F(UpkeepScreens, ANewDirectoryHasTheMasterFilesAndNoPostingsAndCanBeTurnedTo)
{
    // Gives the current books a posting, so that the empty TRAN table in the new directory means
    // something.
    post(100);
    session.closeTables();
    menu("Tools > Create New Data Directory");
    shot("new");
    type("New Directory Name", "Books");
    press("OK");
    expectMessage("already exists", Yes);
    expectMessage("cannot be the current Data Directory");

    menu("Tools > Create New Data Directory");
    EXPECT_EQ(focused(), "New Directory Name");
    // Typed straight into the focused field; the line break at the end confirms the form in place
    // of pressing OK.
    typeText("Second\n");
    expectMessage("New Data Directory has been created");
    const QString folder = programPath() + "/Second/";
    const Directory second(folder);
    EXPECT_EQ(tableFilesIn(folder), tableFilesIn(dataPath()));
    EXPECT_EQ(second.open("VENDOR").count(), 1);
    EXPECT_EQ(second.open("TRAN").count(), 0);
    EXPECT_EQ(second.open(invnum::table.fileName()).count(), 1);
    expectWholeIndexes(second);

    // Takes an index away from the new directory to show that it can still be turned to and its
    // companies listed.
    QFile::remove(folder + "GLMHED.CDX");
    menu("Tools > Change Data Directory");
    press("Find New Directory");
    chooseFile(folder);
    EXPECT_EQ(cell(0, "Number", "Companies"), "01");
    shot("change");
    press("OK");
    expectMessage("has been changed to " + folder);
    menu("Tools > Change Data Directory");
    // OK without choosing another directory must leave the current one in use.
    press("OK");
    expectMessage("has not been changed.");
    menu("Tools > Change Data Directory");
    choose("Previous Directories", dataPath());
    press("OK");
    expectMessage("has been changed to " + dataPath());
}

}  // namespace
}  // namespace talvo
