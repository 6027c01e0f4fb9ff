// The year's federal payroll rules as the random payroll books work them out, apart from the program: the wages
// of each check, the Social Security and Medicare it must withhold, and the kinds of year the books are made of.
#pragma once

#include "books/payroll/withholding.h"
#include "support/test_books.h"

#include <algorithm>
#include <vector>

namespace talvo::random_payroll {

// The year's federal figures.
inline const Decimal wageBase = 142'800;
inline const Decimal socialSecurityRate = 0.062_d;
inline const Decimal medicareRate = 0.0145_d;
inline const Decimal additionalMedicareRate = 0.009_d;
inline const Decimal additionalMedicareThreshold = 200'000;
inline const Decimal futaBase = 7'000;
inline const Decimal futaRate = 0.006_d;

inline Decimal cents(qint64 amount)
{
    return Decimal::fromUnits(amount, 2);
}
/// Half a cent and more up, as the IRS rounds.
inline Decimal rounded(const Decimal& amount)
{
    return amount.round(2);
}
inline int quarterOf(const QDate& day)
{
    return (day.month() - 1) / 3 + 1;
}
inline QDate quarterEnd(int quarter)
{
    return QDate(2021, 3 * quarter, 1).addMonths(1).addDays(-1);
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

/// One check as it was paid, or the pay of a quarter brought in from elsewhere.
struct Check {
    QDate paid;
    QDate posted;  ///< The update's date, which the ledger and the pay history carry.
    QString enumb;
    Decimal total, federalWages, federalTax;
    TaxShares socialSecurity, medicare;
    Decimal socialSecurityWages, medicareWages;  ///< As the rules make them, not as the program stored them.
    Decimal overThreshold;                       ///< Of the Medicare wages, what passes the year's 200,000.00.
    Decimal futaExempt;                          ///< The section 125 plan's deduction, which no unemployment tax is on.
    Decimal futaWages;                           ///< Of the first 7,000.00 of the year.
    bool broughtIn = false;                      ///< Pay history alone: the ledger has none of its tax.
    bool withdrawn = false;  ///< The employee's Social Security posting was withdrawn from the ledger.

    /// The employee's Social Security as the ledger holds it, on whichever account it was posted to.
    Decimal employeeSocialSecurity() const { return withdrawn ? Decimal() : socialSecurity.employee; }
    Decimal taxes() const
    {
        return federalTax + employeeSocialSecurity() + socialSecurity.company + medicare.employee + medicare.company;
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
inline std::pair<QDate, QDate> payPeriodOf(const QString& payPeriod, const QDate& paid)
{
    if (payPeriod == "W") return {paid.addDays(-6), paid};
    if (payPeriod == "B") return {paid.addDays(-13), paid};
    if (payPeriod == "S") return {QDate(paid.year(), paid.month(), paid.day() <= 15 ? 1 : 16), paid};
    return {QDate(paid.year(), paid.month(), 1), paid};
}

inline std::vector<QDate> payDays(const Worker& worker)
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

/// His pay of the year before `check`, and what the ledger holds of its Social Security.
struct Before {
    Decimal socialSecurityWages, medicareWages, futaWages;
    TaxShares withheld;
    int checks = 0;  ///< His rows of the pay history.

    Before(const Worker& worker, const std::vector<Check>& checks)
    {
        for (const Check& check : checks)
            if (check.enumb == worker.enumb) {
                socialSecurityWages += check.socialSecurityWages;
                medicareWages += check.medicareWages;
                futaWages += check.total - check.futaExempt;
                withheld.employee += check.employeeSocialSecurity();
                withheld.company += check.socialSecurity.company;
                ++this->checks;
            }
    }
};

/// What the rules make of the wages of a check of `total`, given what the employee was paid before it in the year.
inline Check ruledWages(const Worker& worker, const Decimal& total, const Decimal& cafeteria, const Before& before)
{
    Check check{.enumb = worker.enumb};
    check.total = total;
    check.futaExempt = cafeteria;
    check.futaWages = std::clamp(futaBase - before.futaWages, Decimal(), total - cafeteria);
    if (!worker.liable) return check;
    check.medicareWages = total - cafeteria;
    check.socialSecurityWages =
        std::min(check.medicareWages, std::max(wageBase - before.socialSecurityWages, Decimal()));
    const Decimal past = before.medicareWages + check.medicareWages - additionalMedicareThreshold;
    check.overThreshold = std::clamp(past, Decimal(), check.medicareWages);
    return check;
}

/// What a check that the program paid must have withheld of Social Security and Medicare. Each share is its
/// wage at the rate, rounded; the check that reaches the wage base takes what is left to the year's maximum where
/// only the rounding of the year's checks keeps it from its own share (a cent, and half a cent for each check
/// before it), and no check takes more than is left after what the ledger holds.
inline void expectWithheld(const Check& check, const Before& before)
{
    const auto share = [&](const Decimal& withheld) {
        const Decimal own = rounded(check.socialSecurityWages * socialSecurityRate);
        const Decimal left = std::max(rounded(wageBase * socialSecurityRate) - withheld, Decimal());
        const bool reaches = before.socialSecurityWages + check.socialSecurityWages >= wageBase;
        const Decimal rounding = 0.01_d + 0.005_d * before.checks;
        return reaches && left - own <= rounding ? left : std::min(own, left);
    };
    const Decimal additional = (check.overThreshold * additionalMedicareRate).truncate(2);
    const TaxShares socialSecurity = check.socialSecurityWages.isZero()
                                         ? TaxShares{}
                                         : TaxShares{share(before.withheld.employee), share(before.withheld.company)};
    EXPECT_EQ(check.socialSecurity.employee, socialSecurity.employee);
    EXPECT_EQ(check.socialSecurity.company, socialSecurity.company);
    EXPECT_EQ(check.medicare.employee, rounded(check.medicareWages * medicareRate) + additional);
    EXPECT_EQ(check.medicare.company, rounded(check.medicareWages * medicareRate));
}

struct Case {
    unsigned seed;
    bool preTax;  ///< A retirement plan and a section 125 plan are in use.
    int employees = 4;
    int depositor = 2;  ///< 1 monthly, 2 semiweekly.
    // What the year brings to the books. With any of it, each quarter's run follows its last check; without, all
    // of them follow the year's last.
    int takenOver = 0;            ///< The first quarter that the program pays; the pay before it is brought in.
    bool broughtInTaxed = false;  ///< That pay's Social Security and Medicare are posted to the ledger beside it.
    int accountChanged = 0;       ///< From this quarter the employee's taxes go to other accounts.
    int movedAgain = 0;           ///< Half way through this quarter they move onto accounts that others used.
    bool withdrawal = false;      ///< One check's employee Social Security is withdrawn from the ledger.
    bool lateUpdates = false;     ///< Runs are updated on a later day of their quarter, or tried in the next one.
    bool inactive = false;        ///< Who leaves is made inactive after his last check, before the quarter's run.

    bool quarterByQuarter() const
    {
        return takenOver || accountChanged || movedAgain || withdrawal || lateUpdates || inactive;
    }
};

inline void PrintTo(const Case& year, std::ostream* out)
{
    *out << "seed " << year.seed << (year.preTax ? ", pre-tax deductions" : "") << ", " << year.employees
         << " employees, " << (year.depositor == 1 ? "monthly" : "semiweekly") << " depositor";
    if (year.takenOver)
        *out << ", paid from quarter " << year.takenOver << (year.broughtInTaxed ? " with" : " without")
             << " the tax brought in";
    if (year.accountChanged) *out << ", tax accounts changed in quarter " << year.accountChanged;
    if (year.movedAgain) *out << ", moved onto others' accounts in quarter " << year.movedAgain;
    if (year.withdrawal) *out << ", a withdrawn posting";
    if (year.lateUpdates) *out << ", late updates";
    if (year.inactive) *out << ", inactive leavers";
}

}  // namespace talvo::random_payroll
