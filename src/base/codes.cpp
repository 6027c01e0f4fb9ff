/*
 * Brings typed codes and names into their stored form or tests their characters, keeping no state
 * between calls. The numeric `padCheckNum` goes through the textual one, so both pad alike.
 */
#include "base/codes.h"

#include "base/text.h"

#include <algorithm>

namespace talvo {

QString padCheckNum(const QString& number)
{
    return padLeft(number.trimmed(), checkNumberWidth, '0');
}

QString padCheckNum(qint64 number)
{
    return padCheckNum(QString::number(number));
}

bool isDigits(const QString& text)
{
    // Compared by range because `QChar::isDigit` also accepts the digits of other scripts.
    return std::ranges::all_of(text, [](QChar c) { return c >= '0' && c <= '9'; });
}

QString myProper(const QString& text)
{
    QString proper = text.toLower();
    bool raiseAfterApostrophe = true;
    for (qsizetype at = 0; at < proper.size(); ++at) {
        // In "joe's" the three characters from the apostrophe are just "'s", so the s stays small;
        // in "o'neil" they are "'ne", so the N is raised.
        const QChar before = at == 0 ? QChar(' ') : proper[at - 1];
        // A possessive keeps its small letter, and so does whatever follows any later apostrophe.
        if (before == '\'' && proper.mid(at - 1, 3).trimmed().size() < 3) raiseAfterApostrophe = false;
        if (before == '\'' ? raiseAfterApostrophe : QStringView(u" .-&/()*").contains(before))
            proper[at] = proper[at].toUpper();
    }
    return proper;
}

bool isValidFilename(const QString& name)
{
    return std::ranges::none_of(name, [](QChar c) { return QStringView(u"\\/&* ").contains(c); });
}

}  // namespace talvo
