// The four state income taxes that are withheld from an owner's revenue.
#pragma once

#include "books/statements/shares.h"
#include "xbase/records/record.h"

namespace talvo {

/// An interest with the rows of its owner and its unit.
struct TaxedInterest {
    const Record& interest;
    const Record& owner;
    const Record& unit;
};

/// Each tax is a flat rate, rounded to the cent, or 0 where it is not due. A negative amount gives a negative tax.
class JIB_StateTax {
public:
    /// With the rates of the `INSTALL` row.
    explicit JIB_StateTax(const Record& settings);

    Decimal calcStandardTax(const TaxedInterest& taxed, const Decimal& amount) const;
    Decimal calcNonRStTaxG(const TaxedInterest& taxed, const Decimal& amount) const;
    Decimal calcNonRStTaxN(const TaxedInterest& taxed, const Decimal& amount) const;
    Decimal calcPasThStTax(const TaxedInterest& taxed, const Decimal& amount) const;

    /// All four, on this run's revenue and on the gross revenue that the interest has in suspense.
    Withholding calcStTax1(const TaxedInterest& taxed, const Decimal& ostotrev) const;

private:
    Decimal twhdrate_;
    Decimal nonrrateg_;
    Decimal nonrraten_;
    Decimal pasthrate_;
};

}  // namespace talvo
