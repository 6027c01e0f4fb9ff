/*
 * Gives each distinct text one small number, kept in a hash table with linear probing over a
 * single store of characters. Numbers run from 0 in order of arrival and do not change, while
 * ranks are brought up to date on request.
 */
#include "books/upkeep/text_pool.h"

#include <QHash>
#include <algorithm>
#include <iterator>
#include <numeric>

namespace talvo {

// The empty text takes number 0. The slot count must be a power of two, because `slotOf` masks the
// hash.
TextPool::TextPool() : starts_{0}, slots_(1024, 0)
{
    add(QStringView());
}

// A slot holds the number plus one, 0 being free. The search ends because `add` keeps at least
// half the slots free.
std::size_t TextPool::slotOf(QStringView text, std::size_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const Id held = slots_[slot];
        if (held == 0 || view(held - 1) == text) return slot;
    }
}

TextPool::Id TextPool::find(QStringView text) const
{
    const Id held = slots_[slotOf(text, qHash(text))];
    return held == 0 ? none : held - 1;
}

TextPool::Id TextPool::add(QStringView text)
{
    const std::size_t slot = slotOf(text, qHash(text));
    if (slots_[slot] != 0) return slots_[slot] - 1;
    const Id id = static_cast<Id>(size());
    chars_.insert(chars_.end(), text.begin(), text.end());
    starts_.push_back(static_cast<std::uint32_t>(chars_.size()));
    slots_[slot] = id + 1;
    if (size() * 2 > slots_.size()) grow();
    return id;
}

void TextPool::grow()
{
    std::vector<Id> old(slots_.size() * 2, 0);
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    // Held texts are all distinct, so a free slot is enough and nothing is compared.
    for (const Id held : old) {
        if (held == 0) continue;
        std::size_t slot = qHash(view(held - 1)) & mask;
        while (slots_[slot] != 0) slot = (slot + 1) & mask;
        slots_[slot] = held;
    }
}

TextPool::Id TextPool::trimmed(Id id)
{
    if (trimmed_.size() <= id) trimmed_.resize(size(), none);
    if (trimmed_[id] == none) {
        const Id made = add(view(id).trimmed());
        trimmed_[id] = made;
    }
    return trimmed_[id];
}

// Sorts only the texts added since the last call and merges them in. Earlier ranks may shift: "b"
// then "a" rank 2 and 1.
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
    std::merge(sorted_.begin(), sorted_.end(), added.begin(), added.end(), std::back_inserter(merged), before);
    sorted_ = std::move(merged);
    ranks_.resize(size());
    for (Id place = 0; place < sorted_.size(); ++place) ranks_[sorted_[place]] = place;
    return ranks_;
}

}  // namespace talvo
