// A pay run of the large books' 200 employees, and the rebuild of their year-to-date figures that every payroll form
// and report begins with.
#include "bench/large_books.h"
#include "bench/measure.h"
#include "books/mods/m_employees.h"
#include "books/mods/m_invoice.h"
#include "books/payroll/payroll_checks.h"
#include "books/payroll/payroll_update.h"
#include "books/payroll/withholding.h"
#include "catalogue/install.h"
#include "catalogue/paytax.h"
#include "output/old_print.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

namespace talvo {
namespace {

using enum Answer;

// The rebuild and the pay run both take their period from here, so they work on the same quarter.
// The year is passed as text, "2021".
QtrYtdParams thisQuarter()
{
    const QDate today = largeBooksToday();
    return {.comp = firstCompany, .qtr = b_Employees::getQtr(today), .year = QString::number(today.year())};
}

void rebuildTotals(benchmark::State& state)
{
    const LargeBooksCopy books;
    Workstation desk(books.path(), books.path(), 1);
    Employees employees(desk.session);
    // The size is compared with the 200 employees of the books, so a rebuild that skips some
    // cannot pass as a faster one.
    for (auto _ : state)
        if (employees.updateQtrYtd(thisQuarter()).size() < 200) throw Error("The rebuild missed employees.");
}

/// What Enter Hours saves for each employee: 80 hours and the withholding on them, each on his own year figures as
/// Calculate Tax takes them.
void enterHours(DataSession& session, Employees& employees)
{
    // Switches and rates come from the first record of their tables and hold for all employees, so
    // they are read once, ahead of the loop.
    const PayrollSwitches switches = PayrollSwitches::of(session.table(install::table).read(1));
    const TaxTable rates = TaxTable::of(session.table(paytax::table).read(1));
    Table pendingRows = session.table(paqtrytd::table);
    Transaction entering{session};
    // Hours left from an earlier entry have to go first, or they would stand beside the new rows.
    // Emptying the table and filling it belong to one transaction.
    pendingRows.zap();
    for (Record employee : session.select(emp::table, emp::comp == firstCompany, {emp::enumb})) {
        Record pending = pendingRows.blank().set(paqtrytd::tcomp, firstCompany);
        pending.set(paqtrytd::tenumb, employee[emp::enumb]).set(paqtrytd::treghrs, 80);
        // The taxes depend on what the employee has earned so far, so these figures are read for
        // each one and serve both calculations below.
        const YearSoFar year = employees.yearSoFar(firstCompany, employee[emp::enumb], session.today().year());
        const PaySettings settings = PaySettings::of(employee);
        const TaxCalculation result = calculateTax({settings, HoursEntered::of(pending), year, rates, switches});
        if (!result.ok()) throw Error(result.refusal);
        result.pay.writeTo(pending, switches);
        // These are the wages that the two taxes apply to, worked out from the total pay just
        // calculated. They complete the pending row, which is appended only after all its fields
        // are set.
        const TaxableWages wages = taxableWages(result.pay.totalPay, settings, year, rates, switches);
        pendingRows.append(
            pending.set(paqtrytd::tempfiwag, wages.socialSecurity).set(paqtrytd::tempmewag, wages.medicare));
        // The employee's own row gets the same 80 hours and the net pay, to agree with the pending
        // row.
        session.table(emp::table).update(employee.set(emp::ereghrs, 80).set(emp::enetpay, result.pay.netPay));
    }
    entering.commit();
}

void payEveryone(benchmark::State& state)
{
    const LargeBooksCopy books;
    Workstation desk(books.path(), books.path(), 1);
    // enterHours asks the session for the current year, so the day must be set to that of the
    // books before the loop.
    desk.workplace.today = largeBooksToday();
    Employees employees(desk.session);
    RecordingPrinters printers;
    // The period runs from July 2 to July 15, 2021, fourteen days with both ends counted. The
    // check number is a constant, so no one has to be asked for it.
    const PayrollCheckRun run{.company = firstCompany,
                              .checkDate = largeBooksToday(),
                              .begDate = largeBooksToday().addDays(-13),
                              .endDate = largeBooksToday(),
                              .glChecking = "10100",
                              .getCheckNumber = [] { return 900'001; }};
    for (auto _ : state) {
        // The order matters: the year's figures are taken before the new hours are entered, and
        // the list of checks is read after that, once hours and net pay are in place. The update
        // comes last, when the checks have been printed.
        const Cursor year = employees.updateQtrYtd(thisQuarter());
        enterHours(desk.session, employees);
        Cursor list = employees.getReadyToPrintChecks(firstCompany, {});
        for (Record& row : list) row.set(view::printCheck, true);
        // These replies take the place of a user, so they must be set before the steps that ask.
        // If the questions change in number or order, this list has to change with them.
        desk.dialogs.willAnswer({No, Yes, Yes, Yes, No, No, No});
        OldPrint oprint(desk.session, printers);
        if (!paychk(oprint, run, list, year).isAccepted()) throw Error("The checks were not printed.");
        Invoice posting(desk.session);
        if (!payupd(posting, {.comp = firstCompany, .trandate = largeBooksToday()}))
            throw Error("The update was refused.");
    }
}

const Benchmark totals{{.name = "payroll-totals", .limit = 0.3}, rebuildTotals};
// This run includes the rebuild that payroll-totals times alone, so a slower rebuild shows in
// both.
const Benchmark payRun{{.name = "payroll-run", .limit = 1}, payEveryone};

}  // namespace
}  // namespace talvo
