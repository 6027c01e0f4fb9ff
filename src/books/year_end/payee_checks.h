// The checks of each payee's master row before a 1099 run prints or files anything. Every fault becomes lines of the
// run's error list; none stops the pass.
#pragma once

#include "books/year_end/forms_1099.h"

namespace talvo {

class SanityErrors;
struct Payer;

/// Checks an owner (`OWN_SAN`) or a vendor (`VEN_SAN`). False when it wrote anything.
bool checkPayee(const Run1099& run, const Payee1099& payee, SanityErrors& errors);

/// Lists what the payer's own fields hold that cannot be filed or printed: a number with a control character in it,
/// which goes out as none, and for an e-file a text with one, which goes out with a blank. False when it listed any.
/// Its Zip Code is the filer's, without which nothing is printed or filed (`filerIsComplete`).
bool checkPayer(const Run1099& run, const Payer& payer, SanityErrors& errors);

/// Whether a tax ID is missing: blank, or nothing but zeros between its hyphens.
bool isMissingTaxId(const QString& fedid);
/// Whether a tax ID is nine digits once its outer blanks and its hyphens are taken out.
bool isNineDigitTaxId(const QString& fedid);

}  // namespace talvo
