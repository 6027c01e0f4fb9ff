// What one pay check withholds: the pay by kind, federal income tax by the annualised percentage method, Social
// Security with its yearly wage base, Medicare with the Additional Medicare tax, the deductions and the net pay.
//
// These are small functions over plain values, without tables or windows, so that hours entry, the check run, the
// registers and the year-end forms all take the same figures to the cent. Amounts are exact: a figure is rounded to
// the cent (half up) or truncated only where the rule of the trade says so, and nowhere else.
//
//     const PayrollSwitches switches = PayrollSwitches::of(install);
//     const TaxCalculation result = calculateTax({PaySettings::of(employee), HoursEntered::of(pending),
//                                                 employees.yearSoFar(comp, enumb, year), TaxTable::of(paytax),
//                                                 switches});
//     if (!result.ok()) dialogs.warn(result.refusal);
//     result.pay.writeTo(pending, switches);
#pragma once

#include "base/decimal.h"

#include <QString>

#include <array>

namespace talvo {

class Record;

/// What the employee master says of how an employee is paid and what is withheld from him.
struct PaySettings {
    QString payPeriod;  ///< "W" weekly, "B" bi-weekly, "S" semi-monthly, "M" monthly.
    Decimal hourRate;   ///< For a salary, the year's pay over 2080 hours.
    Decimal overtimeFactor;
    int exemptions = 0;
    QString filingStatus;  ///< "S", "M" or "H".
    Decimal additionalFederal;
    bool federalExempt = false;
    bool withholdFica = true;  ///< False: neither Social Security nor Medicare, for him or for the company.
    std::array<Decimal, 5> deductions;
    Decimal preTax1;  ///< Lowers the federal wage only.
    Decimal preTax2;  ///< Lowers the federal, Social Security, Medicare and unemployment wages.
    Decimal reimbursement;

    /// From a row of `EMP` or of the employee view.
    static PaySettings of(const Record& employee);
};

/// What was typed for this pay check before Calculate Tax.
struct HoursEntered {
    Decimal regular, overtime, vacation, holiday, sick;
    Decimal otherPay;
    Decimal special1, special2;  ///< The special deductions, typed amounts.

    /// From a row of `PAQTRYTD`.
    static HoursEntered of(const Record& pending);
};

/// An employee's and the company's share of one tax.
struct TaxShares {
    Decimal employee;
    Decimal company;
};

/// The employee's figures of the year before this check, as just rebuilt from the ledger and the pay history.
struct YearSoFar {
    Decimal socialSecurityWages;
    Decimal medicareWages;
    Decimal totalPay;
    TaxShares socialSecurity;  ///< Withheld from him, and the company's share.
    int checksPaid = 0;        ///< His checks of the year in the pay history.

    /// From a row of `QTRYTD`; an employee without one has zeros.
    static YearSoFar of(const Record& totals);
};

/// One filing status's withholding brackets: from an annual wage of `over[n]`, `tax[n]` plus `plus[n]` per cent of
/// what lies above it. A threshold of 0 after the first ends the table.
struct Brackets {
    std::array<Decimal, 10> over, tax, plus;
};

/// The year's rates of `PAYTAX`.
struct TaxTable {
    Brackets single, married, headOfHousehold;
    Decimal exemptionAmount;  ///< A year's amount for each exemption.
    Decimal ficaLimit;        ///< The Social Security wage base.
    Decimal employeeFica, companyFica;
    Decimal employeeMedicare, companyMedicare;
    Decimal additionalMedicare;           ///< The employee's extra rate on Medicare wages above the threshold.
    Decimal additionalMedicareThreshold;  ///< Of the year's Medicare wages.

    /// Null for a status other than "S", "M" and "H".
    const Brackets* forStatus(const QString& filingStatus) const;

    /// From the row of `PAYTAX`. Thresholds that an older table lacks count as 0.
    static TaxTable of(const Record& paytax);
};

/// The two settings of `INSTALL` that change the calculation.
struct PayrollSwitches {
    bool usePreTax = false;  ///< Pre-tax deductions and the reimbursement are used.
    bool useDeduction5 = false;

    static PayrollSwitches of(const Record& install);
};

/// The amounts of one pay check, as `PAQTRYTD` holds them.
struct PayCheck {
    Decimal regularPay, overtimePay, vacationPay, holidayPay, sickPay, otherPay;
    Decimal totalPay;
    Decimal federalTax;
    TaxShares fica, medicare;
    std::array<Decimal, 5> deductions;
    Decimal preTax1, preTax2, reimbursement;
    Decimal special1, special2;
    Decimal netPay;

    /// From a row of `PAQTRYTD`, as the user may have changed it.
    static PayCheck of(const Record& pending);
    /// Writes every amount; without pre-tax deductions the two pre-tax amounts and the reimbursement stay as stored.
    void writeTo(Record& pending, const PayrollSwitches& switches) const;
};

/// The pay periods of a year. Throws `Error`, naming it, for a period other than W, B, S and M.
int payPeriodsPerYear(const QString& payPeriod);

/// Cents, half up, the way the withholding tables round.
Decimal roundCents(const Decimal& amount);

/// Hours times the rate for each kind, each rounded to the cent, the other pay as typed, and their total.
void payByKind(const PaySettings& settings, const HoursEntered& hours, PayCheck& pay);

/// The annual wage that federal income tax is figured on: never below 0.
Decimal annualFederalWage(const Decimal& totalPay, int periods, const PaySettings& settings, const TaxTable& table,
                          const PayrollSwitches& switches);

/// The bracket, 1 to 9, whose bounds hold `annualWage`; 0 when it lies below the first threshold or at or above the
/// last, so that the table cannot say its tax.
int taxBracket(const Brackets& brackets, const Decimal& annualWage);

/// The federal income tax of one period in `bracket`, with the additional amount; 0 for an exempt employee.
Decimal federalTax(const Brackets& brackets, int bracket, const Decimal& annualWage, int periods,
                   const PaySettings& settings);

/// The Social Security and Medicare wages of a check of `totalPay`, held within the wage base. Both 0 when neither
/// tax is withheld; the second pre-tax deduction lowers them only where pre-tax deductions are used.
struct TaxableWages {
    Decimal socialSecurity;
    Decimal medicare;
};
TaxableWages taxableWages(const Decimal& totalPay, const PaySettings& settings, const YearSoFar& year,
                          const TaxTable& table, const PayrollSwitches& switches);

/// Social Security on the taxable wage, each share rounded to the cent, and never past what is left to the year's
/// maximum (the base at the rate) after what the ledger holds. The check on which the year's wages reach the base
/// takes all that is left where the rest is only what rounding kept back on the year's checks: at most a cent, and
/// half a cent for each of his other checks of the year. Where more is missing, the ledger lacks tax on wages of
/// the pay history (brought in, posted to another account, withdrawn), and the check takes its own share alone.
TaxShares socialSecurity(const TaxableWages& wages, const YearSoFar& year, const TaxTable& table);
/// Medicare, each share rounded to the cent, and the employee's Additional Medicare on what the year's Medicare
/// wages pass the threshold by, truncated to the cent.
TaxShares medicare(const TaxableWages& wages, const YearSoFar& year, const TaxTable& table);

/// Gross less what the employee has withheld: the company's taxes do not enter it.
Decimal netPay(const PayCheck& pay, const PayrollSwitches& switches);
/// After the user changed an amount by hand: the total and the net pay again, and no tax.
void retotal(PayCheck& pay, const PayrollSwitches& switches);

struct TaxCalculationInput {
    const PaySettings& settings;
    const HoursEntered& hours;
    const YearSoFar& year;
    const TaxTable& table;
    const PayrollSwitches& switches;
};

struct TaxCalculation {
    /// When refused only the pay by kind and its total are filled.
    PayCheck pay;
    /// Why the tax could not be figured, for the user; empty when it was.
    QString refusal;

    bool ok() const { return refusal.isEmpty(); }
};

/// The whole Calculate Tax of one employee. Throws `Error` for an unknown pay period.
TaxCalculation calculateTax(const TaxCalculationInput& input);

}  // namespace talvo
