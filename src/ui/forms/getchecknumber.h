// Asks for the first number of a run of printed checks.
#pragma once

#include <QtGlobal>

#include <optional>

namespace talvo {

/// Nothing when the user cancels.
std::optional<qint64> getCheckNumber();

}  // namespace talvo
