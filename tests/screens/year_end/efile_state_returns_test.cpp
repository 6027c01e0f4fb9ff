/*
 * Opens the state return forms and the submitter form of electronic filing, fills them in as a
 * user would and checks what they hand back. run() starts a modal call and the test goes on while
 * the form is up; the result lands in a captured variable once the form closes, so it is read
 * after the last OK or Cancel. State forms return a list of name and value pairs, which the
 * fixture holds and valueOf searches, while the submitter form returns a database record. Messages
 * must be answered in the order the form raises them.
 */
#include "books/efile/state_returns.h"
#include "catalogue/glmhed.h"
#include "catalogue/submit.h"
#include "screen_support/screen_test.h"
#include "screens/year_end/efile_dialogs.h"
#include "ui/app/application.h"

#include "ui/app/task_manager.h"
#include <QLineEdit>

namespace talvo {
namespace {

class StateReturnTest : public ScreenTest {
public:
    // Gives the first value under the name. "(none)" stands for a missing name as well as for no
    // result at all, so a test can tell a field that was left out from one that was sent empty.
    QString valueOf(const QString& name) const
    {
        for (const auto& [key, value] : data.value_or(StateData{}))
            if (key == name) return value;
        return "(none)";
    }

    // Empty after a cancelled form; an engaged but empty list means that there was nothing to ask.
    // It lives in the fixture because the lambdas given to run() write to it by reference.
    std::optional<StateData> data;
};

TEST_F(StateReturnTest, IdahoOwesOrRefundsByAllThatIsDue)
{
    run([&] { data = oTaskManager().loadFormClassRetVal<StateData>("efile_id_id967"); });
    type("Idaho Withholding Tax Account Number", "000-12345");
    type("2. Total Idaho tax withheld on W-2s and 1099s", "400");
    type("3. Total tax paid for calendar year 2021", "430");
    // The empty entry does not become the answer: the form works the line out itself, 400 - 430 =
    // -30, which comes back as TaxDue.
    type("4. Remaining tax due or (overpaid). Subtract line 3 from line 2", "");
    type("5. Penalty on balance owed. If line 4 is zero or a credit, enter 0", "0");
    type("11. Statement penalty. Add after due date.", "50");
    type("12. Add lines 7 and 11    12a. Total due", "");
    type("8. Number of W-2s for the year", "3");
    type("9. Number of 1099s with Idaho withholding for the year", "2");
    type("Name Control", "bl");
    shot("idaho-967");
    press("OK");
    expectMessage("Name Control must be 4 characters long.");
    type("Name Control", "blue");
    press("OK");
    ASSERT_TRUE(data);
    EXPECT_EQ(valueOf("TaxDue"), "-30");
    EXPECT_EQ(valueOf("TotalDue"), "-30");
    // The statement penalty stays out of TotalDue but decides the outcome: -30 + 50 = 20 is owed,
    // so Refund is 0.
    EXPECT_EQ(valueOf("BalanceDue"), "20");
    EXPECT_EQ(valueOf("Refund"), "0");
    // W-2s and 1099s are added together: 3 + 2.
    EXPECT_EQ(valueOf("NumOfReturns"), "5");
    EXPECT_EQ(valueOf("NameControl"), "BLUE");
    EXPECT_EQ(valueOf("FilingFrequency"), "Split-Monthly");

    run([&] { data = oTaskManager().loadFormClassRetVal<StateData>("efile_id_id967"); });
    type("Idaho Withholding Tax Account Number", "000-12345");
    type("Name Control", "BLUE");
    type("3. Total tax paid for calendar year 2021", "80");
    type("4. Remaining tax due or (overpaid). Subtract line 3 from line 2", "");
    type("11. Statement penalty. Add after due date.", "50");
    type("12b. Total refund", "");
    type("1. Total Idaho taxable wages reported on W-2s", "0");
    press("OK");
    EXPECT_EQ(valueOf("TotalDue"), "-80");
    EXPECT_EQ(valueOf("Refund"), "30");
    EXPECT_EQ(valueOf("BalanceDue"), "0");
}

TEST_F(StateReturnTest, KansasSendsTheScheduleOnView)
{
    run([&] { data = oTaskManager().loadFormClassRetVal<StateData>("efile_kw3"); });
    page("Semi-Monthly");
    type("1) Jan 1-15", "25");
    // Both schedules now hold a figure. The page in view when OK is pressed decides which one is
    // sent, so the 25 typed under Semi-Monthly must not reach the result.
    page("Monthly");
    type("2) Febuary", "40");
    press("OK");
    expectMessage("Submit Monthly values?", Yes);
    // The account number is checked after the question about the schedule, so the refused OK makes
    // the form ask that question a second time.
    expectMessage("Tax Account Number");
    type("Kansas Withholding Tax Account Number", "(036) 1234");
    shot("kansas-kw3");
    press("OK");
    expectMessage("Submit Monthly values?", Yes);
    ASSERT_TRUE(data);
    EXPECT_EQ(valueOf("Depositor"), "MonthlyDepositor");
    EXPECT_EQ(valueOf("Month2Payment"), "40.00");
    EXPECT_EQ(valueOf("SemiMonthPaymentPeriod1"), "(none)");
    EXPECT_EQ(valueOf("WithhDiscontinuedDate"), "07/15/2021");
}

TEST_F(StateReturnTest, TheOtherStatesHandOverWhatWasTyped)
{
    run([&] { data = oTaskManager().loadFormClassRetVal<StateData>("efile_ar_ar3mar"); });
    type("January", "12.5");
    type("Total Employees", "4");
    choose("Reason Closed", "Other");
    shot("arkansas");
    press("OK");
    expectMessage("Account ID");
    type("Account ID:", "AR-77");
    press("OK");
    ASSERT_TRUE(data);
    // The account number has to be the first pair of the list, which a lookup by name would not
    // show.
    EXPECT_EQ(data->front(), (std::pair<QString, QString>{"WithhAcctNum", "AR-77"}));
    EXPECT_EQ(valueOf("Month1TaxWithh"), "12.50");
    // A month left untouched is still sent, as a zero amount with two decimals.
    EXPECT_EQ(valueOf("Month12TaxPaid"), "0.00");
    EXPECT_EQ(valueOf("NumberOfEmployees"), "4");
    EXPECT_EQ(valueOf("DiscontinuedReason"), "5");
    EXPECT_EQ(valueOf("DiscontinuedDate"), "07/15/2021");

    run([&] { data = oTaskManager().loadFormClassRetVal<StateData>("efile_ar_ar3marx"); });
    press("OK");
    // This form closes without an account number and leaves the pair out, whereas the reason is
    // sent as 0 when none is chosen.
    EXPECT_EQ(valueOf("WithhAcctNum"), "(none)");
    EXPECT_EQ(valueOf("DiscontinuedReason"), "0");

    run([&] { data = oTaskManager().loadFormClassRetVal<StateData>("efile_ms_form89140"); });
    type("3.  Total Mississippi income tax withheld ", "80");
    type("Submitting Company Phone", "6015550100");
    press("OK");
    EXPECT_EQ(valueOf("TotalStateWithh"), "80.00");
    EXPECT_EQ(valueOf("SubmitPhone"), "(601)555-0100");
}

// The return that a W-2 or 1099 batch of Kansas or Idaho carries, as its screen asks for it: cancelled, the user is
// told that nothing goes, and another state has none to ask for.
TEST_F(StateReturnTest, ABatchOfKansasOrIdahoAsksForItsReturnAndACancelSendsNothing)
{
    // std::pair deduces const char* for both literals, so the two pairs share one type although
    // their strings differ in length, and the braced list can be looped over.
    for (const auto& [state, form] :
         {std::pair{"ID", "Idaho - ID967"}, std::pair{"KS", "KW-3E  KANSAS Annual Withholding Tax Return"}}) {
        SCOPED_TRACE(state);
        // Filled beforehand so that the empty optional at the end of the round proves that the
        // cancel was handed back, not that data was never set.
        data = StateData{{"kept", "until asked"}};
        run([&] { data = askStateReturn(oApp().dialogs(), state); });
        ASSERT_EQ(caption(), form);
        press("Cancel");
        expectMessage("No files will be transmitted.");
        EXPECT_FALSE(data);
    }

    // "OK" is a state code here, not the button. The answer is an empty list instead of an empty
    // optional, which would mean cancelled.
    run([&] { data = askStateReturn(oApp().dialogs(), "OK"); });
    EXPECT_EQ(data, StateData());

    run([&] { data = askStateReturn(oApp().dialogs(), "ID"); });
    type("Idaho Withholding Tax Account Number", "000-12345");
    type("Name Control", "MESA");
    press("OK");
    EXPECT_EQ(valueOf("WithhAcctNum"), "000-12345");
    EXPECT_EQ(valueOf("NameControl"), "MESA");
}

TEST_F(StateReturnTest, TheSubmitterIsTheCompanysRowAndKeepsItsEdits)
{
    change(glmhed::table, {{glmhed::compname, "Bluestem Operating"}, {glmhed::compzip, "74103-1234"}});
    std::optional<Record> submitter;
    run([&] { submitter = oTaskManager().loadFormClassRetVal<Record>("efile_get_submitter", {QString("01")}); });
    EXPECT_EQ(dynamic_cast<QLineEdit&>(widget("*Name")).text(), "Bluestem Operating");
    type("*Zip Code", "74103");
    type("*Company Name", "State Revenue Office");
    press("OK");
    expectMessage("Employer Identification Number");
    press("Cancel");
    EXPECT_FALSE(submitter);
    // Cancel returns no record, yet the edits made before it are stored, in a single row for the
    // company.
    ASSERT_EQ(session.count(submit::table, submit::comp == "01"), 1);
    EXPECT_EQ(QString((*session.locate(submit::table, submit::comp == "01"))[submit::recvname]).trimmed(),
              "State Revenue Office");

    run([&] { submitter = oTaskManager().loadFormClassRetVal<Record>("efile_get_submitter", {QString("01")}); });
    shot("submitter");
    type("*Employer Identification Number", "75-1234567");
    type("*Address Line 1", "1 Main St");
    type("*City", "Tulsa");
    choose("*State", "OK");
    press("OK");
    // No zip was typed in this opening: the five characters "74103" kept from the cancelled one
    // are what is refused. Nine digits typed below become "74103-1234", which has the required
    // ten.
    expectMessage("Submitter Zip must be 10 characters long.");
    type("*Zip Code", "741031234");
    // The suffix #2 picks the second field that carries the same label.
    type("*Address Line 1#2", "2 Capitol Ave");
    type("*City#2", "Oklahoma City");
    type("*Name#2", "Ann Lee");
    type("*Phone Number", "9185550100");
    type("PIN Number", "1234567");
    press("OK");
    expectMessage("PIN Number must be 8 characters long.");
    type("PIN Number", "12345678");
    press("OK");
    ASSERT_TRUE(submitter);
    EXPECT_EQ(QString((*submitter)[submit::pin]), "12345678");
    EXPECT_EQ(QString((*submitter)[submit::connotify]), "1");
    EXPECT_EQ(QString((*submitter)[submit::compzip]), "74103-1234");
    EXPECT_EQ(session.count(submit::table, submit::comp == "01"), 1) << "the second opening found the row";
}

}  // namespace
}  // namespace talvo
