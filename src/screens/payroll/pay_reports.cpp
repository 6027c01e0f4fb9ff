// The payroll reports of one company: the register of the run in preparation, the year-end report with its Form 940,
// and the quarterly reports with the Form 941 and its Schedule B. Each rebuilds the year's totals first, and the
// forms that a report leads to are worked out from the very rows that it printed.
#include "books/mods/m_companys.h"
#include "books/mods/m_employees.h"
#include "books/payroll/federal_form_files.h"
#include "books/payroll/federal_forms.h"
#include "catalogue/emp.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/qtrytd.h"
#include "ui/screen.h"

#include <QFileInfo>

namespace talvo {
namespace {

/// What the four forms share: company, employee, class and pay period, the report date and the year.
class pay_report : public app_frm_data_print {
public:
    // What a derived form passes up to set itself apart. With both flags left false, the form
    // filters on the qtrytd fields and covers a whole year.
    struct Shape {
        QString caption;
        QString layout;
        bool onRegister = false;  ///< Its rows are those of the run in preparation.
        bool quarterly = false;
    };

    // Each initialiser adds its control to the page or the filter, and members are initialised in
    // the order of their declaration below, so moving a field there rearranges the form. The
    // quarter has to come before the year, which is placed beside it on quarterly forms.
    explicit pay_report(const Shape& shape)
        : app_frm_data_print({.caption = shape.caption, .area = Area::Payroll, .layout = shape.layout}), shape_(shape),
          company_(filter().exact<lookup::company>(shape.onRegister ? paqtrytd::tcomp : qtrytd::comp)),
          employee_(filter().exact<lookup::employee>(shape.onRegister ? paqtrytd::tenumb : qtrytd::enumb)),
          classCode_(filter().exact<employee_classcode>(emp::eclcode)),
          payPeriod_(filter().exact<employee_payperiod>(emp::epayperiod)),
          reportDate_(page().add<date_calendar>("Report Date").initially(today()).remembered(false)),
          quarter_(shape.quarterly ? &page().add<employee_qtr>("Quarter/Year").remembered(false) : nullptr),
          year_((shape.quarterly ? page().beside().add<txt>("", 4) : page().add<txt>("Year", 4))
                    .picture("9999")
                    .initially(QString::number(today().year()))
                    .remembered(false))
    {
        employee_.remembered();
        company_.onChange([this] {
            const QString chosen = company_.value().text();
            if (std::exchange(savedCompany_, chosen) == chosen) return;
            classCode_.fill();
        });
    }

protected:
    PayrollSelection selection() const
    {
        // Handed to the form routines along with the rebuilt rows, so that a Form 940 or 941 is
        // held to the same company, employee, pay period and class as the report.
        return {.comp = company_.value().text(),
                .enumb = employee_.value().text(),
                .payPeriod = payPeriod_.get_value(),
                .classCode = classCode_.get_value()};
    }

    // An empty year gives 0, which quarterEnd() replaces with the current year.
    int year() const { return year_.get_value().trimmed().toInt(); }
    QString quarter() const { return quarter_ ? quarter_->get_value() : QString("0"); }

    /// The totals of the period for the company and the chosen employee.
    Cursor rebuild(const QString& qtr)
    {
        // The one chosen employee is both ends of the range. The result is kept as well as
        // returned, because the forms are made from it after the report has run.
        rebuilt_ = employees_.updateQtrYtd({.comp = company_.value().text(),
                                            .begReference = employee_.value().text(),
                                            .endReference = employee_.value().text(),
                                            .qtr = qtr,
                                            .year = year_.get_value().trimmed()});
        return rebuilt_;
    }

    /// The Form 941 and Schedule B of the quarter from the rows just printed.
    void quarterlyRun()
    {
        // Needs rebuild() to have run for this same quarter, which onGetReportCursor() sees to in
        // both quarterly forms.
        const QuarterFiles files =
            payeoq_941(session(), rebuilt_, {.selection = selection(), .quarter = quarter().toInt(), .year = year()});
        // An empty name means that no Form 941 was written, and then no message appears.
        if (!files.form941.isEmpty()) tellSaved({files.form941, files.scheduleB});
    }

    /// Where the forms just written lie: among the books, or, where these may only be read, in a folder of the
    /// user's own. `names` are the Form 941 and its Schedule B, or the Form 940.
    void tellSaved(const QStringList& names)
    {
        // The number of names tells the forms apart: one is the Form 940, two are the Form 941
        // with its Schedule B. The list must not be empty, since its first entry is read below.
        const bool quarterly = names.size() > 1;
        const QString forms = quarterly ? "the Form 941 and its Schedule B have" : "the Form 940 has";
        const QString them = quarterly ? "them" : "it";
        const FormFolders folders(session());
        // The phrase starts in lower case to suit the other message, so its first letter is raised
        // here: "the Form 940 has" becomes "The Form 940 has been saved as ...".
        if (!folders.writesApart())
            return dialogs().inform(forms.left(1).toUpper() + forms.mid(1) + " been saved as " + names.join(" and ") +
                                    ". View " + them + " from Add-Ons, Reports/Forms, Federal Payroll Reports/Forms.");
        // The folder is taken from the first name alone, so the names of one call have to lie
        // together.
        dialogs().inform("These books may only be read, so " + forms + " been written as " + names.join(" and ") +
                         " to " + QFileInfo(folders.writtenPath(names[0])).path() +
                         ", a folder of your own that is removed as the program closes; nothing is saved among the "
                         "books. Open " +
                         them + " from there with your PDF reader.");
    }

    void setVariables(ReportManager& manager)
    {
        manager.set("ReportDate", reportDate_.get_value()).set("Year", year_.get_value().trimmed());
        if (quarter_) manager.set("Qtr", quarter_->get_valueFullText());
    }

    const Shape shape_;
    Employees& employees_ = addBizObj<Employees>();
    [[maybe_unused]] Companys& companies_ = addBizObj<Companys>();
    lookup::company& company_;
    lookup::employee& employee_;
    employee_classcode& classCode_;
    employee_payperiod& payPeriod_;
    date_calendar& reportDate_;
    // Null on forms that are not quarterly. quarter() and setVariables() test it; the wages form
    // uses it directly because its shape sets quarterly.
    employee_qtr* quarter_;
    txt& year_;
    // The totals behind the latest report, replaced by each rebuild().
    Cursor rebuilt_;

private:
    // Differs from an empty company code, so the first change fills the class list even when no
    // company is chosen.
    QString savedCompany_ = "x";
};

// Prints the register from one of two reports, depending on whether the year entered is the
// current one. It leads to no tax form.
class pay_report_register : public pay_report {
public:
    pay_report_register()
        : pay_report({.caption = "Print - Employee Payroll Register", .layout = "Pay_Register.frx", .onRegister = true})
    {
        year_.required().displayName("Year format (YYYY)");
    }

private:
    Cursor onGetReportCursor(ReportManager& manager) override
    {
        manager.set("ReportDate", reportDate_.get_value());
        // In May 2024, for example, the year 2024 rebuilds the quarter that holds today's date,
        // while 2023 rebuilds the whole year with "0" and goes to the past-year report. Any year
        // but the current one takes the second way.
        const bool thisYear = year() == today().year();
        const Cursor rows = rebuild(thisYear ? b_Employees::getQtr(today()) : QString("0"));
        return thisYear ? employees_.getReport_Register(rows, filter().createExpr())
                        : employees_.getReport_RegisterPastYear(rows, filter().createExpr());
    }
};

// Prints the year's wages and taxes in one of two layouts, then writes the Form 940 data from the
// same totals if that box is ticked.
class pay_report_eoy : public pay_report {
public:
    pay_report_eoy() : pay_report({.caption = "Print - Employee Payroll Year End Report", .layout = "Pay_EOY.frx"})
    {
        report_.options({"Standard EOY Report", "940 Report"});
    }

private:
    Cursor onGetReportCursor(ReportManager& manager) override
    {
        // Chosen anew for each report, so that switching the option between two runs takes effect.
        cReportName = report_.get_value() == 2 ? "pay_940.frx" : "Pay_EOY.frx";
        setVariables(manager);
        return employees_.getReport_WagesTaxes(rebuild("0"), "YTD", filter().createExpr());
    }

    void onAfterReportIt() override
    {
        // The tick alone decides; the 940 data can be generated after the standard layout too.
        if (!generate940_.get_value()) return;
        const QString name = payeoy_940(session(), rebuilt_, {.selection = selection(), .year = year()});
        if (!name.isEmpty()) tellSaved({name});
    }

    opt& report_ = page().add<opt>("Report");
    chk& generate940_ = page().add<chk>("Generate 940 Data");
};

// Prints one quarter's wages and taxes, then makes the Form 941 and Schedule B from the totals
// that the report rebuilt.
class pay_report_eoq : public pay_report {
public:
    pay_report_eoq()
        : pay_report(
              {.caption = "Print - Employee Payroll Quarterly Report", .layout = "Pay_EOQ.frx", .quarterly = true})
    {
    }

private:
    Cursor onGetReportCursor(ReportManager& manager) override
    {
        setVariables(manager);
        return employees_.getReport_WagesTaxes(rebuild(quarter()), "QTR", filter().createExpr());
    }

    void onAfterReportIt() override
    {
        // Without this test, a report that was not printed would write the forms as well.
        if (bDidPrint) quarterlyRun();
    }
};

// Prints the quarter's wages or its taxes, and with the tax report can post FUTA and SUTA to the
// G/L. Three things govern the posting box: the report chosen, whether this opening has posted
// already, and the tick itself, which in turn opens the date.
class pay_report_eoqwages : public pay_report {
public:
    pay_report_eoqwages()
        : pay_report({.caption = "Print - Employee Payroll Quarterly Wages/Taxes",
                      .layout = "Pay_QtrWages.frx",
                      .quarterly = true})
    {
        report_.options({"Wage Report", "Tax Report"});
        report_.onChange([this] {
            const bool taxes = report_.get_value() == 2;
            // The tick is cleared before the box is disabled; otherwise a tick made for the tax
            // report would still post after a wage report.
            if (!taxes) updateFutaSuta_.set_value(false);
            updateFutaSuta_.enableIt(taxes && !posted_);
            tranDate_.enableIt(updateFutaSuta_.get_value());
        });
        updateFutaSuta_.onChange([this] { tranDate_.enableIt(updateFutaSuta_.get_value()); });
        // A new quarter or year replaces the posting date, including one typed by hand.
        quarter_->onChange([this] { tranDate_.set_value(quarterEnd()); });
        year_.onChange([this] { tranDate_.set_value(quarterEnd()); });
    }

private:
    void onAfterFormCreated() override
    {
        // The box starts disabled and opens when the tax report is chosen.
        updateFutaSuta_.enableIt(false);
        tranDate_.enableIt(false);
        tranDate_.set_value(quarterEnd());
    }

    QDate quarterEnd() const
    {
        // An empty or unreadable quarter converts to 0 and counts as the first.
        const int q = std::clamp(quarter().toInt(), 1, 4);
        // Takes the first day of the quarter's last month, goes a month on and a day back, which
        // spares a table of month lengths: quarter 2 gives June 1, then July 1, then June 30.
        return QDate(year() > 0 ? year() : today().year(), 3 * q, 1).addMonths(1).addDays(-1);
    }

    Cursor onGetReportCursor(ReportManager& manager) override
    {
        cReportName = report_.get_value() == 2 ? "Pay_QtrTaxes.frx" : "Pay_QtrWages.frx";
        setVariables(manager);
        manager.set("UpFutaSuta", updateFutaSuta_.get_value());
        // Kept so that the posting uses the rows of this report and does not query them again.
        wagesTaxes_ = employees_.getReport_WagesTaxes(rebuild(quarter()), "QTR", filter().createExpr());
        return wagesTaxes_;
    }

    void onAfterReportIt() override
    {
        // A refused or empty posting does not hold back the Form 941, which follows either way.
        if (updateFutaSuta_.get_value()) postFutaSuta();
        quarterlyRun();
    }

    /// Once for each opening of the form, and for the whole company alone: a second View or Print would post the
    /// taxes again, and a report of part of the company would post part of them.
    void postFutaSuta()
    {
        // Cleared before any of the returns below, so whatever the outcome, the next report posts
        // nothing unless the box is ticked again.
        updateFutaSuta_.set_value(false);
        tranDate_.enableIt(false);
        if (selection().isPartial()) {
            dialogs().warn("The FUTA and SUTA taxes are posted for the whole company only. Clear the Employee, Class "
                           "Code and Pay Period, and post them again.");
            // posted_ is still false here, so the user can clear the selection, tick the box again
            // and post.
            return;
        }
        const bool posted = employees_.updateFutaSutaToTran(wagesTaxes_, tranDate_.get_value());
        // Set even when the taxes come to nothing. Choosing another quarter does not reset it, so
        // posting a second quarter takes a new opening of the form.
        posted_ = true;
        updateFutaSuta_.enableIt(false);
        if (!posted) {
            dialogs().inform("The quarter's FUTA and SUTA taxes come to nothing, so nothing was posted to the G/L.");
            return;
        }
        dialogs().inform("The quarter's FUTA and SUTA taxes have been posted to the G/L on " +
                         tranDate_.get_value().toString("MM/dd/yyyy") + ".");
    }

    opt& report_ = page().add<opt>("Report");
    chk& updateFutaSuta_ = page().add<chk>("Update GL for FUTA/SUTA Tax").remembered(false);
    date_calendar& tranDate_ = page().add<date_calendar>("Tran Date for Update").remembered(false);
    // The report's rows, which the posting reads; the Form 941 works from rebuilt_ instead.
    Cursor wagesTaxes_;
    // Keeps the report option's handler from enabling the posting box again.
    bool posted_ = false;
};

const FormClass<pay_report_register> registerForm{"pay_report_register"};
const FormClass<pay_report_eoy> yearForm{"pay_report_eoy"};
const FormClass<pay_report_eoq> quarterForm{"pay_report_eoq"};
const FormClass<pay_report_eoqwages> wagesForm{"pay_report_eoqwages"};

}  // namespace
}  // namespace talvo
