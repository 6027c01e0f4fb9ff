// The lines that a listing printed, each behind the number of its page, for the tests that look for one of them.
#pragma once

#include "output/old_print.h"

#include <QRegularExpression>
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

/// The amount of `width` columns from `column` on, as a sum: "1,450.00" is 1450.
inline Decimal amountIn(const QString& line, int column, int width)
{
    return Decimal::parse(line.mid(line.indexOf('|') + column, width).remove(',').trimmed().toStdString())
        .value_or(Decimal());
}

/// The first line that holds `text` after the line of `number`'s address block.
inline QString lineOf(const QStringList& lines, const QString& number, const QString& text)
{
    const qsizetype from = lines.indexOf(QRegularExpression(".*\\|          " + number + ".*"));
    return from < 0 ? QString() : lineWith(lines.mid(from), text);
}

}  // namespace talvo
