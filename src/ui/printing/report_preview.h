// "Display Pages": the files of a long run of statements, to be looked at one by one.
#pragma once

#include <QStringList>

namespace talvo {

/// Each file but the last holds `pagesPerFile` pages. True when the user chose to print them all. What the pages shown
/// left out is added to `leftOut` (`HtmlPages::picturesLeftOut`).
bool reportPreview(const QStringList& files, int pagesPerFile, QStringList* leftOut = nullptr);

}  // namespace talvo
