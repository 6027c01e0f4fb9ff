// What the year-end forms screens share.
#pragma once

#include "books/year_end/forms_1099.h"

namespace talvo {

/// Asks for the offsets of the pre-printed stock, and whether to print a sample page with them.
std::optional<AlignmentAnswer> askAlignment(const AlignmentPrompt& prompt);

}  // namespace talvo
