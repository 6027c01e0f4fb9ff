// The scrambled form in which tables hold passwords. It hides them from a glance at the file, and no more.
#pragma once

#include <QString>

namespace talvo {

/// One character longer than the trimmed `text`, and different at each call. Empty for empty text.
QString scramble(const QString& text);
/// Takes the stored text as it is: its first character may be a blank or a control character.
QString unscramble(const QString& stored);

}  // namespace talvo
