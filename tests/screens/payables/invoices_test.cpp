// Entering, finding, changing and deleting vendors' invoices, posted and recurrent.
#include "books/mods/m_invoice_apr.h"
#include "catalogue/gl.h"
#include "catalogue/install.h"
#include "catalogue/rtran.h"
#include "catalogue/scanned.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/full_disk.h"
#include "support/pdf.h"

#include <QDir>

#include <QClipboard>
#include <QGuiApplication>

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Each test works the A/P screens as a user would, then reads the tables straight from the session
// to see what was really stored. The helpers below either type on the screen or go around it
// through `books`, which puts invoices in place without the entry form.
class ApInvoices : public ScreenTest {
protected:
    // Account 74100 comes with the vendor, so a line whose account is passed over with Enter lands
    // on it. WELL1's status of 2 is there to be found again on the lines posted to that unit.
    ApInvoices()
    {
        addVendor("00042", {{vendor::name, "Prairie Pump & Supply"},
                            {vendor::gl, "74100"},
                            {vendor::add1, "12 Main St"},
                            {vendor::city, "Enid"},
                            {vendor::st, "OK"},
                            {vendor::zip, "73701"}});
        addUnit("WELL1", {{unit::status, 2}});
        change(install::table, {{install::apkeep, "N"}, {install::glyn, "Y"}});
    }

    // Stops after the number, with type, dates and discount untouched, so a test can go on typing
    // from Invoice Type or straight to the lines.
    void beginInvoice(const QString& number)
    {
        menu("A/P > Add Invoice");
        type("Company", "01");
        type("Vendor", "00042");
        type("Invoice Number", number);
    }

    // Without a unit the Unit Number field is not visited at all.
    void addLine(const QString& account, const QString& amount, const QString& unit = {})
    {
        type("G/L Account", account);
        if (!unit.isEmpty()) type("Unit Number", unit);
        type("Amount", amount);
        press("Add Line");
    }

    /// As a colleague would have entered it.
    int post(const QString& docnum, const std::vector<Decimal>& amounts)
    {
        books.newInvoice();
        // `docnum` is the whole number, type letter included: "BC-1101S" here is what the screen
        // takes as number BC-1101 and type S.
        books.oHeading = {.comp = "01",
                          .typ = source::vendor,
                          .reference = "00042",
                          .docnum = docnum,
                          .trandt = today,
                          .inv_date = today,
                          .due_date = today,
                          .dis_date = noDiscountDate};
        // Just the expense lines are given. The offset to 21000 comes from addInvoice: amounts of
        // 100 and 7 leave a third row of 107.00.
        for (const Decimal& amount : amounts) {
            books.addInvoiceItem(
                books.newInvoiceItem().set(tran::glnum, "76110").set(tran::desc, "Paper").set(tran::gltranamt, amount));
        }
        // The invoice's id, which `pay`, getInvoice and deleteInvoice take.
        return books.addInvoice();
    }

    // The payment is tied to its invoice by the row that newInvoiceJE prepares; 40 paid on an
    // invoice of 100 makes the list show a balance of 60.00.
    void pay(int invId, const Decimal& amount)
    {
        Record row = books.newInvoiceJE(invId, DocType::Payment);
        books.addInvoicePay({row.set(tran::glnum, "10100").set(tran::gltranamt, amount).set(tran::chknum, "501")});
    }

    // Uses the filter as the screen opens with it, which leaves out invoices with a zero balance.
    void listInvoices()
    {
        menu("A/P > Edit/Delete Invoice or Payment");
        press("Get Data");
    }

    /// The live rows, each as "number account side amount unit".
    QStringList ledger()
    {
        QStringList lines;
        for (const Record& row : session.select(tran::table, tran::tran_id > 0)) {
            // A line without a unit would end in a space, hence the trim: "1234S 76110 D 55.50"
            // but "7 74100 D 33.33 WELL1".
            lines << QStringList{row[tran::docnum], row[tran::glnum], row[tran::cd], row[tran::gltranamt].toString(2),
                                 row[tran::lease]}
                         .join(' ')
                         .trimmed();
        }
        return lines;
    }

    // Reads the first vendor row, which is 00042 from the constructor even where a test adds
    // another vendor.
    Decimal vendorBalance() { return rows(vendor::table)[0][vendor::balance]; }

    // Shares the session of the screens, so what it saves is at once in the tables that they read.
    // Tests use it as the other workstation too.
    InvoiceAP books{session};
};

TEST_F(ApInvoices, AnInvoiceIsEnteredFromTheKeyboardAndItsRegisterPrinted)
{
    beginInvoice("1234");
    EXPECT_FALSE(isEnabled("Save & New"));
    // Enter on an empty field passes it by. The fields left so get their values from the screen,
    // such as the due date checked below.
    typeText("S\nrush\n\n03/01/2021\n\n\n10\n20\n\n");  // Type, notes, Post To, the dates and the discount.
    EXPECT_EQ(focused(), "G/L Account");
    // The first Enter keeps the vendor's account 74100, and the one after WELL1 passes the
    // description. The last Enters add the line and bring the cursor back for the next one.
    typeText("\nWELL1\n\n1000\n\n\n");
    EXPECT_EQ(focused(), "G/L Account");
    addLine("76110", "50");
    addLine("76110", "9");
    press("Remove Line");
    // Rows count from 0, so this reopens the line of 50. The line of 9 has just been removed.
    doubleClickRow(1);
    // While a line is open for change, the invoice cannot be saved, so a half-edited amount cannot
    // be posted.
    EXPECT_FALSE(isEnabled("Save & New"));
    type("Amount", "55.50");
    press("Save Line");
    EXPECT_EQ(text("Invoice Total"), "1,055.50");
    tick("Print Register on Close");
    shot("entry");
    key("Ctrl+S");

    EXPECT_THAT(ledger(), ElementsAre("1234S 74100 D 1000.00 WELL1", "1234S 76110 D 55.50", "1234S 21000 C 1055.50"));
    const Record line = rows(tran::table)[0];
    // The due date was passed over and comes out 30 days after the transaction date of March 1;
    // the discount date is the 10 days typed, March 11.
    EXPECT_EQ(line[tran::due_date], QDate(2021, 3, 31));
    EXPECT_EQ(line[tran::dis_date], QDate(2021, 3, 11));
    EXPECT_EQ(line[tran::dis_amt], 20);
    EXPECT_EQ(line[tran::notes], "RUSH");
    // The status is copied from the unit of the line: 2 for WELL1, 0 for the line without a unit.
    EXPECT_EQ(line[tran::status], 2);
    EXPECT_EQ(rows(tran::table)[1][tran::status], 0);
    EXPECT_EQ(vendorBalance(), 1055.5_d);

    // Type S stays on the form after the save, so the number is whole, 1234S, as soon as the field
    // is left, and the question comes at once rather than at saving.
    type("Invoice Number", "1234");
    expectMessage("has been used for this Vendor before", No);
    type("Invoice Number", "1235");
    addLine("76110", "1");
    press("Close");
    expectMessage("This Invoice has not been saved.", Yes);
    // The register was ticked before the first save; it is offered on closing even though the
    // second invoice was given up.
    expectMessage("View/Print the current Posting Register?", Yes);
    shot("register");
    press("Close");
    expectMessage("Posting Register not printed.", Yes);
    EXPECT_TRUE(pdfText(printToPdf()).contains("1,055.50"));
    EXPECT_FALSE(isOpen("Add A/P Invoices"));
}

// The type letter is typed after the number, so only at saving does the number stand whole.
TEST_F(ApInvoices, ANumberUsedBeforeWithTheTypeTypedAfterItIsAskedAboutAtSaving)
{
    post("BC-1101S", {250});
    beginInvoice("BC-1101");
    type("Invoice Type", "S");
    addLine("76110", "250");
    press("Save & New");
    expectMessage("This Invoice Number has been used for this Vendor before.  "
                  "Are you sure, you want to use it again?",
                  No);
    // Each posting here makes two rows, the line and its offset, so the count goes 2, 4, 6 as the
    // question is answered Yes, and stays put on No.
    EXPECT_EQ(ledger().size(), 2);
    EXPECT_EQ(focused(), "Invoice Number");

    press("Save & New");
    expectMessage("has been used for this Vendor before", Yes);
    EXPECT_EQ(ledger().size(), 4);

    // A number that was asked about as it was left, and accepted, is not asked about again.
    type("Invoice Number", "BC-1101");
    expectMessage("has been used for this Vendor before", Yes);
    addLine("76110", "5");
    press("Save & Close");
    EXPECT_EQ(ledger().size(), 6);
}

// A number ending in C turns the sides round: the line is credited, 21000 debited and the balance
// falls to -30. With type A after it, 501CA posts as an ordinary invoice, and -30 + 100 gives 70.
TEST_F(ApInvoices, TheVendorsBalanceFollowsThePostingOfACreditNumber)
{
    beginInvoice("500C");
    EXPECT_TRUE(screenText().contains("(Credit)"));
    addLine("76110", "30");
    press("Save & New");
    EXPECT_EQ(vendorBalance(), -30);

    type("Invoice Number", "501C");
    type("Invoice Type", "A");
    addLine("76110", "100");
    press("Save & Close");
    EXPECT_THAT(ledger(), ElementsAre("500C 76110 C 30.00", "500C 21000 D 30.00", "501CA 76110 D 100.00",
                                      "501CA 21000 C 100.00"));
    EXPECT_EQ(rows(tran::table)[0][tran::dis_date], noDiscountDate);
    EXPECT_EQ(vendorBalance(), 70);
}

TEST_F(ApInvoices, AfterAFullDiskTheEntryStaysAsTypedAndIsPostedOnce)
{
    beginInvoice("77");
    addLine("76110", "30");
    {
        // The fault lasts as long as this object, so the closing brace must come before the second
        // save. The vendor's file fails, and the ledger must still be empty: rows of the invoice
        // may not stay without the balance.
        const FullDisk full("vendor.dbf");
        press("Save & New");
        expectError("");
    }
    EXPECT_THAT(ledger(), IsEmpty());
    EXPECT_EQ(text("Invoice Number"), "77");

    press("Save & New");
    EXPECT_THAT(ledger(), ElementsAre("77 76110 D 30.00", "77 21000 C 30.00"));
    // 30 and not 60, so the failed attempt left nothing behind in the balance.
    EXPECT_EQ(vendorBalance(), 30);
}

TEST_F(ApInvoices, AnEditOutlastsAFullDiskAndItsLinesKeepAnAccount)
{
    post("9", {100, 7});
    listInvoices();
    press("Edit");
    press("Edit Line");
    type("G/L Account", "");
    press("Save Line");
    // The refusal leaves the line open, and the account and amount typed next still go to that
    // same line.
    expectMessage("You did not enter a G/L Account");
    type("G/L Account", "76110");
    type("Amount", "120");
    press("Save Line");
    addLine("76110", "1");
    {
        const FullDisk full("tran.dbf");
        press("OK");
        expectError("");
    }
    EXPECT_THAT(ledger(), ElementsAre("9 76110 D 100.00", "9 76110 D 7.00", "9 21000 C 107.00"));

    press("OK");
    // The rows already stored are rewritten in place and the added line goes to the end, after the
    // offset, which is now 120 + 7 + 1 = 128.
    EXPECT_THAT(ledger(), ElementsAre("9 76110 D 120.00", "9 76110 D 7.00", "9 21000 C 128.00", "9 76110 D 1.00"));
}

TEST_F(ApInvoices, AReportThatCouldNotBeSavedIsNotCalledSaved)
{
    post("9", {100});
    // A folder takes the very name that the screen makes from "JULY", so the save has to fail.
    ASSERT_TRUE(QDir(dataPath()).mkdir("JULY.rpz"));
    menu("A/P > Reports > Posting Register");
    press("File");
    type("Save As", "JULY");
    press("OK");
    // Refused before anything is written, since nothing can be written over a folder.
    expectMessage("JULY.rpz is a folder, not a file, and cannot be written over.");
    press("Cancel");
    // No word of a report having been saved may follow the cancelled one.
    EXPECT_EQ(message(), "");
}

TEST_F(ApInvoices, TiredTypingIsRefusedOrWorksAndLosesNothing)
{
    // Pasting brings in line ends that typing into a field would not. Tab leaves the field, so
    // that the value is taken over before the next step.
    const auto paste = [this](const QString& label, const QString& copied) {
        focus(label);
        run([&] { QGuiApplication::clipboard()->setText(copied); });
        key("Ctrl+V");
        key("Tab");
    };
    // An apostrophe and a %1, which QString::arg would take for a placeholder, must reach the
    // ledger unchanged.
    beginInvoice("O'N%1");
    type("Transaction Date", "02302021");
    expectMessage("Invalid date.");
    type("Transaction Date", "02282021");

    type("G/L Account", "76110");
    // Letters and the comma drop out and the digits close up: 125.50. An amount too large for the
    // field becomes its largest, 99,999,999.00.
    type("Amount", "1x2,5.5o0");
    EXPECT_EQ(text("Amount"), "125.50");
    type("Amount", "999999999999999999");
    EXPECT_EQ(text("Amount"), "99,999,999.00");
    paste("Amount", "1,012.50\r\n");
    // The line break within the text becomes one space and the one at the end goes.
    paste("Description", "Joe's 5%\r\nrebate\n");
    press("Add Line");
    key("Ctrl+S");

    EXPECT_THAT(ledger(), ElementsAre("O'N%1 76110 D 1012.50", "O'N%1 21000 C 1012.50"));
    EXPECT_EQ(rows(tran::table).at(0)[tran::desc], "Joe's 5% rebate");
}

TEST_F(ApInvoices, AnInvoiceIsSpreadOverTheOpenUnitsOnceThatIsConfirmed)
{
    addUnit("WELL2");
    addUnit("WELL3");
    // Closed, so the split is over three units, WELL1 from the constructor included.
    addUnit("WELL4", {{unit::closed, 1}});
    beginInvoice("7");
    choose("Master Unit");
    addLine("74100", "100");
    press("Save & New");
    expectMessage("You did not enter a Master Unit.");
    choose("All Units");
    press("Save & New");
    expectMessage("33.33 will be applied to 3 Unit(s).", No);
    EXPECT_THAT(ledger(), IsEmpty());
    press("Save & New");
    expectMessage("Do you want to continue?", Yes);
    // 100 / 3 is 33.33, and the last unit takes the odd cent, 33.34, so that the lines add up to
    // the offset.
    EXPECT_THAT(ledger(), ElementsAre("7 74100 D 33.33 WELL1", "7 74100 D 33.33 WELL2", "7 74100 D 33.34 WELL3",
                                      "7 21000 C 100.00"));
}

TEST_F(ApInvoices, DoubtfulEntriesAreQuestioned)
{
    addVendor("00043", {{vendor::inactive, true}});
    addAccount("72987");
    change(gl::table, {{gl::inactive, true}}, gl::glnum == "76110");
    beginInvoice("");
    type("Vendor", "9");
    expectMessage("Vendor not found.");
    EXPECT_EQ(focused(), "New Vendor");
    key("Left");
    EXPECT_EQ(focused(), "Vendor");
    type("Vendor", "00043");
    expectMessage("Vendor is marked Inactive", No);
    // Answering No empties the field. The vendor stays blank from here on, which is why the save
    // at the end is refused.
    EXPECT_EQ(text("Vendor"), "");
    type("Invoice Type", "X");
    expectMessage("Only (R/S/A/O) can be entered.");
    type("Invoice Type", "R");

    type("G/L Account", "76110");
    // No clears the account as well, so Add Line finds none.
    expectMessage("GL is marked Inactive", No);
    press("Add Line");
    expectMessage("You did not enter a G/L Account");
    type("G/L Account", "72987");
    type("Unit Number", "");
    EXPECT_TRUE(screenText().contains("billable Well Expense"));
    shot("notice");
    addLine("72987", "5", "WELL1");
    expectMessage("not found in the Unit Chart of Accounts", Yes);
    press("Save & Close");
    expectMessage("Vendor");
    expectMessage("Form cannot be saved with Invalid Data.");
    EXPECT_THAT(ledger(), IsEmpty());
}

TEST_F(ApInvoices, TheListKeepsItsPagesTogetherAndDeletesPaymentsAndInvoices)
{
    post("A1", {10, 20});
    pay(post("B2", {100}), 40);
    pay(post("PAID", {5}), 5);
    listInvoices();
    // PAID has a balance of zero and is left out until List Zero Balance Invoices is ticked.
    EXPECT_THAT(column("Balance"), ElementsAre("30.00", "60.00"));
    press("Last");
    EXPECT_TRUE(screenText().contains("Record - 2/2"));
    shot("list");
    page("Browse All");
    EXPECT_THAT(column("Amount"), ElementsAre("10.00", "20.00", "100.00", "-40.00"));
    // The page follows the invoice chosen on the list: B2's first row comes after the two of A1.
    EXPECT_EQ(currentRow(), 2);
    EXPECT_FALSE(isEnabled("Delete"));
    shot("all");

    page("Browse Payments and JE's");
    choose("Application Type", "Voided Check");
    press("Refresh");
    EXPECT_EQ(rowCount(), 0);
    choose("Application Type", "Payment");
    press("Refresh");
    shot("payments");
    press("Delete");
    expectMessage("delete this Payment?", Yes);
    page("Filter");
    EXPECT_THAT(column("Balance"), ElementsAre("30.00", "100.00"));

    selectRow(0);
    key("Del");
    // The two lines of A1 and their offset.
    expectMessage("a total of 3 records", Yes);
    tick("List Zero Balance Invoices");
    press("Get Data");
    EXPECT_THAT(column("Invoice"), ElementsAre("B2", "PAID"));
    // With Exact Match, "B" does not find B2.
    type("Invoice", "B");
    tick("Exact Match");
    press("Get Data");
    expectMessage("No records found.");
}

TEST_F(ApInvoices, AnEditMovesTheOffsetAndTheScanFollowsTheNumber)
{
    post("123S", {100, 7});
    // The scan is filed under the number without its type letter, 123 for 123S, and must move to
    // 124 with the invoice, or View would no longer find it.
    addRow(scanned::table, {{scanned::reference, "00042"},
                            {scanned::comp, "01"},
                            {scanned::typ, "V"},
                            {scanned::trandt, today},
                            {scanned::docnum, "123"},
                            {scanned::docname, "bill.pdf"}});
    listInvoices();
    press("Edit");
    press("Edit Line");
    typeText("\n\n\n120\n");
    EXPECT_EQ(text("Description"), "Paper");
    press("Save Line");
    type("Invoice Number", "124S");
    shot("edit");
    press("Cancel");
    // No goes back to the form with its changes kept, so the OK that follows still saves them.
    expectMessage("Changes not saved.", No);
    press("OK");
    EXPECT_THAT(ledger(), ElementsAre("124S 76110 D 120.00", "124S 76110 D 7.00", "124S 21000 C 127.00"));
    EXPECT_EQ(cell(0, "Balance"), "127.00");
    EXPECT_EQ(rows(scanned::table)[0][scanned::docnum], "124");
    EXPECT_TRUE(isEnabled("View"));
}

TEST_F(ApInvoices, ACreditInvoiceStaysOneWhileItIsEdited)
{
    post("500CS", {100, 7});
    listInvoices();
    press("Edit");
    addLine("76110", "20");
    // Amounts are typed without a sign; on a credit invoice the added 20 counts with the 100 and 7
    // as -127.00.
    EXPECT_EQ(text("Invoice Total"), "-127.00");
    selectRow(0);
    press("Remove Line");
    press("Remove Line");
    // The third line is the last one left, and an invoice must keep one.
    press("Remove Line");
    expectMessage("This item cannot be deleted.");
    // Dropping either letter of CS is refused, even 500C, which is a credit number when entered
    // new.
    for (const char* refused : {"500S", "500C"}) {
        type("Invoice Number", refused);
        press("OK");
        expectMessage("Can't change for Credit Invoice");
    }
    type("Invoice Number", "501CS");
    press("OK");
    EXPECT_THAT(ledger(), testing::UnorderedElementsAre("501CS 76110 C 20.00", "501CS 21000 D 20.00"));
}

TEST_F(ApInvoices, AnEditedInvoiceMustKeepANumber)
{
    post("500", {20});
    menu("A/P > Edit/Delete Invoice or Payment");
    press("Get Data");
    press("Edit");
    type("Invoice Number", "");
    press("OK");
    expectMessage("Invoice Number");
    EXPECT_EQ(rows(tran::table)[0][tran::docnum], "500");
}

TEST_F(ApInvoices, AnEditIsRefusedAfterAnotherWorkstationSavedOrDeletedTheInvoice)
{
    const int invId = post("9", {100});
    listInvoices();
    press("Edit");
    addLine("76110", "1");
    // Loaded after the screen read the invoice, so this save goes through and the copy on the
    // screen is the stale one.
    books.getInvoice(invId);
    books.oHeading.docnum = "THEIRS";
    ASSERT_TRUE(books.saveInvoice());
    press("OK");
    expectMessage("Invoice has changed");
    press("Cancel");
    EXPECT_THAT(ledger(), ElementsAre("THEIRS 76110 D 100.00", "THEIRS 21000 C 100.00"));

    books.deleteInvoice(invId);
    press("Edit");
    expectMessage("Invoice has changed");
    EXPECT_EQ(caption(), "A/P Invoice Edit");
}

TEST_F(ApInvoices, RecurrentInvoicesAreEnteredEditedAppendedAndListed)
{
    menu("A/P > Add Recurrent Invoice");
    type("Company", "01");
    type("Vendor", "00042");
    type("Invoice Type", "R");
    type("Discount Days", "10");
    addLine("76110", "800");
    shot("recurrent-entry");
    press("Save & New");
    type("Invoice Type", "C");
    addLine("76110", "25");
    press("Save & Close");
    // Recurrent invoices are kept in their own table and reach the ledger when they are appended.
    EXPECT_THAT(ledger(), IsEmpty());

    menu("A/P > Edit/Append Recurrent Invoice");
    press("Get Data");
    press("Edit");
    addLine("76110", "50");
    shot("recurrent-edit");
    press("OK");
    EXPECT_THAT(column("Amount"), ElementsAre("850.00", "-25.00"));
    press("Append");
    expectMessage("No transactions have been selected to append.");
    tick("Select All");
    type("Transaction Date", "03/05/2021");
    shot("recurrent-list");
    press("Append");
    expectMessage("Append the 2 selected transaction(s)?", Yes);
    // Without automatic numbers each invoice asks for its own. Cancel skips the rent and the
    // number typed next goes to the credit, cut to 19 digits to leave room for the C.
    press("Cancel");
    press("OK");
    expectMessage("Please enter an Invoice Number.");
    type("Invoice Number", "12345678901234567890");
    shot("recurrent-number");
    press("OK");
    expectMessage("Appending recurrent transactions is complete.");

    tick("Auto assign Invoice #");
    press("Append");
    expectMessage("Append the 2", Yes);
    // The credit was appended a moment ago, so No passes over it and just the rent is added.
    expectMessage("already appended this transaction for this month", No);
    expectMessage("is complete.");
    // The automatic number is vendor, invoice id, the transaction date 03/05/2021 as 3521, and the
    // type letter. The space at the end joins it to the account.
    const QString rent = "00042" + QString::number(rows(rtran::table)[0][tran::inv_id]) + "-3521R ";
    EXPECT_THAT(ledger(), ElementsAre("1234567890123456789C 76110 C 25.00", "1234567890123456789C 21000 D 25.00",
                                      rent + "76110 D 800.00", rent + "76110 D 50.00", rent + "21000 C 850.00"));
    // Appending leaves the vendor's balance alone, unlike a save in Add Invoice.
    EXPECT_EQ(vendorBalance(), 0);

    press("View");
    shot("recurrent-listing");
    press("Close");
    press("Print");
    // The total of the listing: 850.00 less the credit of 25.00.
    EXPECT_TRUE(pdfText(printToPdf()).contains("825.00"));

    press("Edit");
    InvoiceAPR theirs(session);
    theirs.getInvoice(rows(rtran::table)[0][tran::inv_id]);
    // Saved without any change of content, yet it is enough to make the open edit out of date.
    ASSERT_TRUE(theirs.saveInvoice());
    press("OK");
    expectMessage("Invoice has changed");
    press("Cancel");
    shortcutMenu("Delete Invoice");
    // The rent's lines of 800 and 50; no offset is counted for a recurrent invoice.
    expectMessage("This invoice contains 2 transactions.", Yes);
    EXPECT_EQ(rowCount(), 1);
}

}  // namespace
}  // namespace talvo
