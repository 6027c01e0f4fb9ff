// The Owners Share By Unit report: how a period's postings fall to the owners, before anything of their past is netted.
#pragma once

#include "data/cursor.h"
#include "data/param_object.h"

namespace talvo {

class OldPrint;

/// `params` has the company and the ranges of dates, accounts and units. `badDecks`, from `checkDOIPercent`, are
/// listed after their units.
void oppre(OldPrint& oprint, const ParamObject& params, bool perpage, const Cursor& badDecks = {});

}  // namespace talvo
