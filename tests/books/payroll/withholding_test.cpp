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

TEST(Withholding, SocialSecurityStopsAtTheWageBaseAndAdditionalMedicareStartsAtItsThreshold)
{
    const TaxTable table = smallTable();
    const PaySettings settings = hourly();
    const TaxableWages nearBase = taxableWages(5'000, settings, {.socialSecurityWages = 140'000}, table, {});
    EXPECT_EQ(nearBase.socialSecurity, 2'800);
    EXPECT_EQ(socialSecurity(nearBase, table).employee, 173.60_d);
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
