/*
 * Posts general entries, quick checks and recurrent entries and checks that ledger and bank
 * register stay in step through edits, deletions, drops and failures. The fixture opens one entry
 * in its constructor; tests add lines to it and post with addInvoice, or load a posted document
 * with getInvoice before changing its lines. Results are mostly read back from the tables and not
 * from the document object, so they show what was really written.
 */
#include "documents.h"

#include "books/ledger/hand_edit.h"
#include "books/mods/m_bank.h"
#include "books/mods/m_invoice_rec.h"
#include "books/mods/m_quick_check.h"
#include "catalogue/unit.h"

namespace talvo {
namespace {

using testing::ElementsAre;

class GlEntry : public Documents {
protected:
    // Members are initialised before this body runs, so entry already has its session when it is
    // begun.
    GlEntry() { begin(entry, "JE1"); }

    // The debit to pumping becomes item 1 and the credit to cash item 2, which is how the tests
    // pick them. The cash line also makes one bank row of the same amount.
    int postPumping(const Decimal& amount)
    {
        addLine(entry, pumping, amount, side::debit);
        addLine(entry, cash, amount, side::credit);
        return entry.addInvoice();
    }

    Cursor ledger() { return session.select(tran::table); }
    std::vector<Decimal> liveBankAmounts() { return column(liveBankRows(), bank::gltranamt); }

    Invoice entry{session};
};

TEST(Spread, TheLastShareTakesTheRemainderButIsNeverNegative)
{
    EXPECT_THAT(spreadEvenly(100, 3), ElementsAre(33.33_d, 33.33_d, 33.34_d));
    // A third of a cent rounds to nothing, so the whole cent falls to the last share.
    EXPECT_THAT(spreadEvenly(0.01_d, 3), ElementsAre(0, 0, 0.01_d));
    // 10.50 / 100 is 0.105. Rounded up to 0.11, the first 99 shares would take 10.89 and leave
    // -0.39; at 0.10 they take 9.90 and leave 0.60.
    const std::vector<Decimal> shares = spreadEvenly(10.50_d, 100);
    EXPECT_EQ(shares.front(), 0.10_d);
    EXPECT_EQ(shares.back(), 0.60_d);
}

TEST_F(GlEntry, ASpreadEntrySplitsAmountAndVolumeOverOpenUnitsAndBanksItsCashOnce)
{
    for (const char* number : {"A", "B", "C"}) addUnit(number);
    addUnit("D", {{unit::closed, 1}});
    addLine(entry, sales, 100, side::credit);
    entry.saveInvoiceItem(entry.getInvoiceItem(1).set(tran::produnits, 300).set(tran::btu_volume, 310));
    addLine(entry, cash, 100, side::debit);
    entry.nUnitType = UnitType::AllUnits;
    ASSERT_EQ(entry.getUnitsToAdd("01", ""), 3);
    entry.addInvoice();

    // The sales line becomes three rows, each with its part of the amount and of both volumes: 310
    // / 3 gives 103.33, 103.33 and 103.34. The cash line is not spread; it keeps its 100 and an
    // empty lease, and so makes a single deposit.
    EXPECT_THAT(column(ledger(), tran::gltranamt), ElementsAre(33.33_d, 33.33_d, 33.34_d, 100));
    EXPECT_THAT(column(ledger(), tran::produnits), ElementsAre(100, 100, 100, 0));
    EXPECT_THAT(column(ledger(), tran::btu_volume), ElementsAre(103.33_d, 103.33_d, 103.34_d, 0));
    EXPECT_THAT(column(ledger(), tran::lease), ElementsAre("A", "B", "C", ""));
    EXPECT_THAT(column(liveBankRows(), bank::chktype), ElementsAre(checkState::deposit));
}

TEST_F(GlEntry, AFailureLeavesNothingInTheBooksOrTheRegister)
{
    addLine(entry, cash, 100, side::credit);
    addLine(entry, pumping, 100, side::debit);
    // The entry is to be spread, but no units were gathered with getUnitsToAdd. The cash line
    // stands first, so any row already written for it would show in the checks below unless it is
    // taken back.
    entry.nUnitType = UnitType::AllUnits;

    EXPECT_THROW(entry.addInvoice(), Error);
    EXPECT_TRUE(rows(tran::table).empty());
    EXPECT_TRUE(rows(bank::table).empty());
    EXPECT_TRUE(entry.curRegister().empty());
}

TEST_F(GlEntry, TheBankRegisterFollowsEditsAndDeletion)
{
    const int key = postPumping(100);
    entry.getInvoice(key);
    entry.saveInvoiceItem(entry.getInvoiceItem(2).set(tran::gltranamt, 80));
    addLine(entry, cash, 20, side::credit);
    // 80 + 20 still equals the debit of 100, so the entry balances, and the changed and the added
    // cash line have a bank row each.
    ASSERT_TRUE(entry.saveInvoice());
    EXPECT_THAT(liveBankAmounts(), ElementsAre(80, 20));
    EXPECT_EQ(entry.getInvoiceBal(key), 0);

    // Moving the third line from cash to pumping takes its bank row away. The entry stays loaded
    // after a save and can be edited further.
    entry.saveInvoiceItem(entry.getInvoiceItem(3).set(tran::glnum, pumping));
    ASSERT_TRUE(entry.saveInvoice());
    EXPECT_THAT(liveBankAmounts(), ElementsAre(80));

    EXPECT_TRUE(entry.deleteInvoice(key));
    EXPECT_TRUE(liveBankAmounts().empty());
    EXPECT_EQ(session.count(tran::table, isLive()), 0);
    EXPECT_TRUE(dialogs.takeShown().isEmpty());
}

// A payment is brought into line with its bank row by hand; one without is told of, whatever its account.
TEST_F(GlEntry, EditingAPaymentWhoseBankRowIsMissingSaysSo)
{
    postPumping(100);
    // Changed directly in the table, the pumping line is now a payment without a bank row. The
    // message is a notice and no refusal: the 90 is kept.
    change(tran::table, {{tran::doctype, DocType::Payment}}, tran::glnum == pumping);
    Record row = session.locate(tran::table, tran::glnum == pumping).value();
    saveHandEdit(entry, row.set(tran::gltranamt, 90));
    EXPECT_THAT(dialogs.takeShown(), ElementsAre("Payment not found in Bank."));
    EXPECT_EQ(session.locate(tran::table, tran::glnum == pumping).value()[tran::gltranamt], 90);
}

TEST_F(GlEntry, TheSecondWorkstationToSaveIsRefused)
{
    const int key = postPumping(100);
    const auto other = otherWorkstation();
    // Declared after other, so it is destroyed before the session it works on.
    Invoice theirs(other->session);
    entry.getInvoice(key);
    theirs.getInvoice(key);
    theirs.oHeading.docnum = "THEIRS";
    entry.oHeading.docnum = "MINE";

    EXPECT_TRUE(theirs.saveInvoice());
    EXPECT_FALSE(entry.saveInvoice());
    EXPECT_THAT(column(ledger(), tran::docnum), ElementsAre("THEIRS", "THEIRS"));

    // Loading afresh settles the earlier conflict, so the next refusal comes from the deletion and
    // not from the changed docnum.
    entry.getInvoice(key);
    theirs.deleteInvoice(key);
    EXPECT_FALSE(entry.saveInvoice());
}

TEST_F(GlEntry, OnlyTheLastDropCanBeRecalled)
{
    Bank bankRegister(session);
    const StatementPeriod july{"01", cash, {2021, 7, 1}, {2021, 7, 31}};
    // The charge is a credit to cash and the interest a debit. Both count as cleared at once,
    // unlike the 100 posted below.
    bankRegister.addCharge({"01", cash, pumping, today, 15});
    bankRegister.addInterest({"01", cash, "44444", today, 5});
    postPumping(100);
    EXPECT_EQ(bankRegister.getClearedAmount(side::credit, july), 15);
    EXPECT_EQ(bankRegister.getClearedAmount(side::debit, july), 5);

    // Checks takes the 15, the first Both takes the 5, and the second finds nothing. That empty
    // drop does not count as the last one: the recall brings back the 5, while the 15 stays
    // dropped.
    EXPECT_EQ(bankRegister.dropCleared(DropKind::Checks, july), 1);
    EXPECT_EQ(bankRegister.dropCleared(DropKind::Both, july), 1);
    EXPECT_EQ(bankRegister.dropCleared(DropKind::Both, july), 0);
    dialogs.willAnswer({Answer::Yes});
    bankRegister.recallLastDrop();
    EXPECT_THAT(liveBankAmounts(), ElementsAre(5, 100));
}

TEST_F(GlEntry, ADroppedBankRowStaysDroppedWhenItsLineIsRemoved)
{
    entry.getInvoice(postPumping(100));
    Bank bankRegister(session);
    // Dropping passes over rows that are not cleared, so this has to come first.
    bankRegister.clear(1, true);
    bankRegister.dropCleared(DropKind::Both, {"01", cash, today, today});

    entry.deleteItem(entry.getInvoiceItem(2));
    EXPECT_TRUE(liveBankAmounts().empty());
}

TEST_F(GlEntry, AQuickChecksCashAndBankRowsFollowItsLines)
{
    QuickCheck check(session);
    begin(check, "");
    check.oHeading.chknum = "1234";
    // No cash line is entered for the check; it is made from this account for 60 + 40 + 5 = 105.
    check.quickCheckCashGl = cash;
    for (const int amount : {60, 40, 5}) addLine(check, pumping, amount);
    const int key = check.addInvoice();
    EXPECT_THAT(column(liveBankRows(), bank::desc), ElementsAre("CK#0000001234 QC V1"));

    // Replacing a line by an equal one leaves the check as it is; just removing one lowers it.
    entry.getInvoice(key);
    entry.deleteInvoiceItem(entry.getInvoiceItem(3));
    // The check is edited here through a general entry, so the side is given with the line.
    addLine(entry, pumping, 5, side::debit);
    ASSERT_TRUE(entry.saveInvoice());
    EXPECT_THAT(liveBankAmounts(), ElementsAre(105));
    // Item 2 is the 40, and 105 - 40 leaves 65 in the bank row and in the cash account alike.
    entry.deleteInvoiceItem(entry.getInvoiceItem(2));
    ASSERT_TRUE(entry.saveInvoice());
    EXPECT_THAT(liveBankAmounts(), ElementsAre(65));
    EXPECT_EQ(balanceOf(cash), 65);
    EXPECT_EQ(balanceOf(""), 0);
}

TEST_F(GlEntry, ARecurrentEntryReachesLedgerAndBankOnlyWhenAppended)
{
    InvoiceREC rent(session);
    begin(rent, "RENT");
    addLine(rent, pumping, 500, side::debit);
    addLine(rent, cash, 500, side::credit);
    const int key = rent.addInvoice();
    EXPECT_TRUE(liveBankAmounts().empty());

    rent.appendIt(key, today);
    EXPECT_THAT(liveBankAmounts(), ElementsAre(500));
    // The append is dated today. Another one counts as double up to the end of that month, and no
    // longer from 1 August.
    EXPECT_TRUE(rent.isDoubleAppend(key, {2021, 7, 31}));
    EXPECT_FALSE(rent.isDoubleAppend(key, {2021, 8, 1}));
    EXPECT_THAT(column(rent.getViewDocuments({}, false), tran::trandt), ElementsAre(today));
}

}  // namespace
}  // namespace talvo
