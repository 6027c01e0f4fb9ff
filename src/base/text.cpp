/*
 * Converts between `QString` and Windows-1252 bytes, and pads, compares and cleans text. One
 * table, `upperControls`, serves both directions: `byteOf` searches it and `fromCodePage` indexes
 * it, so its order must stay that of the bytes.
 */
#include "base/text.h"

#include <algorithm>

namespace talvo {
namespace {

// Bytes 0x80 to 0x9F, the only ones that differ from Latin-1. The five without a character stand for themselves.
constexpr std::u16string_view upperControls =
    u"\u20AC\x81\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\x8D\u017D\x8F"
    u"\x90\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\x9D\u017E\u0178";

// The right single quote U+2019 is at index 18, giving 0x92. What has no byte gives '?'.
int byteOf(QChar character)
{
    const char16_t code = character.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return code;
    const size_t at = upperControls.find(code);
    return at == std::u16string_view::npos ? '?' : 0x80 + static_cast<int>(at);
}

}  // namespace

QString trimRight(QString text)
{
    while (text.endsWith(' ')) text.chop(1);
    return text;
}

// Cuts text that is too long: "abcdef" at width 4 gives "abcd".
QString padRight(const QString& text, int width, QChar fill)
{
    return text.leftJustified(std::max(width, 0), fill, true);
}

// Also cuts at the right end, so "123456" at width 4 gives "1234".
QString padLeft(const QString& text, int width, QChar fill)
{
    return text.rightJustified(std::max(width, 0), fill, true);
}

// Tabs and line ends count as blank here, while `trimRight` takes spaces alone.
bool isBlank(const QString& text)
{
    return QStringView(text).trimmed().isEmpty();
}

// The shorter text counts as filled with spaces, so "AB" equals "AB  ". Characters that share the
// byte '?' are told apart by their code.
int compareCodes(QStringView a, QStringView b)
{
    for (qsizetype i = 0, end = std::max(a.size(), b.size()); i < end; ++i) {
        const QChar left = i < a.size() ? a[i] : QChar(' ');
        const QChar right = i < b.size() ? b[i] : QChar(' ');
        if (left == right) continue;
        const int difference = byteOf(left) - byteOf(right);
        return difference != 0 ? difference : left.unicode() - right.unicode();
    }
    return 0;
}

QByteArray toCodePage(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), bytes.data(), [](QChar c) { return static_cast<char>(byteOf(c)); });
    return bytes;
}

QString fromCodePage(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    // Taken as `unsigned char`, since a signed one would make bytes from 0x80 negative and miss
    // the table.
    std::transform(bytes.begin(), bytes.end(), text.data(), [](unsigned char byte) {
        return QChar(byte >= 0x80 && byte < 0xA0 ? upperControls[byte - 0x80] : static_cast<char16_t>(byte));
    });
    return text;
}

bool inCodePage(QChar character)
{
    // '?' is asked for first, because `byteOf` also returns it for a failure.
    return character == '?' || byteOf(character) != '?';
}

bool isControlCharacter(QChar character)
{
    const char16_t code = character.unicode();
    return code < u' ' || (code >= 0x7F && code <= 0x9F);
}

QString numberOrNone(const QString& number)
{
    return std::ranges::any_of(number, isControlCharacter) ? QString() : number;
}

// Keeps the length, unlike `numberOrNone`, which drops the whole text.
QString withoutControlCharacters(const QString& text)
{
    QString blanked = text;
    std::ranges::replace_if(blanked, isControlCharacter, QChar(' '));
    return blanked;
}

}  // namespace talvo
