// Paying an owner back what is left of the prepayments. It is a quick check, each of whose lines pays out the whole
// balance of one unit, or of all of them when it names none.
#pragma once

#include "books/mods/m_doi.h"

namespace talvo {

class PrepayRefund {
public:
    PrepayRefund(DOI& interests, QString comp, QString owner);

    /// Worked out afresh.
    Decimal balance(const QString& unit) const;
    /// Why a check that has these `lines` can have none for `unit`; empty when it can.
    QString refusal(const QString& unit, const Cursor& lines) const;
    /// Posts the check and brings the balances to zero, and answers its key. Throws, with nothing written, when a
    /// line is not what the owner has left.
    int post(b_Invoice& check) const;

private:
    Cursor interestsIn(const QString& unit) const;

    DOI& interests_;
    QString comp_;
    QString owner_;
};

}  // namespace talvo
