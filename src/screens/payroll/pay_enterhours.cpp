// Payroll - Enter Hours: where a pay run begins. For each employee to be paid the user types the hours, has the
// withholding calculated, may correct any amount, and saves his row of the pending run.
#include "base/picture.h"
#include "books/mods/m_companys.h"
#include "books/mods/m_employees.h"
#include "books/payroll/withholding.h"
#include "catalogue/codes.h"
#include "catalogue/install.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/paytax.h"
#include "catalogue/paytran.h"
#include "data/table_access.h"
#include "ui/screen.h"

#include <QLabel>

namespace talvo {
namespace {

/// What the hours are entered for.
struct HoursFilter {
    // The company is compared in full, unlike the three fields below.
    QString comp;
    QString classCode;  ///< Each of these three is empty, or what the employee's value begins with.
    QString enumb;
    QString payPeriod;

    bool matches(const Record& employee) const
    {
        // An employee of pay type "I" is left out whatever the filter says. As an empty prefix
        // fits any text, an empty field does not narrow the choice, while class "A" takes in both
        // "A" and "AB".
        return employee[emp::comp] == comp && employee[emp::epaytype] != "I" &&
               employee[emp::enumb].startsWith(enumb) && employee[emp::eclcode].startsWith(classCode) &&
               employee[emp::epayperiod].startsWith(payPeriod);
    }
};

/// A row that pays nothing, as one zeroed by hand, holds no run to a company.
bool isPending(const Record& row)
{
    // Either amount alone is enough. A row with total pay 0 and net pay 25 is still pending, and
    // only one with both at zero is not.
    return !(row[paqtrytd::ttotpay].isZero() && row[paqtrytd::tnetpay].isZero());
}

// Asks whom the hours are for. Given the company of a run still pending, it accepts no other,
// since one pending run may belong to one company only. An empty name leaves the choice free.
class pay_filt : public frm_dialog {
public:
    explicit pay_filt(QString previousCompany)
        : frm_dialog({.caption = "Filter to Enter Payroll Hours", .area = Area::Payroll}),
          previous_(std::move(previousCompany))
    {
        company_.onChange([this] {
            // cCompany is set before the lookups are refreshed, so that they refresh under the new
            // company.
            cCompany = company_.get_validvalue();
            requeryCombox();
        });
    }

    HoursFilter filter() const
    {
        // The values are given in the field order of HoursFilter. Trimming matters: a field of
        // blanks becomes empty and so matches everyone, where a blank left in would be compared as
        // text.
        return {company_.get_validvalue(), classCode_.get_value().trimmed(), employee_.get_validvalue().trimmed(),
                payPeriod_.get_value().trimmed()};
    }

private:
    bool onOk() override
    {
        if (!previous_.isEmpty() && company_.get_validvalue() != previous_) {
            dialogs().warn("Uh Oh, Checks were not printed for Payroll hours entered previously.  You have to print "
                           "checks, update the payroll and then enter hours for another company. Thank you");
            return false;
        }
        // Reached only when the choice is accepted, so a refused company does not get this far.
        get_controlsState();
        return true;
    }

    QString previous_;
    Panel& page_ = body().section("Hours For").remembered();
    lookup::company& company_ = page_.add<lookup::company>().required();
    txt& classCode_ = page_.add<txt>("Class Code").like(emp::eclcode);
    lookup::employee& employee_ = page_.add<lookup::employee>().optional();
    // The letters are the codes that payPeriodName() knows. The blank among them lets the user
    // leave the period open.
    txt& payPeriod_ = page_.add<txt1char>("Pay Period", "WBS M");
};

// Only for the heading; a code outside the four shows as "Unknown" and is not refused.
QString payPeriodName(const QString& code)
{
    if (code == "W") return "Weekly";
    if (code == "B") return "Bi-Weekly";
    if (code == "S") return "Semi-Monthly";
    if (code == "M") return "Monthly";
    return "Unknown";
}

// The form walks through the matching employees, and each goes through three stages: viewing,
// typing hours, correcting amounts. startPay() and calculateTax() lead forward, while save() and
// cancel() lead back to viewing. Changes live in the two records oRecord and employee_ until
// save() writes both.
class pay_enterhours : public frm_data {
public:
    pay_enterhours() : frm_data({.caption = "Payroll - Enter Hours", .area = Area::Payroll, .saveState = true})
    {
        for (const DataButton button : {DataButton::First, DataButton::Prior, DataButton::Next, DataButton::Last})
            addDataButton(button);
        pay_ = &addButton("Pay", [this] { startPay(); });
        pay_->tip("Edit selected posting from current Invoice");
        calculate_ = &addButton("Calculate Tax", [this] { calculateTax(); });
        save_ = &addButton("Save", [this] { save(); });
        cancel_ = &addButton("Cancel", [this] { cancel(); });
        addButton("Close", [this] { closeForm(); }).tip("Close Form").cancels();
        // The form's record must be a pending-run row before the fields are declared, since they
        // are declared on its columns.
        oRecord = pendingRows().blank();
        declareFields();
    }

private:
    using Stage = int;
    // The stage decides which fields and buttons are enabled. Change it through setStage(), as a
    // bare assignment leaves the controls as they were.
    static constexpr Stage viewing = 0, typingHours = 1, correcting = 2;

    Record& pending() { return oRecord; }

    void declareFields()
    {
        Panel& heading = body().row();
        employeeLine_ = &heading.heading({});
        classLine_ = &heading.note({});
        payLine_ = &heading.note({});

        Panel& top = body().row();
        // These fields show the amounts standing in the employee's own record, for comparison.
        // They are read-only, and the amounts that can be corrected are those of the pending row
        // further down.
        Panel& standing = top.section(" Pay/Deductions ");
        for (int n = 1; n <= 5; ++n)
            standing.add<txtnumeric>(caption(deductionCaption(n))).bind(employee_, emp::eded[n]).readOnly();
        // Fields gathered in this list are hidden by onInit() when the installation does not use
        // pre-tax deductions.
        preTaxOnly_
            << &standing.add<txtnumeric>(caption(install::heddedpre1)).bind(employee_, emp::ededpre1).readOnly();
        preTaxOnly_
            << &standing.add<txtnumeric>(caption(install::hedreimb1)).bind(employee_, emp::reimburs1).readOnly();

        Panel& hours = top.section("  Enter Hours ");
        // Every field made here refuses negative values and joins inputs_, which setStage()
        // enables only while hours are typed.
        const auto input = [&](const QString& label, const Column<Decimal>& column) -> txtnumeric& {
            txtnumeric& field = hours.add<txtnumeric>(label, column).canBeNegative(false);
            inputs_ << &field;
            return field;
        };
        input("Regular Hrs", paqtrytd::treghrs);
        input("Overtime Hrs", paqtrytd::tovrhrs);
        input("Vacation Hrs", paqtrytd::tvachrs).onValid([this] {
            return hasLeave(paqtrytd::tvachrs, emp::evacbal, "Vacation");
        });
        input("Holiday Hrs", paqtrytd::tholhrs);
        input("Sick Hrs", paqtrytd::tsichrs).onValid([this] {
            return hasLeave(paqtrytd::tsichrs, emp::esicbal, "Sick");
        });
        // Other pay and the two special deductions also have a field among the amounts below, on
        // the same columns. What is typed here can therefore still be corrected after the
        // calculation.
        input("Other Pay", paqtrytd::tothpay);
        input(caption(install::hedspded1), paqtrytd::tspded1);
        input(caption(install::hedspded2), paqtrytd::tspded2);
        // Relies on Regular Hrs being the first input declared; startPay() puts the focus there.
        regularHours_ = inputs_.front();
        // Beside what is typed, so that the net pay is in sight as the amounts are corrected below.
        Panel& totals = top.section(" Totals ");
        // Not part of amounts_, as it is a result and never typed. retotal() has to refresh it
        // separately for that reason.
        netPay_ = &totals.add<txtnumeric>("Net Pay", paqtrytd::tnetpay).readOnly();
        netPay_->bTabStop = false;

        Panel& amounts = body().row();
        Panel& pay = amounts.section(" Pay ");
        // The first element spells out std::pair because the type of the braced ones after it is
        // deduced from it.
        for (const auto& [label, column] : {std::pair("Regular Pay", &paqtrytd::tregpay),
                                            {"Overtime Pay", &paqtrytd::tovrpay},
                                            {"Vacation Pay", &paqtrytd::tvacpay},
                                            {"Holiday Pay", &paqtrytd::tholpay},
                                            {"Sick Pay", &paqtrytd::tsicpay},
                                            {"Other Pay", &paqtrytd::tothpay}})
            amount(pay, label, *column);
        // Relies on Regular Pay being the first amount declared, as calculateTax() moves the focus
        // to it.
        regularPay_ = amounts_.front();
        Panel& taxes = amounts.section(" Taxes ");
        for (const auto& [label, column] : {std::pair("Total Fed Tax", &paqtrytd::tfedtax),
                                            {"Fica Tax", &paqtrytd::tempfica},
                                            {"Comp Fica", &paqtrytd::tcomfica},
                                            {"Medicare Tax", &paqtrytd::tempmed},
                                            {"Comp Medi", &paqtrytd::tcommed}})
            amount(taxes, label, *column);
        Panel& deductions = amounts.section(" Deductions ");
        for (int n = 1; n <= 5; ++n) {
            txtnumeric& field = amount(deductions, caption(deductionCaption(n)), paqtrytd::tded[n]);
            // Kept apart because an installation switch can bar this one deduction from being
            // edited.
            if (n == 5) deduction5_ = &field;
        }
        preTaxOnly_ << &amount(deductions, caption(install::heddedpre1), paqtrytd::tdedpre1);
        preTaxOnly_ << &amount(deductions, caption(install::heddedpre2), paqtrytd::tdedpre2);
        amount(deductions, caption(install::hedspded1), paqtrytd::tspded1);
        amount(deductions, caption(install::hedspded2), paqtrytd::tspded2);
        reimbursement_ = &amounts.section(" Reimbursement ");
        amount(*reimbursement_, caption(install::hedreimb1), paqtrytd::treimbrs1);
    }

    // Makes a field for the correcting stage. Any change in it recalculates the totals at once, so
    // net pay follows each correction.
    txtnumeric& amount(Panel& panel, const QString& label, const Column<Decimal>& column)
    {
        txtnumeric& field = panel.add<txtnumeric>(label, column);
        field.onChange([this] { retotal(); });
        amounts_ << &field;
        return field;
    }

    const Column<QString>& deductionCaption(int n) const
    {
        // The deductions are numbered from 1 and the array from 0, so n = 5 reads index 4. With n
        // = 0 the index wraps to a huge value, and at() throws instead of reading outside the
        // array.
        static const std::array<const Column<QString>*, 5> captions{
            &install::hedded1, &install::hedded2, &install::hedded3, &install::hedded4, &install::hedded5};
        return *captions.at(static_cast<size_t>(n - 1));
    }
    QString caption(const Column<QString>& column) const { return settings_[column].trimmed(); }

    bool onInit() override
    {
        // The waiting postings are settled before the user is asked for a filter, and a refusal at
        // either point keeps the form from opening.
        if (!takePostings()) return false;
        QString previous;
        // The scan runs to the end, but the first row that pays something fixes the company. Rows
        // zeroed by hand are passed over, so they do not tie the user to their company.
        session().table(paqtrytd::table).scan(paqtrytd::tag::paqtrytd, {}, {}, [&](const Record& row) {
            if (previous.isEmpty() && isPending(row)) previous = row[paqtrytd::tcomp];
        });
        pay_filt dialog(previous);
        if (!dialog.run()) return false;
        filter_ = dialog.filter();

        // Both ends of the range are the company, so only its employees are read. Their order in
        // the index becomes the order of First, Prior, Next and Last.
        employees_.scan(emp::tag::emp, {filter_.comp}, {filter_.comp}, [&](const Record& row) {
            if (filter_.matches(row)) matching_.push_back(row);
        });
        // An empty list must end here, because showEmployee(0) below takes the first element
        // without testing.
        if (matching_.empty()) {
            dialogs().inform("No Employee found for specified conditions");
            return false;
        }
        if (!usesPreTax()) {
            for (Control* field : preTaxOnly_) field->hide();
            // The whole section is hidden through its parent, not just the field inside it.
            reimbursement_->parentWidget()->hide();
        }
        cCompany = filter_.comp;
        companies_.goPrimaryKey({cCompany});
        // The same employee filter serves as both ends of the range. These are the shared totals.
        // The withholding does not rest on them but asks yearSoFar() afresh.
        payroll_.updateQtrYtd({.comp = filter_.comp,
                               .begReference = filter_.enumb,
                               .endReference = filter_.enumb,
                               .qtr = b_Employees::getQtr(today()),
                               .year = QString::number(today().year())});
        showEmployee(0);
        return true;
    }

    /// While no checks wait for their update, the run is this form's until it closes.
    bool takePostings()
    {
        held_ = openTablesX(session(), {paytran::table}, "File Paytran.dbf cannot be opened for Exclusive use.");
        // The table could not be had for exclusive use, so there is no telling whether checks
        // wait, and the form does not open.
        if (!held_) return false;
        // With nothing waiting, the hold stays in held_ and no question is asked.
        if (held_->front().count() == 0) return true;
        if (!dialogs().ask("Uh Oh, the last Payroll checks in temporary files were never updated. \n\nClick 'YES' to "
                           "remove the Update data (without update) \n\nClick 'NO' to exit now, and go run the Payroll "
                           "Update.")) {
            // A No gives the table back untouched, so that the update can take it.
            held_.reset();
            return false;
        }
        held_->front().zap();
        held_.reset();
        return true;
    }

    bool usesPreTax() const { return settings_[install::usepreded] == flag::yes; }

    Move moveBy(Step step) override
    {
        // Moving is refused while an employee is being edited, as showEmployee() would read over
        // the unsaved values.
        if (stage_ != viewing) return Move::Refused;
        const int last = static_cast<int>(matching_.size()) - 1;
        // With five employees, last is 4. Next from 3 shows number 4 and already reports the end,
        // while Next from 4 aims at 5 and reports the end without moving. Prior from 0 aims at -1
        // and is stopped in the same way.
        const int target = step == Step::Top ? 0 : step == Step::Bottom ? last : at_ + (step == Step::Next ? 1 : -1);
        if (target < 0) return Move::AtBeginning;
        if (target > last) return Move::AtEnd;
        showEmployee(target);
        return target == 0 ? Move::AtBeginning : target == last ? Move::AtEnd : Move::Moved;
    }

    /// Reads the employee and his pending row afresh.
    void showEmployee(int index)
    {
        at_ = index;
        // matching_ fixes who is in the list and in what order, but its copies date from the
        // opening of the form. The record is therefore looked up again, and the old copy serves
        // only if it is no longer found.
        const QString enumb = matching_[static_cast<size_t>(index)][emp::enumb];
        employee_ =
            employees_.find(emp::tag::emp, {filter_.comp, enumb}).value_or(matching_[static_cast<size_t>(index)]);
        // An employee without a row in this run gets a blank one carrying just his company and
        // number. It exists only in memory until save().
        const std::optional<Record> stored = pendingRows().find(paqtrytd::tag::paqtrytd, {filter_.comp, enumb});
        pending() =
            stored.value_or(pendingRows().blank().set(paqtrytd::tcomp, filter_.comp).set(paqtrytd::tenumb, enumb));
        // save() goes by this to choose between updating the row and appending a new one.
        hasStored_ = stored.has_value();
        bBof = index == 0;
        bEof = index + 1 == static_cast<int>(matching_.size());
        showHeading();
        setStage(viewing);
    }

    void showHeading()
    {
        const QString type = employee_[emp::epaytype];
        const Decimal rate = employee_[emp::ehourrate];
        // A rate of 20 shows as 41,600.00 for type "S", that is 20 times 2080, and as 20.00 for
        // any other type.
        const QString pay = type == "S" ? transform(rate * 2080, "###,###,###.##").trimmed() : rate.toString(2);
        employeeLine_->setText("Employee: " + employee_[emp::enumb] + " - " + employee_[emp::ename].trimmed());
        classLine_->setText("Class - " + employee_[emp::eclcode]);
        payLine_->setText("Pay - " + pay + "/" + payPeriodName(employee_[emp::epayperiod]));
    }

    // The one place where fields and buttons are switched, so that they cannot contradict the
    // stage. In the viewing stage no amount is open, and Pay is the way in.
    void setStage(Stage stage)
    {
        stage_ = stage;
        bEditMode = stage != viewing;
        // The refresh comes first, so that the enabling below has the last word.
        refreshForm();
        for (txtnumeric* field : inputs_) field->enableIt(stage == typingHours);
        for (txtnumeric* field : amounts_) field->enableIt(stage == correcting);
        // Must follow the loop over amounts_, which would otherwise open the field again.
        if (!usesDeduction5()) deduction5_->enableIt(false);
        pay_->enableIt(stage == viewing);
        calculate_->enableIt(stage == typingHours);
        save_->enableIt(stage == correcting);
        cancel_->enableIt(stage != viewing);
    }

    bool usesDeduction5() const { return settings_[install::useded5] == flag::yes; }

    void startPay()
    {
        setStage(typingHours);
        regularHours_->mySetFocus();
    }

    bool hasLeave(const Column<Decimal>& hours, const Column<int>& balance, const QString& kind)
    {
        // Using up the balance exactly is allowed: with 16 hours left, 16 pass and 16.5 are
        // refused. Zero hours pass on a balance of zero.
        if (pending()[hours] <= employee_[balance]) return true;
        dialogs().warn("This employee has only " + QString::number(employee_[balance]) + " " + kind + " hours left.");
        return false;
    }

    void calculateTax()
    {
        // Nothing is calculated on hours that fail their checks, among them the vacation and sick
        // balances.
        if (!validateInput()) return;
        // The calculation is given everything it works on as values: the employee's settings, the
        // hours, the year so far, the tax table and the switches.
        const PayrollSwitches switches = PayrollSwitches::of(settings_);
        const PaySettings paid = PaySettings::of(employee_);
        const HoursEntered hours = HoursEntered::of(pending());
        const YearSoFar year = yearSoFar();
        const TaxTable table = TaxTable::of(session().table(paytax::table).read(1));
        try {
            // The qualifier is needed because this method has the same name and would otherwise
            // hide the free function.
            const TaxCalculation result = talvo::calculateTax({paid, hours, year, table, switches});
            // On a refusal the earnings worked out are still shown, though not the taxes. The
            // stage remains that of typing hours, so the user can change them and calculate again,
            // and Save stays closed.
            if (!result.ok()) {
                const PayCheck& pay = result.pay;
                using namespace paqtrytd;
                pending().set(tregpay, pay.regularPay).set(tovrpay, pay.overtimePay).set(tvacpay, pay.vacationPay);
                pending().set(tholpay, pay.holidayPay).set(tsicpay, pay.sickPay).set(tothpay, pay.otherPay);
                pending().set(ttotpay, pay.totalPay);
                refreshForm();
                return dialogs().warn(result.refusal);
            }
            // Taxes and deductions reach the pending row only here, once the result is known to be
            // good.
            result.pay.writeTo(pending(), switches);
        } catch (const Error& failure) {
            // An error thrown on the way is shown as a warning, and the hours typed remain open
            // for another try.
            return dialogs().warn(failure.message());
        }
        // Changes the record in memory only. If the user cancels, showEmployee() reads the stored
        // employee again and this is dropped.
        copyToEmployee();
        setStage(correcting);
        regularPay_->mySetFocus();
    }

    /// The checks are of the working date's year, and are withheld on all of that year that the ledger holds now,
    /// also what is dated after the working date's quarter; a report run meanwhile may have rebuilt the shared
    /// totals for another period. The check run dates no check in another year.
    YearSoFar yearSoFar() { return payroll_.yearSoFar(filter_.comp, employee_[emp::enumb], today().year()); }

    /// The employee keeps the hours and pay last entered.
    void copyToEmployee()
    {
        using namespace paqtrytd;
        // save() calls this a second time, as amounts such as net pay may have been corrected
        // since the calculation.
        employee_.set(emp::ereghrs, pending()[treghrs]).set(emp::eovrhrs, pending()[tovrhrs]);
        employee_.set(emp::evachrs, pending()[tvachrs]).set(emp::eholhrs, pending()[tholhrs]);
        employee_.set(emp::esichrs, pending()[tsichrs]).set(emp::enetpay, pending()[tnetpay]);
        employee_.set(emp::espded1, pending()[tspded1]).set(emp::espded2, pending()[tspded2]);
        employee_.set(emp::eothpay, pending()[tothpay]);
    }

    void retotal()
    {
        const PayrollSwitches switches = PayrollSwitches::of(settings_);
        // The row is taken into a PayCheck, totalled there and written back, so the rules for the
        // totals lie in one function and not in this form.
        PayCheck pay = PayCheck::of(pending());
        // Qualified because the method itself is called retotal().
        talvo::retotal(pay, switches);
        pay.writeTo(pending(), switches);
        netPay_->refresh();
        // Totalling may alter more than the field that was changed, so each amount is shown again.
        for (txtnumeric* field : amounts_) field->refresh();
    }

    void save() override
    {
        if (!validateInput()) return;
        // A net pay of zero is accepted: zeroing a row is how an employee is taken out of the run,
        // and isPending() then passes over it.
        if (pending()[paqtrytd::tnetpay] < 0)
            return dialogs().warn("Net Pay Cannot be a negative number.  Zero all values and Save or select Cancel");
        retotal();
        // The taxable wages are worked out here and not in calculateTax(), because a correction
        // may have changed the total pay they depend on. They also use the year so far, read
        // afresh.
        const PayrollSwitches switches = PayrollSwitches::of(settings_);
        const YearSoFar year = yearSoFar();
        const TaxableWages wages = taxableWages(pending()[paqtrytd::ttotpay], PaySettings::of(employee_), year,
                                                TaxTable::of(session().table(paytax::table).read(1)), switches);
        pending().set(paqtrytd::tempfiwag, wages.socialSecurity).set(paqtrytd::tempmewag, wages.medicare);
        copyToEmployee();

        // The employee and his pending row are written in one transaction, so that his record
        // never shows hours that the run does not have, or the reverse.
        Transaction saving{session()};
        Table employees = employees_;
        employees.update(employee_);
        Table rows = pendingRows();
        // A second save of the same employee must update his row, since appending again would pay
        // him twice. The appended record is taken back into pending(), so that a later update
        // works on the stored row.
        if (hasStored_)
            rows.update(pending());
        else
            pending() = rows.append(pending());
        saving.commit();
        // Set only after the commit: if the writing fails before it, the row still counts as not
        // stored.
        hasStored_ = true;
        setStage(viewing);
    }

    // Undoes the edit by reading employee and pending row again, which also returns the form to
    // viewing.
    void cancel() override { showEmployee(at_); }

    void closeForm()
    {
        // The question comes only once the pay has been calculated, with No as its default. Hours
        // merely typed are given up without asking.
        if (stage_ == correcting &&
            !dialogs().ask("Hours and Pay have not been saved.  Are you sure you want to close this form?", Answer::No))
            return;
        // The edit is marked as over before close(), so that the form does not close in the middle
        // of one.
        stage_ = viewing;
        bEditMode = false;
        close();
    }

    Table pendingRows() { return session().table(paqtrytd::table); }

    Employees& payroll_ = addBizObj<Employees>();
    Companys& companies_ = addBizObj<Companys>();
    // Must be declared before employee_, whose initializer takes a blank record from it.
    Table employees_ = session().table(emp::table);
    // Read once while the form is built, since the captions are needed as the fields are declared.
    // A change of settings shows when the form is opened again.
    Record settings_ = session().table(install::table).read(1);
    Record employee_ = employees_.blank();

    HoursFilter filter_;
    std::vector<Record> matching_;
    // The index into matching_ of the employee shown. cancel() uses it to read the same one again.
    int at_ = 0;
    bool hasStored_ = false;
    Stage stage_ = viewing;
    std::optional<std::vector<Table>> held_;

    // The pointers from here on are filled in while the form is constructed, by declareFields() or
    // with the buttons, so they are set before onInit() shows the first employee.
    QLabel* employeeLine_ = nullptr;
    QLabel* classLine_ = nullptr;
    QLabel* payLine_ = nullptr;
    QList<txtnumeric*> inputs_;
    QList<txtnumeric*> amounts_;
    QList<Control*> preTaxOnly_;
    Panel* reimbursement_ = nullptr;
    txtnumeric* regularHours_ = nullptr;
    txtnumeric* regularPay_ = nullptr;
    txtnumeric* deduction5_ = nullptr;
    txtnumeric* netPay_ = nullptr;
    cmd* pay_ = nullptr;
    cmd* calculate_ = nullptr;
    cmd* save_ = nullptr;
    cmd* cancel_ = nullptr;
};

const FormClass<pay_enterhours> form{"pay_enterhours"};

}  // namespace
}  // namespace talvo
