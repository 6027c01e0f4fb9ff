// Entering, listing, changing and appending G/L documents.
#include "transactions_test.h"

#include "books/mods/m_invoice.h"

namespace talvo {
namespace {

class Journal : public TransactionsTest {
protected:
    // Enters a debit and a matching credit. No amount is given for the second line, because the
    // form proposes what is needed to balance, 100; its unit is cleared because the bank line
    // belongs to none. The same steps serve the recurrent form, which takes the same fields.
    void enterRent(const QString& entry = "Add G/L Transaction")
    {
        menu("Transactions > " + entry);
        fill({{"Company", "01"}, {"Document Number", "ab1"}, {"Check Number", "77"}, {"Source", "Landlord"}});
        addLine({{"G/L Account", "74100"}, {"Unit Number", "WELL1"}, {"Description", "Rent"}, {"Amount", "100"}});
        addLine({{"G/L Account", "10100"}, {"C/D", "C"}, {"Unit Number", ""}, {"Description", "Paid"}});
        press("Save & Close");
    }

    void list()
    {
        menu("Transactions > Transaction Listing");
        press("Get Data");
    }
};

TEST_F(Journal, TheTotalsRunOverTheSavedDocumentsAndASpreadSplitsTheVolume)
{
    menu("Transactions > Add G/L Transaction");
    type("Company", "01");
    press("Add Line");
    expectMessage("You did not enter a G/L Account");
    choose("All Units");
    // The volume of 300 is split over three units, which makes 100 each, and 100 at 2.5 gives the
    // 250.00 posted to each well.
    addLine({{"G/L Account", "30100"}, {"Type", "G"}, {"Volume", "300"}, {"Unit Price", "2.5"}});
    EXPECT_EQ(cell(0, "Description"), "07/21 100.00MCF @2.5000000");
    shot("add");
    press("Save & New");
    expectMessage("All expenses and revenue will be applied to 3 Unit(s).", Yes);
    // Saving the first document does not reset the totals, so its 750 stays open on the form.
    // Closing now brings a warning, and No keeps the form open until the second document balances
    // it.
    EXPECT_EQ(text("Difference"), "-750.00");
    press("Close");
    expectMessage("Total Debits DO NOT equal Total Credits.", No);

    choose("Single Unit");
    addLine({{"G/L Account", "10100"}, {"C/D", "D"}, {"Amount", "750"}});
    tick("Print Register on Close");
    press("Save & Close");
    expectMessage("View/Print the current Posting Register?", Yes);
    shot("register");
    press("Close");
    // Leaving the register without printing it raises a question; Yes prints it after all.
    expectMessage("Posting Register not printed.", Yes);
    EXPECT_THAT(pdfText(printToPdf()).toStdString(), HasSubstr("G/L Posting Register"));
    EXPECT_THAT(ledger(),
                ElementsAre("30100 C 250.00 WELL1", "30100 C 250.00 WELL2", "30100 C 250.00 WELL3", "10100 D 750.00"));
    EXPECT_EQ(rows(tran::table)[0][tran::produnits], 100);
}

TEST_F(Journal, ARunChecksGasIsPricedByHeatAndEachTaxIsOnTheRevenue)
{
    menu("Transactions > Run Checks Entry");
    fill({{"Company", "01"},
          {"G/L Account", "30100"},
          {"Unit Number", "WELL1"},
          {"Production Date", "03/15/2021"},
          {"Type", "G"},
          {"Volume", "1000"},
          {"BTU Factor", "1.0345"},
          {"Unit Price", "2.80"}});
    // Gas is priced by heat: 1000 times 1.0345 is 1034.50 MMBTU, and at 2.80 that comes to
    // 2,896.60.
    EXPECT_EQ(text("Amount"), "2,896.60");
    fill({{"Compute Tax", "Y"}, {"Tax G/L Account", "50100"}, {"Tax Rate", "0.07"}, {"Tax Based On", "G"}});
    shot("tax");
    press("Save");
    expectMessage("Add another tax?", Yes);
    // Only the rate and the basis are entered again; the account stays from the first tax. Basis G
    // taxes the gross, 2896.60 x 0.07 = 202.76, and M taxes the heat volume, 1034.50 x 0.0312 =
    // 32.28.
    fill({{"Tax Rate", "0.0312"}, {"Tax Based On", "M"}});
    press("Save");
    expectMessage("Add another tax?", No);
    EXPECT_EQ(focused(), "G/L Account");
    EXPECT_THAT(column("Description"), ElementsAre("03/2021 1034.50 MMBTU @ 2.8000", "03/2021 2896.60 Gross X 0.0700",
                                                   "03/2021 1034.50 MMBTU X 0.0312"));
    shot("run-checks");
    press("Save & New");
    EXPECT_THAT(ledger(), ElementsAre("30100 C 2896.60 WELL1", "50100 D 202.76 WELL1", "50100 D 32.28 WELL1"));
    EXPECT_EQ(rows(tran::table)[0][tran::btu_volume], 1034.50_d);
    // The heat volume is stored on the revenue row alone, so a sum over the rows does not count it
    // again for each tax.
    EXPECT_EQ(rows(tran::table)[1][tran::btu_volume], 0);
    EXPECT_EQ(rows(tran::table)[1][tran::status], 2);
}

TEST_F(Journal, AnEditNeedsItsCompanyAndShowsInTheListing)
{
    enterRent();
    list();
    press("Edit Invoice");
    press("Edit Line");
    key("Tab");
    type("Amount", "120");
    press("Save Line");
    // The changed line leaves 120 against 100. The form shows the difference but still saves, as
    // the listing below proves; only the missing company holds it back.
    EXPECT_EQ(text("Difference"), "-20.00");
    shot("edit");
    focus("Company");
    key("Ctrl+A, Del");
    press("OK");
    expectMessage("Company");
    type("Company", "01");
    press("OK");
    EXPECT_THAT(column("Gltranamt"), ElementsAre("120.00", "100.00"));
    EXPECT_EQ(cell(0, "Description"), "Rent");
    EXPECT_EQ(cell(0, "Reference"), "Landlord");

    press("Edit Invoice");
    // Deletes the document while its edit form is open, so that saving must detect the change and
    // fall back to the listing.
    Invoice(session).deleteInvoice(rows(tran::table)[0][tran::inv_id]);
    press("OK");
    expectMessage("Invoice has changed");
    EXPECT_EQ(caption(), "Transaction Listing");
}

TEST_F(Journal, TheListingFiltersEditsARowWithItsBankRowAndDeletes)
{
    enterRent();
    list();
    shot("listing");
    EXPECT_THAT(printed().toStdString(), HasSubstr("Landlord"));
    // A range of 1 to 1 takes in accounts that begin with 1, so 10100 stays and 74100 drops out.
    // The invoice filter finds "ab1" from "AB", whatever the case.
    fill({{"G/L Number Range", "1"}, {"to", "1"}, {"Invoice", "AB"}});
    press("Get Data");
    EXPECT_THAT(column("Glnum"), ElementsAre("10100"));
    shortcutMenu("Edit Record...");
    typeCell(0, "Amount", "80");
    shot("edit-record");
    press("OK");
    EXPECT_EQ(cell(0, "Gltranamt"), "80.00");
    // The bank row of the same posting must follow the edit, or the register and the ledger would
    // disagree.
    EXPECT_EQ(rows(bank::table)[0][tran::gltranamt], 80);
    EXPECT_LT(rows(tran::table)[1][tran::u_id], 0);

    // Unlike the invoice filter, this one heeds case: the listed row is described as "Paid", and
    // "paid" finds nothing.
    type("Description", "paid");
    press("Get Data");
    expectMessage("No records found.");
    press("Clear Filter");
    press("Get Data");
    // Deletes the whole document, both of its records, and not just the row under the cursor.
    press("Delete Invoice");
    expectMessage("a total of 2 records", Yes);
    EXPECT_THAT(ledger(), IsEmpty());
}

TEST_F(Journal, ARecurrentEntryIsEditedAndAppended)
{
    enterRent("Add G/L Recurrent Transaction");
    // Saving a recurrent entry posts nothing; the ledger stays empty until the entry is appended.
    EXPECT_THAT(ledger(), IsEmpty());
    menu("Transactions > Edit/Append G/L Recurrent Transaction");
    press("Get Data");
    tick("Sort By Unit Order");
    press("Edit");
    // Sorted by unit, the bank line without a unit comes before the rent for WELL1, the reverse of
    // the order of entry.
    EXPECT_THAT(column("Description"), ElementsAre("Paid", "Rent"));
    type("Document Number", "RENT");
    press("OK");
    EXPECT_EQ(cell(0, "Document Number"), "RENT");
    tick("Select All");
    press("Append");
    expectMessage("Append the 1 selected Invoice(s)?", Yes);
    expectMessage("is complete");
    // A second append of the same entry is questioned, and No leaves it out. The ledger and the
    // bank table therefore hold the postings of the first append only.
    press("Append");
    expectMessage("Append the 1", Yes);
    expectMessage("already appended", No);
    expectMessage("No Invoices were appended.");
    EXPECT_THAT(ledger(), ElementsAre("74100 D 100.00 WELL1", "10100 C 100.00"));
    EXPECT_EQ(rows(bank::table).size(), 1);
    EXPECT_THAT(printed().toStdString(), HasSubstr("Document RENT"));
    press("View");
    shot("recurrent-report");
    press("Close");
    shot("recurrent");
}

}  // namespace
}  // namespace talvo
