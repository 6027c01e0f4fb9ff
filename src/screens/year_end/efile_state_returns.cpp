// The Kansas and Idaho withholding reconciliations of a state batch. Each hands its figures to the print run, which
// writes them into the batch.
#include "books/efile/sending.h"
#include "books/efile/state_returns.h"
#include "screens/year_end/efile_dialogs.h"
#include "ui/forms/frm_dialog.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Two dialogs collect a state's annual withholding figures, and askStateReturn picks one by state
// code, runs it and returns what it gathered. On OK a dialog turns its boxes into name and text
// pairs and leaves that StateData in vRetVal, the value the caller gets. The Kansas dialog passes
// its figures on as entered and appends the payments of one deposit schedule; the Idaho dialog
// works out its totals as the user leaves certain boxes. Panels and boxes are built by member
// initialisers, so their declaration order matters.
QString money(const txtnumeric& box)
{
    return box.get_value().toString(2);
}

// An empty date becomes ten blanks, as wide as a filled one, which for 3 January 2024 reads
// 01/03/2024.
QString dateText(const date_calendar& box)
{
    return box.get_value().isValid() && box.get_value() != QDate() ? box.get_value().toString("MM/dd/yyyy")
                                                                   : QString(10, ' ');
}

class efile_kw3 : public frm_dialog {
public:
    // The member initialisers have run by now, so schedule_ exists and can be filled. The order of
    // the three page() calls fixes the indexes 0, 1 and 2 that onOk reads through currentIndex().
    efile_kw3() : frm_dialog({.caption = "KW-3E  KANSAS Annual Withholding Tax Return"})
    {
        for (date_calendar* date : {&closedOn_, &creditDate_}) {
            date->bAcceptEmpty = true;
            date->set_value(today());
        }
        Panel& semi = schedule_.page("Semi-Monthly");
        const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        const int lastDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        // Boxes are pushed in period order because onOk numbers them by position. For March, month
        // is 2: the captions count 5 and 6, the boxes take indexes 4 and 5, and onOk names them
        // SemiMonthPaymentPeriod5 and SemiMonthPaymentPeriod6.
        for (int month = 0; month < 12; ++month) {
            semiMonthly_.push_back(&semi.add<txtnumeric>(QString("%1) %2 1-15").arg(2 * month + 1).arg(months[month])));
            semi.beside();
            semiMonthly_.push_back(&semi.add<txtnumeric>(
                QString("%1) %2 16-%3").arg(2 * month + 2).arg(months[month]).arg(lastDays[month])));
        }
        Panel& monthly = schedule_.page("Monthly");
        const char* names[] = {"January", "Febuary", "March",     "April",   "May",      "June",
                               "Jully",   "August",  "September", "October", "November", "December"};
        for (int month = 0; month < 12; ++month) {
            if (month % 2 == 1) monthly.beside();
            monthly_.push_back(&monthly.add<txtnumeric>(QString("%1) %2").arg(month + 1).arg(names[month])));
        }
        Panel& quarterly = schedule_.page("Quarterly");
        for (const char* quarter :
             {"1) January 1 - March 31", "1) April 1 - June 30", "1) July 1 - Sept. 30", "1) October 1 - Dec. 31"})
            quarterly_.push_back(&quarterly.add<txtnumeric>(quarter));
    }

private:
    // Only the schedule page open at OK is sent, and the question names it; entries on the other
    // two pages are left out. Declining, or a blank account number, returns false before vRetVal
    // is touched.
    bool onOk() override
    {
        const int page = schedule_.currentIndex();
        const QString kind = page == 0 ? "Semi-Monthly" : page == 1 ? "Monthly" : "Quarterly";
        if (!dialogs().ask("Submit " + kind + " values?")) return false;
        if (account_.get_value().trimmed().isEmpty()) {
            dialogs().show({"Tax Account Number", Icon::Warning, Buttons::Ok, "Field Required"});
            return false;
        }
        StateData data{{"WithhAcctNum", account_.get_value()},
                       {"NumOfReturns", QString::number(forms_.integer())},
                       {"WithhDiscontinuedDate", dateText(closedOn_)},
                       {"AdditionalReturnInd", QString::number(additional_.integer())},
                       {"TotalStateWithh", money(withheld_)},
                       {"TotalTaxPaid", money(paid_)},
                       {"PriorDateCredit", money(overpaid_)},
                       {"PriorDateCreditApplied", dateText(creditDate_)},
                       {"TotalPayments", money(payments_)},
                       {"NetAmt", money(net_)},
                       {"Penalty", money(penalty_)},
                       {"Interest", money(interest_)},
                       {"BalanceDue", money(total_)}};
        // Adds the Depositor pair, then one pair for each box of the schedule, empty boxes
        // included. Names count from 1 while the vector counts from 0, so monthly_[2] becomes
        // Month3Payment. It writes into data by reference and has to run before data is copied to
        // vRetVal.
        const auto schedule = [&](const char* depositor, const std::vector<txtnumeric*>& boxes, const QString& prefix,
                                  const QString& suffix) {
            data.emplace_back("Depositor", depositor);
            for (size_t i = 0; i < boxes.size(); ++i)
                data.emplace_back(prefix + QString::number(i + 1) + suffix, money(*boxes[i]));
        };
        if (page == 0) schedule("SemiMonthlyDepositor", semiMonthly_, "SemiMonthPaymentPeriod", "");
        if (page == 1) schedule("MonthlyDepositor", monthly_, "Month", "Payment");
        if (page == 2) schedule("QuarterlyDepositor", quarterly_, "Qtr", "Payment");
        vRetVal = data;
        return true;
    }

    // These references are bound in declaration order, so a panel must stand above the boxes added
    // to it.
    Panel& sides_ = body().row();
    Panel& header_ = sides_.column().section("Return");
    txt& account_ = header_.add<txt>("Kansas Withholding Tax Account Number", 20);
    date_calendar& closedOn_ = header_.add<date_calendar>("Withholding Account Close On");
    txtnumeric& forms_ = header_.add<txtnumeric>("Total number of W-2's and/or federal 1099 forms", "999");
    txtnumeric& additional_ = header_.add<txtnumeric>("Additional Return", "99");
    Panel& lines_ = sides_.column().section("Lines");
    txtnumeric& withheld_ = lines_.add<txtnumeric>("A. Total Kansas tax withheld on W-2/1099", "999999999.99");
    txtnumeric& paid_ = lines_.add<txtnumeric>("B. Total payments (from schedule)", "999999999.99");
    txtnumeric& overpaid_ = lines_.add<txtnumeric>("C. Overpayment", "999999999.99");
    date_calendar& creditDate_ = lines_.beside().add<date_calendar>("Date");
    txtnumeric& payments_ = lines_.add<txtnumeric>("D. Total withholding payments/credits", "999999999.99");
    txtnumeric& net_ = lines_.add<txtnumeric>("E. Net Amount", "999999999.99");
    txtnumeric& penalty_ = lines_.add<txtnumeric>("F. Penalty", "999999999.99");
    txtnumeric& interest_ = lines_.add<txtnumeric>("G. Interest", "999999999.99");
    txtnumeric& total_ = lines_.add<txtnumeric>("H. TOTAL", "999999999.99");
    pgf& schedule_ = body().pages();
    std::vector<txtnumeric*> semiMonthly_, monthly_, quarterly_;
};

class efile_id_id967 : public frm_dialog {
public:
    efile_id_id967() : frm_dialog({.caption = "Idaho - ID967"})
    {
        nameControl_.picture("!!!!");
        for (txtnumeric* box : {&taxDue_, &penalty_, &interest_})
            box->onValid([this] { return later([this] { totalDue(); }); });
        for (txtnumeric* box : {&w2s_, &f1099s_})
            box->onValid([this] {
                return later([this] { statements_.set_value(Decimal(w2s_.integer() + f1099s_.integer())); });
            });
        for (txtnumeric* box : {&balanceDue_, &refund_, &lateFiling_})
            box->onValid([this] { return later([this] { balanceOrRefund(); }); });
    }

private:
    /// Runs `step` once the box that was left has taken its entry.
    bool later(std::function<void()> step)
    {
        // Queued on this dialog, the step waits until control is back in the event loop, and Qt
        // drops it if the dialog is destroyed first. True is returned before the step has run, so
        // a step cannot turn the entry down.
        QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
        return true;
    }

    void totalDue()
    {
        taxDue_.set_value(withheld_.get_value() - paid_.get_value());
        total_.set_value(taxDue_.get_value() + penalty_.get_value() + interest_.get_value());
    }

    // A refund or a balance due, by the sign of all that is owed, statement penalty included; the other box is 0.
    void balanceOrRefund()
    {
        const Decimal owed = total_.get_value() + lateFiling_.get_value();
        balanceDue_.set_value(owed > Decimal() ? owed : Decimal());
        refund_.set_value(owed < Decimal() ? -owed : Decimal());
    }

    bool onOk() override
    {
        const QString control = nameControl_.get_value().trimmed();
        // The first test that fails supplies the message, and nullptr means all of them passed.
        // The length is taken after trimming, so AB followed by two blanks counts as 2 and is
        // turned down.
        const char* missing = account_.get_value().trimmed().isEmpty() ? "Tax Account Number"
                              : control.isEmpty()                      ? "Name Control"
                              : control.size() != 4                    ? "Name Control must be 4 characters long."
                                                                       : nullptr;
        if (missing) {
            dialogs().show({missing, Icon::Warning, Buttons::Ok, "Field Required"});
            return false;
        }
        const auto whole = [](const txtnumeric& box) { return QString::number(box.integer()); };
        vRetVal = StateData{{"WithhAcctNum", account_.get_value()},
                            {"NameControl", control.toUpper()},
                            {"FilingFrequency", frequency_.shownText()},
                            {"AddressChangedInd", addressChanged_.get_value() ? "true" : "false"},
                            {"CancelWithhAcctInd", cancelled_.get_value() ? "true" : "false"},
                            {"TotalStateWages", whole(wages_)},
                            {"TotalStateWithh", whole(withheld_)},
                            {"TotalWithhTaxPaid", whole(paid_)},
                            {"TaxDue", whole(taxDue_)},
                            {"Penalty", whole(penalty_)},
                            {"Interest", whole(interest_)},
                            {"TotalDue", whole(total_)},
                            {"NumOfReturns", whole(statements_)},
                            {"LateFilingPenalty", whole(lateFiling_)},
                            {"BalanceDue", whole(balanceDue_)},
                            {"Refund", whole(refund_)}};
        return true;
    }

    // Mask for this form's dollar boxes. It has no decimal part, in line with the whole numbers
    // onOk sends.
    static constexpr char dollars[] = "99999999";

    txt& account_ = body().add<txt>("Idaho Withholding Tax Account Number", 20);
    txt& nameControl_ = body().add<txt>("Name Control", 4);
    cbo& frequency_ = body().add<cbo>("Filing Frequency", Choices{"Split-Monthly", "Monthly", "Quarterly", "Annually"});
    chk& addressChanged_ = body().add<chk>("Mailing address change");
    chk& cancelled_ = body().add<chk>("Cancel Account");
    Panel& wages_and_ = body().section("Wages and Withholding");
    txtnumeric& wages_ = wages_and_.add<txtnumeric>("1. Total Idaho taxable wages reported on W-2s", dollars);
    txtnumeric& withheld_ = wages_and_.add<txtnumeric>("2. Total Idaho tax withheld on W-2s and 1099s", dollars);
    txtnumeric& paid_ =
        wages_and_.add<txtnumeric>(QString("3. Total tax paid for calendar year %1").arg(filingYear), dollars);
    txtnumeric& taxDue_ =
        wages_and_.add<txtnumeric>("4. Remaining tax due or (overpaid). Subtract line 3 from line 2", dollars);
    txtnumeric& penalty_ =
        wages_and_.add<txtnumeric>("5. Penalty on balance owed. If line 4 is zero or a credit, enter 0", dollars);
    txtnumeric& interest_ =
        wages_and_.add<txtnumeric>("6. Interest on balance owed. If line 4 is zero or a credit, enter 0", dollars);
    txtnumeric& total_ = wages_and_.add<txtnumeric>("7. Total due. Add lines 4, 5, and 6", dollars);
    Panel& submitted_ = body().section("Statements Submitted");
    txtnumeric& w2s_ = submitted_.add<txtnumeric>("8. Number of W-2s for the year", "99999");
    QLabel& w2Note_ = submitted_.beside().note("(send W-2s with this form)");
    txtnumeric& f1099s_ = submitted_.add<txtnumeric>("9. Number of 1099s with Idaho withholding for the year", "99999");
    QLabel& f1099Note_ = submitted_.beside().note("(send 1099s with this form)");
    txtnumeric& statements_ = submitted_.add<txtnumeric>("10. Total number of statements. Add lines 8 and 9", "99999");
    txtnumeric& lateFiling_ = submitted_.add<txtnumeric>("11. Statement penalty. Add after due date.", dollars);
    QLabel& lateNote_ = submitted_.note("    Multiply line 10 by $2 per month for each full or part month overdue.\n"
                                        "    If submitted by due date, enter 0");
    txtnumeric& balanceDue_ = submitted_.add<txtnumeric>("12. Add lines 7 and 11    12a. Total due", dollars);
    txtnumeric& refund_ = submitted_.add<txtnumeric>("12b. Total refund", dollars);
};

// askStateReturn finds the dialogs by these quoted names, so a name has to change in both places.
const FormClass<efile_kw3> kansas{"efile_kw3"};
const FormClass<efile_id_id967> idaho{"efile_id_id967"};

}  // namespace

// A filled list holds the figures, an empty list means there is no dialog for the state, and no
// value at all means the dialog ended without figures and the user was told. The state code is
// compared exactly, so ks in lower case finds no dialog.
std::optional<StateData> askStateReturn(Dialogs& dialogs, const QString& state)
{
    const QString form = state == "ID" ? "efile_id_id967" : state == "KS" ? "efile_kw3" : "";
    // This returns an optional that holds an empty list, not an empty optional, which would read
    // as a dialog given up.
    if (form.isEmpty() || !isFormRegistered(form)) return StateData();
    std::optional<StateData> data = oTaskManager().loadFormClassRetVal<StateData>(form);
    if (!data) dialogs.inform("No files will be transmitted.");
    return data;
}

}  // namespace talvo
