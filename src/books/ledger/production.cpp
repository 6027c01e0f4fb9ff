/*
 * Computes the amount of a sale or tax line and words its description from the same figures. The
 * amounts go through extend and the texts through describe, so rounding and length are settled in
 * one place each.
 */
#include "books/ledger/production.h"

#include "catalogue/tran.h"
#include "xbase/records/record.h"

namespace talvo {
namespace {

constexpr int pricePlaces = 7;
constexpr int ratePlaces = 8;

QString describe(const QString& month, const Decimal& quantity, const QString& word, const QString& rate)
{
    constexpr int longest = 30;
    // Cutting affects the text alone, not the amount: "03/2021 1034.50 MMBTU @ 2.8000000" has 33
    // characters and loses its last three zeros.
    return (month + ' ' + quantity.toString(2) + word + rate).left(longest);
}

}  // namespace

Decimal extend(const Decimal& quantity, const Decimal& rate)
{
    // The sign is dropped, so -100 at 2.50 gives 250.00.
    return (quantity * rate).abs().round(2);
}

Extension extendSale(const Sale& sale)
{
    const bool isGas = sale.prod == product::gas;
    // Gas without a heat quantity falls back to its volume, and the wording below follows the same
    // choice.
    const Decimal quantity = isGas ? sale.mmbtu.value_or(sale.volume) : sale.volume;
    const QString word = isGas                       ? (sale.mmbtu ? " MMBTU @ " : " MCF @ ")
                         : sale.prod == product::oil ? " BBL @ "
                                                     : " VOL @ ";
    return {extend(quantity, sale.price),
            describe(sale.proddt.toString("MM/yyyy"), quantity, word, sale.price.toString(pricePlaces))};
}

Extension extendSharedSale(const Sale& sale, int units)
{
    // The amount covers the whole volume, while the text shows one unit's part: 400 among 4 units
    // reads 100.00. Taking at least 1 keeps a count of zero from dividing by zero.
    return {extend(sale.volume, sale.price),
            describe(sale.proddt.toString("MM/yy"), divide(sale.volume, std::max(units, 1), 2),
                     sale.prod == product::gas ? "MCF @" : "BBL @", sale.price.toString(pricePlaces))};
}

Extension extendTax(const Record& revenue, const QString& base, const Decimal& rate)
{
    if (rate.isZero()) return {};
    const auto taxOn = [&](const Column<Decimal>& quantity, const QString& word) -> Extension {
        return {extend(revenue[quantity], rate), describe(revenue[tran::proddt].toString("MM/yyyy"), revenue[quantity],
                                                          word, rate.toString(ratePlaces))};
    };
    if (base == taxBase::mmbtu) return taxOn(tran::btu_volume, " MMBTU X ");
    if (base == taxBase::volume)
        return taxOn(tran::produnits, revenue[tran::prod] == product::gas ? " MCF X " : " BBL X ");
    // A base that is neither heat nor volume is taxed on the revenue amount.
    return taxOn(tran::gltranamt, " Gross X ");
}

}  // namespace talvo
