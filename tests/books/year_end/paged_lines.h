// The lines that a listing printed, each behind the number of its page, for the tests that look for one of them.
#pragma once

#include "output/old_print.h"

#include <QStringList>

namespace talvo {

/// "1|  WELL1 ...": the page, a bar, and the line as printed.
inline QStringList pagedLines(const OldPrint& oprint)
{
    QStringList lines;
    for (const Record& row : oprint.textToDBF())
        lines << QString::number(row[printed_line::pageno]) + "|" + row[printed_line::line];
    return lines;
}

/// The first of `lines` that holds `text`; "" when none does.
inline QString lineWith(const QStringList& lines, const QString& text)
{
    for (const QString& line : lines) {
        if (line.contains(text)) return line;
    }
    return {};
}

}  // namespace talvo
