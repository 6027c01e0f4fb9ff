// Whole folders of books moved as one: the copy that a conversion works on, and its taking the target's place.
#pragma once

#include <QString>
#include <functional>

namespace talvo {

/// Copies every plain file of `from` into `to`; the name of the first that cannot be copied, or empty. `copying` is
/// told the path of each copy before it is made.
QString copyPlainFiles(const QString& from, const QString& to,
                       const std::function<void(const QString& copy)>& copying = {});

/// The folder that `folder` names: where it is a link, the folder that it links to, so that books put in its place
/// go through the link and leave the link as it was.
QString folderBehind(const QString& folder);

/// Puts the folder `work` in the place of `target`, keeping the files and folders of an existing target that `work`
/// lacks. The target is replaced at one stroke where the file system can swap folders; elsewhere it is set aside for
/// the moment between two renames, and `finishReplacing` mends what a process that dies there leaves. A target that is
/// a link is replaced behind the link. False when it cannot be done; `target` is then as it was.
bool putInPlace(const QString& work, const QString& target);

/// After a replacement of `target` that was cut short: the target as it was when the new folder never took its place,
/// else the new one, with what it kept of the old.
void finishReplacing(const QString& target);

}  // namespace talvo
