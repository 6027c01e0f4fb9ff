// The federal payroll rates of 2021 and 2022, for the percentage method with withholding allowances. The state's
// unemployment rate is a common one, for the user to replace.
#include "catalogue/definitions/defining.h"
#include "catalogue/paytax.h"

namespace talvo {
namespace {

using Thresholds = std::array<int, 8>;

/// A bracket can be used only when a threshold lies above it.
constexpr int noLimit = 99'999'999;

/// Each bracket's tax is what the brackets below it add up to.
void setBrackets(Record& row, const Thresholds& thresholds, const Series<Decimal, 1, 10>& over,
                 const Series<Decimal, 1, 10>& tax, const Series<Decimal, 1, 10>& plus)
{
    constexpr std::array<int, 8> rates{0, 10, 12, 22, 24, 32, 35, 37};
    Decimal below;
    for (size_t i = 0; i < rates.size(); ++i) {
        if (i > 0) below += percentOf(thresholds[i] - thresholds[i - 1], rates[i - 1]);
        const int bracket = static_cast<int>(i) + 1;
        row.set(over[bracket], thresholds[i]).set(tax[bracket], below).set(plus[bracket], rates[i]);
    }
    row.set(over[9], noLimit);
}

struct Year {
    Thresholds single, married, headOfHousehold;
    int allowance;
    int socialSecurityBase;
};

void appendYear(Table& table, const Year& year)
{
    using namespace paytax;
    Record row = table.blank();
    setBrackets(row, year.single, sover, stax, splus);
    setBrackets(row, year.married, mover, mtax, mplus);
    setBrackets(row, year.headOfHousehold, hover, htax, hplus);

    row.set(feexmpamt, year.allowance).set(ficalim, year.socialSecurityBase);
    row.set(empfica, 0.062_d).set(compfica, 0.062_d);
    row.set(medlim, noLimit).set(empmed, 0.0145_d).set(compmed, 0.0145_d);
    row.set(addempmed, 0.009_d).set(empmedwag, 200'000);
    row.set(feunemlim, 7'000).set(feunemtax, 0.006_d).set(stunemlim, 9'000).set(stunemtax, 0.027_d);
    table.append(row);
}

}  // namespace

void firstRows::paytax(Table& table)
{
    appendYear(table, {.single = {0, 3'950, 13'900, 44'475, 90'325, 168'875, 213'375, 527'550},
                       .married = {0, 12'200, 32'100, 93'250, 184'950, 342'050, 431'050, 640'500},
                       .headOfHousehold = {0, 10'200, 24'400, 64'400, 96'550, 175'100, 219'600, 533'800},
                       .allowance = 4'300,
                       .socialSecurityBase = 142'800});
}

void firstRows::paytax2022(Table& table)
{
    appendYear(table, {.single = {0, 4'350, 14'625, 46'125, 93'425, 174'400, 220'300, 544'250},
                       .married = {0, 13'000, 33'550, 96'550, 191'150, 353'100, 444'900, 660'850},
                       .headOfHousehold = {0, 10'800, 25'450, 66'700, 99'850, 180'850, 226'750, 550'700},
                       .allowance = 4'300,
                       .socialSecurityBase = 147'000});
}

}  // namespace talvo
