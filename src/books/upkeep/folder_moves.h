// Whole folders of books moved as one: the copy that a conversion works on, and its taking the target's place.
#pragma once

#include <QString>

namespace talvo {

/// Copies every plain file of `from` into `to`; the name of the first that cannot be copied, or empty.
QString copyPlainFiles(const QString& from, const QString& to);

/// Puts the folder `work` in the place of `target`, keeping the files and folders of an existing target that `work`
/// lacks. The target is replaced at one stroke: a process that dies on the way leaves it as it was, or whole. False
/// when it cannot be done; `target` is then as it was.
bool putInPlace(const QString& work, const QString& target);

}  // namespace talvo
