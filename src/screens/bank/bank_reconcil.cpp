// Leads through the reconciliation of one cash account against one bank statement.
#include "books/bank/bank_reports.h"
#include "books/mods/m_bank.h"
#include "output/old_print.h"
#include "screens/bank/reconciliation_steps.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Starts at 1 because chosenStep casts the value of the option group straight to it. The order
// must follow the six captions in the constructor.
enum class Stage { Listing = 1, Charges, Withdrawals, Deposits, Report, Drop };

// Holds the account, the dates and the statement balance, and hands them to the step that the user
// picks. Steps 2 to 4 open modal forms of their own, steps 1 and 5 print, and step 6 drops cleared
// rows. The steps are not forced into an order.
class bank_reconcil : public frm_data {
public:
    bank_reconcil() : frm_data({.caption = "Reconcile Bank Statement", .layout = "Chk_Rept.frx", .saveState = true})
    {
        steps_.options({"Step 1 - Print Checks && Deposit Listing", "Step 2 - Add Activity Charges or Earned Interest",
                        "Step 3 - Reconcile Withdrawals", "Step 4 - Reconcile Deposits",
                        "Step 5 - Print Reconciliation Report", "Step 6 - Drop Cleared Checks or Deposits"});
        // The kind of drop matters to step 6 alone, so its box is closed for the other steps.
        steps_.onChange([this] {
            dropType_.enableIt(chosenStep() == Stage::Drop);
            refreshForm();
        });
        // Going back by the day of the month gives the last day of the month before: March 15 less
        // 15 days is the end of February.
        endDate_.initially(today().addDays(-today().day()));
        addButton("OK", [this] { runStep(ReportMode::View); });
        // Writing to a file makes sense for the two steps that print; the others ignore the mode.
        addButton("File", [this] { runStep(ReportMode::File); }).enabledWhen([this] {
            return chosenStep() == Stage::Listing || chosenStep() == Stage::Report;
        });
        addCloseButton("Cancel");
    }

private:
    Stage chosenStep() const { return static_cast<Stage>(steps_.get_value()); }
    StatementPeriod period() const
    {
        return {company_.get_validvalue(), gl_.get_validvalue(), begDate_.get_value(), endDate_.get_value()};
    }

    // The fields may come back filled from the last use, so the balance is fetched once without
    // waiting for a change.
    void onAfterFormCreated() override { getBookBalance(); }

    /// Only another account or date brings a new figure: the checkbook proof adds step 2's postings to this one.
    void getBookBalance()
    {
        const StatementPeriod now = period();
        // The beginning date is left out, because the balance is one at the ending date.
        const auto asked = std::tuple(now.comp, now.gl, now.endDate);
        // Without an account the function returns before the exchange, and the last key stays.
        // Otherwise the exchange stores the new key and compares the old one in a single step.
        // Choosing the same account again therefore keeps the figure on the form, even after
        // charges were posted in step 2.
        if (now.gl.isEmpty() || std::exchange(balanceOf_, asked) == asked) return;
        const StatusScope status(session().progress(), {}, "Getting Check Book Balance for Cash Account " + now.gl);
        if (const std::optional<Decimal> balance = bank_.getBookBalance(now)) bookBalance_.set_value(*balance);
    }

    void runStep(ReportMode mode)
    {
        if (!validateInput()) return;
        // The printers are declared first, so they are destroyed after the OldPrint that refers to
        // them.
        WindowPrinters printers{this};
        OldPrint oprint{session(), printers};
        // Each step reads period() anew, so it works with what the fields hold when the button is
        // pressed.
        switch (chosenStep()) {
        case Stage::Listing:
            chk_Rept(oprint, registerOf(session(), period()), {period().begDate, period().endDate});
            break;
        case Stage::Charges: addChargesAndInterest(period()); break;
        case Stage::Withdrawals: clearWithdrawals(period(), endBalance_.get_value()); break;
        case Stage::Deposits: clearDeposits(period(), endBalance_.get_value()); break;
        // Passes the book balance as it stands in the field, not a fresh one, for the reason given
        // at getBookBalance.
        case Stage::Report: prt_Rpt(oprint, period(), endBalance_.get_value(), bookBalance_.get_value()); break;
        case Stage::Drop: drop(); break;
        }
        oldPrintToNewPrint(oprint, *this, mode);
        get_controlsState();
    }

    void drop()
    {
        // The order must match the choices of dropType_, whose index picks the entry: "Deposits"
        // is the third choice, with index 2.
        constexpr DropKind listed[]{DropKind::Both, DropKind::Checks, DropKind::Deposits};
        const int count = bank_.dropCleared(listed[dropType_.index()], period());
        dialogs().inform(QString::number(count) + " records have been dropped.");
    }

    Bank& bank_ = addBizObj<Bank>();
    // The company, account and ending date for which bookBalance_ was last asked.
    std::tuple<QString, QString, QDate> balanceOf_;
    Panel& statement_ = body().section("Statement");
    lookup::company& company_ = statement_.add<lookup::company>().remembered().onChange([this] { getBookBalance(); });
    lookup::gl& gl_ =
        statement_.add<lookup::gl>("Cash Account").displayName("G/L Account").remembered().onChange([this] {
            getBookBalance();
        });
    date_calendar& begDate_ = statement_.add<date_calendar>("Beginning Transaction Date", DefaultDate::Earliest);
    date_calendar& endDate_ =
        statement_.add<date_calendar>("Ending Transaction Date").onChange([this] { getBookBalance(); });
    txtnumeric& endBalance_ = statement_.add<txtnumeric>("Bank Statement Ending Balance", "9999999999.99");
    txtnumeric& bookBalance_ = statement_.add<txtnumeric>("Check Book Balance at Statement Date", "9999999999.99");
    Panel& work_ = body().section("Steps");
    opt& steps_ = work_.add<opt>("");
    cbo& dropType_ = work_.add<cbo>("Drop", Choices{"Both", "Checks", "Deposits"}).readOnly();
};

const FormClass<bank_reconcil> form{"bank_reconcil"};

}  // namespace
}  // namespace talvo
