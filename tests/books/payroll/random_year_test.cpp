// A year of random payroll books, paid check by check as the hours entry, the check run and the update pay them,
// and held against the year's federal rules worked out here apart from the program: Social Security up to its wage
// base, Medicare with the Additional Medicare tax past 200,000.00, the W-2 boxes, each quarter's Form 941 and
// Schedule B, and the Form 940.
#include "books/masters/on_file.h"
#include "books/mods/m_employees.h"
#include "books/mods/m_invoice.h"
#include "books/payroll/federal_forms.h"
#include "books/payroll/payroll_checks.h"
#include "books/payroll/payroll_update.h"
#include "books/payroll/tax_tables.h"
#include "books/payroll/w2_forms.h"
#include "books/payroll/withholding.h"
#include "catalogue/emp.h"
#include "catalogue/glmhed.h"
#include "catalogue/install.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/payhrs.h"
#include "catalogue/paytax.h"
#include "catalogue/qtrytd.h"
#include "catalogue/tran.h"
#include "output/old_print.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace talvo {
namespace {

using enum Answer;

// The year's federal figures.
const Decimal wageBase = 142'800;
const Decimal socialSecurityRate = 0.062_d;
const Decimal medicareRate = 0.0145_d;
const Decimal additionalMedicareRate = 0.009_d;
const Decimal additionalMedicareThreshold = 200'000;
const Decimal futaBase = 7'000;
const Decimal futaRate = 0.006_d;

Decimal cents(qint64 amount)
{
    return Decimal::fromUnits(amount, 2);
}
Decimal rounded(const Decimal& amount)
{
    return amount.round(2);
}

/// One employee as the random books make him.
struct Worker {
    QString enumb;
    QString payPeriod;
    bool salaried = false;
    Decimal rate;
    bool liable = true;   ///< Social Security and Medicare are withheld.
    bool exempt = false;  ///< From federal income tax.
    Decimal preTax1, preTax2;
    QDate hired, left;
    int biWeeklyPhase = 0;  ///< 0 or 7 days after January 1st.

    /// A year of 2,080 hours over the checks, to the thousandth of an hour.
    Decimal hoursPerCheck() const
    {
        const int periods = payPeriodsPerYear(payPeriod);
        return Decimal::fromUnits((2'080'000 + periods / 2) / periods, 3);
    }
};

/// One check as it was paid.
struct Check {
    QDate paid;
    QString enumb;
    Decimal total, federalWages, federalTax;
    TaxShares socialSecurity, medicare;
    Decimal socialSecurityWages, medicareWages;  ///< As the rules make them, not as the program stored them.
    Decimal overThreshold;                       ///< Of the Medicare wages, what passes the year's 200,000.00.
    Decimal futaExempt;                          ///< The section 125 plan's deduction, which no unemployment tax is on.
    Decimal futaWages;                           ///< Of the first 7,000.00 of the year.

    Decimal taxes() const
    {
        return federalTax + socialSecurity.employee + socialSecurity.company + medicare.employee + medicare.company;
    }

    /// Adds the amounts of `other`.
    Check& operator+=(const Check& other)
    {
        total += other.total;
        federalWages += other.federalWages;
        federalTax += other.federalTax;
        socialSecurity.employee += other.socialSecurity.employee;
        socialSecurity.company += other.socialSecurity.company;
        medicare.employee += other.medicare.employee;
        medicare.company += other.medicare.company;
        socialSecurityWages += other.socialSecurityWages;
        medicareWages += other.medicareWages;
        overThreshold += other.overThreshold;
        futaExempt += other.futaExempt;
        futaWages += other.futaWages;
        return *this;
    }
};

/// The days that a check dated `paid` pays for, by the calendar of each kind of pay.
std::pair<QDate, QDate> payPeriodOf(const QString& payPeriod, const QDate& paid)
{
    if (payPeriod == "W") return {paid.addDays(-6), paid};
    if (payPeriod == "B") return {paid.addDays(-13), paid};
    if (payPeriod == "S") return {QDate(paid.year(), paid.month(), paid.day() <= 15 ? 1 : 16), paid};
    return {QDate(paid.year(), paid.month(), 1), paid};
}

std::vector<QDate> payDays(const Worker& worker)
{
    std::vector<QDate> days;
    const QDate firstFriday(2021, 1, 1);
    const auto add = [&](const QDate& day) {
        if (day >= worker.hired && day <= worker.left) days.push_back(day);
    };
    if (worker.payPeriod == "W")
        for (QDate day = firstFriday; day.year() == 2021; day = day.addDays(7)) add(day);
    if (worker.payPeriod == "B")
        for (QDate day = firstFriday.addDays(worker.biWeeklyPhase); day.year() == 2021; day = day.addDays(14)) add(day);
    for (int month = 1; month <= 12; ++month) {
        const QDate last = QDate(2021, month, 1).addMonths(1).addDays(-1);
        if (worker.payPeriod == "S") add({2021, month, 15});
        if (worker.payPeriod == "S" || worker.payPeriod == "M") add(last);
    }
    return days;
}

/// What the rules make of a check that the program paid, given what the employee was paid before it in the year.
Check ruledCheck(const Worker& worker, const QDate& paid, const Record& pending, bool preTax,
                 const std::vector<Check>& before)
{
    Decimal socialSecurityBefore, medicareBefore, futaBefore;
    for (const Check& check : before)
        if (check.enumb == worker.enumb) {
            socialSecurityBefore += check.socialSecurityWages;
            medicareBefore += check.medicareWages;
            futaBefore += check.total - check.futaExempt;
        }
    Check check{.paid = paid, .enumb = worker.enumb};
    check.total = pending[paqtrytd::ttotpay];
    check.federalTax = pending[paqtrytd::tfedtax];
    check.socialSecurity = {pending[paqtrytd::tempfica], pending[paqtrytd::tcomfica]};
    check.medicare = {pending[paqtrytd::tempmed], pending[paqtrytd::tcommed]};
    // A section 125 plan lowers every wage; a retirement plan only the federal one.
    const Decimal cafeteria = preTax ? worker.preTax2 : Decimal();
    check.federalWages = check.total - cafeteria - (preTax ? worker.preTax1 : Decimal());
    check.futaExempt = cafeteria;
    check.futaWages = std::clamp(futaBase - futaBefore, Decimal(), check.total - cafeteria);
    if (!worker.liable) return check;
    check.medicareWages = check.total - cafeteria;
    check.socialSecurityWages = std::min(check.medicareWages, std::max(wageBase - socialSecurityBefore, Decimal()));
    const Decimal past = medicareBefore + check.medicareWages - additionalMedicareThreshold;
    check.overThreshold = std::clamp(past, Decimal(), check.medicareWages);
    return check;
}

struct Case {
    unsigned seed;
    bool preTax;  ///< A retirement plan and a section 125 plan are in use.
    int employees = 4;
    int depositor = 2;  ///< 1 monthly, 2 semiweekly.
};

void PrintTo(const Case& year, std::ostream* out)
{
    *out << "seed " << year.seed << (year.preTax ? ", pre-tax deductions" : "") << ", " << year.employees
         << " employees, " << (year.depositor == 1 ? "monthly" : "semiweekly") << " depositor";
}

class RandomPayrollYear : public BooksTest, public testing::WithParamInterface<Case> {
protected:
    RandomPayrollYear() : random_(GetParam().seed)
    {
        EXPECT_TRUE(copyTaxTable(session, 2021));
        change(glmhed::table, {{glmhed::compid, "12-3456789"}, {glmhed::frm941bx15, GetParam().depositor}},
               glmhed::compnum == "01");
        change(install::table, {{install::usepreded, GetParam().preTax ? "Y" : "N"}});
    }

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    /// Nothing one time in `odds`, otherwise up to `high` cents.
    Decimal someCents(int odds, int high)
    {
        const bool none = pick(1, odds) == 1;
        const int amount = pick(0, high);
        return none ? Decimal() : cents(amount);
    }

    Worker hire(int n)
    {
        Worker worker;
        worker.enumb = QString("%1").arg(n + 1, 5, 10, QChar('0'));
        worker.payPeriod = QString("WBSM").mid((n + pick(0, 3)) % 4, 1);
        worker.salaried = pick(0, 1) == 1;
        // Below the wage base, across it, or also past the Additional Medicare threshold.
        const int yearly = std::array{pick(20'000, 90'000), pick(125'000, 175'000), pick(190'000, 320'000)}[pick(0, 2)];
        worker.rate = cents(qint64{yearly} * 100 / 2080 + pick(0, 99));
        worker.liable = pick(0, 7) != 0;
        worker.exempt = pick(0, 6) == 0;
        // Kept on file also where pre-tax deductions are not in use, when they must lower no wage.
        worker.preTax1 = someCents(3, 15'000);
        worker.preTax2 = someCents(3, 9'000);
        worker.hired = pick(0, 2) == 0 ? QDate(2021, pick(1, 11), pick(1, 28)) : QDate(2021, 1, 1);
        worker.left = pick(0, 2) == 0 ? QDate(2021, pick(2, 12), pick(1, 28)) : QDate(2021, 12, 31);
        if (worker.left < worker.hired) std::swap(worker.hired, worker.left);
        worker.biWeeklyPhase = 7 * pick(0, 1);
        const char* status[] = {"S", "M", "H"};
        addRow(emp::table, {{emp::comp, "01"},
                            {emp::enumb, worker.enumb},
                            {emp::ename, "EMPLOYEE " + worker.enumb},
                            {emp::esocsec, "444-55-" + worker.enumb.right(4)},
                            {emp::epaytype, worker.salaried ? "S" : "H"},
                            {emp::edate, worker.hired},
                            {emp::etermdate, worker.left.month() < 12 ? worker.left : QDate()},
                            {emp::ehourrate, worker.rate},
                            {emp::eovrrate, 1.5_d},
                            {emp::epayperiod, worker.payPeriod},
                            {emp::emarital, status[pick(0, 2)]},
                            {emp::eaddfed, someCents(2, 5'000)},
                            {emp::fedexempt, worker.exempt ? "Y" : "N"},
                            {emp::ealien, worker.liable ? "Y" : "N"},
                            {emp::eded[1], cents(pick(0, 3'000))},
                            {emp::ededpre1, worker.preTax1},
                            {emp::ededpre2, worker.preTax2}});
        addRow(qtrytd::table, {{qtrytd::comp, "01"}, {qtrytd::enumb, worker.enumb}});
        return worker;
    }

    /// Enters the hours of one check, and Calculate Tax and Save work them out as the hours entry does.
    void enterHours(const Worker& worker, const Decimal& overtime, const Decimal& bonus)
    {
        const Condition his = emp::comp == "01" && emp::enumb == worker.enumb;
        change(emp::table, {{emp::ereghrs, worker.hoursPerCheck()}, {emp::eovrhrs, overtime}, {emp::eothpay, bonus}},
               his);
        const Record employee = session.select(emp::table, his)[0];
        Record pending = addRow(paqtrytd::table, {{paqtrytd::tcomp, "01"},
                                                  {paqtrytd::tenumb, worker.enumb},
                                                  {paqtrytd::treghrs, worker.hoursPerCheck()},
                                                  {paqtrytd::tovrhrs, overtime},
                                                  {paqtrytd::tothpay, bonus}});
        const PayrollSwitches switches = PayrollSwitches::of(session.table(install::table).read(1));
        const PaySettings settings = PaySettings::of(employee);
        Employees employees(session);
        const YearSoFar year = employees.yearSoFar("01", worker.enumb, 2021);
        const TaxTable table = TaxTable::of(session.table(paytax::table).read(1));
        const TaxCalculation result = calculateTax({settings, HoursEntered::of(pending), year, table, switches});
        ASSERT_TRUE(result.ok()) << qPrintable(result.refusal);
        result.pay.writeTo(pending, switches);
        const TaxableWages wages = taxableWages(pending[paqtrytd::ttotpay], settings, year, table, switches);
        pending.set(paqtrytd::tempfiwag, wages.socialSecurity).set(paqtrytd::tempmewag, wages.medicare);
        session.table(paqtrytd::table).update(pending);
        list_.append().set(view::printCheck, true).set(paqtrytd::tenumb, worker.enumb);
        ++entered_;
    }

    /// Prints the checks of the hours entered and updates them on `paid`.
    void payOn(const QDate& paid)
    {
        RecordingPrinters printers;
        OldPrint oprint(session, printers);
        dialogs.willAnswer({No, Yes, Yes, No, No});
        const PayrollCheckRun run{.company = "01",
                                  .checkDate = paid,
                                  .begDate = paid.addDays(-7),
                                  .endDate = paid,
                                  .glChecking = "10100",
                                  .getCheckNumber = [this] { return nextCheck_; }};
        ASSERT_TRUE(paychk(oprint, run, list_, session.select(qtrytd::table)).isAccepted())
            << qPrintable(dialogs.takeShown().join('\n'));
        nextCheck_ += entered_;
        entered_ = 0;
        Invoice posting(session);
        ASSERT_TRUE(payupd(posting, {.comp = "01", .trandate = paid, .backup = false}))
            << qPrintable(dialogs.takeShown().join('\n'));
        dialogs.takeShown();
        list_.clear();
    }

    Cursor rebuilt(const QString& qtr)
    {
        Employees employees(session);
        return employees.updateQtrYtd({.comp = "01", .qtr = qtr, .year = "2021"});
    }

    /// Pays each employee's checks of the year, run by run, and keeps what the rules make of each.
    void payTheYear()
    {
        for (int n = 0; n < GetParam().employees; ++n) workers_.push_back(hire(n));
        std::map<QDate, std::vector<const Worker*>> runs;
        for (const Worker& worker : workers_)
            for (const QDate& day : payDays(worker)) runs[day].push_back(&worker);
        for (const auto& [paid, due] : runs) {
            for (const Worker* worker : due) {
                // Now and then overtime for the hourly, or a bonus that takes a check across a limit at once.
                const Decimal overtime = worker->salaried || pick(0, 3) ? Decimal() : cents(pick(100, 1'200) * 100);
                const Decimal bonus = pick(0, 15) ? Decimal() : someCents(1'000, 1'200'000);
                enterHours(*worker, overtime, bonus);
                if (HasFatalFailure()) return;
                const Record pending =
                    *session.table(paqtrytd::table).find(paqtrytd::tag::paqtrytd, {"01", worker->enumb});
                checks_.push_back(ruledCheck(*worker, paid, pending, GetParam().preTax, checks_));
            }
            payOn(paid);
            if (HasFatalFailure()) return;
        }
    }

    /// The sum of the checks that `chosen` takes.
    Check sumOf(const std::function<bool(const Check&)>& chosen) const
    {
        Check sum;
        for (const Check& check : checks_)
            if (chosen(check)) sum += check;
        return sum;
    }

    const Worker& workerOf(const Check& check) const
    {
        return *std::ranges::find(workers_, check.enumb, &Worker::enumb);
    }

    /// His Social Security, Medicare and W-2 of the year.
    void expectHisYear(const Worker& worker, Cursor& year)
    {
        SCOPED_TRACE(worker.enumb.toStdString() + " " + worker.payPeriod.toStdString());
        Check sum;
        int paid = 0, belowBase = 0, pastThreshold = 0;
        for (const Check& check : checks_)
            if (check.enumb == worker.enumb) {
                sum += check;
                paid += check.medicareWages > Decimal();
                belowBase += check.socialSecurityWages > Decimal() && sum.socialSecurityWages < wageBase;
                pastThreshold += check.overThreshold > Decimal();
            }
        // Each check below the base is rounded to the cent; the one that reaches it takes what is left to the
        // maximum, and none after it takes any.
        const Decimal maximum = rounded(wageBase * socialSecurityRate);
        for (const Decimal& share : {sum.socialSecurity.employee, sum.socialSecurity.company}) {
            EXPECT_LE(share, maximum);
            if (sum.socialSecurityWages == wageBase)
                EXPECT_EQ(share, maximum);
            else
                EXPECT_LE((share - sum.socialSecurityWages * socialSecurityRate).abs(), cents(belowBase) * 0.5_d);
        }
        // The company's Medicare has no additional tax; the employee's carries it, truncated on each check.
        EXPECT_LE((sum.medicare.company - sum.medicareWages * medicareRate).abs(), cents(paid) * 0.5_d);
        const Decimal additional = sum.medicare.employee - sum.medicare.company;
        const Decimal owed = std::max(sum.medicareWages - additionalMedicareThreshold, Decimal());
        EXPECT_EQ(sum.overThreshold, owed);
        EXPECT_GE(additional, Decimal());
        EXPECT_LE(additional, owed * additionalMedicareRate);
        EXPECT_LE(owed * additionalMedicareRate - additional, cents(pastThreshold));
        if (worker.exempt) EXPECT_EQ(sum.federalTax, Decimal());

        const Record* totals = year.find(qtrytd::enumb == worker.enumb);
        ASSERT_TRUE(totals);
        const W2Boxes boxes = w2Boxes(*totals, w2Settings(session));
        EXPECT_EQ(boxes.wages, sum.federalWages);
        EXPECT_EQ(boxes.fedTax, sum.federalTax);
        EXPECT_EQ(boxes.ssWages, sum.socialSecurityWages);
        EXPECT_EQ(boxes.ssTax, sum.socialSecurity.employee);
        EXPECT_EQ(boxes.medWages, sum.medicareWages);
        EXPECT_EQ(boxes.medTax, sum.medicare.employee);
    }

    /// The quarter's Form 941 and Schedule B; then its FUTA tax is accrued, as the quarterly report posts it.
    void expectQuarter(int quarter)
    {
        SCOPED_TRACE(quarter);
        const QDate first(2021, 3 * quarter - 2, 1), last = first.addMonths(3).addDays(-1);
        const QDate twelfth(2021, 3 * quarter, 12);
        const auto within = [&](const Check& check) { return check.paid >= first && check.paid <= last; };
        const Check sum = sumOf(within);
        std::set<QString> paidForTheTwelfth;
        std::map<QDate, Decimal> days;
        std::array<Decimal, 3> months;
        for (const Check& check : checks_) {
            if (!within(check)) continue;
            if (!check.taxes().isZero()) days[check.paid] += check.taxes();
            months[(check.paid.month() - 1) % 3] += check.taxes();
            const auto [from, to] = payPeriodOf(workerOf(check).payPeriod, check.paid);
            if (from <= twelfth && twelfth <= to) paidForTheTwelfth.insert(check.enumb);
        }
        const Decimal taxes = sum.taxes();

        const Cursor totals = rebuilt(QString::number(quarter));
        const std::optional<Form941> form =
            quarterReturn(session, totals, {.selection = {.comp = "01"}, .quarter = quarter});
        if (std::ranges::none_of(checks_, within)) {
            // Nobody was paid: no return, and the run says why.
            EXPECT_FALSE(form);
            EXPECT_TRUE(dialogs.takeShown().join('\n').contains("Qtr values are zero"));
            return;
        }
        ASSERT_TRUE(form) << qPrintable(dialogs.takeShown().join('\n'));
        const QString line1 = QString::number(paidForTheTwelfth.size());
        EXPECT_TRUE(form941Data(*form, {}, "f941.pdf").contains("<f1_12>" + line1.toLatin1() + "</f1_12>"))
            << "line 1: " << line1.toStdString();
        EXPECT_EQ(form->coqtotpay, sum.federalWages);  // line 2
        EXPECT_EQ(form->coqfedtax, sum.federalTax);    // line 3
        const Decimal socialSecurity = rounded(sum.socialSecurityWages * 0.124_d);
        const Decimal medicare = rounded(sum.medicareWages * 0.029_d);
        const Decimal additional = rounded(sum.overThreshold * additionalMedicareRate);
        EXPECT_EQ(form->coficawag, sum.socialSecurityWages);  // line 5a
        EXPECT_EQ(form->lnficatax, socialSecurity);
        EXPECT_EQ(form->comedwag, sum.medicareWages);  // line 5c
        EXPECT_EQ(form->lnmedtax, medicare);
        EXPECT_EQ(form->coaddmedwag, sum.overThreshold);  // line 5d
        EXPECT_EQ(form->lnaddmedtax, additional);
        EXPECT_EQ(form->lnficamedtax, socialSecurity + medicare + additional);  // line 5e
        const Decimal line6 = sum.federalTax + socialSecurity + medicare + additional;
        EXPECT_EQ(form->lntaxbeforeadj, line6);
        EXPECT_EQ(form->lnfractioncents, taxes - line6);  // line 7: to what was withheld and owed, to the cent
        EXPECT_EQ(form->lntottaxafteradj, taxes);         // lines 10 and 12
        EXPECT_EQ(form->liabilities, (std::vector<std::pair<QDate, Decimal>>(days.begin(), days.end())));
        // Line 16: a monthly depositor's liabilities by month, which add up to line 12.
        const int schedule = taxes < 2'500 ? 1 : GetParam().depositor == 1 ? 2 : 3;
        EXPECT_EQ(form->lntaxschedule, schedule);
        EXPECT_EQ(form->lntaxpmtm, schedule == 2 ? months : decltype(months){});
        EXPECT_EQ(form->lntaxpmttot, schedule == 2 ? taxes : Decimal());

        Employees employees(session);
        employees.updateFutaSutaToTran(employees.getReport_WagesTaxes(totals, "QTR", {}), last);
    }

    void expectForm940(const Cursor& year)
    {
        Decimal overLimit;
        for (const Worker& worker : workers_) {
            const Check his = sumOf([&](const Check& check) { return check.enumb == worker.enumb; });
            overLimit += std::max(his.total - his.futaExempt - futaBase, Decimal());
        }
        const Check sum = sumOf([](const Check&) { return true; });
        const Form940 futa = yearReturn(session, year, {.selection = {.comp = "01"}});
        EXPECT_EQ(futa.totalPay, sum.total);                                // line 3
        EXPECT_EQ(futa.exemptPay, sum.futaExempt);                          // line 4
        EXPECT_EQ(futa.overLimit, overLimit);                               // line 5
        EXPECT_EQ(futa.notTaxed(), sum.futaExempt + overLimit);             // line 6
        EXPECT_EQ(futa.futaWages, sum.total - sum.futaExempt - overLimit);  // line 7
        EXPECT_EQ(futa.futaWages, sum.futaWages);
        EXPECT_EQ(futa.futaTax, rounded(sum.futaWages * futaRate));  // line 8, and so line 12
        Decimal line17;
        for (int quarter = 0; quarter < 4; ++quarter) {
            const Check accrued = sumOf([&](const Check& check) { return (check.paid.month() - 1) / 3 == quarter; });
            EXPECT_LE((futa.quarterLiability[quarter] - accrued.futaWages * futaRate).abs(), 0.04_d) << quarter;
            line17 += futa.quarterLiability[quarter];
        }
        if (futa.showsQuarters()) EXPECT_EQ(line17, futa.futaTax);
    }

    std::vector<Worker> workers_;
    std::vector<Check> checks_;

private:
    std::mt19937 random_;
    int entered_ = 0;
    Cursor list_{Schema({view::printCheck, view::checkPrinted, paqtrytd::tenumb})};
    int nextCheck_ = 1001;
};

TEST_P(RandomPayrollYear, KeepsTheFederalRulesOnEveryCheckW2Form941AndForm940)
{
    payTheYear();
    if (HasFatalFailure()) return;
    Cursor year = rebuilt("0");
    for (const Worker& worker : workers_) expectHisYear(worker, year);
    for (int quarter = 1; quarter <= 4; ++quarter) expectQuarter(quarter);
    expectForm940(year);
}

// Weekly, bi-weekly, semi-monthly and monthly pay, with and without pre-tax deductions.
INSTANTIATE_TEST_SUITE_P(Seeded, RandomPayrollYear,
                         testing::Values(Case{2021, false}, Case{35, true}, Case{142'800, true, 4, 1},
                                         Case{940, false, 14, 1}),
                         [](const testing::TestParamInfo<Case>& info) {
                             return "Seed" + std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace talvo
