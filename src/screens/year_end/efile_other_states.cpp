// Reconciliations of states whose e-filing no batch asks for yet: Mississippi and Arkansas. Each hands its figures
// over as named values, as the Kansas and Idaho ones do.
#include "books/efile/state_returns.h"
#include "ui/forms/frm_dialog.h"
#include "ui/screen.h"

namespace talvo {
namespace {

// Collects the annual withholding reconciliation of Mississippi or Arkansas in a dialog and
// returns it as a list of named text values. The constructors lay out the boxes, and OK runs
// onOk(), which reads them through two small formatting helpers and puts the list in vRetVal. The
// two Arkansas forms share one class and differ by a flag that adds an account number with its
// dates. Nothing is stored or sent here; the result goes to whoever opened the form under its
// registered name.
constexpr char amountPicture[] = "999999999.99";

// Writes two decimals whatever was typed, so 1250.5 goes out as 1250.50 and an amount of zero as
// 0.00.
QString money(const txtnumeric& box)
{
    return box.get_value().toString(2);
}

// An empty date becomes ten blanks, the same width as a written date such as 12/31/2024, so the
// value keeps its length either way.
QString dateText(const date_calendar& box)
{
    return box.get_value() != QDate() ? box.get_value().toString("MM/dd/yyyy") : QString(10, ' ');
}

class efile_ms_form89140 : public frm_dialog {
public:
    efile_ms_form89140() : frm_dialog({.caption = "Mississippi Annual Information Return"})
    {
        body().note("1.  Number of accompanying returns  Will be automatically input by program ");
    }

private:
    // The names on the left are the keys by which the figures are found later, so renaming one
    // changes what is handed over. The typed texts lose their outer blanks, while the phone is
    // passed as its box returns it.
    bool onOk() override
    {
        vRetVal = StateData{{"TotalStateWages", money(wages_)},
                            {"TotalStateWithh", money(withheld_)},
                            {"TotalTaxRemitted", money(remitted_)},
                            {"SubmittingCo", company_.get_value().trimmed()},
                            {"SubmitPhone", phone_.get_value()},
                            {"ContactName", contact_.get_value().trimmed()},
                            {"ContactAddr", address_.get_value().trimmed()}};
        return true;
    }

    // These members are built by their initialisers in the order of declaration, after the base
    // class has made the body. Moving a declaration therefore moves its box on the form.
    txtnumeric& wages_ =
        body().add<txtnumeric>("2.  Total Mississippi wages or compensation for the calendar year.", amountPicture);
    txtnumeric& withheld_ = body().add<txtnumeric>("3.  Total Mississippi income tax withheld ", amountPicture);
    txtnumeric& remitted_ = body().add<txtnumeric>("4.  Total tax remitted for tax year", amountPicture);
    txt& company_ = body().add<txt>("Submitting Company", 40);
    txtphone& phone_ = body().add<txtphone>("Submitting Company Phone");
    txt& contact_ = body().add<txt>("Contact Person", 40);
    txt& address_ = body().add<txt>("Address", 60);
};

/// Arkansas's AR3MAR; the older layout lacks the account and its dates.
class arkansas : public frm_dialog {
public:
    explicit arkansas(bool withAccount) : frm_dialog({.caption = "Arkansas - AR3MAR"}), withAccount_(withAccount)
    {
        Panel& sides = body().row();
        Panel& left = sides.column();
        Panel& right = sides.column();
        Panel& head = right.section("Account");
        // The three account pointers stay null on the layout without an account, so any code using
        // them has to test withAccount_ first, as onOk() does.
        if (withAccount) {
            account_ = &head.add<txt>("Account ID:", 20);
            periodEnd_ = &head.add<date_calendar>("Period Ending:");
            dueDate_ = &head.add<date_calendar>("Due on or before:");
            periodEnd_->set_value(today());
            dueDate_->set_value(today());
        }
        Panel& months = left.section("Month    TAX WITHHELD (A)    TAX PAID (B)");
        const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
        // Each pass adds one box to both lists, which keeps them equally long and lets one index
        // stand for the same month in both: index 0 is January and index 11 December.
        for (const char* name : names) {
            withheld_.push_back(&months.add<txtnumeric>(name, amountPicture));
            paid_.push_back(&months.beside().add<txtnumeric>("", amountPicture));
        }
        // The totals are boxes of their own, read as they stand when OK is pressed; the months are
        // not added up into them.
        totalWithheld_ = &months.add<txtnumeric>("Total", amountPicture);
        totalPaid_ = &months.beside().add<txtnumeric>("", amountPicture);

        Panel& totals = right.section("Totals");
        refund_ = &totals.add<txtnumeric>("Refund Due", amountPicture);
        taxDue_ = &totals.add<txtnumeric>("Tax Due", amountPicture);
        wages_ = &totals.add<txtnumeric>("Total Wages Paid", amountPicture);
        employees_ = &totals.add<txtnumeric>("Total Employees", "99999");
        if (withAccount) totals.note("Number of accompanying returns  Will be automatically input by program ");
        totals.note("If you are no longer withholding Arkansas tax, indicate the date you stopped");
        stopped_ = &totals.add<date_calendar>("Date Stopped");
        // Lets the user clear the date, which starts as today; a cleared one is handed over as ten
        // blanks by dateText().
        stopped_->bAcceptEmpty = true;
        stopped_->set_value(today());
        reason_ = &totals.add<cbo>("Reason Closed", Choices{{"0", ""},
                                                            {"1", "Business Discontinued"},
                                                            {"2", "Transferred Business"},
                                                            {"3", "Change to Organization"},
                                                            {"4", "Discharged all employees but continuing business"},
                                                            {"5", "Other"}});
        Panel& feins = right.section("Other FEINs");
        feins
            .note("Does this Annual Reconciliation report (AR3MAR) cover more than one FEIN?\nIf so, please indicate "
                  "FEIN's covered by this report:")
            .setWordWrap(true);
        // The first box goes into the section itself and the other two beside it, so the three
        // FEINs share a row.
        for (int i = 0; i < 3; ++i) fein_.push_back(&(i == 0 ? feins : feins.beside()).add<txt>("", 12));
    }

private:
    // Builds the list in a fixed order: account details if the layout has them, the months, the
    // totals, then the further FEINs. vRetVal is set last, so a refused OK leaves no half-filled
    // result behind.
    bool onOk() override
    {
        StateData data;
        if (withAccount_) {
            // An account number of blanks counts as missing. The check comes before anything is
            // gathered and does not apply to the layout without an account.
            if (account_->get_value().trimmed().isEmpty()) {
                dialogs().show({"Account ID", Icon::Warning, Buttons::Ok, "Field Required"});
                return false;
            }
            data = {{"WithhAcctNum", account_->get_value().trimmed()},
                    {"PeriodEnd", dateText(*periodEnd_)},
                    {"DueDate", dateText(*dueDate_)}};
        }
        // Months are numbered from 1 in the names, so index 0 gives Month1TaxWithh and
        // Month1TaxPaid, and index 11 gives Month12TaxWithh and Month12TaxPaid.
        for (size_t month = 0; month < withheld_.size(); ++month) {
            data.emplace_back(QString("Month%1TaxWithh").arg(month + 1), money(*withheld_[month]));
            data.emplace_back(QString("Month%1TaxPaid").arg(month + 1), money(*paid_[month]));
        }
        data.insert(data.end(), {{"TotalStateWithh", money(*totalWithheld_)},
                                 {"TotalStateTaxPaid", money(*totalPaid_)},
                                 {"Refund", money(*refund_)},
                                 {"TaxDue", money(*taxDue_)},
                                 {"TotalStateWages", money(*wages_)},
                                 {"NumberOfEmployees", QString::number(employees_->integer())},
                                 {"DiscontinuedDate", dateText(*stopped_)},
                                 {"DiscontinuedReason", reason_->get_value()}});
        // AddFEIN1 to AddFEIN3 are handed over even when left blank, so the number of entries does
        // not depend on what was typed.
        for (size_t i = 0; i < fein_.size(); ++i)
            data.emplace_back(QString("AddFEIN%1").arg(i + 1), fein_[i]->get_value().trimmed());
        vRetVal = data;
        return true;
    }

    bool withAccount_;
    txt* account_ = nullptr;
    date_calendar* periodEnd_ = nullptr;
    date_calendar* dueDate_ = nullptr;
    std::vector<txtnumeric*> withheld_, paid_;
    txtnumeric *totalWithheld_, *totalPaid_, *refund_, *taxDue_, *wages_, *employees_;
    date_calendar* stopped_;
    cbo* reason_;
    std::vector<txt*> fein_;
};

class efile_ar_ar3mar : public arkansas {
public:
    efile_ar_ar3mar() : arkansas(true) {}
};

class efile_ar_ar3marx : public arkansas {
public:
    efile_ar_ar3marx() : arkansas(false) {}
};

// The text is the name under which the form is asked for at run time, so it has to stay the same
// as the one used by the code that opens it.
const FormClass<efile_ms_form89140> mississippi{"efile_ms_form89140"};
const FormClass<efile_ar_ar3mar> arkansasReturn{"efile_ar_ar3mar"};
const FormClass<efile_ar_ar3marx> arkansasOlder{"efile_ar_ar3marx"};

}  // namespace
}  // namespace talvo
