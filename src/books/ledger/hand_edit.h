// Changing one row of the ledger by hand, past all the rules of its document.
#pragma once

#include "books/ledger/invoice.h"

namespace talvo {

/// Stores what was changed in `edited`, a row from `findRow`, and has its bank row follow. A negative `u_id` marks it
/// from then on. The rest of its document is left alone. Throws when the row has been withdrawn meanwhile.
void saveHandEdit(b_Invoice& ledger, const Record& edited);

}  // namespace talvo
