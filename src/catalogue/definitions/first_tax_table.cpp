// The federal payroll rates of 2021. The state's unemployment rate is a common one, for the user to replace.
#include "catalogue/definitions/defining.h"
#include "catalogue/paytax.h"

namespace talvo {
namespace {

using Thresholds = std::array<int, 8>;

/// Each bracket's tax is what the brackets below it add up to.
template <int places>
void setBrackets(Record& row, const Thresholds& thresholds, const Series<Decimal, 1, places>& over,
                 const Series<Decimal, 1, places>& tax, const Series<Decimal, 1, places>& plus)
{
    constexpr std::array<int, 8> rates{0, 10, 12, 22, 24, 32, 35, 37};
    Decimal below;
    for (size_t i = 0; i < rates.size(); ++i) {
        if (i > 0) below += percentOf(thresholds[i] - thresholds[i - 1], rates[i - 1]);
        const int bracket = static_cast<int>(i) + 1;
        row.set(over[bracket], thresholds[i]).set(tax[bracket], below).set(plus[bracket], rates[i]);
    }
}

}  // namespace

void firstRows::paytax(Table& table)
{
    using namespace paytax;
    Record row = table.blank();
    setBrackets(row, {0, 3'950, 13'900, 44'475, 90'325, 168'875, 213'375, 527'550}, sover, stax, splus);
    setBrackets(row, {0, 12'200, 32'100, 93'250, 184'950, 342'050, 431'050, 640'500}, mover, mtax, mplus);
    setBrackets(row, {0, 10'200, 24'400, 64'400, 96'550, 175'100, 219'600, 533'800}, hover, htax, hplus);
    // A bracket can be used only when a threshold lies above it.
    constexpr int noLimit = 99'999'999;
    row.set(sover[9], noLimit).set(mover[9], noLimit);

    row.set(feexmpamt, 4'300).set(ficalim, 142'800).set(empfica, 0.062_d).set(compfica, 0.062_d);
    row.set(medlim, noLimit).set(empmed, 0.0145_d).set(compmed, 0.0145_d);
    row.set(addempmed, 0.009_d).set(empmedwag, 200'000);
    row.set(feunemlim, 7'000).set(feunemtax, 0.006_d).set(stunemlim, 9'000).set(stunemtax, 0.027_d);
    table.append(row);
}

}  // namespace talvo
