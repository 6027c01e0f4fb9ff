// Text as the tables hold it: fixed widths, trailing blanks that do not count, and the Windows-1252 code page.
#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

namespace talvo {

inline constexpr char programTitle[] = "Talvo 2021";

/// Without trailing blanks. Leading ones are part of a code.
QString trimRight(QString text);

/// Exactly `width` characters: filled on the right or on the left, or cut after the first `width`.
QString padRight(const QString& text, int width, QChar fill = ' ');
QString padLeft(const QString& text, int width, QChar fill = ' ');

bool isBlank(const QString& text);

/// Negative, zero or positive, by code page value and as if the shorter text were filled with blanks.
int compareCodes(QStringView a, QStringView b);

/// All 256 bytes survive a round trip. A character outside the code page becomes "?".
QByteArray toCodePage(QStringView text);
QString fromCodePage(std::string_view bytes);
bool inCodePage(QChar character);

/// A control character: one below the blank (tab, line feed and carriage return too, as every field of an e-file
/// batch, a form or a list is one line), DEL, or one of U+0080 to U+009F, which the code page's five bytes without a
/// letter read as. A table that was imported or converted may hold them; the code page's letters at 0x80 to 0x9F,
/// as the euro sign, are none.
bool isControlCharacter(QChar character);
/// Each control character a blank, as whatever goes to the IRS or a state gives it: the e-file batches, the forms
/// and their data files, the error lists.
QString withoutControlCharacters(const QString& text);
/// A number (a TIN, an EIN, a ZIP code, a phone or fax number) as it is filed or printed: none where it holds a
/// control character, which no blank may stand in for, as the checks before list it.
QString numberOrNone(const QString& number);

}  // namespace talvo
