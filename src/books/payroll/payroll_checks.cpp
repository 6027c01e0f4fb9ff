/*
 * Carries one press of Print or View from the opening checks to the registers. `Writer::write`
 * drives it: it turns away a run that may not go ahead, has `findPaid` choose and count the
 * employees, asks its questions, and lets `printForms` compose the checks and then the deposit
 * advices. Each composed form is handed to `PayrollPostings`, which keeps its rows until
 * `postRunTotals` writes them. The order matters: a cancel at a question before `PAYREG` is
 * emptied leaves the earlier register in place, and the registers offered at the end read the rows
 * just written.
 */
#include "books/payroll/payroll_checks.h"

#include "base/codes.h"
#include "base/dates.h"
#include "base/text.h"
#include "books/payroll/payroll_postings.h"
#include "books/payroll/payroll_stub.h"
#include "books/upkeep/backup/payroll_restore.h"
#include "catalogue/codes.h"
#include "catalogue/emp.h"
#include "catalogue/install.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payreg.h"
#include "catalogue/qtrytd.h"
#include "data/session.h"
#include "data/table_access.h"
#include "output/old_print.h"

#include <QHash>

namespace talvo {
namespace {

/// The detail of a stub needs this many lines of it below its heading.
constexpr int detailRoom = 13;

/// One employee paid in this run.
struct Paid {
    // His rows of `EMP`, `PAQTRYTD` and `QTRYTD`, held by value so that `print` can use them after
    // the scan in `findPaid` has ended.
    Record employee;
    Record pending;
    Record year;

    bool byDeposit() const { return employee[emp::directdep]; }
};

// City and state lose their padding before the comma and the space go in, as in "ANYPLACE, CA
// 80000"; the other fields are passed on untrimmed.
Payee payeeOf(const Record& employee)
{
    return {employee[emp::enumb], employee[emp::ename], employee[emp::eadd1], employee[emp::eadd2],
            employee[emp::ecity].trimmed() + ", " + employee[emp::est].trimmed() + ' ' + employee[emp::ezip]};
}

// Serves a single run: the list and the counts start empty and are never reset, so printing again
// takes a new object.
class Writer {
public:
    Writer(OldPrint& oprint, const PayrollCheckRun& run, Cursor& curChecks, const Cursor& yearToDate)
        : oprint_(oprint), session_(oprint.session()), dialogs_(session_.dialogs()), run_(run), curChecks_(curChecks),
          settings_(session_.table(install::table).read(1)),
          postings_(session_, run.company, run.glChecking, run.checkDate)
    {
        // The hash is keyed by employee number alone, so rows of other companies must stay out. A
        // second row for the same number would replace the first.
        for (const Record& row : yearToDate)
            if (row[qtrytd::comp] == run.company) years_.insert(row[qtrytd::enumb], row);
    }

    CheckRunResult write()
    {
        if (!mayRunPayroll(session_) || !checkGL(session_, run_.company)) return {};
        if (const QString refusal = checkYearRefusal(run_.checkDate, session_.today().year()); !refusal.isEmpty()) {
            dialogs_.warn(refusal);
            return {};
        }
        // Built only after the refusals above, which is why the member is optional; everything
        // below may dereference it.
        composer_.emplace(oprint_, run_.stock, checkType::payroll);
        if (composer_->isPrinting())
            dialogs_.show({QString(doNotLoadChecks) + '\n' + willCountChecks +
                               "\nERRORS if any will be printed to "
                               "printer!",
                           Icon::Information, Buttons::Ok, "Veldmarsh"});
        findPaid();
        const int forms = checks_ + deposits_;
        // With nobody to pay, the printer set-up is skipped but the run is not refused here:
        // `finish` has a message of its own for that case.
        const bool printing = composer_->isPrinting() && forms > 0;
        if (printing && !setUpCheckPrinter(*composer_, alignmentCheck())) return {};
        if (!confirmCounts(dialogs_, checks_, deposits_)) return {};
        std::optional<CheckNumbers> numbers;
        // A run of deposits alone needs no check number, so the user is not asked and `numbers`
        // stays empty.
        if (checks_ > 0) {
            const std::optional<qint64> entered = run_.getCheckNumber();
            if (!entered) return {};
            numbers.emplace(composer_->layout(), *entered, checks_);
        }
        if (printing) oprint_.reSetupPrinter();
        // The register is to hold this run only. Its new rows are appended later, by
        // `postRunTotals`.
        session_.table(payreg::table).zap();

        // The totals are posted even after a stop. If the user says no at the deposits, the checks
        // already composed still get their rows and the debits that balance them.
        const bool whole = printForms(numbers);
        postings_.postRunTotals();
        if (!whole) {
            oprint_.close();
            return {};
        }
        return finish(forms);
    }

private:
    /// The employees that this run pays, in the order of their checks: by class, then number.
    void findPaid()
    {
        // The same company as lower and upper bound confines the scan to its employees.
        session_.table(emp::table).scan(emp::tag::empb, {run_.company}, {run_.company}, [&](const Record& employee) {
            if (!isPaid(employee)) return;
            const auto pending =
                session_.table(paqtrytd::table).find(paqtrytd::tag::paqtrytd, {run_.company, employee[emp::enumb]});
            if (!pending) return;
            paid_.push_back({employee, *pending, years_.value(employee[emp::enumb])});
            // These counts must agree with the two passes of `printForms`, which split the list by
            // the same `byDeposit`.
            ++(paid_.back().byDeposit() ? deposits_ : checks_);
        });
    }

    bool isPaid(const Record& employee)
    {
        const QString enumb = employee[emp::enumb];
        Record* choice = curChecks_.find(paqtrytd::tenumb == enumb);
        if (!choice || !(*choice)[view::printCheck]) return false;
        // This comes before the filters on period and class, so a ticked employee without year
        // figures is reported and unticked even if those filters would have left him out. It also
        // guarantees the row that `findPaid` takes from `years_`.
        if (!years_.contains(enumb)) {
            dialogs_.inform("Quarter & YTD records not found in QTRYTD for " + employee[emp::ename].trimmed() +
                            ".  Check will not be printed for this Employee.");
            choice->set(view::printCheck, false);
            return false;
        }
        if (!run_.payPeriod.isEmpty() && employee[emp::epayperiod] != run_.payPeriod) return false;
        if (!run_.classCode.isEmpty() && employee[emp::eclcode] != run_.classCode) return false;
        if (employee[emp::epaytype] == "I") return false;
        // The sum decides, not each kind of hours: 8 and -8 make 0 and pay nothing by themselves.
        // An employee with no hours but 50 of other pay is still paid.
        const Decimal hours = employee[emp::eholhrs] + employee[emp::ereghrs] + employee[emp::evachrs] +
                              employee[emp::esichrs] + employee[emp::eovrhrs];
        return hours > 0 || employee[emp::eothpay] > 0;
    }

    /// False when the user stopped before the end.
    bool printForms(std::optional<CheckNumbers>& numbers)
    {
        // `numbers` holds a value whenever `checks_` is above zero, so `take` is reached only with
        // a number entered. A no at this question leaves nothing composed.
        if (checks_ > 0) {
            if (!dialogs_.ask(QString("Printing Payroll Checks .....\n") + wantToContinue)) return false;
            for (const Paid& paid : paid_)
                if (!paid.byDeposit()) print(paid, padCheckNum(numbers->take()));
        }
        if (deposits_ > 0) {
            const QString question = QString("Printing Payroll Direct Deposits .....\n") + wantToContinue;
            if (!dialogs_.ask(checks_ > 0 ? "REPLACE CHECKS WITH PAPER NOW\n" + question : question)) return false;
            for (const Paid& paid : paid_)
                if (paid.byDeposit()) print(paid, depositNumber);
        }
        return true;
    }

    // Composes one form and then records it. The number alone tells a deposit from a check, here
    // as in `PayrollPostings::post`.
    void print(const Paid& paid, const QString& number)
    {
        const bool deposit = number == depositNumber;
        const QString name = paid.employee[emp::ename];
        const PayrollStub stub =
            payrollStub(name, deposit, run_.begDate, run_.endDate, settings_, paid.pending, paid.year);
        CheckForm form{number, dateText(run_.checkDate), paid.pending[paqtrytd::tnetpay], payeeOf(paid.employee)};
        const CheckLayout& layout = composer_->layout();
        const auto stubOf = [&](int firstLine, QStringList& lines, int& extra) {
            // The heading takes three lines of room, so the detail has to fit below that.
            const bool withDetail = firstLine + layout.numberLines() + 3 <= layout.stubLines - detailRoom;
            lines = stub.heading;
            if (withDetail) lines << stub.detail;
            extra = stub.extraLines(withDetail);
        };
        stubOf(layout.firstStub, form.stub, form.extraStubLines);
        // The same stub text is fitted anew, as the second stub starts on another line and may
        // have room for less. `layout.secondStub` has to be set whenever `printsTwoStubs` is true.
        if (composer_->printsTwoStubs()) {
            form.secondStub.emplace();
            stubOf(*layout.secondStub, *form.secondStub, form.extraSecondStubLines);
        }
        composer_->print(form);
        postings_.post(number, paid.employee, paid.pending);
        ++(deposit ? depositsPrinted_ : checksPrinted_);
    }

    // A sample for lining up the stock. It goes to the printer set-up only and never through
    // `print`, so it is neither posted nor counted.
    CheckForm alignmentCheck() const
    {
        const Payee sample{"00001", "ALIGNMENT EMPLOYEE", "5000 PAYME STREET", "SUITE 1", "ANYPLACE, CA 80000"};
        return {.number = padCheckNum(0),
                .date = dateText(run_.checkDate),
                .payee = sample,
                .stub = payrollStubHeading(sample.name, false, run_.begDate, run_.endDate),
                .extraStubLines = 1,
                .dollarText = "***00000000*Dollars*And*00*Cents***"};
    }

    CheckRunResult finish(int forms)
    {
        oprint_.close();
        if (!composer_->isPrinting() && forms > 0) oprint_.showTempFile();
        const QString mishap = "No files have been updated yet, therefore in case of Printer Mishap, you can print "
                               "again.\n\nDo you want to Print Again?";
        const QString created = QString::number(depositsPrinted_) + " Payroll Direct Deposit(s) created";
        // Only a run with checks is asked about printing again; one of deposits alone just gets a
        // notice.
        bool again = false;
        if (checksPrinted_ > 0 && depositsPrinted_ > 0)
            again = dialogs_.ask(created + ". The Payroll Checks/Direct Deposits have been printed.  " + mishap);
        else if (depositsPrinted_ > 0)
            dialogs_.show({created + "/printed."});
        else if (checksPrinted_ > 0)
            again = dialogs_.ask("The Payroll Checks have been printed.  " + mishap);
        else
            dialogs_.inform("No Checks/Direct Deposits to print for specified conditions.!!!\n"
                            "Even if there is no checks to print, you still must Update the files.");
        // Printing again skips the registers, because the next run empties `PAYREG` and fills it
        // anew.
        if (again) return {true, true};
        offerPayrollRegisters(oprint_, run_.company, run_.checkDate, checksPrinted_ > 0, depositsPrinted_ > 0);
        return {true, false};
    }

    // The order of these members counts: `settings_` and `postings_` are initialised from
    // `session_`, which comes from `oprint_`.
    OldPrint& oprint_;
    DataSession& session_;
    Dialogs& dialogs_;
    const PayrollCheckRun& run_;
    Cursor& curChecks_;
    Record settings_;
    PayrollPostings postings_;
    QHash<QString, Record> years_;
    std::optional<CheckComposer> composer_;
    std::vector<Paid> paid_;
    int checks_ = 0;
    int deposits_ = 0;
    int checksPrinted_ = 0;
    int depositsPrinted_ = 0;
};

}  // namespace

// Only the years are compared. A check dated 3 January is refused while the working date is still
// in December, and an invalid date, whose year is 0, is refused too.
QString checkYearRefusal(const QDate& checkDate, int withheldFor)
{
    if (checkDate.year() == withheldFor) return {};
    const QString year = QString::number(withheldFor);
    const QString other = QString::number(checkDate.year());
    return "The taxes of these checks were worked out on the year to date of " + year +
           ", the year of the working date, so no check can be dated " + dateText(checkDate) +
           ".\n\nDate the checks in " + year + ", or change the working date to " + other +
           " (Tools > Change Default Transaction Date) and enter their hours again, so that their taxes are worked "
           "out on " +
           other + ".";
}

// The `Writer` keeps references to `run` and `curChecks`, which is sound because it lives only for
// this expression.
CheckRunResult paychk(OldPrint& oprint, const PayrollCheckRun& run, Cursor& curChecks, const Cursor& yearToDate)
{
    refuseIfOnlyRead(oprint.session().dataDirectory());
    return Writer(oprint, run, curChecks, yearToDate).write();
}

}  // namespace talvo
