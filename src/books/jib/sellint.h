// The sale of all or part of an owner's interest to other owners.
#pragma once

#include "base/decimal.h"

#include <QDate>

#include <vector>

namespace talvo {

class DOI;
class OldPrint;

struct Receiver {
    QString owner;
    Decimal share;  ///< Of the seller's whole interest.
    bool suspend = false;
};

struct InterestSale {
    QString mcompnum;
    QString moldno;                ///< The seller.
    std::optional<QString> munit;  ///< None for every unit that the seller has.
    std::vector<Receiver> receivers;
    bool transsus = false;  ///< The suspense balances go along.
    QDate trandate;
    QString glrevoff;  ///< Takes the suspense that is released to the operator's own accounts.

    Decimal totalShare() const;
};

/// Moves the interests, their suspense and its postings, and takes the snapshots, all in one transaction, and prints
/// the report. In a sale of one unit the last receiver gets what rounding leaves.
///
/// False, after a message and with nothing changed, when the seller has no interest or a receiver has one of another
/// type in the same unit.
bool sellint(DOI& odoi, OldPrint& oprint, const InterestSale& sale);

}  // namespace talvo
