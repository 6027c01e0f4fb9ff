// A year of random payroll books, paid check by check as the hours entry, the check run and the update pay them,
// and held against the year's federal rules worked out here apart from the program: Social Security up to its wage
// base, Medicare with the Additional Medicare tax past 200,000.00, the W-2 boxes, each quarter's Form 941 and
// Schedule B, the quarter's FUTA accrual and the Form 940, and the deposits that lines 13 and 14 count of the taxes
// and deductions paid month by month on the accounts they were posted to.
//
// The books may also hold what a company's year brings: pay brought in from elsewhere without its tax, the
// taxes, deductions and unemployment taxes posted to other accounts from a quarter on and again mid-quarter, a
// withdrawn posting, runs updated days after their checks, and employees made inactive after their last check.
#pragma once

#include "books/ledger/posting.h"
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
#include "payroll_rows.h"
#include "random_payroll_deposits.h"
#include "random_payroll_rules.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace talvo::random_payroll {

using enum Answer;

class RandomPayrollYear : public BooksTest, public testing::WithParamInterface<Case> {
protected:
    RandomPayrollYear() : random_(GetParam().seed)
    {
        EXPECT_TRUE(copyTaxTable(session, 2021));
        change(glmhed::table,
               {{glmhed::compid, "12-3456789"},
                {glmhed::compstate, "OK"},
                {glmhed::compzip, "74101"},
                {glmhed::frm941bx15, GetParam().depositor}},
               glmhed::compnum == "01");
        change(install::table, {{install::usepreded, GetParam().preTax ? "Y" : "N"}});
        for (const auto& [setting, account] : firstMove) addAccount(account);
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

    /// His pay of the quarters before the program's first, brought in as one row of the pay history a quarter,
    /// dated by his last check of each, with none of its tax in the ledger.
    void bringIn(const Worker& worker)
    {
        std::map<int, std::pair<QDate, Decimal>> quarters;
        for (const QDate& day : payDays(worker))
            if (quarterOf(day) < GetParam().takenOver) {
                auto& [last, pay] = quarters[quarterOf(day)];
                last = day;
                pay += rounded(worker.hoursPerCheck() * worker.rate);
            }
        for (const auto& [quarter, pay] : quarters) {
            const Before before(worker, checks_);
            Check check = ruledWages(worker, pay.second, {}, before);
            check.paid = check.posted = pay.first;
            check.federalWages = check.total;
            check.broughtIn = !GetParam().broughtInTaxed;
            if (GetParam().broughtInTaxed) postTaxOf(check, before);
            addRow(payhrs::table, {{payhrs::comp, "01"},
                                   {payhrs::enumb, worker.enumb},
                                   {payhrs::upd_date, check.posted},
                                   {payhrs::reghrs, 520},
                                   {payhrs::regpay, check.total},
                                   {payhrs::totpay, check.total},
                                   {payhrs::netpay, check.total},
                                   {payhrs::empfiwag, check.socialSecurityWages},
                                   {payhrs::empmewag, check.medicareWages}});
            checks_.push_back(check);
        }
    }

    /// The Social Security and Medicare of pay brought in, as the employee's correction posts it to the ledger: the
    /// pay that reaches the wage base takes what is left to the year's maximum.
    void postTaxOf(Check& check, const Before& before)
    {
        const Decimal medicare = rounded(check.medicareWages * medicareRate);
        const Decimal maximum = rounded(wageBase * socialSecurityRate);
        check.socialSecurity.employee = check.socialSecurity.company =
            before.socialSecurityWages + check.socialSecurityWages >= wageBase && !check.socialSecurityWages.isZero()
                ? maximum - before.withheld.employee
                : rounded(check.socialSecurityWages * socialSecurityRate);
        check.medicare = {medicare + (check.overThreshold * additionalMedicareRate).truncate(2), medicare};
        const Record settings = session.table(install::table).read(1);
        // Under the correction's own descriptions, which tell each kind wherever its account moves later.
        for (const auto& [account, amount, desc] :
             {std::tuple(install::empficagl, check.socialSecurity.employee, "Adjustment to Emp Fica"),
              {install::coficagl, check.socialSecurity.company, "Adjustment to Co. Fica"},
              {install::empmedgl, check.medicare.employee, "Adjustment to Emp Medicare"},
              {install::comedgl, check.medicare.company, "Adjustment to Co. Medicate"}}) {
            if (!amount.isZero())
                addPayrollPosting(*this, check.enumb, settings[account], side::credit, amount, desc, check.posted);
        }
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
        ASSERT_GE(pending[paqtrytd::tnetpay], Decimal()) << "net pay of " << worker.enumb.toStdString();
        const TaxableWages wages = taxableWages(pending[paqtrytd::ttotpay], settings, year, table, switches);
        pending.set(paqtrytd::tempfiwag, wages.socialSecurity).set(paqtrytd::tempmewag, wages.medicare);
        session.table(paqtrytd::table).update(pending);
        list_.append().set(view::printCheck, true).set(paqtrytd::tenumb, worker.enumb);
        ++entered_;
    }

    /// The day on which the run of checks dated `paid` is updated: mostly that day; with late updates, now and
    /// then a later day of the quarter's first two months (away from the pay periods that line 1 of the Form 941
    /// counts, which the pay history dates by the update).
    QDate updateDay(const QDate& paid)
    {
        if (!GetParam().lateUpdates || (paid.month() - 1) % 3 == 2 || pick(0, 2) != 0) return paid;
        const QDate later = paid.addDays(pick(1, 4));
        return quarterOf(later) == quarterOf(paid) && (later.month() - 1) % 3 < 2 ? later : paid;
    }

    /// Prints the checks of the hours entered, dated `paid`, and updates them; returns the update's date.
    QDate payOn(const QDate& paid)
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
        EXPECT_TRUE(paychk(oprint, run, list_, session.select(qtrytd::table)).isAccepted())
            << qPrintable(dialogs.takeShown().join('\n'));
        nextCheck_ += entered_;
        entered_ = 0;
        list_.clear();
        dialogs.takeShown();
        EXPECT_EQ(proposedUpdateDate(session, paid.addDays(3)), paid);
        Invoice posting(session);
        if (GetParam().lateUpdates && paid == quarterEnd(quarterOf(paid))) {
            // The next day is of another quarter, whose return would count these wages.
            EXPECT_FALSE(payupd(posting, {.comp = "01", .trandate = paid.addDays(1), .backup = false}));
            const QString refusal = dialogs.takeShown().join('\n');
            EXPECT_TRUE(refusal.contains(dateText(paid)) && refusal.contains(dateText(paid.addDays(1))) &&
                        refusal.contains("quarter"))
                << qPrintable(refusal);
        }
        const QDate updated = updateDay(paid);
        if (updated != paid) dialogs.willAnswer({Answer::Yes});  // Dated the update's day all the same.
        EXPECT_TRUE(payupd(posting, {.comp = "01", .trandate = updated, .backup = false}))
            << qPrintable(dialogs.takeShown().join('\n'));
        const QString told = dialogs.takeShown().join('\n');
        EXPECT_EQ(told.contains("Schedule B"), updated != paid) << qPrintable(told);
        return updated;
    }

    Cursor rebuilt(const QString& qtr)
    {
        Employees employees(session);
        return employees.updateQtrYtd({.comp = "01", .qtr = qtr, .year = "2021"});
    }

    /// From here on each tax, the pre-tax deductions, a deduction and the unemployment taxes go to other accounts,
    /// as the settings alone are changed: what was posted before stays where it was.
    void changeAccount() { moveTo(firstMove); }

    /// From here on each of them goes to an account that another kind used before.
    void moveAgain() { moveTo(secondMove); }

    void moveTo(const std::vector<std::pair<Column<QString>, QString>>& accounts)
    {
        Record settings = session.table(install::table).read(1);
        for (const auto& [setting, account] : accounts) settings.set(setting, account);
        session.table(install::table).update(settings);
    }

    /// Withdraws from the ledger the employee's Social Security of the check last paid that withheld any.
    void withdrawOne()
    {
        const auto check = std::ranges::find_if(checks_.rbegin(), checks_.rend(), [](const Check& paid) {
            return !paid.broughtIn && !paid.withdrawn && paid.socialSecurity.employee > Decimal();
        });
        if (check == checks_.rend()) return;
        Cursor rows =
            session.select(tran::table, tran::reference == check->enumb && tran::desc == "P/R Tot Employee FICA" &&
                                            tran::trandt == check->posted &&
                                            tran::gltranamt == check->socialSecurity.employee && isLive());
        ASSERT_EQ(rows.size(), 1u);
        Record row = rows[0];
        withdraw(row);
        session.table(tran::table).update(row);
        check->withdrawn = true;
        withdrew_ = true;
    }

    /// Pays each employee's checks of the year, run by run, and keeps what the rules make of each; each quarter's
    /// run follows its last check when the year brings more than checks.
    void payTheYear()
    {
        for (int n = 0; n < GetParam().employees; ++n) workers_.push_back(hire(n));
        for (const Worker& worker : workers_) bringIn(worker);
        std::map<QDate, std::vector<const Worker*>> runs;
        for (const Worker& worker : workers_)
            for (const QDate& day : payDays(worker))
                if (quarterOf(day) >= GetParam().takenOver) runs[day].push_back(&worker);
        const int withdrawnAfter = GetParam().withdrawal ? pick(0, static_cast<int>(runs.size()) - 1) : -1;
        int run = 0;
        for (const auto& [paid, due] : runs) {
            deposits_.readPostings();
            while (GetParam().quarterByQuarter() && closed_ < quarterOf(paid) - 1) closeQuarter(++closed_);
            if (HasFailure()) return;
            deposits_.payThrough(paid.month() - 1);
            if (GetParam().accountChanged == quarterOf(paid) && !accountChanged_) {
                changeAccount();
                accountChanged_ = true;
            }
            // Half way through its quarter, with runs before and after it.
            if (GetParam().movedAgain == quarterOf(paid) && !movedAgain_ && (paid.month() - 1) % 3 >= 1 &&
                paid.day() >= 15) {
                moveAgain();
                movedAgain_ = true;
            }
            std::vector<Check> paidNow;
            for (const Worker* worker : due) {
                // Now and then overtime for the hourly, or a bonus that takes a check across a limit at once.
                const Decimal overtime = worker->salaried || pick(0, 3) ? Decimal() : cents(pick(100, 1'200) * 100);
                const Decimal bonus = pick(0, 15) ? Decimal() : someCents(1'000, 1'200'000);
                enterHours(*worker, overtime, bonus);
                if (HasFatalFailure()) return;
                const Record pending =
                    *session.table(paqtrytd::table).find(paqtrytd::tag::paqtrytd, {"01", worker->enumb});
                paidNow.push_back(ruledCheck(*worker, paid, pending));
            }
            const QDate updated = payOn(paid);
            for (Check& check : paidNow) {
                check.posted = updated;
                checks_.push_back(check);
            }
            if (run++ >= withdrawnAfter && withdrawnAfter >= 0 && !withdrew_) withdrawOne();
            if (HasFailure()) return;
        }
        deposits_.readPostings();
        if (GetParam().quarterByQuarter())
            while (closed_ < 4) closeQuarter(++closed_);
        deposits_.payThrough(12);
    }

    /// What the rules make of a check that the program paid, given what the employee was paid before it.
    Check ruledCheck(const Worker& worker, const QDate& paid, const Record& pending)
    {
        SCOPED_TRACE(worker.enumb.toStdString() + " paid " + paid.toString(Qt::ISODate).toStdString());
        const bool preTax = GetParam().preTax;
        const Before before(worker, checks_);
        // A section 125 plan lowers every wage; a retirement plan only the federal one.
        const Decimal cafeteria = preTax ? worker.preTax2 : Decimal();
        Check check = ruledWages(worker, pending[paqtrytd::ttotpay], cafeteria, before);
        check.paid = check.posted = paid;
        check.federalTax = pending[paqtrytd::tfedtax];
        check.socialSecurity = {pending[paqtrytd::tempfica], pending[paqtrytd::tcomfica]};
        check.medicare = {pending[paqtrytd::tempmed], pending[paqtrytd::tcommed]};
        check.federalWages = check.total - cafeteria - (preTax ? worker.preTax1 : Decimal());
        expectWithheld(check, before);
        return check;
    }

    /// The quarter is over: who left in it is made inactive where the year has it so, then its run is held.
    void closeQuarter(int quarter)
    {
        if (GetParam().inactive)
            for (const Worker& worker : workers_)
                if (worker.left.month() < 12 && quarterOf(worker.left) == quarter)
                    change(emp::table, {{emp::epaytype, "I"}}, emp::comp == "01" && emp::enumb == worker.enumb);
        deposits_.payThrough(3 * quarter - 1);
        expectQuarter(quarter);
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
        bool whole = true;  // The ledger holds the tax of all of his pay history.
        Decimal employeeShare;
        for (const Check& check : checks_)
            if (check.enumb == worker.enumb) {
                sum += check;
                employeeShare += check.employeeSocialSecurity();
                whole = whole && !check.broughtIn && !check.withdrawn;
                paid += check.medicareWages > Decimal();
                belowBase += check.socialSecurityWages > Decimal() && sum.socialSecurityWages < wageBase;
                pastThreshold += check.overThreshold > Decimal() && !check.broughtIn;
            }
        // Each check below the base is rounded to the cent; on books that hold all of his tax the one that
        // reaches it takes what is left to the maximum, and none after it takes any.
        // Where the ledger lacks some of his tax, only what it holds is kept within the maximum: the cents that
        // rounding gained on the checks it lacks are beyond what the program can know.
        const Decimal maximum = rounded(wageBase * socialSecurityRate);
        EXPECT_LE(employeeShare, maximum);
        for (const Decimal& share : {sum.socialSecurity.employee, sum.socialSecurity.company}) {
            if (!whole) continue;
            EXPECT_LE(share, maximum);
            if (sum.socialSecurityWages == wageBase)
                EXPECT_EQ(share, maximum);
            else
                EXPECT_LE((share - sum.socialSecurityWages * socialSecurityRate).abs(), cents(belowBase) * 0.5_d);
        }
        // The company's Medicare has no additional tax; the employee's carries it, truncated on each check.
        const Decimal medicareWages =
            sumOf([&](const Check& check) { return check.enumb == worker.enumb && !check.broughtIn; }).medicareWages;
        EXPECT_LE((sum.medicare.company - medicareWages * medicareRate).abs(), cents(paid) * 0.5_d);
        const Decimal additional = sum.medicare.employee - sum.medicare.company;
        const Decimal owed = std::max(sum.medicareWages - additionalMedicareThreshold, Decimal());
        EXPECT_EQ(sum.overThreshold, owed);
        if (whole) {
            EXPECT_GE(additional, Decimal());
            EXPECT_LE(additional, owed * additionalMedicareRate);
            EXPECT_LE(owed * additionalMedicareRate - additional, cents(pastThreshold));
        }
        if (worker.exempt) EXPECT_EQ(sum.federalTax, Decimal());

        const Record* totals = year.find(qtrytd::enumb == worker.enumb);
        ASSERT_TRUE(totals);
        const W2Boxes boxes = w2Boxes(*totals, w2Settings(session));
        EXPECT_EQ(boxes.wages, sum.federalWages);
        EXPECT_EQ(boxes.fedTax, sum.federalTax);
        EXPECT_EQ(boxes.ssWages, sum.socialSecurityWages);
        // Also what was withheld to the accounts used before the change.
        EXPECT_EQ(boxes.ssTax, employeeShare);
        EXPECT_EQ(boxes.medWages, sum.medicareWages);
        EXPECT_EQ(boxes.medTax, sum.medicare.employee);
        // Box 12: the retirement plan's deduction (code D) and the section 125 plan's, on whatever account.
        EXPECT_EQ(boxes.codeD, sum.total - sum.futaExempt - sum.federalWages);
        EXPECT_EQ(boxes.caf, sum.futaExempt);
    }

    /// The W-2 run warns of box 4 and box 6 just where they are off the rates on boxes 3 and 5 by more than a cent
    /// for each of his checks, and box 6 a cent more for each check past the Additional Medicare threshold: as where
    /// the ledger lacks tax on his pay, brought in without it or withdrawn.
    void expectW2Warnings(const Cursor& year)
    {
        QStringList lacking;
        for (const Worker& worker : workers_) {
            const QString name = "EMPLOYEE " + worker.enumb;
            Check sum;
            Decimal socialSecurity;
            int checks = 0, pastThreshold = 0;
            for (const Check& check : checks_) {
                if (check.enumb != worker.enumb) continue;
                sum += check;
                socialSecurity += check.employeeSocialSecurity();
                checks += !check.total.isZero();
                pastThreshold += check.overThreshold > 0;
            }
            if (sum.total.isZero()) continue;
            const Decimal rounding = cents(std::max(checks, 1));
            const Decimal ruled = std::min(sum.socialSecurityWages, wageBase) * socialSecurityRate;
            const Decimal medicare = sum.medicareWages * medicareRate + sum.overThreshold * additionalMedicareRate;
            if ((socialSecurity - ruled).abs() > rounding) lacking << name + ": box 4";
            if ((sum.medicare.employee - medicare).abs() > rounding + cents(pastThreshold)) lacking << name + ": box 6";
        }
        RecordingPrinters printers;
        OldPrint oprint(session, printers);
        dialogs.willAnswer({Yes});  // The random employees have no W-2 names: go on after the data check.
        const W2Result result =
            payw2(oprint, {.mcompnum = "01", .mfid = "12-3456789", .paper = false, .filingyear = "2021"}, year, {});
        const QStringList told = dialogs.takeShown();
        EXPECT_GT(result.quantity, 0) << qPrintable(told.join('\n'));
        QStringList warned;
        for (const QString& message : told) {
            if (!message.startsWith("The tax withheld on these W-2s")) continue;
            for (const QString& line : message.split('\n'))
                if (line.startsWith("EMPLOYEE ")) warned << line.section(" shows", 0, 0);
        }
        EXPECT_EQ(warned, lacking);
    }

    /// The quarter's Form 941 and Schedule B; then its FUTA tax is accrued, as the quarterly report posts it.
    void expectQuarter(int quarter)
    {
        SCOPED_TRACE(quarter);
        const QDate first(2021, 3 * quarter - 2, 1), last = quarterEnd(quarter);
        const QDate twelfth(2021, 3 * quarter, 12);
        const auto within = [&](const Check& check) { return check.posted >= first && check.posted <= last; };
        const Check sum = sumOf(within);
        std::set<QString> paidForTheTwelfth;
        std::map<QDate, Decimal> days;
        std::array<Decimal, 3> months;
        Decimal taxes;
        for (const Check& check : checks_) {
            if (!within(check)) continue;
            const Decimal owed = check.taxes();
            taxes += owed;
            if (!owed.isZero()) days[check.posted] += owed;
            months[(check.posted.month() - 1) % 3] += owed;
            const auto [from, to] = payPeriodOf(workerOf(check).payPeriod, check.paid);
            if (from <= twelfth && twelfth <= to) paidForTheTwelfth.insert(check.enumb);
        }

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
        deposits_.expect941(*form, dialogs.takeShown());      // lines 13 and 14
        EXPECT_EQ(form->coqtotpay, sum.federalWages);         // line 2
        EXPECT_EQ(form->coqfedtax, sum.federalTax);           // line 3
        EXPECT_EQ(form->coficawag, sum.socialSecurityWages);  // line 5a
        EXPECT_EQ(form->comedwag, sum.medicareWages);         // line 5c
        EXPECT_EQ(form->coaddmedwag, sum.overThreshold);      // line 5d
        if (quarter >= GetParam().takenOver) expectTaxes(*form, sum, taxes, days, months, paidForTheTwelfth);

        Employees employees(session);
        employees.updateFutaSutaToTran(employees.getReport_WagesTaxes(totals, "QTR", {}), last);
        dialogs.takeShown();
        deposits_.payAccruals(last);
    }

    /// The taxes of a quarter that the program paid.
    void expectTaxes(const Form941& form, const Check& sum, const Decimal& taxes, const std::map<QDate, Decimal>& days,
                     const std::array<Decimal, 3>& months, const std::set<QString>& paidForTheTwelfth)
    {
        const QString line1 = QString::number(paidForTheTwelfth.size());
        EXPECT_TRUE(form941Data(form, {}, "f941.pdf").contains("<f1_12>" + line1.toLatin1() + "</f1_12>"))
            << "line 1: " << line1.toStdString();
        const Decimal socialSecurity = rounded(sum.socialSecurityWages * 0.124_d);
        const Decimal medicare = rounded(sum.medicareWages * 0.029_d);
        const Decimal additional = rounded(sum.overThreshold * additionalMedicareRate);
        EXPECT_EQ(form.lnficatax, socialSecurity);
        EXPECT_EQ(form.lnmedtax, medicare);
        EXPECT_EQ(form.lnaddmedtax, additional);
        EXPECT_EQ(form.lnficamedtax, socialSecurity + medicare + additional);  // line 5e
        const Decimal line6 = sum.federalTax + socialSecurity + medicare + additional;
        EXPECT_EQ(form.lntaxbeforeadj, line6);
        EXPECT_EQ(form.lnfractioncents, taxes - line6);  // line 7: to what was withheld and owed, to the cent
        EXPECT_EQ(form.lntottaxafteradj, taxes);         // lines 10 and 12
        EXPECT_EQ(form.liabilities, (std::vector<std::pair<QDate, Decimal>>(days.begin(), days.end())));
        // Line 16: a monthly depositor's liabilities by month, which add up to line 12.
        const int schedule = taxes < 2'500 ? 1 : GetParam().depositor == 1 ? 2 : 3;
        EXPECT_EQ(form.lntaxschedule, schedule);
        EXPECT_EQ(form.lntaxpmtm, schedule == 2 ? months : decltype(months){});
        EXPECT_EQ(form.lntaxpmttot, schedule == 2 ? taxes : Decimal());
    }

    void expectForm940(const Cursor& year)
    {
        Decimal overLimit;
        for (const Worker& worker : workers_) {
            const Check his = sumOf([&](const Check& check) { return check.enumb == worker.enumb; });
            overLimit += std::max(his.total - his.futaExempt - futaBase, Decimal());
        }
        const Check sum = sumOf([](const Check&) { return true; });
        dialogs.takeShown();
        const Form940 futa = yearReturn(session, year, {.selection = {.comp = "01"}});
        deposits_.expect940(futa, dialogs.takeShown());                     // lines 13 and 14
        EXPECT_EQ(futa.totalPay, sum.total);                                // line 3
        EXPECT_EQ(futa.exemptPay, sum.futaExempt);                          // line 4
        EXPECT_EQ(futa.overLimit, overLimit);                               // line 5
        EXPECT_EQ(futa.notTaxed(), sum.futaExempt + overLimit);             // line 6
        EXPECT_EQ(futa.futaWages, sum.total - sum.futaExempt - overLimit);  // line 7
        EXPECT_EQ(futa.futaWages, sum.futaWages);
        EXPECT_EQ(futa.futaTax, rounded(sum.futaWages * futaRate));  // line 8, and so line 12
        Decimal line17;
        for (int quarter = 0; quarter < 4; ++quarter) {
            const Check accrued = sumOf([&](const Check& check) { return quarterOf(check.posted) - 1 == quarter; });
            EXPECT_LE((futa.quarterLiability[quarter] - accrued.futaWages * futaRate).abs(), 0.04_d) << quarter;
            line17 += futa.quarterLiability[quarter];
        }
        if (futa.showsQuarters()) EXPECT_EQ(line17, futa.futaTax);
    }

    /// The whole year, and what the rules make of it.
    void expectTheYear()
    {
        payTheYear();
        if (HasFatalFailure()) return;
        Cursor year = rebuilt("0");
        for (const Worker& worker : workers_) expectHisYear(worker, year);
        expectW2Warnings(year);
        if (!GetParam().quarterByQuarter())
            for (int quarter = 1; quarter <= 4; ++quarter) expectQuarter(quarter);
        expectForm940(year);
    }

    /// The first change: each to an account of its own that nothing used before.
    inline static const std::vector<std::pair<Column<QString>, QString>> firstMove{
        {install::empficagl, "22101"}, {install::empmedgl, "22106"}, {install::fedtaxgl, "22121"},
        {install::coficagl, "22111"},  {install::comedgl, "22116"},  {install::dedpre1gl, "23335"},
        {install::dedpre2gl, "23345"}, {install::ded1gl, "22131"},   {install::futagl, "22127"},
        {install::sutagl, "22128"}};
    /// The second: each onto an account that another kind used first, or until this change.
    inline static const std::vector<std::pair<Column<QString>, QString>> secondMove{
        {install::fedtaxgl, "22100"},  {install::empficagl, "22120"}, {install::empmedgl, "22110"},
        {install::coficagl, "22105"},  {install::comedgl, "22121"},   {install::dedpre1gl, "23344"},
        {install::dedpre2gl, "23334"}, {install::ded1gl, "22101"},    {install::futagl, "22126"},
        {install::sutagl, "22125"}};
    std::vector<Worker> workers_;
    std::vector<Check> checks_;
    RandomDeposits deposits_{*this};

private:
    std::mt19937 random_;
    int entered_ = 0;
    Cursor list_{Schema({view::printCheck, view::checkPrinted, paqtrytd::tenumb})};
    int nextCheck_ = 1001;
    int closed_ = 0;  ///< The last quarter whose run was held.
    bool accountChanged_ = false;
    bool movedAgain_ = false;
    bool withdrew_ = false;
};

}  // namespace talvo::random_payroll
