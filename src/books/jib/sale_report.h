// The Selling Interest Report: every interest before and after a sale, a unit to a page.
#pragma once

#include "books/jib/sellint.h"
#include "books/masters/on_file.h"
#include "xbase/records/record.h"

namespace talvo {

/// An interest, with fresh suspense figures, on both sides of the sale.
struct ChangedInterest {
    Record before;
    Record after;
    Decimal share;
    bool isReleased = false;  ///< The suspense that it received was paid out at once.
};

struct UnitSale {
    ChangedInterest seller;
    std::vector<ChangedInterest> receivers;
};

void printSale(OldPrint& oprint, const InterestSale& sale, const std::vector<UnitSale>& units);

}  // namespace talvo
