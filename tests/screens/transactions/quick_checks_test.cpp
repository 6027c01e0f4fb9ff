// Checks written on the spot, and the listing of checks.
#include "transactions_test.h"

#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/emp.h"
#include "catalogue/jibhist.h"

namespace talvo {
namespace {

// Builds on the wells WELL1 to WELL3 and vendor 00042 of TransactionsTest and adds the two steps
// that the tests share: filling in a check, and getting checks through the printer dialogs.
// Saving, and answering whether a check came out right, stay in the tests, because that is where
// they differ.
class QuickChecks : public TransactionsTest {
protected:
    // Fills the header, adds one line of 1234.50 on account 76110 and stops before saving. Source
    // Type is not touched: a test that wants a vendor's check sets it to V first, and the payee is
    // then a vendor number such as 00042.
    void writeCheck(const QString& number, const QString& payee)
    {
        fill({{"Company Number", "01"},
              {"Cash Account", "10100"},
              {"Pay to the Order of", payee},
              {"Check Number", number}});
        addLine({{"G/L Account", "76110"}, {"Amount", "1234.50"}});
    }

    /// Answers the path of the PDF.
    QString choosePrinter()
    {
        // The warning comes before the print dialog, so it is answered before printToPdf. The loop
        // then answers No to a question and Ok to anything else, and stops with the "Total Checks
        // required" message still open: the caller has to answer that one next.
        expectMessage("DO NOT LOAD CHECKS");
        const QString path = printToPdf();
        while (!message().contains("Total Checks required")) expectMessage("", message().contains('?') ? No : Ok);
        return path;
    }
};

TEST_F(QuickChecks, TheBatchHoldsTheChecksThatArePostedAndNotPrinted)
{
    menu("Transactions > Quick Checks");
    writeCheck("1", "Printed Already");
    // 1234.50 is split into 1234 and 50. The words take 25 characters, and 90 asterisks fill the
    // rest up to 115, which leaves no room to write in a larger amount.
    EXPECT_EQ(text("Dollars"), "1234*Dollars*And*50*Cents" + QString(90, '*'));
    shot("quick-check");
    press("Print");
    choosePrinter();
    expectMessage("Printed Already", Yes);
    press("Save & New");
    // Check 1 was printed and confirmed before it was saved, so it does not enter the batch and
    // there is nothing to print.
    EXPECT_FALSE(isEnabled("Print All QC"));

    writeCheck("2", "Refused Once");
    // Master Unit is chosen but no unit is entered, so the save is refused. The entries survive
    // the refusal: after the switch to Single Unit the same check is saved without being typed
    // again.
    choose("Master Unit");
    press("Save & New");
    expectMessage("You did not enter a Master Unit.");
    choose("Single Unit");
    press("Save & New");
    fill({{"Source Type", "V"}, {"Cash Account", "10100"}, {"Pay to the Order of", "00042"}, {"Check Number", "3"}});
    addLine({{"Amount", "5"}});
    shot("quick-check-vendor");
    press("Save & New");

    // The batch now holds checks 2 and 3. Each is answered for by itself: No keeps check 2 in the
    // batch and Yes takes check 3 out, so the second run has check 2 alone to print and then
    // leaves the batch empty.
    press("Print All QC");
    choosePrinter();
    expectMessage("Refused Once", No);
    expectMessage("Vendor 00042", Yes);
    press("Print All QC");
    const QString again = choosePrinter();
    expectMessage("Refused Once", Yes);
    EXPECT_THAT(pdfText(again).toStdString(), HasSubstr("1234*Dollars*And*50"));
    EXPECT_FALSE(isEnabled("Print All QC"));
    EXPECT_EQ(rows(bank::table).size(), 3);
    EXPECT_EQ(rows(tran::table).back()[tran::desc], "CK#0000000003 QC 00042");
}

TEST_F(QuickChecks, AllUnitsIgnoresAMasterUnitAndTheCheckIsEditedFromTheListing)
{
    // WELL1 alone belongs to NORTH. All Units is chosen last, after the master unit was typed, and
    // must win: 1234.50 over three wells is the 411.50 each that the message names, not one share
    // for WELL1.
    change(unit::table, {{unit::masunit, "NORTH"}}, unit::number == "WELL1");
    menu("Transactions > Quick Checks");
    fill({{"Company Number", "01"}, {"Source Type", "V"}});
    writeCheck("1", "00042");
    choose("Master Unit");
    type("Master Unit#2", "NORTH");
    choose("All Units");
    press("Save & Close");
    expectMessage("Continue Saving WITHOUT Printing?", Yes);
    expectMessage("411.50 will be applied to 3 Unit(s).", Yes);

    menu("Transactions > Transaction Listing");
    fill({{"Source Type", "V"}, {"Source", "00042"}, {"ID Range", "2"}});
    press("Get Data");
    press("Close");
    // The listing is opened a second time to show that it remembers the source. The rows are not
    // remembered and need Get Data again.
    menu("Transactions > Transaction Listing");
    EXPECT_EQ(text("Source"), "00042");
    press("Get Data");
    EXPECT_EQ(rowCount(), 3);
    press("Edit Invoice");
    EXPECT_EQ(text("Source"), "00042");
    EXPECT_EQ(currentRow(), 1);
    type("Transaction Date", "07/01/2021");
    press("OK");
    // The date is changed in the invoice editor, yet the row in the bank table has to follow, or
    // the check would keep its old date there.
    EXPECT_EQ(rows(bank::table)[0][bank::trandt], QDate(2021, 7, 1));
    EXPECT_THAT(column("Reference"), testing::Each(QString("00042")));
}

TEST_F(QuickChecks, AVendorIsPaidLessTheBackupWithholding)
{
    menu("A/P > A/P Quick Checks");
    // A number ending in C is refused as soon as it is typed, before any line is added.
    fill({{"Company Number", "01"}, {"Vendor", "00042"}, {"Invoice Number", "1234C"}});
    expectMessage("Credit Invoice not allowed.");
    fill({{"Invoice Number", "1234"}, {"Invoice Type", "R"}, {"Cash Account", "10100"}, {"Check Number", "501"}});
    press("Add Line");
    expectMessage("Amount must be greater than zero");
    // The vendor's rate is 28. Withholding is rounded once on the total: 20.02 x 0.28 = 5.6056, so
    // 5.61 is held back and 14.41 paid. Rounding each line would give 2.80 twice and a check of
    // 14.42, which is why two lines of 10.01 are used.
    addLine({{"Amount", "10.01"}});
    addLine({{"Amount", "10.01"}});
    EXPECT_EQ(text("$"), "14.41");
    shot("ap-quick-check");
    press("Save & New");
    // No returns to the check with its entries kept, so that it can still be printed. Once it is
    // printed, Save & New no longer asks.
    expectMessage("Continue Saving WITHOUT Printing?", No);
    press("Print");
    const QString check = choosePrinter();
    expectMessage("Total Checks required", Yes);
    EXPECT_THAT(pdfText(check).toStdString(), HasSubstr("14*Dollars*And*41"));
    press("Save & New");
    // The invoice credits 21000 with 20.02, and the check of 14.41 and the withholding of 5.61
    // debit it, so payables end at zero. No account was typed for the lines: 74100 is the vendor's
    // own.
    EXPECT_THAT(ledger(), ElementsAre("74100 D 10.01", "74100 D 10.01", "21000 C 20.02", "10100 C 14.41",
                                      "21000 D 14.41", "21040 C 5.61", "21000 D 5.61"));
    EXPECT_EQ(rows(tran::table)[0][tran::docnum], "1234R");
}

TEST_F(QuickChecks, APrepayBalanceIsRefundedOnceAndNeverWhenNegative)
{
    addOwner("10001");
    // One balance above the others, one that is changed later, and one below zero. The refund
    // takes its amounts from orgpre, so the lines below name a well and no amount.
    for (const auto& [well, prepaid] : {std::pair{"WELL1", 150}, {"WELL2", 50}, {"WELL3", -20}})
        addInterest("10001", well, ownerType::working, 0.5_d, 0.5_d, {{doi::orgpre, prepaid}});
    menu("Transactions > Refund Prepay");
    fill({{"Company Number", "01"},
          {"Source Type", "O"},
          {"Cash Account", "10100"},
          {"Pay to the Order of", "10001"},
          {"Check Number", "9"}});
    addLine({{"G/L Account", "21015"}, {"Unit Number", "WELL3"}});
    expectMessage("is negative");
    // A refused line leaves its entries on the form, so the account typed for WELL3 still stands
    // here. After a line is accepted the account has to be typed again.
    addLine({{"Unit Number", "WELL1"}});
    addLine({{"G/L Account", "21015"}, {"Unit Number", "WELL1"}});
    expectMessage("already refunds");
    // A blank unit stands for all wells. WELL1 already has its line, so adding them all would
    // refund it twice and is refused.
    type("Unit Number", "");
    expectMessage("all wells will be selected");
    press("Add Line");
    expectMessage("already refunds");
    addLine({{"Unit Number", "WELL2"}});
    shot("refund");

    // The balance changes while the form is open with a line of 50 for WELL2. Saving compares
    // again, finds 40 and refuses the whole refund, WELL1 included, so no history row is written.
    // With 50 put back the same form saves.
    change(doi::table, {{doi::orgpre, 40}}, doi::lnumber == "WELL2");
    press("Save & New");
    expectError("the prepay balance is 40.00");
    EXPECT_THAT(rows(jibhist::table), IsEmpty());
    change(doi::table, {{doi::orgpre, 50}}, doi::lnumber == "WELL2");
    press("Save & New");
    EXPECT_THAT(ledger(), ElementsAre("21015 D 150.00 WELL1", "21015 D 50.00 WELL2", "10100 C 200.00"));
    EXPECT_EQ(session.select(jibhist::table).sum(jibhist::prepay), 200);
}

TEST_F(QuickChecks, TheCheckListingChoosesByKind)
{
    addOwner("10001", {{cust::directdep, true}, {cust::cusaccnum, "ACCT-OWNER"}});
    change(vendor::table, {{vendor::directdep, true}, {vendor::venaccnum, "ACCT-VEND"}});
    addRow(emp::table, {{emp::comp, "01"}, {emp::enumb, "E1"}, {emp::directdep, true}, {emp::eaccnum, "ACCT-EMP"}});
    int amount = 1;
    // The amounts double from 2 to 256, so a report total tells exactly which rows were counted:
    // 14 can only be 2 + 4 + 8, and all eight make 510. Owner 10001 has two rows, and the direct
    // deposit listing counts the 16 with check number 0 but not the 32 with number 3.
    for (const auto& [chknum, typ, reference, desc] :
         std::vector<std::array<QString, 4>>{{"1", "V", "00042", "CK#0000000001 AP 00042"},
                                             {"1", "V", "00042", "CK#0000000001 AP 00042"},
                                             {"2", "V", "00042", "CK#0000000002 AP QC 00042"},
                                             {"0", "O", "10001", "CK#0000000000 RV 10001"},
                                             {"3", "O", "10001", "CK#0000000003 RV 10001"},
                                             {"4", "E", "E1", "CK#0000000004 PR E1"},
                                             {"5", "", "", "CK#0000000005 Voided"},
                                             {"6", "", "", "Petty cash"}}) {
        addRow(tran::table, {{tran::tran_id, getKey(session, tran::table.name)},
                             {tran::comp, "01"},
                             {tran::tran_code, TranCode::GL},
                             {tran::glnum, "10100"},
                             {tran::cd, "C"},
                             {tran::gltranamt, amount *= 2},
                             {tran::trandt, today},
                             {tran::chknum, chknum},
                             {tran::typ, typ},
                             {tran::reference, reference},
                             {tran::desc, desc}});
    }
    menu("Transactions > Check Listing");
    type("Company", "01");
    shot("check-listing");
    for (const auto& [kind, total, shown] :
         std::vector<std::array<const char*, 3>>{{"All Types", "510.00", "Petty cash"},
                                                 {"A/P - Quick", "8.00", "AP QC"},
                                                 {"A/P (DD", "14.00", "ACCT-VEND"},
                                                 {"Revenue (DD", "16.00", "ACCT-OWNER"},
                                                 {"Payroll (DD", "64.00", "ACCT-EMP"},
                                                 {"Voided", "128.00", "Voided"},
                                                 {"Other", "256.00", "Petty cash"}}) {
        choose("Check Type", kind);
        // Runs of blanks between the columns are folded to one, so that a label and its amount can
        // be searched as one piece of text.
        const std::string report = printed().simplified().toStdString();
        EXPECT_THAT(report, HasSubstr(std::string("Report total ") + total)) << kind;
        EXPECT_THAT(report, HasSubstr(shown));
    }
    choose("Check Type", "A/P (DD");
    press("View");
    shot("direct-deposits");
    press("Close");
    choose("Check Type", "All Types");
    choose("Report Type", "Summary");
    // The summary joins the two rows of check 1, 2 + 4 = 6. The quick check of 8 for the same
    // vendor is not added in.
    EXPECT_THAT(printed().simplified().toStdString(), HasSubstr("AP 00042 6.00"));
    press("View");
    shot("check-summary");
}

}  // namespace
}  // namespace talvo
