/*
 * Formats a `Decimal` for print by splitting a picture into flags, leading text, a digit mask and
 * trailing text. `transform` does the splitting and `fillMask` fills the mask.
 */
#include "base/picture.h"

namespace talvo {
namespace {

bool isDigitPlace(QChar c)
{
    return c == '#' || c == '9' || c == '*';
}

/// The number within the digits, commas and point of `mask`.
QString fillMask(const Decimal& number, const QString& mask, const QString& flags)
{
    const qsizetype point = mask.indexOf('.');
    const int places = point < 0 ? 0 : static_cast<int>(mask.size() - point - 1);
    const Decimal rounded = number.round(places);
    // Judged after rounding, so -0.001 at two places gets no brackets.
    const bool bracketed = flags.contains('(') && rounded < 0;
    const Decimal shown = bracketed ? rounded.abs() : rounded;

    QString text = mask.contains(',') ? shown.grouped(places) : shown.toString();
    if (bracketed) text = '(' + text + ')';
    // In "#,###.##", 12345.67 gives up its comma and fits the 8 places.
    if (text.size() > mask.size()) text.remove(',');
    // In ".##", "0.50" becomes ".50".
    if (text.size() > mask.size() && places > 0 && shown.abs() < 1) text.remove(text.indexOf('0'), 1);

    // Negative numbers are not zero-filled, as the zeros would stand before the sign.
    if (flags.contains('L') && rounded >= 0) return text.rightJustified(mask.size(), '0');
    return text.rightJustified(mask.size(), mask.contains('*') ? '*' : ' ');
}

}  // namespace

QString transform(const Decimal& number, const QString& picture)
{
    const bool hasFlags = picture.startsWith('@');
    const QString flags = hasFlags ? picture.section(' ', 0, 0).toUpper() : QString();
    const QString shape = hasFlags ? picture.section(' ', 1) : picture;
    // Tests the unrounded number: 0.001 still prints as zero.
    if (flags.contains('Z') && number.isZero()) return {shape.size(), ' '};

    qsizetype begin = 0;
    while (begin < shape.size() && !isDigitPlace(shape[begin]) && shape[begin] != '.') ++begin;
    qsizetype end = shape.size();
    while (end > begin && !isDigitPlace(shape[end - 1])) --end;
    // Without a digit place, the number follows the whole shape.
    if (begin == end) return shape + number.toString();
    return shape.left(begin) + fillMask(number, shape.mid(begin, end - begin), flags) + shape.mid(end);
}

QString str(const Decimal& number, int width, int decimals)
{
    return number.toString(decimals).rightJustified(width);
}

}  // namespace talvo
