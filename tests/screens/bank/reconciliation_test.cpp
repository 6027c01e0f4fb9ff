/*
 * Drives the bank reconciliation screens as a user would and checks both what they show or print
 * and what the bank table then holds. The constructor enters four invoices, which give the
 * register its rows, and the test bodies then go through the numbered steps from the form that
 * begin() fills in. The steps build on one another: rows cleared in steps 3 and 4 are what the
 * proof of step 5 and the drop of step 6 work on. Changes made straight through Bank or the
 * session play the part of another user.
 */
#include "books/mods/m_bank.h"
#include "books/mods/m_invoice.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"

#include <QAbstractButton>
#include <QLabel>

namespace talvo {
namespace {

using testing::ElementsAre;

/// Deposits of 5,000 and 700, and checks of 1,200 and 300, in June.
class Reconciliation : public ScreenTest {
protected:
    Reconciliation()
    {
        // Incremented before use, so the checks get the numbers 1001 and 1002; a deposit has none.
        int check = 1000;
        // The sign decides only the side and the check number, for the amount itself is stored as
        // std::abs. 5000 debits 10100 and credits 40900; -1200 credits 10100 and debits 40900. The
        // four add up to 4,200.00, the book balance that the tests expect.
        for (const int amount : {5000, 700, -1200, -300}) {
            Invoice entry(session);
            entry.oHeading = {
                .comp = "01", .chknum = amount < 0 ? QString::number(++check) : "", .trandt = {2021, 6, 10}};
            Record line =
                entry.newInvoiceItem().set(tran::gltranamt, std::abs(amount)).set(tran::desc, "June business");
            entry.addInvoiceItem(line.set(tran::glnum, "10100").set(tran::cd, amount > 0 ? side::debit : side::credit));
            // Reads the side that the statement above stored in the same record, so the two items
            // must be added in this order to balance.
            entry.addInvoiceItem(line.set(tran::glnum, "40900").set(tran::cd, side::opposite(line[tran::cd])));
            entry.addInvoice();
        }
    }

    // The ending balance of 3790 is what clearing one check and one deposit comes to, once a
    // charge and interest are in: 5,000 - 1,200 - 15 + 5. Other amounts in the fixture or in step
    // 2 need another figure here.
    void begin()
    {
        menu("Bank > Reconcile");
        type("Company", "01");
        type("Cash Account", "10100");
        type("Ending Transaction Date", "07/15/2021");
        type("Bank Statement Ending Balance", "3790");
    }

    // Steps count from 1 to 6 and the list from 0, so runStep(3) chooses "Step 3 - Reconcile
    // Withdrawals". A number outside that range would index past the list.
    void runStep(int number)
    {
        const QStringList steps{"Print Checks & Deposit Listing", "Add Activity Charges or Earned Interest",
                                "Reconcile Withdrawals",          "Reconcile Deposits",
                                "Print Reconciliation Report",    "Drop Cleared Checks or Deposits"};
        choose(QString("Step %1 - %2").arg(number).arg(steps[number - 1]));
        press("OK");
    }

    // Expects the form of step 3 or 4 to be open, and finds the row by the amount as it is
    // displayed, thousands separator included.
    void clearAmount(const QString& amount)
    {
        press("Get Data");
        selectRow(findRow(amount));
        press("Clear Current");
    }

    // Needs an open preview and leaves none behind, so the caller can go on with the form beneath.
    // Runs of white space in the PDF become single blanks, which lets the tests match a label and
    // its figure as one string.
    QString printedFromPreview()
    {
        shot("preview");
        press("Print");
        const QString text = pdfText(printToPdf()).simplified();
        if (isOpen("Print Preview")) press("Close");
        return text;
    }

    // A dropped record no longer meets this condition, though it can be recalled: the count goes
    // from 6 to 2 and back to 6 around step 6.
    int liveRows() { return session.count(bank::table, bank::b_id > 0); }
};

TEST_F(Reconciliation, SixStepsLeaveNoDifferenceAndBothProofsAgree)
{
    begin();
    EXPECT_EQ(text("Check Book Balance at Statement Date"), "4,200.00");
    shot("steps");
    runStep(1);
    EXPECT_TRUE(printedFromPreview().contains("TOTAL ---> 4,200.00"));

    runStep(2);
    // Pressed with the fields still blank, to see the charge refused before a good one is entered.
    press("Add Charge");
    expectMessage("Invalid Charge amount.");
    type("GL Number to Debit for Bank Charges", "76160");
    type("Amount", "15");
    press("Add Charge");
    type("GL Number to Credit for Earned Interest", "40200");
    // The second field labelled Amount belongs to the interest; the plain label above reached the
    // one for the charge.
    type("Amount#2", "5");
    shot("charges");
    press("Add Interest");
    press("Close");
    type("Ending Transaction Date", "07/15/2021");
    EXPECT_EQ(text("Check Book Balance at Statement Date"), "4,200.00");

    runStep(3);
    clearAmount("1,200.00");
    shot("withdrawals");
    press("Close");
    runStep(4);
    clearAmount("5,000.00");
    // Cleared are 5,000 less 1,200, plus 5 of interest less the charge of 15, which makes the
    // 3,790 of the statement.
    EXPECT_EQ(text("Difference Amount"), "0.00");
    press("Close");

    runStep(5);
    // Two ways lead to the same figure: the books, 4,200 + 5 - 15, and the statement, 3,790 with
    // the open deposit of 700 added and the open check of 300 taken off.
    EXPECT_EQ(printedFromPreview().count("BALANCE 4,190.00"), 2);

    runStep(6);
    // The four are the check of 1,200, the deposit of 5,000, the charge and the interest. The
    // deposit of 700 and the check of 300 stay.
    expectMessage("4 records have been dropped.");
    EXPECT_EQ(liveRows(), 2);
    menu("Bank > Recall Last Dropped");
    expectMessage("RECALL Last Dropped", Yes);
    expectMessage("Successfully Recalled");
    EXPECT_EQ(liveRows(), 6);
}

// The question of Clear Range has the keys while it waits: the form's Clear Current and Next, whose letters are C
// and N, are not pressed behind it, Alt+N answers No, and Alt+Y then clears the range.
TEST_F(Reconciliation, TheKeysOfTheClearRangeQuestionAnswerItAndReachNoRowBehindIt)
{
    begin();
    runStep(4);
    press("Get Data");
    ASSERT_EQ(rowCount(), 2);
    // Gives the shortcut that Qt reads out of the button's text, such as "Alt+C", so the test
    // presses what the label really offers.
    const auto letter = [this](const QString& button) {
        return QKeySequence::mnemonic(static_cast<QAbstractButton&>(widget(button)).text()).toString();
    };
    ASSERT_EQ(letter("Clear Current"), "Alt+C");
    ASSERT_EQ(letter("Next"), "Alt+N");
    // Takes the state of all bank rows in table order, so a change to any of them shows up when
    // two lists are compared. The trailing underscore is needed because register is a keyword.
    const auto register_ = [this] {
        QStringList states;
        for (const Record& row : rows(bank::table)) states << row[bank::chktype];
        return states;
    };
    const QStringList before = register_();
    const int current = currentRow();

    key(letter("Clear Range"));
    const QString question = "Clear from ";
    keyInMessage(question, "Alt+C, Alt+C, Alt+C");
    EXPECT_EQ(register_(), before);
    keyInMessage(question, "Alt+N");
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(register_(), before);
    EXPECT_EQ(currentRow(), current);

    key(letter("Clear Range"));
    keyInMessage(question, "Alt+Y");
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(session.count(bank::table, bank::chktype == checkState::cleared), 2);
}

// Each button and field of the preview has a letter of its own, as on the forms: Alt+P prints, beside Ctrl+P, and
// Alt+C closes.
TEST_F(Reconciliation, ThePreviewPrintsAndClosesByTheLettersOfItsButtons)
{
    begin();
    runStep(1);
    ASSERT_EQ(caption(), "Print Preview");
    QStringList letters;
    QWidget& preview = *widget("Close").window();
    for (const QAbstractButton* button : preview.findChildren<QAbstractButton*>())
        letters << QKeySequence::mnemonic(button->text()).toString();
    for (const QLabel* label : preview.findChildren<QLabel*>()) {
        if (label->buddy()) letters << QKeySequence::mnemonic(label->text()).toString();
    }
    // A control without a letter adds an empty string, and two with the same letter shrink the set
    // below the list. Both faults would thus be seen, and the count of 8 shows that the controls
    // were found at all.
    EXPECT_EQ(letters.size(), 8);
    EXPECT_FALSE(letters.contains(QString()));
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size()) << qPrintable(letters.join(' '));

    key("Alt+P");
    EXPECT_TRUE(pdfText(printToPdf()).simplified().contains("TOTAL ---> 4,200.00"));
    key("Ctrl+P");
    EXPECT_EQ(caption(), "Print");
    press("Cancel");
    ASSERT_EQ(caption(), "Print Preview");
    key("Alt+C");
    EXPECT_FALSE(isOpen("Print Preview"));
}

// The Print dialog over the preview cancels by its own letter, and the preview stays.
TEST_F(Reconciliation, ThePrintDialogOverThePreviewCancelsByItsLetter)
{
    begin();
    runStep(1);
    ASSERT_EQ(caption(), "Print Preview");
    key("Ctrl+P");
    ASSERT_EQ(caption(), "Print");
    key("Alt+C");
    EXPECT_EQ(caption(), "Print Preview");
    // The same key now reaches the preview, since the dialog that took the first one is gone.
    key("Alt+C");
    EXPECT_FALSE(isOpen("Print Preview"));
}

// Both entries are voided by their date, which leaves the June rows alone. Their odd amounts occur
// nowhere else in the fixture, so either one in the report would mean that a void row was counted.
TEST_F(Reconciliation, VoidChargesAndInterestCountInNeitherProof)
{
    Bank(session).addCharge({"01", "10100", "76160", today, 15.37_d});
    Bank(session).addInterest({"01", "10100", "40200", today, 5.91_d});
    change(bank::table, {{bank::chktype, checkState::voided}}, bank::trandt == today);
    begin();
    runStep(5);
    const QString report = printedFromPreview();
    // Without this, an empty printout would pass the check that follows.
    EXPECT_TRUE(report.contains("BALANCE"));
    EXPECT_FALSE(report.contains("15.37") || report.contains("5.91"));
}

TEST_F(Reconciliation, ARowThatAColleagueClearedStaysClearedAndADeletedOneIsNotListed)
{
    session.update(bank::table, bank::gltranamt == 300, [](Record& row) { row.setDeleted(true); });
    begin();
    runStep(3);
    press("Get Data");
    EXPECT_THAT(column("Amount"), ElementsAre("1,200.00"));
    // Record 3, the check of 1,200, is cleared behind the form, whose list was read before. Clear
    // Current must then not turn it back to outstanding.
    Bank(session).clear(3, true);
    press("Clear Current");
    EXPECT_EQ(rows(bank::table)[2][bank::chktype], checkState::cleared);
}

TEST_F(Reconciliation, ClearedRowsCanBeRecalled)
{
    change(bank::table, {{bank::chktype, checkState::cleared}});
    menu("Bank > Bank Recall");
    type("Company", "01");
    type("Credit/Debit", "C");
    press("Get Data");
    tick("Select All");
    shot("recall");
    press("Recall");
    expectMessage("Data has been recalled.");
    // All four rows were cleared, and the choice of C takes in two of them, so the other two must
    // stay as they were.
    EXPECT_EQ(session.count(bank::table, bank::chktype == checkState::outstanding), 2);
}

TEST_F(Reconciliation, TheRegisterIsEditedByHandButItsDroppedRowsAreNot)
{
    Bank(session).clear(1, true);
    Bank(session).dropCleared(DropKind::Both, {"01", "10100", {}, today});
    menu("Bank > Edit");
    EXPECT_EQ(rowCount(), 3);
    shot("register");
    press("View");
    press("OK");
    // With the 5,000 dropped, 700 - 1,200 - 300 remains.
    EXPECT_TRUE(printedFromPreview().contains("TOTAL ---> -800.00"));

    tick("Show Only Dropped Items");
    EXPECT_THAT(column("Amount"), ElementsAre("5,000.00"));
    EXPECT_FALSE(isEnabled("Edit"));
    tick("Show Only Dropped Items", false);

    press("New");
    type("*Company", "01");
    type("G/L Cash Account", "10100");
    type("Amount", "12.50");
    shot("row");
    press("Save");
    // The fixture used the numbers 1 to 4, and dropping the first does not make its number free
    // again.
    EXPECT_EQ(rows(bank::table).back()[bank::b_id], 5);
}

}  // namespace
}  // namespace talvo
