// What tells a screen of the payables from its twin of the receivables.
#pragma once

#include "catalogue/cust.h"
#include "catalogue/vendor.h"

namespace talvo {

struct TradeLedger {
    QString prefix;  ///< Of its forms' names.
    QString party;   ///< In captions.
    const TableDef& parties;
};

inline const TradeLedger payables{"ap", "Vendor", vendor::table};
inline const TradeLedger receivables{"ar", "Owner", cust::table};

}  // namespace talvo
