// Adjust Employee Pay: corrects an employee's payroll totals of a year. Taxes and deductions become pairs of payroll
// postings, hours, pay and wages one row of differences in the pay history.
#include "books/mods/m_companys.h"
#include "books/mods/m_employees.h"
#include "catalogue/install.h"
#include "screens/year_end/adjustment_form.h"

namespace talvo {
namespace {

// fetch() brings the employee's totals up to date and returns them for editing, onFormValid()
// refuses changes that cannot be posted, and post() hands the record before and after to
// Employees.
class adjust_emp_pay : public adjustment_form {
public:
    adjust_emp_pay()
        : adjustment_form({.caption = "Adjust Employee Pay", .area = Area::Payroll}, "Make an Adjustment for Employee",
                          Record(qtrytd::table.schema()))
    {
        company_.remembered();
        finishSelectors({&company_, &employee_}, "Get Employee's Values");
        using namespace qtrytd;
        namespace in = install;
        // Only the headings below come from the settings. Without a settings row a blank one
        // stands in, so the form still opens and shows the default labels.
        const Record settings = session().table(in::table).first().value_or(session().table(in::table).blank());
        // Trims before testing, so a heading of spaces alone counts as empty and the default is
        // used.
        const auto heading = [&](const Column<QString>& column, const QString& otherwise) {
            const QString shown = settings[column].trimmed();
            return shown.isEmpty() ? otherwise : shown;
        };

        // Hours and reimbursement are both sections of this stack, so the reference is kept for
        // use again further down.
        Panel& left = stack();
        Panel& hours = left.section(" YTD Hours ");
        // Each pair ties a label to the column it edits. The label is text only; a wrong column
        // here would send the correction to another total.
        for (const auto& [label, column] :
             std::initializer_list<std::pair<QString, Column<Decimal>>>{{"Regular", yreghrs},
                                                                        {"Overtime", yovrhrs},
                                                                        {"Vacation", yvachrs},
                                                                        {"Holiday", yholhrs},
                                                                        {"Sick", ysichrs}})
            amount(hours, label, column, true);
        Panel& pay = group(" YTD Pay ");
        for (const auto& [label, column] :
             std::initializer_list<std::pair<QString, Column<Decimal>>>{{"Regular", yregpay},
                                                                        {"Overtime", yovrpay},
                                                                        {"Vacation", yvacpay},
                                                                        {"Holiday", yholpay},
                                                                        {"Sick", ysicpay},
                                                                        {"Other", yothpay},
                                                                        {"Total Pay", ytotpay},
                                                                        {"Net Pay", ynetpay}})
            amount(pay, label, column);
        Panel& deductions = group(" YTD Deductions ");
        for (int item = 1; item <= 5; ++item) {
            // The array of headings counts from 0 and yded from 1. For item 3 the label comes from
            // hedded3, at index 2, or is "Deduction 3" when that is blank, and the amount is
            // yded[3].
            amount(deductions,
                   heading(std::array{in::hedded1, in::hedded2, in::hedded3, in::hedded4, in::hedded5}[item - 1],
                           "Deduction " + QString::number(item)),
                   yded[item]);
        }
        amount(deductions, heading(in::heddedpre1, "Pre-Tax 1"), ydedpre1);
        amount(deductions, heading(in::heddedpre2, "Pre-Tax 2"), ydedpre2);
        amount(deductions, heading(in::hedspded1, "Special 1"), yspded1);
        amount(deductions, heading(in::hedspded2, "Special 2"), yspded2);
        amount(left.section(" Reimbursement "), heading(in::hedreimb1, "Reimbursement"), yreimbrs1);
        Panel& other = group(" YTD Other ");
        amount(other, "Tot Fed Tax", yfedtax);
        // Nothing posts or rebuilds the additional federal tax: it is only shown.
        other.add<txtnumeric>("Add Fed Tax", yaddfed, "99999999.99").readOnly();
        amount(other, "Empl'e FICA", yempfica);
        amount(other, "Comp. FICA", ycomfica);
        amount(other, "Empl'e Medi", yempmed);
        amount(other, "Comp. Medi", ycommed);
        amount(other, "Med. Wages", yempmewag);
        amount(other, "FICA Wages", yempfiwag);
    }

private:
    std::optional<Record> fetch() override
    {
        const QString comp = company_.get_validvalue();
        const QString number = employee_.get_validvalue();
        // Beginning and end are the same employee, so the totals of one person are rebuilt for the
        // tax year before they are shown.
        const Cursor totals = employees_.updateQtrYtd(
            {.comp = comp, .begReference = number, .endReference = number, .year = QString::number(taxYear())});
        // The company and the number are both matched. The record found belongs to the local
        // cursor, so a copy is returned; without one the result is nullopt.
        const Record* found = totals.find(qtrytd::comp == comp && qtrytd::enumb == number);
        return found ? std::optional<Record>(*found) : std::nullopt;
    }

    QString nothingToAdjust() const override
    {
        return "Employee " + employee_.get_validvalue() + " has no payroll totals, so there is nothing to adjust.";
    }

    // Refreshes the state of the controls once a fetched record is in place.
    void afterGet() override { get_controlsState(); }

    bool onFormValid() override
    {
        // Compares the loaded totals with the edited ones and gets the name of an item that cannot
        // be posted, or an empty string when there is none. Checking here keeps post() from being
        // reached with a change that has no account to go to.
        const QString item = employees_.unpostableChange(loaded(), oRecord);
        if (item.isEmpty()) return true;
        dialogs().warn(item + " has no G/L account in the payroll settings, so its change cannot be posted.  Enter "
                              "the account under File - Payroll Features first.");
        return false;
    }

    void post(const Record& before, const Record& after) override
    {
        // Position 0 is the company and 1 the employee, the order given to finishSelectors().
        // Using the loaded keys ties the differences to the employee whose totals were fetched.
        employees_.adjustValues({.comp = loadedKeys()[0], .reference = loadedKeys()[1], .trandt = adjustmentDate()},
                                before, after);
    }

    // Does the work on both sides of the edit: updateQtrYtd rebuilds the totals, unpostableChange
    // checks them and adjustValues posts the differences.
    Employees& employees_ = addBizObj<Employees>();
    [[maybe_unused]] Companys& companies_ = addBizObj<Companys>();
    lookup::company& company_ = selectors().add<lookup::company>();
    lookup::employee& employee_ = selectors().add<lookup::employee>();
};

// Registered without a further argument type, as the form starts with no employee and the user
// chooses one.
const FormClass<adjust_emp_pay> form{"adjust_emp_pay"};

}  // namespace
}  // namespace talvo
