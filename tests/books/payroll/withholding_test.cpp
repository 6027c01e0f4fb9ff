#include "books/payroll/tax_tables.h"
#include "books/payroll/withholding.h"
#include "catalogue/paytax.h"
#include "support/test_books.h"

namespace talvo {
namespace {

/// A small table: nothing up to 10,000, then 1,000 and 12 per cent up to 40,000.
TaxTable smallTable()
{
    TaxTable table;
    table.single.over = {0, 10'000, 40'000};
    table.single.tax = {0, 1'000, 0};
    table.single.plus = {0, 12, 0};
    table.exemptionAmount = 4'300;
    table.ficaLimit = 142'800;
    table.employeeFica = table.companyFica = 0.062_d;
    table.employeeMedicare = table.companyMedicare = 0.0145_d;
    table.additionalMedicare = 0.009_d;
    table.additionalMedicareThreshold = 200'000;
    return table;
}

/// Hourly at 10.00, weekly, single, no exemptions, withholding Social Security and Medicare, no deductions.
PaySettings hourly()
{
    return {.payPeriod = "W", .hourRate = 10, .overtimeFactor = 1.5_d, .filingStatus = "S"};
}

TaxCalculation calculate(const PaySettings& settings, const HoursEntered& hours, const TaxTable& table,
                         const YearSoFar& year = {}, const PayrollSwitches& switches = {})
{
    return calculateTax({settings, hours, year, table, switches});
}

TEST(Withholding, FortyHoursOnTheSmallTable)
{
    const TaxCalculation result = calculate(hourly(), {.regular = 40}, smallTable());
    ASSERT_TRUE(result.ok()) << result.refusal.toStdString();
    EXPECT_EQ(result.pay.totalPay, 400);
    EXPECT_EQ(result.pay.federalTax, 44.15_d);
    EXPECT_EQ(result.pay.fica.employee, 24.80_d);
    EXPECT_EQ(result.pay.fica.company, 24.80_d);
    EXPECT_EQ(result.pay.medicare.employee, 5.80_d);
    EXPECT_EQ(result.pay.netPay, 325.25_d);
}

using ShippedTable = BooksTest;

TEST_F(ShippedTable, FortyHoursOnTheTableOf2021)
{
    const Record row = *session.table(paytax::table).first();
    const TaxCalculation result = calculate(hourly(), {.regular = 40}, TaxTable::of(row));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.pay.federalTax, 35.06_d);
    EXPECT_EQ(result.pay.netPay, 334.34_d);
}

TEST_F(ShippedTable, ASalaryPastTheWageBaseWithholdsTheYearsMaximumToTheCentIn2021And2022)
{
    // 24 semi-monthly checks whose Social Security each rounds up by 0.00442: the 24th reaches the base and takes
    // what is left. 2021: 23 x 368.91 = 8,484.93 withheld, 8,853.60 - 8,484.93 = 368.67 on the last check (368.77
    // on its 5,947.93 would end the year at 8,853.70). 2022: 147,000.00 at 6.2 per cent is 9,114.00; 23 x 381.31 =
    // 8,770.13, and 343.87 is left. Checks of 5,950.05 each lose 0.0031 instead: 23 x 368.90 = 8,484.70, and the
    // last, whose own 5,948.85 would withhold 368.83, takes the 368.90 that is left, 0.07 more, within the cent and
    // the 23 half cents of the checks before it.
    struct Year {
        int year;
        Decimal pay, maximum, last;
    };
    for (const Year& c : {Year{2021, 5'950.09_d, 8'853.60_d, 368.67_d}, Year{2021, 5'950.05_d, 8'853.60_d, 368.90_d},
                          Year{2022, 6'150.09_d, 9'114, 343.87_d}}) {
        if (c.year == 2022) ASSERT_TRUE(copyTaxTable(session, 2022));
        const TaxTable table = TaxTable::of(*session.table(paytax::table).first());
        PaySettings settings = hourly();
        settings.payPeriod = "S";
        YearSoFar year;
        TaxShares check;
        for (int n = 1; n <= 24; ++n) {
            const TaxableWages wages = taxableWages(c.pay, settings, year, table, {});
            check = socialSecurity(wages, year, table);
            year.socialSecurityWages += wages.socialSecurity;
            year.medicareWages += wages.medicare;
            year.socialSecurity.employee += check.employee;
            year.socialSecurity.company += check.company;
            ++year.checksPaid;
        }
        EXPECT_EQ(check.employee, c.last) << c.year;
        EXPECT_EQ(year.socialSecurity.employee, c.maximum) << c.year;
        EXPECT_EQ(year.socialSecurity.company, c.maximum) << c.year;
        EXPECT_EQ(year.socialSecurityWages, table.ficaLimit) << c.year;
        EXPECT_EQ(year.medicareWages, c.pay * 24) << c.year;
    }
}

TEST(Withholding, SocialSecurityStopsAtTheWageBaseAndAdditionalMedicareStartsAtItsThreshold)
{
    const TaxTable table = smallTable();
    const PaySettings settings = hourly();
    const TaxableWages nearBase = taxableWages(5'000, settings, {.socialSecurityWages = 140'000}, table, {});
    EXPECT_EQ(nearBase.socialSecurity, 2'800);
    const YearSoFar before{.socialSecurityWages = 140'000, .socialSecurity = {8'680, 8'680}};
    EXPECT_EQ(socialSecurity(nearBase, before, table).employee, 173.60_d);
    EXPECT_EQ(taxableWages(5'000, settings, {.socialSecurityWages = 150'000}, table, {}).socialSecurity, 0);

    // 1,235.00 over the threshold at 0.9 per cent is 11.11 and a half cent, which is dropped.
    const YearSoFar year{.medicareWages = 196'235, .totalPay = 100};
    const TaxShares shares = medicare(taxableWages(5'000, settings, year, table, {}), year, table);
    EXPECT_EQ(shares.employee, 83.61_d);
    EXPECT_EQ(shares.company, 72.50_d);
    // The threshold is of Medicare wages, not of gross pay.
    const YearSoFar grossOnly{.medicareWages = 100, .totalPay = 196'235};
    EXPECT_EQ(medicare(taxableWages(5'000, settings, grossOnly, table, {}), grossOnly, table).employee, 72.50_d);
}

TEST(Withholding, TheCheckThatReachesTheWageBaseTakesWhatIsLeftToTheYearsMaximum)
{
    const TaxTable table = smallTable();  // 142,800.00 at 6.2 per cent: 8,853.60 at most, for each share
    const PaySettings settings = hourly();
    const auto shares = [&](const Decimal& pay, const YearSoFar& year) {
        return socialSecurity(taxableWages(pay, settings, year, table, {}), year, table);
    };
    // Rounding gained 0.10 for him and 0.04 for the company on the checks of 142,000.00 (8,804.00 exactly).
    const YearSoFar gained{.socialSecurityWages = 142'000, .socialSecurity = {8'804.10_d, 8'804.04_d}};
    struct Case {
        Decimal pay;
        YearSoFar year;
        Decimal employee, company;
    };
    const std::vector<Case> cases{
        {1'000, gained, 49.50_d, 49.56_d},     // crosses the base: 8,853.60 less what was withheld
        {800, gained, 49.50_d, 49.56_d},       // reaches it exactly
        {799.99_d, gained, 49.50_d, 49.56_d},  // stays below it, but 49.59938 to the cent would pass the maximum
        {500, gained, 31, 31},                 // below it, with room to spare
        {1'000, {.socialSecurityWages = 142'800, .socialSecurity = {8'853.60_d, 8'853.60_d}}, 0, 0},
        {1'000, {.socialSecurityWages = 142'800, .socialSecurity = {8'853.50_d, 8'853.50_d}}, 0, 0},
        // Withheld past the maximum already: nothing more, and nothing given back on the check.
        {1'000, {.socialSecurityWages = 142'500, .socialSecurity = {8'860, 8'860}}, 0, 0},
    };
    for (const Case& c : cases) {
        const TaxShares taken = shares(c.pay, c.year);
        EXPECT_EQ(taken.employee, c.employee) << qPrintable(c.pay.toString());
        EXPECT_EQ(taken.company, c.company) << qPrintable(c.pay.toString());
    }
    // The true-up is for the rounding of the year's checks: a cent, and half a cent for each of his other checks.
    // Rounding lost 0.10 of his share on twenty checks of 142,000.00 (0.11 allowed); on seventeen it cannot have
    // (0.095), and eighteen allow exactly 0.10. Whatever lies beyond is tax that the ledger lacks, and the check
    // withholds its own 49.60. The company's share is held on its own figures.
    const auto lost = [&](int checks, const TaxShares& withheld) {
        return YearSoFar{.socialSecurityWages = 142'000, .socialSecurity = withheld, .checksPaid = checks};
    };
    const std::vector<Case> trueUps{
        {1'000, lost(20, {8'803.90_d, 8'804}), 49.70_d, 49.60_d},
        {1'000, lost(17, {8'803.90_d, 8'803.90_d}), 49.60_d, 49.60_d},
        {1'000, lost(18, {8'803.90_d, 8'803.95_d}), 49.70_d, 49.65_d},
        {800, lost(0, {8'803.99_d, 8'803.98_d}), 49.61_d, 49.60_d},
        {1'000, lost(20, {8'000, 0}), 49.60_d, 49.60_d},      // a history that the ledger lacks
        {20'000, lost(20, {0, 0}), 49.60_d, 49.60_d},         // a large check, the same
        {1'000, lost(20, {8'830, 8'804}), 23.60_d, 49.60_d},  // never past what is left
    };
    for (const Case& c : trueUps) {
        const TaxShares taken = shares(c.pay, c.year);
        EXPECT_EQ(taken.employee, c.employee)
            << c.year.checksPaid << ' ' << qPrintable(c.year.socialSecurity.employee.toString());
        EXPECT_EQ(taken.company, c.company)
            << c.year.checksPaid << ' ' << qPrintable(c.year.socialSecurity.company.toString());
    }

    // The Additional Medicare threshold counts the Medicare wages, whatever the wage base leaves out.
    const YearSoFar high{
        .socialSecurityWages = 142'000, .medicareWages = 199'500, .socialSecurity = gained.socialSecurity};
    const TaxableWages wages = taxableWages(1'000, settings, high, table, {});
    EXPECT_EQ(wages.socialSecurity, 800);
    EXPECT_EQ(medicare(wages, high, table).employee, 14.50_d + 4.50_d);
}

TEST(Withholding, PreTaxDeductionsCountOnlyWhenTheyAreUsed)
{
    PaySettings settings = hourly();
    settings.preTax1 = 50;
    settings.preTax2 = 100;
    settings.reimbursement = 20;
    const TaxTable table = smallTable();

    const TaxCalculation off = calculate(settings, {.regular = 40}, table);
    EXPECT_EQ(off.pay.fica.employee, 24.80_d);  // the second pre-tax deduction is not taken, so it lowers nothing
    EXPECT_EQ(off.pay.netPay, 325.25_d);
    EXPECT_EQ(off.pay.preTax2, 0);

    const TaxCalculation on = calculate(settings, {.regular = 40}, table, {}, {.usePreTax = true});
    // (400 - 150) x 52 = 13,000: 1,000 + 12 % of 3,000 = 1,360 a year.
    EXPECT_EQ(on.pay.federalTax, 26.15_d);
    EXPECT_EQ(on.pay.fica.employee, 18.60_d);
    EXPECT_EQ(on.pay.medicare.employee, 4.35_d);
    EXPECT_EQ(on.pay.netPay, 400 - 26.15_d - 18.60_d - 4.35_d - 150 + 20);

    // Deductions above the pay leave no negative wage.
    settings.preTax2 = 500;
    const TaxableWages wages = taxableWages(400, settings, {}, table, {.usePreTax = true});
    EXPECT_EQ(wages.medicare, 0);
    EXPECT_EQ(wages.socialSecurity, 0);
}

TEST(Withholding, ExemptionsAdditionalTaxAndWhoIsExempt)
{
    PaySettings settings = hourly();
    settings.additionalFederal = 10;
    const TaxTable table = smallTable();
    EXPECT_EQ(calculate(settings, {.regular = 40}, table).pay.federalTax, 54.15_d);
    settings.federalExempt = true;
    EXPECT_EQ(calculate(settings, {.regular = 40}, table).pay.federalTax, 0);

    settings = hourly();
    settings.withholdFica = false;
    settings.exemptions = 3;  // 20,800 - 12,900 = 7,900: the first bracket, which has no tax
    const TaxCalculation result = calculate(settings, {.regular = 40}, table);
    EXPECT_EQ(result.pay.federalTax, 0);
    EXPECT_EQ(result.pay.fica.employee + result.pay.fica.company + result.pay.medicare.employee, 0);
    EXPECT_EQ(result.pay.netPay, 400);
}

TEST(Withholding, PayByKindIsRoundedEachAndTheDeductionsFollowTheSwitches)
{
    PaySettings settings = hourly();
    settings.hourRate = 12.345_d;
    settings.deductions = {1, 2, 3, 4, 5};
    const HoursEntered hours{
        .regular = 40, .overtime = 2.5_d, .vacation = 1, .holiday = 1, .sick = 1, .otherPay = 7, .special1 = 6};
    const TaxCalculation result = calculate(settings, hours, smallTable());
    EXPECT_EQ(result.pay.regularPay, 493.80_d);
    EXPECT_EQ(result.pay.overtimePay, 46.29_d);  // 46.29375
    EXPECT_EQ(result.pay.vacationPay, 12.35_d);
    EXPECT_EQ(result.pay.totalPay, 493.80_d + 46.29_d + 3 * 12.35_d + 7);
    EXPECT_EQ(result.pay.deductions[4], 0);
    EXPECT_EQ(calculate(settings, hours, smallTable(), {}, {.useDeduction5 = true}).pay.deductions[4], 5);

    PayCheck changed = result.pay;
    changed.regularPay += 10;
    retotal(changed, {});
    EXPECT_EQ(changed.totalPay, result.pay.totalPay + 10);
    EXPECT_EQ(changed.netPay, result.pay.netPay + 10);
    EXPECT_EQ(changed.federalTax, result.pay.federalTax);
}

TEST(Withholding, RefusesWhatTheTableCannotSay)
{
    TaxTable table = smallTable();
    // At or above the last threshold.
    const TaxCalculation tooHigh = calculate(hourly(), {.otherPay = 800}, table);
    EXPECT_FALSE(tooHigh.ok());
    EXPECT_TRUE(tooHigh.refusal.startsWith("The amount of your check is too high."));
    EXPECT_EQ(tooHigh.pay.totalPay, 800);
    EXPECT_EQ(tooHigh.pay.federalTax, 0);
    // Below the first threshold.
    table.single.over[0] = 1'000;
    EXPECT_FALSE(calculate(hourly(), {.otherPay = 10}, table).ok());

    PaySettings settings = hourly();
    settings.filingStatus = "X";
    EXPECT_FALSE(calculate(settings, {.regular = 1}, smallTable()).ok());
    settings = hourly();
    settings.payPeriod = "Q";
    EXPECT_THROW(calculate(settings, {.regular = 1}, smallTable()), Error);
    EXPECT_EQ(payPeriodsPerYear("B"), 26);
    EXPECT_EQ(payPeriodsPerYear("S"), 24);
    EXPECT_EQ(payPeriodsPerYear("M"), 12);
}

}  // namespace
}  // namespace talvo
