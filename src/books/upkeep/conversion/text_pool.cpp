/*
 * Each distinct text is stored once: the characters of all texts lie end to end in one array, and
 * a hash table leads from a text back to its number. Both ways of adding share one probe and one
 * append, while `find` probes without changing anything. Trimmed forms and ranks are worked out
 * only when asked for. Since no text is ever removed or renumbered, those caches need only catch
 * up with the numbers added since.
 */
#include "books/upkeep/conversion/text_pool.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <type_traits>

namespace talvo {

TextPool::TextPool() : starts_{0}, slots_(1024, 0)
{
    // Added first, so that the empty text gets number 0, as `empty` promises.
    add(QStringView());
}

namespace {

std::uint16_t unitOf(QChar c)
{
    return c.unicode();
}

std::uint16_t unitOf(char c)
{
    // Without the unsigned step a byte such as 0xE9 could widen to 0xFFE9 and no longer match the
    // character 0x00E9.
    return static_cast<unsigned char>(c);
}

/// One hash for the characters of a text, held as UTF-16 or as ASCII bytes alike.
template <class Text>
std::size_t hashOf(Text text)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const auto unit : text) hash = (hash ^ unitOf(unit)) * 0x100000001B3ull;
    // The table's mask keeps only low bits, so the high ones are folded down into them.
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

bool same(QStringView held, QStringView text)
{
    return held == text;
}

bool same(QStringView held, std::string_view text)
{
    return std::equal(held.begin(), held.end(), text.begin(), text.end(),
                      [](QChar a, char b) { return a.unicode() == unitOf(b); });
}

}  // namespace

template <class Text>
std::size_t TextPool::slotOf(Text text) const
{
    // The mask works as a remainder because the slot count is a power of two: 1024, then doubled.
    // The probe ends because `added` keeps at least half the slots free.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hashOf(text) & mask;; slot = (slot + 1) & mask) {
        const Id held = slots_[slot];
        if (held == 0 || same(view(held - 1), text)) return slot;
    }
}

TextPool::Id TextPool::find(QStringView text) const
{
    const Id held = slots_[slotOf(text)];
    return held == 0 ? none : held - 1;
}

template <class Text>
TextPool::Id TextPool::added(Text text)
{
    const std::size_t slot = slotOf(text);
    if (slots_[slot] != 0) return slots_[slot] - 1;
    const Id id = static_cast<Id>(size());
    if constexpr (std::is_same_v<Text, QStringView>) {
        // A range insert also copes with a text that lies in the pool itself, as a trimmed one does.
        chars_.insert(chars_.end(), text.begin(), text.end());
    } else {
        for (const char byte : text) chars_.push_back(QChar(static_cast<char16_t>(static_cast<unsigned char>(byte))));
    }
    starts_.push_back(static_cast<std::uint32_t>(chars_.size()));
    slots_[slot] = id + 1;
    // With 1024 slots, the 513th text gives 1026 > 1024 and the table doubles to 2048.
    if (size() * 2 > slots_.size()) grow();
    return id;
}

TextPool::Id TextPool::add(QStringView text)
{
    return added(text);
}

TextPool::Id TextPool::addAscii(std::string_view text)
{
    return added(text);
}

void TextPool::grow()
{
    std::vector<Id> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Id held : old) {
        if (held == 0) continue;
        // The texts held are all different, so the first free slot will do and nothing is
        // compared.
        std::size_t slot = hashOf(view(held - 1)) & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = held;
    }
}

TextPool::Id TextPool::trimmed(Id id)
{
    if (trimmed_.size() <= id) trimmed_.resize(size(), none);
    if (trimmed_[id] == none) {
        const QStringView text = view(id);
        // Most texts have nothing to trim and are their own trimmed form.
        const bool bare = text.isEmpty() || (!text.front().isSpace() && !text.back().isSpace());
        // `add` may enlarge the pool but leaves `trimmed_` alone, so this place stays good.
        trimmed_[id] = bare ? id : add(text.trimmed());
    }
    return trimmed_[id];
}

const std::vector<TextPool::Id>& TextPool::ranks()
{
    if (sorted_.size() == size()) return ranks_;
    const auto before = [this](Id a, Id b) { return view(a).compare(view(b)) < 0; };
    const std::size_t ranked = sorted_.size();
    std::vector<Id> added(size() - ranked);
    std::iota(added.begin(), added.end(), static_cast<Id>(ranked));
    std::sort(added.begin(), added.end(), before);
    std::vector<Id> merged;
    merged.reserve(size());
    // Only the new numbers were sorted; merging them can still shift old ranks. With "A" and "C"
    // at 0 and 1, adding "B" moves "C" to 2, so ranks from before an addition must not be mixed
    // with later ones.
    std::merge(sorted_.begin(), sorted_.end(), added.begin(), added.end(), std::back_inserter(merged), before);
    sorted_ = std::move(merged);
    ranks_.resize(size());
    for (Id place = 0; place < sorted_.size(); ++place) ranks_[sorted_[place]] = place;
    return ranks_;
}

}  // namespace talvo
