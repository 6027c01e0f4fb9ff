// Maps keyed by text that are looked up by a view into a page, so that finding what is known copies nothing.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <unordered_map>

namespace talvo::typeset {

/// Not noexcept, so that the maps keep each key's hash: a long key is then not hashed again as a lookup passes it.
struct TextHash {
    using is_transparent = void;
    size_t operator()(QStringView text) const { return qHash(text); }
};

struct TextEqual {
    using is_transparent = void;
    bool operator()(QStringView one, QStringView other) const noexcept { return one == other; }
};

template <typename T>
using ByText = std::unordered_map<QString, T, TextHash, TextEqual>;

/// Whether `text` at `at` begins with `word`, which is in small ASCII letters, in any case as the regular expressions
/// compare it: a Kelvin sign is a k and a long s an s.
inline bool startsWithWord(QStringView text, qsizetype at, QLatin1StringView word)
{
    if (at < 0 || text.size() - at < word.size()) return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const char16_t c = text[at + i].unicode();
        const char16_t w = char16_t(word[i].unicode());
        if (c == w || (c >= u'A' && c <= u'Z' && c + (u'a' - u'A') == w)) continue;
        if ((c == 0x212a && w == u'k') || (c == 0x17f && w == u's')) continue;
        return false;
    }
    return true;
}

/// A letter, digit or underscore of ASCII, as a word boundary of the regular expressions counts them.
inline bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

}  // namespace talvo::typeset
