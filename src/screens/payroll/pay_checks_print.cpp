// Print - Payroll Checks: the entered payroll of one company becomes checks and direct-deposit advices, whose
// postings wait for the update. Its answer is true once a run has come to its end.
#include "base/dates.h"
#include "books/mods/m_employees.h"
#include "books/payroll/payroll_checks.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payreg.h"
#include "catalogue/paytran.h"
#include "data/table_access.h"
#include "output/old_print.h"
#include "ui/forms/check_stock.h"
#include "ui/forms/getchecknumber.h"
#include "ui/printing/window_printers.h"
#include "ui/screen.h"

namespace talvo {
namespace {

/// The first day of the period that a check paid on `today` covers.
QDate periodStart(const QString& payPeriod, QDate today)
{
    // Paid on 20 March, a weekly check starts at 13 March and a bi-weekly one at 6 March.
    if (payPeriod == "W") return today.addDays(-7);
    if (payPeriod == "B") return today.addDays(-14);
    // Up to the 15th the period starts on the 1st, after that on the 15th: 10 March gives 1 March,
    // and 20 March gives 1 + 14, that is 15 March.
    if (payPeriod == "S") return getBegMonth(today).addDays(today.day() <= 15 ? 0 : 14);
    if (payPeriod == "M") return getBegMonth(today);
    // An empty or unknown code counts back 14 days like "B", so a list without employees still
    // gets a date.
    return today.addDays(-14);
}

// onInit() takes the tables and lists the first company with entered pay. Each change of company,
// class or pay period lists afresh, and request() prints the ticked rows. The form stays open
// until a run has come to its end.
class pay_checks_print : public frm_data_print {
public:
    pay_checks_print() : frm_data_print({.caption = "Print - Payroll Checks", .area = Area::Payroll})
    {
        cmdMargin.hide();
        cmdPrintToFile.hide();
        // The answer stays false on every way out but the end of request().
        vRetVal = false;
        company_.onChange([this] { companyChosen(); });
        classCode_.onChange([this] { listChecks(); });
        payPeriod_.onChange([this] { listChecks(); });
        list_.check("Print", view::printCheck);
        list_.column("Already Printed", [](const Record& row) { return row[view::checkPrinted] ? "Yes" : ""; })
            .centered();
        list_.column("Emp Number", paqtrytd::tenumb);
        list_.column("Employee Name", emp::ename);
        list_.column("Check Amount", paqtrytd::tnetpay);
        // Ticks or clears the rows now listed. The grid has to be told, as the rows are changed
        // behind it.
        selectAll_.onChange([this] {
            for (Record& row : list_.rows()) row.set(view::printCheck, selectAll_.get_value());
            list_.rowsChanged();
        });
    }

private:
    bool onInit() override
    {
        const Cursor entered = session().select(paqtrytd::table);
        // Rows that add up to no net pay count the same as no rows at all.
        if (entered.empty() || entered.sum(paqtrytd::tnetpay).isZero()) {
            dialogs().warn("Payroll hours have not been entered.");
            return false;
        }
        // The tables are taken before the waiting postings are counted, so that no other
        // workstation can add to them between the count and the removal.
        if (!holdTables()) return false;
        if (session().table(paytran::table).count() > 0 &&
            !dialogs().ask("Uh Oh, some printed payroll checks in temporary files were never updated.  You have two "
                           "options.\n\n1.) Click the YES button to remove the Update data WITHOUT UPDATE and continue "
                           "on to Print checks.\n\n2.) Click the NO button to exit now and run the payroll Update.\n\n"
                           "Would you like to continue?"))
            return false;
        session().table(paytran::table).zap();
        // The entry with the lowest index key names the company to start with. Dereferencing it
        // relies on the test for an empty table above.
        const std::optional<Record> first = session().table(paqtrytd::table).first(paqtrytd::tag::paqtrytd);
        company_.set_value((*first)[paqtrytd::tcomp]);
        // Called outright, so the listing does not depend on set_value() raising a change. Should
        // it raise one, the second call finds the company already listed and returns.
        companyChosen();
        return true;
    }

    void companyChosen()
    {
        // Choosing the same company again must not rebuild the list, which would drop the user's
        // ticks.
        if (company_.get_validvalue() == listed_) return;
        cCompany = company_.get_validvalue();
        requeryCombox();
        classCode_.fill();
        listChecks();
    }

    /// They stay held until the form goes, so that no other workstation prints or updates meanwhile.
    bool holdTables()
    {
        register_ = openTablesX(session(), {payreg::table}, "File Payreg.dbf cannot be opened for Exclusive use.");
        if (!register_) return false;
        postings_ = openTablesX(session(), {paytran::table}, "File PayTran.dbf cannot be opened for Exclusive use.");
        return postings_.has_value();
    }

    void listChecks()
    {
        // The company is remembered as listed, and the run later prints for this value, so that
        // rows and company cannot part.
        listed_ = company_.get_validvalue();
        // Starts without a condition and gains one for each filter that is filled in. With both
        // left empty, every ready employee of the company is listed.
        Condition chosen;
        if (!classCode_.get_value().isEmpty()) chosen = chosen && emp::eclcode == classCode_.get_value();
        if (!payPeriod_.get_value().isEmpty()) chosen = chosen && emp::epayperiod == payPeriod_.get_value();
        list_.setRows(employees_.getReadyToPrintChecks(listed_, chosen));
        selectAll_.set_value(false);
        // The first employee listed stands for the whole list. Without rows the period stays empty
        // and periodStart() uses its fallback.
        QString payPeriod;
        if (!list_.rows().empty()) {
            const auto employee =
                session().table(emp::table).find(emp::tag::emp, {listed_, list_.rows()[0][paqtrytd::tenumb]});
            if (employee) payPeriod = (*employee)[emp::epayperiod];
        }
        // Any relisting proposes the date anew and overwrites one that the user had typed.
        begDate_.set_value(periodStart(payPeriod, today()));
    }

    void request(ReportMode mode) override
    {
        if (!validateInput()) return;
        if (!list_.rows().find(view::printCheck == true))
            return dialogs().inform("Please select Employee(s) to print for.");
        const QDate checkDate = checkDate_.get_value();
        // An empty string means that the year is accepted. Otherwise the text is the warning, and
        // the focus goes back to the date.
        if (const QString refusal = checkYearRefusal(checkDate, today().year()); !refusal.isEmpty()) {
            checkDate_.mySetFocus();
            return dialogs().warn(refusal);
        }

        // The choices are gathered once, before the loop, so that a repeated printing uses the
        // same dates, account and stock.
        const PayrollCheckRun run{.stock = checkStock(stock_),
                                  .company = listed_,
                                  .checkDate = checkDate_.get_value(),
                                  .begDate = begDate_.get_value(),
                                  .endDate = endDate_.get_value(),
                                  .glChecking = account_.get_validvalue(),
                                  .classCode = classCode_.get_value(),
                                  .payPeriod = payPeriod_.get_value(),
                                  .getCheckNumber = getCheckNumber};
        // Each pass is a complete run. It repeats as long as paychk() asks to print again, and
        // leaves by break when the run is done or by return when nothing was printed.
        for (;;) {
            // Rows that an abandoned run wrote must never be posted.
            session().table(paytran::table).zap();
            // The stubs show the year so far as the ledger has it now, up to the end of the checks' quarter.
            const Cursor year = employees_.updateQtrYtd(
                {.comp = listed_, .qtr = b_Employees::getQtr(checkDate), .year = QString::number(checkDate.year())});
            WindowPrinters printers{this, "Payroll Checks"};
            OldPrint oprint{session(), printers, mode == ReportMode::View ? OutputKind::Display : OutputKind::Printer};
            const CheckRunResult result = paychk(oprint, run, list_.rows(), year);
            // The run works on the grid's own rows, so the grid is redrawn to show what it changed
            // in them.
            list_.rowsChanged();
            get_controlsState();
            // Nothing came out, so the form stays open with its answer still false.
            if (!result.bDidPrint) return company_.mySetFocus();
            if (!result.bPrintAgain) break;
        }
        vRetVal = true;
        close();
    }

    Employees& employees_ = addBizObj<Employees>();
    // These members create their controls as they are initialized, so the order of declaration is
    // the order on the form.
    Panel& choice_ = body().section("Print checks for");
    lookup::company& company_ = choice_.add<lookup::company>();
    employee_classcode& classCode_ = choice_.add<employee_classcode>();
    employee_payperiod& payPeriod_ = choice_.add<employee_payperiod>();
    date_calendar& checkDate_ = choice_.add<date_calendar>("Check Date").required();
    date_calendar& begDate_ = choice_.add<date_calendar>("Begininning Date to print on checks").required();
    date_calendar& endDate_ = choice_.add<date_calendar>("Ending Date to print on checks").required();
    lookup::gl& account_ = choice_.add<lookup::gl>("Checking G/L Account").required();
    opt& stock_ = addCheckStock(body());
    chk& selectAll_ = body().add<chk>("Select All");
    Grid& list_ = body().grid("Employees");
    // The two holds last as long as these members, so they must not be turned into locals of
    // holdTables().
    std::optional<std::vector<Table>> register_;
    std::optional<std::vector<Table>> postings_;
    // Starts as something other than blank, so that the first companyChosen() is not taken for a
    // repeat.
    QString listed_ = "x";  // The company.
};

const FormClass<pay_checks_print> form{"pay_checks_print"};

}  // namespace
}  // namespace talvo
