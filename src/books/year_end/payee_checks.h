// The checks of each payee's master row before a 1099 run prints or files anything. Every fault becomes lines of the
// run's error list; none stops the pass.
#pragma once

#include "books/year_end/forms_1099.h"

namespace talvo {

class SanityErrors;

/// Checks an owner (`OWN_SAN`) or a vendor (`VEN_SAN`). False when it wrote anything.
bool checkPayee(const Run1099& run, const Payee1099& payee, SanityErrors& errors);

/// Whether a tax ID is missing: blank, or nothing but zeros between its hyphens.
bool isMissingTaxId(const QString& fedid);
/// Whether a tax ID is nine digits once its outer blanks and its hyphens are taken out.
bool isNineDigitTaxId(const QString& fedid);

}  // namespace talvo
