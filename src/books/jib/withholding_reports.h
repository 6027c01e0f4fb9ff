// The reports of the taxes that were withheld from owners and vendors. They print lines and store nothing.
#pragma once

#include "data/cursor.h"
#include "data/param_object.h"

namespace talvo {

class OldPrint;

/// The year's federal backup and state withholding of one company's `owners` and `vendors`: fresh rows in key
/// order. Without `mprtzero`, only those from whom something was withheld.
void prtaxwhd(OldPrint& oprint, const Cursor& owners, const Cursor& vendors, bool mprtzero);

enum class StateTax { Oklahoma, OklahomaPassThrough, NewMexico, Other };

/// Where the tax is posted; empty when the settings name no account.
QString stateTaxAccount(DataSession& session, StateTax kind);

struct StateTaxRequest {
    StateTax kind;
    ParamObject params;  ///< The company and the quarter.
    QDate reportDate;
};

// `withheld` is what `get_Tax_Report` answered. Pages end at form feeds.
/// A page for each owner.
void oktaxown(OldPrint& oprint, const StateTaxRequest& request, const Cursor& withheld);
/// One list, with totals.
void oktaxco(OldPrint& oprint, const StateTaxRequest& request, const Cursor& withheld);

}  // namespace talvo
