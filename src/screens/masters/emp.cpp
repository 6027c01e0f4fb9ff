// The employees: who they are, how they are paid and what is withheld from them.
#include "books/masters/master_rows.h"
#include "books/mods/m_employees.h"
#include "catalogue/codes.h"
#include "catalogue/install.h"
#include "screens/masters/xtra_conds.h"
#include "ui/templates/file_maint.h"

namespace talvo {
namespace {

/// A salary is typed as a year's pay, and kept as an hourly rate over a year of this many hours.
constexpr int hoursInAYear = 2080;

// The values serve as indexes into innerPages_, so their order must match the order in which the
// constructor creates the two pages.
enum InnerPage { Employee, DirectDeposit };

const QString filingStatusHelp = "M - Married Filing Jointly.\nS - Single or Married Filing Separately.\nH - Head of "
                                 "Household.";
const QString federalExemptHelp = "Federal Tax Exemption will exempt employee from any and all federal tax.  Please "
                                  "see Publication 505 and Publication 919 to see if this applies to you. ";
const QString deduction5Help =
    "If you want to enable this field then go to File->Setup Options->Payroll Features and check Use Deduction "
    "5(Health "
    "Only). \n\nThis new 'Health Only' Box will remain the same as far as how the deduction is used on payroll "
    "deduct.\nThe only difference is it can now be recorded on w-2, box 12 with a code 'DD'. \nPlease see IRS Notices "
    "2010-69, 2010-44 I.R.B.576 and 2011-28 to see if these requirements apply to you!\n\nIf you have any questions, "
    "please call our support line.";

// Edits an employee on two inner pages. The pay rate box is bound to no column: onAfterMyGo turns
// the stored hourly rate into what the user sees, and onBeforeSave turns it back. The form also
// remembers the last employee shown and the last one saved, as a source of defaults for the next
// new one, and it keeps the row of totals in step when an employee is added, deleted or recalled.
class EmployeeFile : public file_maint {
public:
    EmployeeFile()
        : file_maint({.caption = "Employees",
                      .layout = "emp_rept.frx",
                      .duplicate = "The combination of this Company and Employee number has already been entered",
                      .pageAlwaysOpen = true,
                      .area = Area::Payroll})
    {
        declareFilter();
        declareList();
        // The first page must be created before the second, since DirectDeposit is the index of
        // the latter.
        declareEmployee(innerPages_.page("Page 1"));
        declareDirectDeposit(innerPages_.page("Page 2"));
        addNotesButton();
        report<emp_xtra_cond>([this](const Cursor& rows, const emp_xtra_cond& asked) {
            // The report's answers travel as extra columns on the rows. They are added to a copy,
            // because the rows handed in are const, and each row carries the same quarter, year
            // and comment choice.
            Cursor chosen = rows;
            for (Record& row : chosen.widen({view::bprintcom, view::qtr, view::year})) {
                row.set(view::bprintcom, asked.printComment()).set(view::qtr, QString::number(asked.quarter()));
                row.set(view::year, QString::number(asked.year()));
            }
            return employees_.getReport_FileMaint(chosen, cDataCurrentOrder);
        });
    }

private:
    void declareFilter()
    {
        filter().prefix<txt>("Employee Number", emp::enumb).upper();
        filter().anyCase<txt>("Employee Name", emp::ename);
        nextFilterColumn().prefix<txt>("Class Code", emp::eclcode).upper();
        const cbo& payType = filter().panel().add<cbo>(
            " Pay Type ", Choices{{"", "All"}, {"S", "Salary"}, {"H", "Hourly"}, {"I", "Inactive"}});
        // The "All" choice has an empty value, which must become an empty condition; comparing
        // with it would look for employees whose pay type is blank.
        filter().addToFilterExpression(
            [&payType] { return payType.get_value().isEmpty() ? Condition() : emp::epaytype == payType.get_value(); });
    }

    void declareList()
    {
        using namespace emp;
        list().column("Company", comp).thenBy({enumb});
        list().column("Number", enumb).thenBy({ename});
        list().column("Name", ename).thenBy({enumb});
        list().column("Address 1", eadd1).unsorted();
        list().column("Address 2", eadd2).unsorted();
        list().column("City", ecity).unsorted();
        list().column("State", est).unsorted();
        list().column("Zip", ezip).unsorted();
        list().column("Phone", ph).unsorted();
    }

    void declareEmployee(Panel& page)
    {
        Panel& sides = page.row();
        Panel& who = sides.column();
        declareIdentity(who);
        declareDates(who);
        Panel& pay = sides.column();
        declareWithholding(pay);
        declarePay(pay);
        pay.add<chk>("Direct Deposit", emp::directdep).onChange([this] {
            // Ticking the box takes the user on to the bank details. The test of bEditMode keeps
            // the page from jumping when the value changes outside editing, and unticking leaves
            // the page where it is.
            if (bEditMode && oRecord[emp::directdep]) innerPages_.setCurrentIndex(DirectDeposit);
        });
    }

    void declareIdentity(Panel& panel)
    {
        panel.add<lookup::company>("*Company", emp::comp).key();
        panel.add<txt>("*Employee Number", emp::enumb).upper().picture("!!!!!").key();
        panel.add<txt>("Employee Name", emp::ename).editFirst();
        // The first call of heading() during construction, and so the point at which the settings
        // row is read.
        panel.add<txt>(heading(install::hedemp, "Emp Comment"), emp::ecomment);
        panel.add<txt>("Address 1", emp::eadd1);
        panel.add<txt>("Address 2", emp::eadd2);
        panel.add<txt>("City", emp::ecity);
        panel.add<cbostate>("State", emp::est);
        panel.beside().add<txtzip>("ZIP", emp::ezip);
        panel.add<txtphone>("Phone", emp::ph);
    }

    void declareDates(Panel& panel)
    {
        panel.add<txt>("Social Security Number", emp::esocsec).picture("999-99-9999");
        panel.add<date_calendar>("Date of Birth", emp::edob).optional();
        panel.add<date_calendar>("Date Hired", emp::edate).optional();
        // Starts blank, and is kept as a member because it is open only for an inactive employee.
        termination_ = &panel.add<date_calendar>("Date of Termination", emp::etermdate, DefaultDate::None).optional();
    }

    void declareWithholding(Panel& panel)
    {
        panel.add<txt1char>("Filing Status (M/S/H)", emp::emarital, "MSH").required().displayName("Marital Status");
        addHelp(panel, filingStatusHelp);
        // Going by the label, Y in this column means that the two taxes are withheld. The column's
        // name does not tell this, so check the sense before using it elsewhere.
        panel.add<txt1char>("Hold S.S. & Medicare Tax (Y/N)", emp::ealien, "YN")
            .required()
            .displayName("Hold S.S. & Medicare Tax");
        panel.add<txt1char>("Federal Tax \"Exempt\" (Y/N)", emp::fedexempt, "YN")
            .required()
            .displayName("Federal Tax \"Exempt\"");
        addHelp(panel, federalExemptHelp);
        panel.add<txtnumeric>("Exemptions on W-4", emp::eexempts, "99").canBeNegative(false);
        panel.add<txtnumeric>("Additional Fed. Tax to Withhold", emp::eaddfed, "99999999.99");
    }

    void declarePay(Panel& panel)
    {
        panel.add<cbo>("Pay Type", emp::epaytype, Choices{{"S", "Salary"}, {"H", "Hourly"}, {"I", "Inactive"}})
            .onChange([this] { termination_->enableIt(oRecord[emp::epaytype] == "I"); });
        panel.add<cbo>(" Pay Period ", emp::epayperiod,
                       Choices{{"W", "Weekly"}, {"B", "Bi-Weekly"}, {"S", "Semi-Monthly"}, {"M", "Monthly"}});
        // No column is given, because the box shows yearly pay for a salaried employee while
        // ehourrate holds an hourly rate. The figure is read by the pay type that stands at the
        // time of saving.
        rate_ = &panel.add<txtnumeric>("Pay Rate (If Salaried, enter YEARLY Pay)", "99999999.99").editWatch();
        panel.add<txtnumeric>("OverTime Pay Rate (as % of reg. pay)", emp::eovrrate, "99.99");
        panel.add<txt>("Class Code (For Payroll Registers)", emp::eclcode).upper();
        panel.add<txtnumeric>("Vacation Hrs Remaining", emp::evacbal, "9999");
        panel.add<txtnumeric>("Sick Hrs Remaining", emp::esicbal, "9999");
    }

    void declareDeductions(Panel& row)
    {
        // The array counts from 0 and emp::eded from 1, hence the n - 1 below: for n = 2 the
        // caption comes from hedded2, the amount goes to eded[2], and the fallback is "Ded 2".
        const std::array<Column<QString>, 4> captions{install::hedded1, install::hedded2, install::hedded3,
                                                      install::hedded4};
        Panel& standing = row.section(" Deductions ");
        for (int n = 1; n <= 4; ++n)
            standing.add<txtnumeric>(heading(captions[static_cast<size_t>(n - 1)], QString("Ded %1").arg(n)),
                                     emp::eded[n], "99999999.99");
        // Kept apart from the loop because onRefresh has to switch this one by the settings, and
        // because it has a help text and a fallback caption of its own.
        deduction5_ = &standing.add<txtnumeric>(heading(install::hedded5, "HEALTH ONLY"), emp::eded[5], "99999999.99");
        addHelp(standing, deduction5Help);

        Panel& preTax = row.section(" Pre Tax Deduction (Fed only) ");
        preTax1_ = &preTax.add<txtnumeric>(heading(install::heddedpre1, "Pre Tax $"), emp::ededpre1, "99999999.99");
        preTax.note("Reported on W-2 in\nBox 12 with \"D\" code");
        Panel& reimbursement = row.section(" Non Taxable Reimbursement ");
        reimbursement_ =
            &reimbursement.add<txtnumeric>(heading(install::hedreimb1, "Reimburse"), emp::reimburs1, "99999999.99");
        reimbursement.note("Not reported on W-2");
        Panel& preTax2 = row.section(" Pre Tax Ded 2 (on Gross) ");
        // No pointer is kept: unlike pre-tax deduction 1, this field is not switched by the
        // settings.
        preTax2.add<txtnumeric>(heading(install::heddedpre2, "CAF"), emp::ededpre2, "99999999.99");
    }

    void declareDirectDeposit(Panel& page)
    {
        // Whose they are; the fields themselves are on the first page.
        Panel& whose = page.row();
        whose.add<txtlabel>("Employee Name", emp::ename);
        whose.beside().add<txtlabel>("Company", emp::comp);
        whose.beside().add<txtlabel>("Employee Number", emp::enumb);
        declareDeductions(page.row());
        Panel& names = page.section("W-2").row();
        names.add<txt>(" W2 First Name", emp::ew2fname);
        names.beside().add<txt>("Initial", emp::ew2initial).upper();
        names.beside().add<txt>(" W2 Last Name", emp::ew2lname).length(18);
        Panel& bank = page.section("Direct Deposit");
        // The picture is a row of nines as long as the column is wide, so the account number takes
        // digits only and cannot outgrow its column.
        bank.add<txt>("Account Number", emp::eaccnum).picture(QString(emp::eaccnum.width, '9')).optional();
        bank.beside().add<txt>("Account Type", emp::eacctyp).upper();
        bank.beside().add<txt>("ABA Routing Number", emp::abarounum).picture("999999999").optional();
    }

    /// The caption that the payroll settings give, or `fallback` when they give none.
    QString heading(const Column<QString>& caption, const QString& fallback)
    {
        // Trimmed first, so a caption made up of spaces counts as none and gives way to the
        // fallback.
        const QString set = settings()[caption].trimmed();
        return set.isEmpty() ? fallback : set;
    }

    // Reads the settings row on the first call and keeps it for the life of the form, so later
    // changes to the settings show only when the form is opened again. With no row on file, an
    // empty record of the same schema stands in, and callers need not test for it.
    const Record& settings()
    {
        if (!settings_) settings_ = session().table(install::table).first().value_or(Record(install::table.schema()));
        return *settings_;
    }

    bool isSalaried() const { return oRecord[emp::epaytype] == "S"; }

    void onRefresh() override
    {
        // The pre-tax deduction 1, the reimbursement and deduction 5 are used only where the settings turn them on.
        preTax1_->enableIt(settings()[install::usepreded] != flag::no);
        // One setting, usepreded, governs both this and pre-tax deduction 1. The test is against
        // flag::no, so any other value leaves the field open.
        reimbursement_->enableIt(settings()[install::usepreded] != flag::no);
        deduction5_->enableIt(settings()[install::useded5] != flag::no);
        // Needs editing as well as pay type I, so the date stays closed while a record is only
        // being viewed.
        termination_->enableIt(bEditMode && oRecord[emp::epaytype] == "I");
    }

    void onAfterMyGo() override
    {
        const Decimal rate = oRecord[emp::ehourrate];
        // A stored rate of 15 appears as 15 x 2080 = 31200 for a salaried employee, and as 15 for
        // others.
        rate_->set_value(isSalaried() ? rate * hoursInAYear : rate);
        // Read back after the box is filled, so that showing a record does not itself count as a
        // change of rate.
        savedRate_ = rate_->get_value();
        // A record without an employee number is not remembered, so a blank one cannot displace
        // the last real employee as the source for onAfterAdd.
        if (!oRecord[emp::enumb].isEmpty()) shown_ = oRecord;
    }

    // The rate box is bound to no column, so a change in it has to be tested for apart from the
    // base class's check.
    bool onHasDataChanged() override { return rate_->get_value() != savedRate_ || file_maint::onHasDataChanged(); }

    // Fills a new employee with the company, pay type, pay period and rate of the last one saved
    // on this form, or failing that the last one shown. With neither, the record stays as it is.
    void onAfterAdd() override
    {
        const std::optional<Record>& source = saved_ ? saved_ : shown_;
        if (!source) return;
        oRecord.set(emp::comp, (*source)[emp::comp]).set(emp::epaytype, (*source)[emp::epaytype]);
        oRecord.set(emp::epayperiod, (*source)[emp::epayperiod]);
        const Decimal rate = (*source)[emp::ehourrate];
        // The same conversion as in onAfterMyGo, since the source holds an hourly rate and the box
        // expects yearly pay for type S.
        rate_->set_value((*source)[emp::epaytype] == "S" ? rate * hoursInAYear : rate);
        oRecord.set(emp::etermdate, QDate());
    }

    bool onFormValid() override
    {
        // Pay period and pay type are demanded of new employees only; an existing one that lacks
        // them can still be edited and saved.
        if (!bAddMode) return true;
        if (oRecord[emp::epayperiod].isEmpty()) {
            dialogs().warn("Pay Period required.");
            return false;
        }
        if (oRecord[emp::epaytype].isEmpty()) {
            dialogs().warn("Pay Type required.");
            return false;
        }
        return true;
    }

    bool onBeforeSave() override
    {
        const Decimal typed = rate_->get_value();
        // The reverse of onAfterMyGo: a typed 31200 is stored as 31200 / 2080 = 15. The quotient
        // is worked out to the number of decimals that the column holds, since few yearly amounts
        // divide evenly.
        oRecord.set(emp::ehourrate, isSalaried() ? divide(typed, hoursInAYear, emp::ehourrate.decimals) : typed);
        // The name of the notes file is built from the company and employee number, and only for a
        // new employee who has none, so an existing link is not replaced.
        if (bAddMode && oRecord[emp::notes].isEmpty())
            oRecord.set(emp::notes, notesFileName(emp::table, oRecord[emp::comp], oRecord[emp::enumb]));
        return true;
    }

    /// A new employee gets his row of totals with him, in the same transaction.
    void onSave(const Record& stored) override
    {
        if (bAddMode) employees_.qtrYtdAdd(stored);
    }

    // From now on this employee, rather than the one last shown, supplies the defaults in
    // onAfterAdd.
    void onAfterSave() override { saved_ = oRecord; }

    bool onBeforeDelete() override
    {
        // The totals go with the employee, and onBeforeRecall brings them back. A change to one of
        // the two calls needs its match in the other.
        employees_.qtrYtdDelete(oRecord);
        return true;
    }

    bool onBeforeRecall() override
    {
        employees_.qtrYtdRecallDelete(oRecord);
        return true;
    }

    void add() override
    {
        termination_->enableIt(false);
        file_maint::add();
    }

    Employees& employees_ = addBizObj<Employees>();
    date_calendar* termination_ = nullptr;
    txtnumeric* rate_ = nullptr;
    txtnumeric* deduction5_ = nullptr;
    txtnumeric* preTax1_ = nullptr;
    txtnumeric* reimbursement_ = nullptr;
    // Created by its initializer, before the constructor's body runs, because the body adds the
    // pages to it.
    pgf& innerPages_ = page().pages();
    Decimal savedRate_;
    // Empty until settings() is first called; use that method rather than this field.
    std::optional<Record> settings_;
    std::optional<Record> shown_;
    std::optional<Record> saved_;
};

const FormClass<EmployeeFile> form{"emp"};

}  // namespace
}  // namespace talvo
