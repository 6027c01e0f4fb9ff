// Entering and changing invoices, paying the oldest first, and service charges.
#include "receivables_test.h"
#include "ui/app/application.h"
#include "ui/app/main_window.h"

#include <QStatusBar>

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ArInvoices : public Receivables {
protected:
    // Company 01 and owner 10001 match the fixture's customer and the defaults of post(), so the
    // forms find the invoices entered there.
    void open(const QString& entry)
    {
        menu("A/R > " + entry);
        type("Company", "01");
        type("Owner", "10001");
    }

    void addLine(const QString& account, const QString& amount)
    {
        type("G/L Account", account);
        type("Amount", amount);
        press("Add Line");
    }

    // Only works out and shows how the check is spread over the invoices. Nothing is posted until
    // Save Payment is pressed.
    void showPayment(const QString& amount)
    {
        type("Check Amount", amount);
        type("Check Number", "777");
        type("G/L Account", "10100");
        press("Show Payment");
    }
};

TEST_F(ArInvoices, AnInvoiceIsPartlyPaidThenChargedAndShowsOnTheStatement)
{
    open("Add Invoice");
    type("Invoice Number", "inv-7");
    type("Unit", "WELL1");
    type("Invoice Date", "07/01/2021");
    // The customer's terms are 30 days, so 07/01 gives 07/31.
    EXPECT_EQ(text("Due Date"), "07/31/2021");
    type("Sales Tax", "12");
    type("Freight Tax", "5");
    addLine("40100", "100");
    // This line gets its amount from volume and price, 20 x 2.50 = 50.00, where addLine() types an
    // amount.
    type("G/L Account", "30100");
    type("Volume", "20");
    type("Unit Price", "2.50");
    press("Add Line");
    // 100.00 + 50.00 for the lines, with 12.00 and 5.00 of tax, makes 167.00.
    EXPECT_EQ(text("Invoice Total"), "167.00");
    shot("add");
    press("Save & Close");
    // Each line and each tax is credited to its own account, and a single debit to 11300 balances
    // them. The order is checked as well as the amounts.
    EXPECT_THAT(postings(),
                ElementsAre("40100 C 100.00", "30100 C 50.00", "23200 C 12.00", "23300 C 5.00", "11300 D 167.00"));
    // Row 1 is the volume line. The number typed as "inv-7" is stored in capitals, and status 2 is
    // the one the fixture gives WELL1.
    const Record oil = rows(tran::table)[1];
    EXPECT_EQ(std::tuple(oil[tran::docnum], oil[tran::typ], oil[tran::status], oil[tran::proddt]),
              std::tuple("INV-7", "C", 2, today));

    menu("A/R > Reports > Invoices");
    EXPECT_THAT(print("invoice"), HasSubstr("Invoice Total $167.00"));
    // Yes takes the printed invoices off the report, which is why the second Print finds nothing.
    expectMessage("Drop Invoices?", Yes);
    expectMessage("Printed Invoices have been dropped.");
    press("Print");
    EXPECT_EQ(oApp().mainWindow().statusBar()->currentMessage(), "");  // Not "Generating report..." behind the box.
    expectMessage("Nothing to print");
    press("Close");

    open("Pay Oldest Invoice First");
    press("Get Data");
    showPayment("100");
    press("Save Payment");
    expectMessage("Payment saved.");
    press("Close");

    open("Service Charges");
    // The invoice falls due on this very day, so the limit has to include its own date.
    type("Due On or Before", "07/31/2021");
    press("Get Data");
    type("G/L Number", "40300");
    type("Service Charge", "1.5");
    press("Charge");
    expectMessage("No invoices have been selected");
    tick("Select All");
    press("Charge");
    expectMessage("1 invoice(s) charged.");
    // The payment left 167.00 - 100.00 = 67.00. At 1.5 percent the charge is 1.005, rounded up to
    // 1.01, which gives 68.01.
    EXPECT_EQ(cell(0, "Balance After Charge"), "68.01");
    shot("charge");
    type("G/L Number", "");
    press("Save Charge(s)");
    expectMessage("A GL account has not been entered.");
    type("G/L Number", "40300");
    // Closing with unsaved charges asks first, and Yes saves them, so the postings below come from
    // this answer and not from the Save button.
    press("Close");
    expectMessage("Charge(s) have not been saved.", Yes);
    expectMessage("Service charge(s) saved.");
    EXPECT_THAT(postings(tran::tran_code1 == SubCode::ServiceCharge), ElementsAre("40300 C 1.01", "11300 D 1.01"));

    menu("A/R > Reports > Monthly Statements");
    const std::string statement = print("statement");
    EXPECT_THAT(statement, HasSubstr("Service Charge 1.01 68.01"));
    EXPECT_THAT(statement, HasSubstr("Amount Due $68.01"));
}

TEST_F(ArInvoices, ACheckAndACreditPayTheOldestFirstWithOneDeposit)
{
    // Entered out of order on purpose, so that the list has to sort by age. Together the open
    // invoices come to 300 + 200 + 100, less the credit of 100, which is 500.
    const int newest = post("3", 100, 10);
    const int credit = post("9C", 100, 5);
    post("1", 300, 30);
    post("2", 200, 20);
    const int overpaid = post("0", 10, 40);
    // 25 paid against 10 leaves -15. This invoice is the oldest, yet it must neither appear in the
    // list nor be changed.
    pay(overpaid, 25);

    open("Pay Oldest Invoice First");
    press("Get Data");
    showPayment("600");
    // 600 is 100 more than the 500 owed. After No another amount can be shown.
    expectMessage("Owner has overpayed by 100.00", No);
    showPayment("450");
    EXPECT_THAT(column("Invoice"), ElementsAre("1", "2", "3", "9C"));
    // The credit adds to the check: 450 + 100 = 550 pays 300 and 200 in full and leaves 50 for the
    // newest invoice.
    EXPECT_THAT(column("Payment"), ElementsAre("300.00", "200.00", "50.00", "100.00"));
    // Fetching is blocked while a payment is shown, and is allowed again once it is saved.
    EXPECT_FALSE(isEnabled("Get Data"));
    shot("oldest");
    type("Check Number", "");
    press("Save Payment");
    expectMessage("A Check number has not been entered.");
    type("Check Number", "777");
    press("Save Payment");
    expectMessage("Payment saved.");

    // Leaves out the offset rows. The cash rows net to 300 + 200 + 50 - 100 = 450, the one deposit
    // expected in the bank register.
    EXPECT_THAT(postings(tran::tran_code1 == SubCode::OldestFirstPayment && tran::is_offset == false),
                ElementsAre("10100 D 300.00", "10100 D 200.00", "10100 D 50.00", "10100 C 100.00"));
    EXPECT_EQ(books.getInvoiceBal(newest), 50);
    EXPECT_EQ(books.getInvoiceBal(credit), 0);
    EXPECT_EQ(books.getInvoiceBal(overpaid), -15);
    EXPECT_THAT(bankRegister(session).mid(1), ElementsAre("CK#0000000777 AR 10001 D 450.00"));
    EXPECT_TRUE(isEnabled("Get Data"));
}

TEST_F(ArInvoices, AnInvoicePaidSinceItWasListedIsNotPaidTwice)
{
    post("1", 300, 30);
    const int second = post("2", 200, 20);
    open("Pay Oldest Invoice First");
    press("Get Data");
    showPayment("500");
    // Pays the second invoice behind the form's back, after the form has spread 500 over both.
    pay(second, 200);
    press("Save Payment");
    expectMessage("Nothing has been posted.");
    // The whole payment is held back, including the 300 for the first invoice, which was still
    // open. The list is then read again and keeps only that one.
    EXPECT_THAT(postings(tran::tran_code1 == SubCode::OldestFirstPayment), IsEmpty());
    EXPECT_THAT(column("Invoice"), ElementsAre("1"));
}

TEST_F(ArInvoices, AnEditKeepsTheNumberTheAccountsAndTheOffset)
{
    pay(post("204", 167), 100);
    open("Edit/Delete Invoice or Payment");
    press("Get Data");
    EXPECT_EQ(cell(0, "Balance"), "67.00");
    shot("list");
    press("Edit");
    // A number ending in C marks a credit invoice, and an ordinary invoice cannot be turned into
    // one.
    type("Invoice Number", "204C");
    press("OK");
    expectMessage("Can't change for Credit Invoice");
    type("Invoice Number", "");
    press("OK");
    expectMessage("Invoice Number");
    type("Invoice Number", "205");

    press("Edit Line");
    key("Tab");
    EXPECT_EQ(text("Description"), "Paper");
    type("Amount", "180");
    shot("edit");
    press("Save Line");
    // Row 1 is the payment. Its amount is typed as 120 but listed as -120.00, because it lowers
    // the balance.
    doubleClickRow(1);
    type("Amount", "120");
    press("OK");
    EXPECT_EQ(cell(1, "Amount"), "-120.00");
    addLine("40900", "20");
    press("OK");
    // The lines are now 180 + 20 = 200, less the payment of 120.
    EXPECT_EQ(cell(0, "Balance"), "80.00");
    // The payment must follow the invoice to its new number 205.
    EXPECT_THAT(applications(session), ElementsAre("205 10100 D 120.00"));
    // The offset is raised to 200.00 in its own row, ahead of the added line, and the first line
    // keeps account 76110.
    EXPECT_THAT(postings(tran::docnum == "205" && tran::doctype == DocType::Invoice),
                ElementsAre("76110 C 180.00", "11300 D 200.00", "40900 C 20.00"));
}

TEST_F(ArInvoices, TheRegisterOfNewInvoicesIsOfferedOnClosing)
{
    open("Add Invoice");
    // The C makes this a credit, so 75 typed as a positive amount is printed as -75.00.
    type("Invoice Number", "204C");
    tick("Print Register on Close");
    addLine("40100", "75");
    press("Save & Close");
    expectMessage("View/Print the current Posting Register?", Yes);
    EXPECT_THAT(print("daily"), HasSubstr("Invoice total -75.00"));
}

}  // namespace
}  // namespace talvo
