// The kinds of payment that a check listing can choose, which are told by the code in a payment's description.
#pragma once

#include "books/ledger/listings.h"

namespace talvo {

struct CheckKind {
    QString code;
    QString caption;
    /// What the description has after the check number.
    QString mark;
    /// Only the payees of this file who are paid by direct deposit.
    std::optional<PayeeFile> directDeposit = {};
};

/// The first is all of them.
const std::vector<CheckKind>& checkKinds();

Cursor getReport_CheckListing(DataSession& session, Condition where, const CheckKind& kind);

}  // namespace talvo
