// The taxes that are held back from what a vendor is paid.
#pragma once

#include "base/decimal.h"

namespace talvo {

class DataSession;

struct VendorWithholding {
    Decimal federal;
    Decimal state;
};

/// On a payment of `amount` after any discount. Nothing for a vendor who is not on file.
VendorWithholding vendorWithholding(DataSession& session, const QString& comp, const QString& vendorNumber,
                                    const Decimal& amount);

}  // namespace talvo
