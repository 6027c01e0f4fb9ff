// Maps keyed by text that are looked up by a view into a page, and how the pages' names are compared.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <unordered_map>
#include <utility>

namespace talvo::typeset {

/// Values by a text, found by a view into another text: a lookup copies nothing.
template <typename T>
class ByText {
public:
    const T* find(QStringView key) const
    {
        const auto found = items_.constFind(key);
        return found == items_.cend() ? nullptr : &found->value;
    }
    /// Keeps a copy of `key`. What `find` and `insert` answered before may move.
    T& insert(QStringView key, T value)
    {
        if (const auto found = items_.find(key); found != items_.end()) return found->value = std::move(value);
        QString kept = key.toString();
        const QStringView view = kept;  // A string that is moved keeps its characters where they are.
        return items_.emplace(view, Entry{std::move(kept), std::move(value)})->value;
    }
    qsizetype size() const { return items_.size(); }
    void clear() { items_.clear(); }

private:
    struct Entry {
        QString key;
        T value;
    };
    QHash<QStringView, Entry> items_;
};

/// Hashes and compares texts by their characters, so that a piece of a longer text is looked up without a copy.
struct TextHash {
    using is_transparent = void;
    size_t operator()(QStringView text) const noexcept { return qHash(text); }
};
struct TextEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

/// Values by a text, found by a view into another text, whose places stay where they are as more are kept: what the
/// layout answered for one word still holds while it finds the next.
template <typename Value>
using TextMap = std::unordered_map<QString, Value, TextHash, TextEqual>;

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
