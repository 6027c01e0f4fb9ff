// What the year-end forms screens share.
#pragma once

#include "books/year_end/forms_1099.h"
#include "ui/controls/choices.h"

namespace talvo {

/// The last tax year that this release prints, checks and files forms for.
constexpr int releaseYear = 2021;

/// What a forms dialog makes of the forms, by the code of its "Select Report Type".
enum class FormsOutput { Print = 1, EFile, Both, Count };

/// The choices of "Select Report Type": `filing` is "" when the dialog opens, else "Federal " or "State ".
inline Choices formsOutputs(const QString& filing)
{
    return {{"1", "Print Only"},
            {"2", "Create " + filing + "E-File Only"},
            {"3", "Print and Create " + filing + "E-File"},
            {"4", "Count Forms"}};
}

/// Asks for the offsets of the pre-printed stock, and whether to print a sample page with them.
std::optional<AlignmentAnswer> askAlignment(const AlignmentPrompt& prompt);

}  // namespace talvo
