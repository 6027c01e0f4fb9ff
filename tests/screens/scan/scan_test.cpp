/*
 * Files documents by upload and by scanner, then lists, views, annotates and deletes them. A filed
 * document is a row in the scanned table plus a file in SCANS, with its notes in NOTES, so the
 * tests check the screen, the table and the folders against each other. Scanner work runs apart
 * from the forms: tests wait for it with waitForScanner() or hold it back to see what a form does
 * meanwhile.
 */
#include "books/mods/m_scanned.h"
#include "catalogue/scanned.h"
#include "catalogue/vendor.h"
#include "outside/scanner.h"
#include "screen_support/screen_test.h"
#include "support/full_disk.h"
#include "support/pdf.h"
#include "support/test_scanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvo {
namespace {

using testing::ElementsAre;

// Gives the tests a scanner, a vendor, an owner, a unit and a small file to upload.
class ScanScreens : public ScreenTest {
protected:
    ScanScreens()
    {
        useTestScanner();
        addVendor("00042", {{vendor::name, "Prairie Pump & Supply"}});
        addOwner("10001");
        addUnit("WELL1");
        QFile pdf(invoice);
        pdf.open(QIODevice::WriteOnly);
        // Just a PDF header and a few words. Uploading needs no more, as the file is not rendered.
        // It is written out when the QFile closes at the end of the constructor.
        pdf.write("%PDF-1.4 the invoice");
    }

    void fill(const QString& number, const QString& vendor = "00042")
    {
        type("Company", "01");
        type("Vendor", vendor);
        type("Invoice Number", number);
    }

    // Sorted by name, and empty as well when the SCANS folder does not exist yet.
    QStringList scans() const { return QDir(dataPath() + "/SCANS").entryList(QDir::Files); }

    // Initialized before the constructor's body, which writes the file at this path.
    const QString invoice = programPath() + "/invoice.pdf";
};

TEST_F(ScanScreens, AnUploadedInvoiceOffersItsEntryAndIsFoundFromItsNumberOnce)
{
    menu("Scan > Vendor > Scan");
    fill("1234");
    press("Upload");
    chooseFile(invoice);
    // Yes opens the entry form with the vendor and number already filled in.
    expectMessage("Upload Completed. Would you like to Add an A\\P Invoice?", Answer::Yes);
    EXPECT_EQ(caption(), "Add A/P Invoices");
    EXPECT_EQ(text("Invoice Number"), "1234");
    EXPECT_EQ(text("Vendor"), "00042");
    closeWindow();

    ASSERT_EQ(rows(scanned::table).size(), 1u);
    const Record row = rows(scanned::table)[0];
    EXPECT_EQ(row[scanned::docnum], "1234");
    EXPECT_EQ(row[scanned::typ], "V");
    // The scan filed as 1234 is found under 1234R too, so the added R does not make it another
    // invoice. The stored name is padded, hence the trimmed().
    EXPECT_EQ(Scanned(session).findScan("01", "00042", today, "1234R", "V"), row[scanned::docname].trimmed());

    switchTo("Scan Vendor Invoices");
    EXPECT_EQ(text("Vendor"), "00042");  // Kept for the vendor's next invoice.
    // Refused for the same reason, and before any file is asked for.
    type("Invoice Number", "1234R");
    press("Upload");
    expectMessage("This Invoice Number has already been used for a previous scan for this Vendor and Transaction "
                  "Date.");
    type("Invoice Number", "1235");
    press("Upload");
    chooseFile("");  // Cancelled: nothing is said and nothing filed.
    EXPECT_EQ(rows(scanned::table).size(), 1u);
    shot("vendor_scan");

    menu("Scan > Vendor > View/Edit");
    press("Get Data");
    EXPECT_THAT(column("Invoice"), ElementsAre("1234"));
    press("View / Print");
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened.back().endsWith("SCANS/" + row[scanned::docname].trimmed()));
    shot("vendor_scan_list");
    // Without a program for PDF files the user is told which was sought, and where it is chosen.
    desktop.failures[desktop.opened.back()] = Launch::NoAssociation;
    press("View / Print");
    shot("pdf_without_program");
    expectMessage("There is no association for the specified file type.\n\nThe program sought was the desktop's "
                  "program for PDF files (xdg-open), as the setting \"pdfass\" (File, Setup Options, Filetype "
                  "Associations) asks.");
    press("Delete");
    expectMessage("Are you sure you want to delete this record?", Answer::Yes);
    EXPECT_EQ(rowCount(), 0);
    // Deleting the row also removes the file from SCANS.
    EXPECT_TRUE(scans().isEmpty());
}

TEST_F(ScanScreens, AStaleFileInScansStopsTheViewOfItsOwnDocumentOnly)
{
    // A failed ASSERT_TRUE leaves only this lambda, not the test.
    const auto put = [](const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Documents that an older version left in the data folder, one of whose names SCANS already holds.
    for (const char* name : {"SCAN_A.pdf", "SCAN_B.pdf"}) {
        addRow(scanned::table, {{scanned::comp, "01"},
                                {scanned::reference, "00042"},
                                {scanned::typ, "V"},
                                {scanned::trandt, today},
                                {scanned::docnum, QString(name).mid(5, 1)},
                                {scanned::docname, name}});
        put(dataPath() + "/" + name, "%PDF-1.4 " + QByteArray(name));
    }
    // Takes the name that SCAN_B.pdf would need when it is moved.
    put(dataPath() + "/SCANS/SCAN_B.pdf", "stale");

    menu("Scan > Vendor > View/Edit");
    press("Get Data");
    EXPECT_THAT(column("Invoice"), ElementsAre("A", "B"));
    // Viewing one document moves all the old ones into SCANS. B cannot be moved and is reported,
    // but A is moved and opens all the same.
    press("View / Print");
    expectMessage("SCAN_B.pdf cannot be moved into SCANS, which already holds a file of that name.");
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened.back().endsWith("SCANS/SCAN_A.pdf"));
    EXPECT_EQ(scans(), (QStringList{"SCAN_A.pdf", "SCAN_B.pdf"}));
    // B stays where it was, and the file already in SCANS is not overwritten.
    EXPECT_TRUE(QFile::exists(dataPath() + "/SCAN_B.pdf"));

    press("Next");
    press("View / Print");
    // Now B itself is asked for, so nothing is opened: the file of that name in SCANS is not its
    // document.
    expectError("SCAN_B.pdf cannot be moved into SCANS, which already holds a file of that name.");
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(QFile::exists(dataPath() + "/SCAN_B.pdf"));
}

TEST_F(ScanScreens, AFilingThatFailsSaysSoAndOffersNothing)
{
    menu("Scan > Vendor > Scan");
    fill("77");
    // Makes writing to the scanned table fail for the rest of the test, while the upload itself
    // can begin.
    FullDisk full("scanned.dbf");
    press("Upload");
    chooseFile(invoice);
    expectMessage("Copy unsuccessful.Please check your Data Directory settings and try again.");
    // Still the scan form, so the entry of an invoice was not offered.
    EXPECT_EQ(caption(), "Scan Vendor Invoices");
    // A failed filing leaves neither a file without a row nor a row without a file.
    EXPECT_TRUE(scans().isEmpty());
    EXPECT_TRUE(rows(scanned::table).empty());
}

TEST_F(ScanScreens, TenPagesFromTheFeederMakeOneDocument)
{
    menu("Scan > Owner/Cust > Scan");
    // The Scan button is enabled only once the search for scanners has ended.
    waitForScanner(*this, [this] { return isEnabled("Scan"); });
    EXPECT_EQ(text("Scanner Type"), "test:0");
    // The option outlasts the Scanner object that sets it, so it is set here whatever came before,
    // and put back after the jam below.
    Scanner("test:0").setOption("read-return-value", "Default");
    type("Company", "01");
    type("Owner", "10001");
    type("Document Number", "deed 7");
    press("Scan");
    waitForScanner(*this);
    expectMessage("Scan Completed.");
    ASSERT_EQ(scans().size(), 1);
    // All ten pages go into a single PDF, not one file each.
    EXPECT_EQ(pdfPages(dataPath() + "/SCANS/" + scans()[0]).size(), 10);
    EXPECT_EQ(text("Owner"), "");  // Cleared after each press.
    shot("owner_scan");
    waitForScanner(*this);  // The device is closed after the form is told.

    // The device stops the jammed scan only later: the form is told meanwhile, and is free again.
    Scanner("test:0").setOption("read-return-value", "SANE_STATUS_JAMMED");
    type("Company", "01");
    type("Document Number", "deed 8");
    // Must exist before Scan is pressed, so that the stop which follows the jam is held.
    HeldCancel stopping;
    press("Scan");
    waitForScanner(*this);
    EXPECT_TRUE(expectMessage("Scan unsuccessful. Please check if Scanner is turned ON and/or Document is present in "
                              "the scanner?")
                    .contains("jammed"));
    // The form can be used again although the device has not finished stopping.
    EXPECT_TRUE(isEnabled("Scan"));
    EXPECT_TRUE(isEnabled("Document Number"));
    stopping.letGo();
    waitForScanner(*this);
    EXPECT_TRUE(stopping.isHolding());
    Scanner("test:0").setOption("read-return-value", "Default");
    // Still the one document of the first scan: the jammed one added neither a file nor a row.
    EXPECT_EQ(scans().size(), 1);
    EXPECT_EQ(rows(scanned::table).size(), 1u);
}

TEST_F(ScanScreens, TheFormIsInUseWhileItsScannersAreLookedFor)
{
    // Taken before the form opens, so that its search for scanners cannot finish.
    HeldScanner held;  // As SANE is while a device on the network does not answer.
    menu("Scan > Vendor > Scan");
    EXPECT_EQ(caption(), "Scan Vendor Invoices");
    EXPECT_EQ(focused(), "Company");
    EXPECT_EQ(text("Scanner Type"), "Looking for scanners...");
    EXPECT_FALSE(isEnabled("Scan"));
    shot("vendor_scan_looking");
    // An upload needs no scanner and goes through while the search is still held.
    fill("1234");
    press("Upload");
    chooseFile(invoice);
    expectMessage("Upload Completed. Would you like to Add an A\\P Invoice?", Answer::No);
    EXPECT_EQ(rows(scanned::table).size(), 1u);
    EXPECT_EQ(text("Scanner Type"), "Looking for scanners...");

    // Only now can the search end and the device's name replace the waiting text.
    held.letGo();
    waitForScanner(*this, [this] { return isEnabled("Scan"); });
    EXPECT_EQ(text("Scanner Type"), "test:0");
    EXPECT_TRUE(isEnabled("Scanner Type"));
}

TEST_F(ScanScreens, AFormClosedWhileTheScannerWorksIsToldNothing)
{
    {
        // Lives only in this block: the form is closed first, then the search is released and ends
        // with no form to tell.
        const HeldScanner held;
        menu("Scan > Well > Scan");
        closeWindow();
    }
    waitForScanner(*this);
    EXPECT_EQ(message(), "");

    menu("Scan > Owner/Cust > Scan");
    waitForScanner(*this, [this] { return isEnabled("Scan"); });
    // Held only after Scan is enabled. Any earlier and the search itself would wait, and the
    // button would stay off.
    HeldScanner held;
    type("Company", "01");
    type("Document Number", "deed 7");
    press("Scan");
    // The form waits for the pages, as it would for the scanner, but can be closed.
    EXPECT_FALSE(isEnabled("Document Number"));
    EXPECT_FALSE(isEnabled("Upload"));
    EXPECT_FALSE(isEnabled("Scan"));
    EXPECT_TRUE(isEnabled("Close"));
    closeWindow();
    EXPECT_FALSE(isOpen("Scan Owner Info"));
    // The scan goes on only after its form is gone. Its pages are dropped, so there is no message,
    // no file and no row.
    held.letGo();
    waitForScanner(*this);
    EXPECT_EQ(message(), "");
    EXPECT_TRUE(scans().isEmpty());
    EXPECT_TRUE(rows(scanned::table).empty());
}

TEST_F(ScanScreens, AListingShowsTheDocumentAndItsNotesAndDeletesBoth)
{
    // Files directly through the books, without the scan forms. The returned rows hold the names
    // of the document and of its notes.
    Scanned filing(session);
    const Record owner = filing.uploadDocument({"01", "10001", "O", today, "DEED 7"}, invoice);
    const Record unit = filing.uploadDocument({"01", "WELL1", "U", today, "LEASE 2"}, invoice);

    menu("Scan > Owner/Cust > View/Edit");
    press("Get Data");
    EXPECT_THAT(column("Document #"), ElementsAre("DEED 7"));
    EXPECT_THAT(column("Owner #"), ElementsAre("10001"));
    press("Add Notes");
    EXPECT_EQ(caption(), "Scan Notes");
    // The text that notes begin with until someone edits them.
    EXPECT_EQ(text("Notes"), "--Add Notes Here---");
    press("Edit");
    type("Notes", "Signed at the courthouse");
    press("Save");
    shot("scan_notes");
    press("Close");
    QFile notes(dataPath() + "/NOTES/" + owner[scanned::notes].trimmed());
    ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
    EXPECT_EQ(notes.readAll(), "Signed at the courthouse");
    // Closed before the delete below. The same object is used later to ask whether the file still
    // exists.
    notes.close();

    shortcutMenu("Edit Record...");
    EXPECT_EQ(caption(), "Edit Record");
    // Changes the number in the table and in the list together. The file keeps its name, so it is
    // still found through the old row.
    typeCell(0, "Docnum", "DEED 9");
    press("OK");
    EXPECT_THAT(column("Document #"), ElementsAre("DEED 9"));
    EXPECT_EQ(rows(scanned::table)[0][scanned::docnum], "DEED 9");

    press("Delete");
    expectMessage("Are you sure you want to delete this record?", Answer::Yes);
    EXPECT_EQ(rowCount(), 0);
    // An owner's notes go with the document.
    EXPECT_FALSE(notes.exists());
    EXPECT_FALSE(QFile::exists(dataPath() + "/SCANS/" + owner[scanned::docname].trimmed()));

    menu("Scan > Well > View/Edit");
    press("Get Data");
    EXPECT_THAT(column("Unit #"), ElementsAre("WELL1"));
    shot("unit_scan_list");
    press("Delete");
    expectMessage("Are you sure you want to delete this record?", Answer::Yes);
    EXPECT_TRUE(QFile::exists(dataPath() + "/NOTES/" + unit[scanned::notes].trimmed()));  // Units keep their notes.
}

TEST_F(ScanScreens, ADeleteWhoseFileCannotGoSaysWhyAndTheRowGoesAllTheSame)
{
    Scanned filing(session);
    const Record owner = filing.uploadDocument({"01", "10001", "O", today, "DEED 7"}, invoice);
    const QString document = dataPath() + "/SCANS/" + owner[scanned::docname].trimmed();
    ASSERT_TRUE(QFile::remove(document));
    // Puts a link to the uploaded file where the document was, so the delete meets something it
    // will not remove.
    ASSERT_TRUE(QFile::link(invoice, document));

    menu("Scan > Owner/Cust > View/Edit");
    press("Get Data");
    press("Delete");
    expectMessage("Are you sure you want to delete this record?", Answer::Yes);
    // The reason is given, but the row and the notes are deleted anyway.
    expectError(owner[scanned::docname].trimmed() + " was not removed: it is a link");
    EXPECT_EQ(rowCount(), 0);
    // Both the link and the file it points to are left alone.
    EXPECT_TRUE(QFileInfo(document).isSymLink());
    EXPECT_TRUE(QFile::exists(invoice));
    EXPECT_FALSE(QFile::exists(dataPath() + "/NOTES/" + owner[scanned::notes].trimmed()));
}

}  // namespace
}  // namespace talvo
