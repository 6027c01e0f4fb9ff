// The chooser of the sixteen colours that a statement may be printed in.
#pragma once

#include <QColor>

#include <optional>

namespace talvo {

/// The books store a colour as red + 256 * green + 65536 * blue.
QColor colorOf(int stored);

/// The chosen colour as the books store it; none when the user cancels.
std::optional<int> getColor();

}  // namespace talvo
