/*
 * Works out one pay check: pay by kind of hours, federal tax, Social Security, Medicare,
 * deductions and net pay. The of() functions copy table rows into plain structs, the calculation
 * works on those structs alone, and PayCheck::writeTo() puts the outcome back into a row.
 * calculateTax() ties the steps together in a fixed order, because each tax needs the total pay
 * and the net pay needs every tax. An unknown filing status or a wage without a bracket comes back
 * as a refusal text, while an unknown pay period throws.
 */
#include "books/payroll/withholding.h"

#include "base/error.h"
#include "catalogue/codes.h"
#include "catalogue/emp.h"
#include "catalogue/install.h"
#include "catalogue/paqtrytd.h"
#include "catalogue/paytax.h"
#include "catalogue/qtrytd.h"

namespace talvo {
namespace {

// Column n goes to slot n - 1. A column that the row lacks leaves its slot as it was, so series of
// different lengths can share the array; last must not exceed 10.
template <class T, int first, int last>
void readSeries(const Record& row, const Series<T, first, last>& columns, std::array<Decimal, 10>& into)
{
    for (int n = first; n <= last; ++n)
        if (row.has(columns[n])) into[static_cast<size_t>(n - 1)] = row[columns[n]];
}

template <int last>
Brackets bracketsOf(const Record& row, const Series<Decimal, 1, last>& over, const Series<Decimal, 1, last>& tax,
                    const Series<Decimal, 1, last>& plus)
{
    Brackets brackets;
    readSeries(row, over, brackets.over);
    readSeries(row, tax, brackets.tax);
    readSeries(row, plus, brackets.plus);
    return brackets;
}

const QString tooHigh = "The amount of your check is too high.  If you need to cut a check for this amount, split the "
                        "check into multiple checks.\n\nExample: If you are putting in an amount of 50,000 for Other "
                        "Pay, try putting in 25,000, print check and update then do a second check for the same "
                        "amount.";

Decimal positive(const Decimal& amount)
{
    return amount > Decimal() ? amount : Decimal();
}

}  // namespace

// The two flags lean opposite ways: the federal exemption needs an explicit yes, while Social
// Security and Medicare are withheld unless the column holds an explicit no.
PaySettings PaySettings::of(const Record& employee)
{
    PaySettings settings{.payPeriod = employee[emp::epayperiod],
                         .hourRate = employee[emp::ehourrate],
                         .overtimeFactor = employee[emp::eovrrate],
                         .exemptions = employee[emp::eexempts],
                         .filingStatus = employee[emp::emarital],
                         .additionalFederal = employee[emp::eaddfed],
                         .federalExempt = employee[emp::fedexempt] == flag::yes,
                         .withholdFica = employee[emp::ealien] != flag::no,
                         .preTax1 = employee[emp::ededpre1],
                         .preTax2 = employee[emp::ededpre2],
                         .reimbursement = employee[emp::reimburs1]};
    for (int n = 1; n <= 5; ++n) settings.deductions[static_cast<size_t>(n - 1)] = employee[emp::eded[n]];
    return settings;
}

HoursEntered HoursEntered::of(const Record& pending)
{
    using namespace paqtrytd;
    return {.regular = pending[treghrs],
            .overtime = pending[tovrhrs],
            .vacation = pending[tvachrs],
            .holiday = pending[tholhrs],
            .sick = pending[tsichrs],
            .otherPay = pending[tothpay],
            .special1 = pending[tspded1],
            .special2 = pending[tspded2]};
}

// The row gives no number of checks, so checksPaid keeps its default here; socialSecurity() uses
// it for its rounding allowance.
YearSoFar YearSoFar::of(const Record& totals)
{
    return {.socialSecurityWages = totals[qtrytd::yempfiwag],
            .medicareWages = totals[qtrytd::yempmewag],
            .totalPay = totals[qtrytd::ytotpay],
            .socialSecurity = {totals[qtrytd::yempfica], totals[qtrytd::ycomfica]}};
}

// Returns a pointer into this table, valid only as long as the table is. Any text but a capital S,
// M or H gives null, which calculateTax() turns into a refusal.
const Brackets* TaxTable::forStatus(const QString& filingStatus) const
{
    if (filingStatus == "S") return &single;
    if (filingStatus == "M") return &married;
    return filingStatus == "H" ? &headOfHousehold : nullptr;
}

// The rates come in two units: the plus columns of the brackets are percents, as federalTax()
// multiplies by 0.01, while the Social Security and Medicare rates are fractions applied directly.
TaxTable TaxTable::of(const Record& row)
{
    using namespace paytax;
    return {.single = bracketsOf(row, sover, stax, splus),
            .married = bracketsOf(row, mover, mtax, mplus),
            .headOfHousehold = bracketsOf(row, hover, htax, hplus),
            .exemptionAmount = row[feexmpamt],
            .ficaLimit = row[ficalim],
            .employeeFica = row[empfica],
            .companyFica = row[compfica],
            .employeeMedicare = row[empmed],
            .companyMedicare = row[compmed],
            .additionalMedicare = row[addempmed],
            .additionalMedicareThreshold = row[empmedwag]};
}

PayrollSwitches PayrollSwitches::of(const Record& install)
{
    return {.usePreTax = install[install::usepreded] == flag::yes,
            .useDeduction5 = install[install::useded5] == flag::yes};
}

PayCheck PayCheck::of(const Record& pending)
{
    using namespace paqtrytd;
    PayCheck pay{.regularPay = pending[tregpay],
                 .overtimePay = pending[tovrpay],
                 .vacationPay = pending[tvacpay],
                 .holidayPay = pending[tholpay],
                 .sickPay = pending[tsicpay],
                 .otherPay = pending[tothpay],
                 .totalPay = pending[ttotpay],
                 .federalTax = pending[tfedtax],
                 .fica = {pending[tempfica], pending[tcomfica]},
                 .medicare = {pending[tempmed], pending[tcommed]},
                 .preTax1 = pending[tdedpre1],
                 .preTax2 = pending[tdedpre2],
                 .reimbursement = pending[treimbrs1],
                 .special1 = pending[tspded1],
                 .special2 = pending[tspded2],
                 .netPay = pending[tnetpay]};
    for (int n = 1; n <= 5; ++n) pay.deductions[static_cast<size_t>(n - 1)] = pending[tded[n]];
    return pay;
}

// Without pre-tax deductions their two columns and the reimbursement are not written, so the row
// keeps what it held there.
void PayCheck::writeTo(Record& pending, const PayrollSwitches& switches) const
{
    using namespace paqtrytd;
    pending.set(tregpay, regularPay).set(tovrpay, overtimePay).set(tvacpay, vacationPay);
    pending.set(tholpay, holidayPay).set(tsicpay, sickPay).set(tothpay, otherPay).set(ttotpay, totalPay);
    pending.set(tfedtax, federalTax).set(tempfica, fica.employee).set(tcomfica, fica.company);
    pending.set(tempmed, medicare.employee).set(tcommed, medicare.company);
    for (int n = 1; n <= 5; ++n) pending.set(tded[n], deductions[static_cast<size_t>(n - 1)]);
    pending.set(tspded1, special1).set(tspded2, special2).set(tnetpay, netPay);
    if (switches.usePreTax) pending.set(tdedpre1, preTax1).set(tdedpre2, preTax2).set(treimbrs1, reimbursement);
}

int payPeriodsPerYear(const QString& payPeriod)
{
    if (payPeriod == "W") return 52;
    if (payPeriod == "B") return 26;
    if (payPeriod == "S") return 24;
    if (payPeriod == "M") return 12;
    throw Error("The pay period \"" + payPeriod +
                "\" is not W (weekly), B (bi-weekly), S (semi-monthly) or M (monthly). Correct it in the employee's "
                "record.");
}

// Rounds half a cent up for amounts of zero or more: 12.345 becomes 12.35, and 12.344 becomes
// 12.349 and is cut to 12.34.
Decimal roundCents(const Decimal& amount)
{
    return (amount + 0.005_d).truncate(2);
}

// Each kind is rounded before the sum, so the total equals the amounts shown. Overtime is rounded
// once, on the full product: 3 hours at 15.25 with a factor of 1.5 give 68.625, so 68.63.
void payByKind(const PaySettings& settings, const HoursEntered& hours, PayCheck& pay)
{
    const Decimal& rate = settings.hourRate;
    pay.regularPay = roundCents(hours.regular * rate);
    pay.overtimePay = roundCents(hours.overtime * rate * settings.overtimeFactor);
    pay.vacationPay = roundCents(hours.vacation * rate);
    pay.sickPay = roundCents(hours.sick * rate);
    pay.holidayPay = roundCents(hours.holiday * rate);
    pay.otherPay = hours.otherPay;
    pay.totalPay = pay.regularPay + pay.overtimePay + pay.sickPay + pay.vacationPay + pay.holidayPay + pay.otherPay;
}

// Projects this check over a year: weekly pay of 1,000 less pre-tax 50 and 30 is 920, times 52 is
// 47,840, and two exemptions of 4,300 leave 39,240. Exemptions above the pay give 0, not a
// negative wage.
Decimal annualFederalWage(const Decimal& totalPay, int periods, const PaySettings& settings, const TaxTable& table,
                          const PayrollSwitches& switches)
{
    const Decimal taxed = switches.usePreTax ? totalPay - settings.preTax1 - settings.preTax2 : totalPay;
    return positive(taxed * periods - table.exemptionAmount * settings.exemptions);
}

// Returns the bracket's number counted from 1. The first limit above the wage belongs to the next
// bracket, so its index is the number wanted: with limits 0, 10,000 and 40,000, a wage of 25,000
// stops at index 2, the bracket from 10,000. A wage of exactly 10,000 falls there too. The answer
// is 0 if no limit lies above the wage, so the highest one only closes the table, or if the first
// already does.
int taxBracket(const Brackets& brackets, const Decimal& annualWage)
{
    for (size_t k = 0; k < brackets.over.size(); ++k)
        if (brackets.over[k] > annualWage) return static_cast<int>(k);
    return 0;
}

// The bracket must be 1 or more; calculateTax() refuses 0 before it gets here. An exempt employee
// pays nothing, not even the additional amount, which otherwise is added even to a tax of zero.
Decimal federalTax(const Brackets& brackets, int bracket, const Decimal& annualWage, int periods,
                   const PaySettings& settings)
{
    if (settings.federalExempt) return {};
    // For 25,000 in a bracket over 10,000 with 12 percent and a base tax of 1,000, 15,000 x 12 is
    // 180,000 cents, or 1,800. With the base that is 2,800, and over 52 periods 53.846, rounded to
    // 53.85.
    const auto b = static_cast<size_t>(bracket - 1);
    // The percent part is truncated to the cent; the tax of the period is rounded.
    const Decimal percentPart = ((annualWage - brackets.over[b]) * brackets.plus[b]).truncate(0) * 0.01_d;
    const Decimal perPeriod = divide(percentPart + brackets.tax[b], periods, 10, Rounding::TowardZero);
    return (perPeriod > Decimal() ? roundCents(perPeriod) : Decimal()) + settings.additionalFederal;
}

TaxableWages taxableWages(const Decimal& totalPay, const PaySettings& settings, const YearSoFar& year,
                          const TaxTable& table, const PayrollSwitches& switches)
{
    if (!settings.withholdFica) return {};
    // Without pre-tax deductions the second one is never taken from the check, so it lowers no wage either.
    const Decimal wage = positive(switches.usePreTax ? totalPay - settings.preTax2 : totalPay);
    // Only the part of the check that still fits under the limit bears Social Security: with a
    // limit of 100,000 and 98,000 so far, a wage of 5,000 has an excess of 3,000 and leaves 2,000,
    // while Medicare takes all 5,000. Once the year is past the limit, nothing is left.
    const Decimal excess = positive(year.socialSecurityWages + wage - table.ficaLimit);
    return {.socialSecurity = positive(wage - excess), .medicare = wage};
}

TaxShares socialSecurity(const TaxableWages& wages, const YearSoFar& year, const TaxTable& table)
{
    if (wages.socialSecurity.isZero()) return {};
    const bool reachesBase = year.socialSecurityWages + wages.socialSecurity >= table.ficaLimit;
    // One cent plus half a cent for each earlier check: 25 checks allow 0.135. A negative count is
    // taken as 0.
    const Decimal rounding = 0.01_d + 0.005_d * std::max(year.checksPaid, 0);
    const auto share = [&](const Decimal& rate, const Decimal& withheld) {
        const Decimal left = positive(roundCents(table.ficaLimit * rate) - withheld);
        const Decimal own = roundCents(wages.socialSecurity * rate);
        return reachesBase && left - own <= rounding ? left : std::min(own, left);
    };
    return {share(table.employeeFica, year.socialSecurity.employee),
            share(table.companyFica, year.socialSecurity.company)};
}

TaxShares medicare(const TaxableWages& wages, const YearSoFar& year, const TaxTable& table)
{
    TaxShares shares{roundCents(wages.medicare * table.employeeMedicare),
                     roundCents(wages.medicare * table.companyMedicare)};
    // The threshold is of Medicare wages, as the quarterly return counts them.
    const Decimal over = year.medicareWages + wages.medicare - table.additionalMedicareThreshold;
    // Only the employee bears this tax, and only on the part of the check past the threshold: with
    // 200,000 as the threshold and 198,000 so far, a check of 5,000 is taxed on 3,000. It is
    // truncated, not rounded, and the W-2 comparison allows a cent per check for that.
    if (over > Decimal()) shares.employee += (table.additionalMedicare * std::min(over, wages.medicare)).truncate(2);
    return shares;
}

// The reimbursement lowers what is withheld and so raises the net pay. The company's shares of the
// taxes do not enter, and the result may be negative.
Decimal netPay(const PayCheck& pay, const PayrollSwitches& switches)
{
    Decimal withheld = pay.special1 + pay.special2 + pay.federalTax + pay.fica.employee + pay.medicare.employee;
    for (const Decimal& deduction : pay.deductions) withheld += deduction;
    if (switches.usePreTax) withheld += pay.preTax1 + pay.preTax2 - pay.reimbursement;
    return pay.totalPay - withheld;
}

// Renews only the two sums after a part of the pay has changed; the taxes and deductions stay as
// they are.
void retotal(PayCheck& pay, const PayrollSwitches& switches)
{
    pay.totalPay = pay.regularPay + pay.overtimePay + pay.sickPay + pay.vacationPay + pay.holidayPay + pay.otherPay;
    pay.netPay = netPay(pay, switches);
}

// A caller must look at refusal before using the pay: on a refusal the pay by kind and its total
// are filled in, but the taxes, deductions and net pay are not worked out.
TaxCalculation calculateTax(const TaxCalculationInput& input)
{
    const PaySettings& settings = input.settings;
    const int periods = payPeriodsPerYear(settings.payPeriod);
    TaxCalculation result;
    PayCheck& pay = result.pay;
    payByKind(settings, input.hours, pay);

    const Brackets* brackets = input.table.forStatus(settings.filingStatus);
    if (!brackets) {
        result.refusal = "The filing status \"" + settings.filingStatus +
                         "\" is not S (single), M (married) or H (head of household). Correct it in the employee's "
                         "record.";
        return result;
    }
    const Decimal annualWage = annualFederalWage(pay.totalPay, periods, settings, input.table, input.switches);
    const int bracket = taxBracket(*brackets, annualWage);
    if (bracket == 0) {
        result.refusal = tooHigh;
        return result;
    }
    pay.federalTax = federalTax(*brackets, bracket, annualWage, periods, settings);

    const TaxableWages wages = taxableWages(pay.totalPay, settings, input.year, input.table, input.switches);
    pay.fica = socialSecurity(wages, input.year, input.table);
    pay.medicare = medicare(wages, input.year, input.table);

    for (size_t n = 0; n < 4; ++n) pay.deductions[n] = settings.deductions[n];
    pay.deductions[4] = input.switches.useDeduction5 ? settings.deductions[4] : Decimal();
    pay.special1 = input.hours.special1;
    pay.special2 = input.hours.special2;
    if (input.switches.usePreTax) {
        pay.preTax1 = settings.preTax1;
        pay.preTax2 = settings.preTax2;
        pay.reimbursement = settings.reimbursement;
    }
    // Has to come last, as it reads the taxes, deductions and pre-tax amounts set above.
    pay.netPay = netPay(pay, input.switches);
    return result;
}

}  // namespace talvo
