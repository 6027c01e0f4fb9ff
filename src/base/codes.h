// Small rules for the codes and names that people type.
#pragma once

#include <QString>

namespace talvo {

inline constexpr int checkNumberWidth = 10;

/// A check number as the books store it: "0000001234".
QString padCheckNum(const QString& number);
QString padCheckNum(qint64 number);

/// True also for empty text.
bool isDigits(const QString& text);

/// A name or address in proper case: "Smith-Jones & Co", "O'Neil", "Joe's".
QString myProper(const QString& text);

/// False when `name` holds a slash of either kind, an ampersand, an asterisk or a blank.
bool isValidFilename(const QString& name);

}  // namespace talvo
