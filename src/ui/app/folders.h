// Choosing and making folders.
#pragma once

#include <QString>

namespace talvo {

/// `folder`, ending in exactly one "/".
QString withSlash(const QString& folder);

/// The desktop's folder chooser. The folder ends with "/"; empty when the user cancelled.
QString apiGetDir(const QString& startAt = {});

/// Makes a folder for a copy of the books, asking before it settles for one that exists. True when it may be used.
bool makeDirectory(const QString& path);

}  // namespace talvo
