/*
 * Takes vendor invoices through payment, voiding, deletion, aging and recurrence, and checks
 * invoice balances, ledger accounts, the vendor's yearly totals and the bank register against one
 * another. A common course is to enter invoices, pay them under a check number, and then undo or
 * change something. Payments made together under one number share a bank row that holds their net
 * amount, so a change to one of them must move that row too. Account balances are credits less
 * debits, so an unpaid invoice shows as a positive payable.
 */
#include "documents.h"

#include "books/ledger/aging.h"
#include "books/ledger/payment_run.h"
#include "books/mods/m_ap_check.h"
#include "books/mods/m_ap_quick_check.h"
#include "books/mods/m_invoice_apr.h"
#include "books/mods/m_vendors.h"
#include "catalogue/accounts.h"
#include "catalogue/install.h"
#include "catalogue/vendor.h"
#include "support/full_disk.h"

namespace talvo {
namespace {

using testing::ElementsAre;

class Payables : public Documents {
protected:
    // Both rates are percentages. The federal one is set on the vendor, who is also marked with
    // taxwhd, and the state one on the installation.
    void withhold(int federalRate, int stateRate)
    {
        change(vendor::table, {{vendor::bwhdrate, federalRate}, {vendor::taxwhd, flag::yes}});
        change(install::table, {{install::twhdrate, stateRate}});
    }

    // The amount is what the invoice is settled by; discount and taxes come out of it, and the
    // bank row gets the rest.
    void pay(int invId, const Decimal& amount, int check, const Decimal& discount = 0)
    {
        payables.addInvoicePay({paymentOf(payables, invId, amount, check).row, discount, account::discountIncome,
                                account::federalWithholding, account::stateWithholding});
    }

    // Takes the first row of the view, so a check with this number has to exist. A voided check is
    // still listed, which is why the same call can be made twice.
    bool voidCheck(int check)
    {
        return payables.voidCheck(payables.getView_ChecksToVoid(tran::chknum == QString::number(check))[0], voidToCash);
    }

    Record yearOfVendor() { return Vendors(session).calcBalances({.comp = "01", .date = today})[0]; }
};

TEST_F(Payables, APaymentHoldsBackDiscountAndTaxesAndItsVoidUndoesAllOfItOnce)
{
    withhold(28, 5);
    const int invoice = enter(payables, "1001S", {1000});
    pay(invoice, 1000, 1234, 20);
    // The discount takes 20 of the 1000, and tax is reckoned on the remaining 980: 28% is 274.40
    // and 5% is 49.00. The check is for 980 - 274.40 - 49.00 = 656.60.
    EXPECT_THAT(column(liveBankRows(), bank::gltranamt), ElementsAre(656.60_d));
    EXPECT_EQ(balanceOf(account::federalWithholding), 274.40_d);
    EXPECT_EQ(balanceOf(account::stateWithholding), 49);
    EXPECT_EQ(payables.getInvoiceBal(invoice), 0);
    // The year's total counts the payment after the discount but before the taxes.
    EXPECT_EQ(yearOfVendor()[vendor::ytd1099s], 980);

    EXPECT_TRUE(voidCheck(1234));
    for (const auto& total : {vendor::ytd1099s, vendor::bwhdamt, vendor::taxwhdamt})
        EXPECT_EQ(yearOfVendor()[total], 0);
    EXPECT_EQ(payables.getInvoiceBal(invoice), 1000);
    for (const QString& glnum : {cash, account::federalWithholding, account::stateWithholding, account::discountIncome})
        EXPECT_EQ(balanceOf(glnum), 0);
    // The bank row is kept and marked as voided, not removed.
    EXPECT_THAT(column(liveBankRows(), bank::chktype), ElementsAre(checkState::voided));

    EXPECT_FALSE(voidCheck(1234));
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("This check has already been voided."));
}

TEST_F(Payables, AVoidReversesOnlyWhatItsOwnPaymentWithheld)
{
    withhold(10, 0);
    const int invoice = enter(payables, "1", {1000});
    pay(invoice, 300, 1, 20);
    // This payment withholds 10% of 700, so 70. Voiding it leaves the 28 of the first payment, 10%
    // of 300 - 20 = 280.
    pay(invoice, 700, 2);
    voidCheck(2);
    EXPECT_EQ(payables.getInvoiceBal(invoice), 700);
    EXPECT_EQ(balanceOf(account::federalWithholding), 28);
    EXPECT_EQ(balanceOf(account::discountIncome), 20);
}

TEST_F(Payables, CorrectionsOfThe1099AreNotChecksToVoid)
{
    pay(enter(payables, "1S", {100}), 100, 7);
    const Record before = yearOfVendor();
    Record after = before;
    for (const auto& box : {vendor::ytd1099r, vendor::ytd1099s, vendor::ytd1099o, vendor::ytd1099ap, vendor::ytd1099sp})
        after.add(box, 5);
    // The two records differ by 5 in each of the five totals. What is posted for that must not
    // turn up as a check in the view below.
    Vendors(session).adjustValues({today, pumping, pumping, pumping, pumping, pumping}, before, after);
    EXPECT_THAT(column(payables.getView_ChecksToVoid({}), tran::docnum), ElementsAre("1S"));
}

TEST_F(Payables, APaymentRunIsPostedWholeOrNotAtAllAndDatesEachPaymentByItsInvoice)
{
    const QDate may{2021, 5, 3};
    const QDate june{2021, 6, 4};
    const int first = enter(payables, "1", {100}, may);
    enter(payables, "2", {50}, june);
    PaymentRun run(payables, payables.getViewDocuments({}, false));
    // One row stands for the whole check of 150; the run divides it among the invoices it was
    // given.
    const Record check = paymentOf(payables, first, 150, 7).row;
    {
        // The failure lasts as long as this object, so the same run can be posted after the block.
        const FullDisk full("bank.dbf");
        EXPECT_THROW((void)run.post(check), Error);
    }
    // 100 + 50 is still owed, so the failed run has left no part of itself in payables.
    EXPECT_EQ(balanceOf(account::payable), 150);

    ASSERT_TRUE(run.post(check));
    EXPECT_THAT(column(payables.getView_ChecksToVoid({}), tran::proddt), ElementsAre(may, june));
    EXPECT_THAT(column(liveBankRows(), bank::gltranamt), ElementsAre(150));
}

TEST_F(Payables, RaisingTheCreditTakenOnACheckLowersItsBankRow)
{
    const int invoice = enter(payables, "1", {100});
    const int credit = enter(payables, "2C", {30});
    // 100 - 10 makes a check of 90; taking the whole credit of 30 brings it down to 70.
    payables.payAll({paymentOf(payables, invoice, 100, 7), paymentOf(payables, credit, 10, 7)});
    payables.getInvoice(credit);
    Record payment = *payables.getViewInvoiceItems().find(tran::doctype == DocType::Payment);
    payables.saveInvoiceItem(payment.set(tran::gltranamt, 30));
    ASSERT_TRUE(payables.saveInvoice());
    EXPECT_THAT(column(liveBankRows(), bank::gltranamt), ElementsAre(70));
    EXPECT_EQ(balanceOf(cash), 70);
}

TEST_F(Payables, AVoidFindsTheLiveBankRowOfAReusedCheckNumber)
{
    const auto payTwo = [&] {
        const int first = enter(payables, "1", {100});
        const int second = enter(payables, "2", {50});
        payables.payAll({paymentOf(payables, first, 100, 7), paymentOf(payables, second, 50, 7)});
        return std::array{first, second};
    };
    // The first check 7 goes with its invoices, but its bank row stays in the table as
    // outstanding. Number 7 is then used again, and a search by number alone would meet the dead
    // row first.
    for (const int invoice : payTwo()) payables.deleteInvoice(invoice);
    payTwo();
    EXPECT_TRUE(payables.voidAll(payables.getView_ChecksToVoid({}), voidToCash));
    EXPECT_THAT(column(session.select(bank::table), bank::chktype),
                ElementsAre(checkState::outstanding, checkState::voided));
    EXPECT_EQ(liveBankRows().size(), 1);
}

TEST_F(Payables, DeletingOneInvoiceOfACheckTakesOnlyItsPaymentOutOfTheBankRow)
{
    const int first = enter(payables, "1", {100});
    const int credit = enter(payables, "2CS", {30});
    const int last = enter(payables, "3", {50});
    payables.payAll(
        {paymentOf(payables, first, 100, 7), paymentOf(payables, credit, 30, 7), paymentOf(payables, last, 50, 7)});
    // The credit lowers the check: 100 - 30 + 50 = 120. Deleting the last invoice takes out 50,
    // deleting the credit gives back 30, and with the remaining 100 the row itself goes.
    EXPECT_THAT(column(liveBankRows(), bank::gltranamt), ElementsAre(120));

    payables.deleteInvoice(last);
    EXPECT_THAT(column(liveBankRows(), bank::gltranamt), ElementsAre(70));
    payables.deleteInvoice(credit);
    EXPECT_THAT(column(liveBankRows(), bank::gltranamt), ElementsAre(100));
    payables.deleteInvoice(first);
    EXPECT_TRUE(liveBankRows().empty());
}

TEST_F(Payables, ReplacingTheOnlyLineKeepsTheOffset)
{
    payables.getInvoice(enter(payables, "1", {100}));
    // The document has no entered line until the next step, but nothing is saved in between. The
    // offset to payables must then follow the new 80.
    payables.deleteInvoiceItem(payables.getInvoiceItem(1));
    addLine(payables, pumping, 80);
    ASSERT_TRUE(payables.saveInvoice());
    EXPECT_EQ(balanceOf(account::payable), 80);
    EXPECT_EQ(balanceOf(""), 0);
}

TEST_F(Payables, TheListShowsTheWholeBalanceWhateverItsFilter)
{
    const int settled = enter(payables, "1", {500}, today.addDays(-30));
    pay(settled, 500, 1);
    pay(enter(payables, "2", {60, 40}, today.addDays(-30)), 25, 2);

    // The payments are dated today and fall outside this filter, yet the 25 still counts: 60 + 40
    // - 25 = 75. The first invoice is settled and so is not listed.
    const Cursor open = payables.getViewDocuments(tran::trandt < today, false);
    EXPECT_THAT(column(open, view::invbal), ElementsAre(75));
    EXPECT_THAT(column(open, view::invtot), ElementsAre(100));
    EXPECT_THAT(column(payables.getReport_CashReq({}), view::balance), ElementsAre(75));
    EXPECT_THAT(column(payables.getReport_Register({}), tran::gltranamt), ElementsAre(500, -500, 60, 40, -25));
}

TEST_F(Payables, TheInquiryAgesEachInvoiceOnce)
{
    // Each invoice has two lines whose sum tells its age: 101 for today, 102 for one day, up to
    // 191 for 90 days. Counting an invoice once per line would double its figure.
    for (const int days : {0, 1, 29, 30, 89, 90}) enter(payables, "N", {days + 1, 100}, today.addDays(-days));
    const Cursor aged = payables.getReport_Inquiry_FilterUnitLikeOE({}, false, today, "", today);
    EXPECT_EQ(aged.size(), 6);
    EXPECT_EQ(aged.sum(aging::curtot), 101);
    // Ages 1 and 29 share the first span and 30 opens the next; 89 still falls in pstd90, while 90
    // goes to pstdbr.
    EXPECT_EQ(aged.sum(aging::pstd30), 102 + 130);
    EXPECT_EQ(aged.sum(aging::pstd60), 131);
    EXPECT_EQ(aged.sum(aging::pstd90), 190);
    EXPECT_EQ(aged.sum(aging::pstdbr), 191);
    // The balance covers all six invoices: 101 + 102 + 130 + 131 + 190 + 191.
    EXPECT_EQ(aged[0][view::refbal], 845);
}

TEST_F(Payables, APreparedPaymentCountsItsWithholdingAndGoesWithItsInvoice)
{
    withhold(28, 5);
    const int key = enter(payables, "1001S", {1000});
    ApCheck selection(session);
    const Record invoice = payables.getViewDocuments({}, false)[0];

    // Preparing a payment arrives at the same net as posting one: 1000 less 20, 274.40 and 49.00.
    EXPECT_EQ(selection.addPayFull(invoice, 1000, 20).ckamt, 656.60_d);
    EXPECT_EQ(selection.sanity(selection.getViewDetail({})[0]), "");
    EXPECT_THAT(column(selection.getViewReadyChecks("01"), view::sum_ckamt), ElementsAre(656.60_d));
    // The summary counts the taxes in: 656.60 + 274.40 + 49.00 = 980.
    EXPECT_THAT(column(selection.getViewSummary(payables.getViewDocuments({}, false), {}), view::totckamt),
                ElementsAre(980));

    // 945 alone would fit into the balance of 1000; with the 105 withheld it comes to 1050 and is
    // too much.
    selection.addPay(invoice, {.ckamt = 945, .ckbwhdamt = 105});
    EXPECT_EQ(selection.sanity(selection.getViewDetail({})[0]), "Payment is greater than the Invoice Balance!\n");
    payables.deleteInvoice(key);
    EXPECT_TRUE(selection.getViewDetail({}).empty());
}

TEST_F(Payables, AQuickCheckIsSettledAsItIsPosted)
{
    withhold(28, 0);
    ApQuickCheck check(session);
    begin(check, "77S");
    check.oHeading.chknum = "500123";
    check.quickCheckCashGl = cash;
    addLine(check, pumping, 20.02_d);

    // One addInvoice call posts the invoice and its payment, so nothing stays owed.
    EXPECT_EQ(payables.getInvoiceBal(check.addInvoice()), 0);
    EXPECT_EQ(balanceOf(account::payable), 0);
    // 28% of 20.02 is 5.6056, rounded to 5.61, which leaves 14.41.
    EXPECT_THAT(column(liveBankRows(), bank::gltranamt), ElementsAre(14.41_d));
    EXPECT_THAT(column(liveBankRows(), bank::desc), ElementsAre("CK#0000500123 AP QC V1"));
}

TEST_F(Payables, ARecurrentCreditIsAppendedAsACreditInvoice)
{
    InvoiceAPR recurrent(session);
    // The pattern is begun with a null date; an appended invoice is dated from the day given to
    // appendIt.
    begin(recurrent, "", {});
    recurrent.oHeading.tran_code1 = SubCode::RecurrentCredit;
    recurrent.oHeading.dis_days = 10;
    addLine(recurrent, pumping, 150);
    const int pattern = recurrent.addInvoice();
    // The line was entered as a positive 150; the credit code in the heading makes the total
    // negative.
    EXPECT_THAT(column(recurrent.getViewDocuments({}, false), view::invtot), ElementsAre(-150));

    recurrent.appendIt(pattern, "77", {2021, 3, 15});
    const Record invoice = payables.getViewDocuments({}, false)[0];
    EXPECT_EQ(invoice[tran::docnum], "77C");
    EXPECT_EQ(invoice[view::invbal], -150);
    // 14 April is 30 days after 15 March; the discount date is 10 days after it, as dis_days says.
    EXPECT_EQ(invoice[tran::due_date], QDate(2021, 4, 14));
    EXPECT_EQ(invoice[tran::dis_date], QDate(2021, 3, 25));
    EXPECT_TRUE(recurrent.isDoubleAppend(pattern, {2021, 3, 28}));

    // The appended invoice is a document of its own and outlives its pattern.
    recurrent.deleteInvoice(pattern);
    EXPECT_EQ(balanceOf(account::payable), -150);
}

}  // namespace
}  // namespace talvo
