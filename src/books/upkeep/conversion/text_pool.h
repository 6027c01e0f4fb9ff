// Texts kept once each and known by number, for work over a great many rows that repeat a few texts: a row holds
// four-byte numbers in place of strings, and two numbers of one pool are equal exactly when their texts are.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace talvo {

class TextPool {
public:
    using Id = std::uint32_t;
    static constexpr Id empty = 0;  ///< The empty text, always there.
    static constexpr Id none = ~Id(0);

    TextPool();

    /// The number of `text`, which is added when it is new.
    Id add(QStringView text);
    /// The same for a text of plain ASCII bytes, which are its characters: no string is made to look it up.
    Id addAscii(std::string_view text);
    /// The number of `text`, or `none` when the pool lacks it.
    Id find(QStringView text) const;

    QStringView view(Id id) const
    {
        return {chars_.data() + starts_[id], static_cast<qsizetype>(starts_[id + 1] - starts_[id])};
    }
    QString text(Id id) const { return view(id).toString(); }
    /// The number of the text without its blanks at either end.
    Id trimmed(Id id);

    std::size_t size() const { return starts_.size() - 1; }

    /// Each number's place among the texts sorted as `QString` sorts them: rank[a] < rank[b] when text a sorts
    /// before text b. Texts added since the last call are sorted in among the others.
    const std::vector<Id>& ranks();

private:
    template <class Text>
    std::size_t slotOf(Text text) const;
    template <class Text>
    Id added(Text text);
    void grow();

    std::vector<QChar> chars_;
    std::vector<std::uint32_t> starts_;  ///< Where each text begins in `chars_`, and one past the last.
    std::vector<Id> slots_;              ///< An open table of number + 1, 0 where free.
    std::vector<Id> trimmed_;            ///< Of each number, once asked for; `none` before.
    std::vector<Id> sorted_;             ///< The numbers ranked so far, in the order of their texts.
    std::vector<Id> ranks_;
};

}  // namespace talvo
