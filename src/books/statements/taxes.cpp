/*
 * Works out four state income taxes on an owner's revenue, with flat percentage rates copied from
 * the settings row at construction. calcStTax1 puts each amount through the four calculations and
 * adds the results tax by tax. Each calculation tests a flag of the owner and where the unit lies,
 * and gives 0 when its tax is not due.
 */
#include "books/statements/taxes.h"

#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/install.h"
#include "catalogue/unit.h"

namespace talvo {
namespace {

const QString oklahoma = "OK";
const QString newMexico = "NM";

bool isSubject(const TaxedInterest& taxed, const Column<QString>& ownerFlag)
{
    // An interest in suspense pays none of the four taxes, whatever the owner's flag says.
    return taxed.owner[ownerFlag] == flag::yes && taxed.interest[doi::suspense] == flag::no;
}

bool earnsAwayIn(const TaxedInterest& taxed, const QString& state)
{
    return taxed.unit[unit::st] == state && taxed.owner[cust::st] != state;
}

Decimal taxIf(bool due, const Decimal& amount, const Decimal& rate)
{
    return due ? percentOf(amount, rate).round(2) : 0;
}

}  // namespace

JIB_StateTax::JIB_StateTax(const Record& settings)
    : twhdrate_(settings[install::twhdrate]), nonrrateg_(settings[install::nonrrateg]),
      nonrraten_(settings[install::nonrraten]), pasthrate_(settings[install::pasthrate])
{
}

Decimal JIB_StateTax::calcStandardTax(const TaxedInterest& taxed, const Decimal& amount) const
{
    const QString state = taxed.unit[unit::st];
    return taxIf(isSubject(taxed, cust::taxwhd) && state != oklahoma && state != newMexico, amount, twhdrate_);
}

Decimal JIB_StateTax::calcNonRStTaxG(const TaxedInterest& taxed, const Decimal& amount) const
{
    // Working interests are exempt here, but not in calcPasThStTax.
    return taxIf(isSubject(taxed, cust::nonrsttaxg) && earnsAwayIn(taxed, oklahoma) &&
                     taxed.interest[doi::owntype] != ownerType::working,
                 amount, nonrrateg_);
}

Decimal JIB_StateTax::calcNonRStTaxN(const TaxedInterest& taxed, const Decimal& amount) const
{
    return taxIf(isSubject(taxed, cust::nonrsttaxn) && earnsAwayIn(taxed, newMexico), amount, nonrraten_);
}

Decimal JIB_StateTax::calcPasThStTax(const TaxedInterest& taxed, const Decimal& amount) const
{
    return taxIf(isSubject(taxed, cust::pasthsttax) && earnsAwayIn(taxed, oklahoma), amount, pasthrate_);
}

Withholding JIB_StateTax::calcStTax1(const TaxedInterest& taxed, const Decimal& ostotrev) const
{
    Withholding taxes;
    // The two amounts are taxed and rounded apart, so their tax can differ by a cent from that on
    // the sum: at 5%, 10.08 twice gives 0.50 + 0.50 = 1.00, while 20.16 would give 1.01.
    for (const Decimal& amount : {ostotrev, taxed.interest[doi::grssusltd]}) {
        if (amount.isZero()) continue;
        taxes += {.mtwhdamt = calcStandardTax(taxed, amount),
                  .nnonrsttaxg = calcNonRStTaxG(taxed, amount),
                  .nnonrsttaxn = calcNonRStTaxN(taxed, amount),
                  .npasthsttax = calcPasThStTax(taxed, amount)};
    }
    return taxes;
}

}  // namespace talvo
