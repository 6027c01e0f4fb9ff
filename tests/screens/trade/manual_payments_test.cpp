// Payments and adjustments entered by hand, to vendors and from owners.
#include "books/mods/m_invoice_ar.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/payables.h"

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The vendor and the owner share the number 00042, so the same steps serve payables and
// receivables and only the menu and the field label differ. Both invoice objects work on the base
// class's session, which exists before they are built.
class ManualPayments : public ScreenTest {
protected:
    ManualPayments()
    {
        addVendor("00042", {{vendor::name, "Prairie Pump & Supply"},
                            {vendor::add1, "12 Main St"},
                            {vendor::city, "Enid"},
                            {vendor::st, "OK"}});
        addOwner("00042");
    }

    // Leaves the payment form open with the party's invoices listed, ready for a test to press one
    // of its buttons.
    void list(const QString& pad, const QString& party)
    {
        menu(pad + " > Make Payment or JE");
        type("Company", "01");
        type(party, "00042");
        press("Get Data");
    }

    // Completes the dialog that Pay All or Pay All Selected has opened, so one of them must be
    // pressed first. Check number 9 appears in the bank register padded to ten digits, as
    // CK#0000000009.
    void fillCheck()
    {
        type("G/L Number", "10100");
        type("Check Number", "9");
        shot("pay-all");
        press("OK");
    }

    InvoiceAP bills{session};
    InvoiceAR sales{session};
};

TEST_F(ManualPayments, AVendorIsPaidLessWithholdingAndThenOnlyAJecIsTaken)
{
    // At 24 percent, a payment of 1000 splits into 240 withheld to account 21040 and 760 paid from
    // the bank. The invoice still counts as paid in full.
    change(vendor::table, {{vendor::bwhdrate, 24}});
    postInvoice(bills, 1000, {.docnum = "77"});
    list("A/P", "Vendor");
    press("Make Payment");
    // One cent more than is owed. The refusal leaves the dialog open, so the amount can be
    // corrected without filling in the rest again.
    type("Amount", "1000.01");
    type("Credit G/L Account", "10100");
    choose("Payment Method", "EFT");
    type("Reference Number", "1234");
    EXPECT_EQ(text("Description"), "EFT#0000001234 AP 00042");
    shot("ap-payment");
    press("OK");
    expectMessage("Invoice balance will be negative.");
    type("Amount", "1000");
    press("OK");
    EXPECT_EQ(cell(0, "Balance"), "0.00");
    EXPECT_THAT(bankRegister(session), ElementsAre("CK#0000001234 AP 00042 O 760.00"));

    // With nothing left to pay, a debit adjustment would push the balance below zero and is
    // refused. A credit adjustment raises it and is taken; the keys below reach it from the row
    // without a button.
    press("Make JED");
    expectMessage("Invoice balance is zero.");
    selectRow(0);
    key("Enter");
    key("2");
    type("Amount", "5");
    type("Debit G/L Account", "76110");
    shot("ap-jec");
    press("OK");
    EXPECT_THAT(applications(session), ElementsAre("77 21040 C 240.00", "77 10100 C 760.00", "77 76110 D 5.00"));
}

TEST_F(ManualPayments, EachAdjustmentSaysWhereItGoesInItsOwnWords)
{
    postInvoice(bills, 100, {.docnum = "77"});
    postInvoice(sales, 100, {.docnum = "78"});
    struct Case {
        const char* pad;
        const char* party;
        const char* button;
        std::vector<const char*> notes;
    };
    // The notes are matched as exact substrings of the screen text, so capitals and spacing count,
    // including the double space in "track  A/P".
    const std::vector<Case> cases{
        {"A/P",
         "Vendor",
         "Make JEC",
         {"Credit GL is 21000 Accounts Payable.", "Debit GL is usually Expense Account.",
          "Will INCREASE Invoice amount.",
          "Unit Number needed only if you track A/P by Unit or to show JEC on Op Stmts."}},
        {"A/P",
         "Vendor",
         "Make JED",
         {"Credit GL is usually Expense Account.", "Debit GL is 21000 Accounts Payable.",
          "Will DECREASE Invoice Amount."}},
        {"A/P",
         "Vendor",
         "Make Discount",
         {"Credit GL is 44444 DISCOUNT INCOME.", "Debit GL 21000 Accounts Payable.", "Will DECREASE Invoice amount.",
          "Unit Number needed only if you track  A/P by Unit."}},
        {"A/R",
         "Owner",
         "Make JEC",
         {"Debit GL is usually JIBOFFSET or SALES.", "Credit GL is 11300 Accounts Receivable.",
          "Will DECREASE Invoice amount."}},
        {"A/R",
         "Owner",
         "Make JED",
         {"Debit GL is 11300 Accounts Receivable.", "Credit GL is usually JIBOFFSET or SALES.",
          "Will INCREASE Invoice Amount."}},
        {"A/R",
         "Owner",
         "Make Discount",
         {"Debit GL is usually DISCOUNT INCOME.", "Credit GL 11300 Accounts Receivable.",
          "Will DECREASE Invoice amount."}},
    };
    QString listed;
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.pad) + " " + each.button);
        // std::exchange stores the new pad and returns the one before it, so the form is opened
        // anew only when the pad changes: at the first case and again at the first A/R case.
        if (std::exchange(listed, each.pad) != each.pad) list(each.pad, each.party);
        press(each.button);
        const std::string shown = screenText().toStdString();
        for (const char* note : each.notes) EXPECT_THAT(shown, HasSubstr(note));
        press("Cancel");
    }
}

TEST_F(ManualPayments, APostedPaymentIsEditedUpToWhatIsOwed)
{
    // Posts the payment of 60 directly, without the payment form, so that the test starts with a
    // document that has an invoice row and a payment row.
    Record row = bills.newInvoiceJE(postInvoice(bills, 100, {.docnum = "77"}), DocType::Payment);
    bills.addInvoicePay({row.set(tran::glnum, "10100").set(tran::gltranamt, 60).set(tran::chknum, "501")});
    menu("A/P > Edit/Delete Invoice or Payment");
    press("Get Data");
    press("Edit");
    selectRow(1);
    press("Edit Line");
    EXPECT_EQ(text("Reference Number"), "501");
    // The limit is the whole invoice of 100 and not the 40 still open, because the edited amount
    // takes the place of the earlier 60. So 100.01 is refused and 100 passes.
    type("Amount", "100.01");
    press("OK");
    expectMessage("Invoice balance will be negative.");
    type("Amount", "100");
    press("OK");
    // The first OK closes the line and this one saves the document; the bank row then shows 100.00
    // in place of 60.
    press("OK");
    EXPECT_THAT(bankRegister(session), ElementsAre("Paper O 100.00"));
}

TEST_F(ManualPayments, ADiscountPercentageIsProposedWhenTheInvoiceIsSaved)
{
    menu("A/P > Add Invoice");
    type("Company", "01");
    type("Vendor", "00042");
    type("Invoice Number", "77");
    type("Discount Percentage", "2");
    type("G/L Account", "76110");
    type("Amount", "1000");
    press("Add Line");
    press("Save & New");
    // Accepts the discount proposed on saving: 2 percent of 1000, credited to 44444 as 20.00.
    press("OK");
    EXPECT_THAT(applications(session), ElementsAre("77 44444 C 20.00"));
}

TEST_F(ManualPayments, PayAllWritesOneCheckAndLeavesOutWhatItWouldSpoil)
{
    // Posts a debit adjustment that brings an invoice's open balance down by the given amount.
    const auto lower = [&](int invId, const Decimal& by) {
        bills.addInvoiceJE(bills.newInvoiceJE(invId, DocType::JED).set(tran::gltranamt, by));
    };
    // The four invoices cover one case each. The first owes 100 and earns its discount of 20, so
    // 80 is paid. The second owes 200 less 190, and its discount of 20 would exceed the remaining
    // 10, so 10 is paid without it. 3C is a credit of 50. The fourth stands at 10 less 15, or -5,
    // and is left out.
    postInvoice(bills, 100, {.docnum = "1", .dis_date = today, .dis_amt = 20});
    lower(postInvoice(bills, 200, {.docnum = "2", .dis_date = today, .dis_amt = 20}), 190);
    postInvoice(bills, 50, {.docnum = "3C"});
    lower(postInvoice(bills, 10, {.docnum = "4"}), 15);
    list("A/P", "Vendor");
    press("Pay All");
    // The total is taken before discounts: 100 + 10 - 50 = 60.
    EXPECT_THAT(screenText().toStdString(), HasSubstr("Total Invoices: 3 Total Amount: 60.00"));
    fillCheck();
    // The first two applications are the adjustments posted by the helper above, so they are
    // skipped. The rest add up to one check of 80 + 10 - 50 = 40.
    EXPECT_THAT(applications(session).mid(2),
                ElementsAre("1 44444 C 20.00", "1 10100 C 80.00", "2 10100 C 10.00", "3C 10100 D 50.00"));
    EXPECT_THAT(bankRegister(session), ElementsAre("CK#0000000009 AP 00042 O 40.00"));
    EXPECT_THAT(column("Balance"), ElementsAre("0.00", "0.00", "0.00", "-5.00"));
}

TEST_F(ManualPayments, PayAllRefusesSeveralCompaniesAndChangedBalances)
{
    addCompany("02");
    // The same vendor number in a second company; listing without a company then brings up
    // invoices of both, which one check cannot cover.
    addVendor("00042", {{vendor::comp, "02"}});
    const int invId = postInvoice(bills, 100, {.docnum = "1"});
    postInvoice(bills, 100, {.comp = "02", .docnum = "2"});
    menu("A/P > Make Payment or JE");
    type("Vendor", "00042");
    press("Get Data");
    press("Pay All");
    expectMessage("more than one company");

    type("Company", "01");
    press("Get Data");
    press("Pay All");
    // Lowers the balance to 99 while the check dialog is open on the listed 100. The form must
    // notice this when it saves, and the empty bank register shows that no check was written.
    bills.addInvoiceJE(bills.newInvoiceJE(invId, DocType::JED).set(tran::gltranamt, 1));
    fillCheck();
    expectMessage("has changed since it was listed");
    EXPECT_THAT(bankRegister(session), IsEmpty());
}

TEST_F(ManualPayments, AnOwnerPaysOneInvoiceInPartAndThenTheSelectedOnes)
{
    for (const auto& [docnum, amount] : {std::pair("1", 250), {"2", 50}, {"3C", 30}})
        postInvoice(sales, amount, {.docnum = docnum});
    list("A/R", "Owner");
    press("Make Payment");
    type("Amount", "100");
    type("Debit G/L Account", "10100");
    type("Check Number", "1234");
    shot("ar-payment");
    press("OK");
    press("Make JED");
    type("Amount", "300");
    type("Credit G/L Account", "76110");
    press("OK");
    // For an owner a debit adjustment raises what is owed: 250 - 100 + 300 = 450.
    EXPECT_EQ(cell(0, "Balance"), "450.00");

    clickCell(1, "Select");
    clickCell(2, "Select");
    press("Pay All");
    expectMessage("not available when 'SELECT' is checked");
    // Only the two ticked invoices are settled: 50 received less the credit of 30 makes one
    // deposit of 20, and invoice 1 keeps its balance.
    press("Pay All Selected");
    fillCheck();
    EXPECT_THAT(applications(session),
                ElementsAre("1 10100 D 100.00", "1 76110 C 300.00", "2 10100 D 50.00", "3C 10100 C 30.00"));
    EXPECT_THAT(bankRegister(session),
                ElementsAre("CK#0000001234 AR 00042 D 100.00", "CK#0000000009 AR 00042 D 20.00"));
}

}  // namespace
}  // namespace talvo
