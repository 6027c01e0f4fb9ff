// The search keys of the conversion and the orders it sorts its postings in. A key holds the numbers of its texts in
// the conversion's pool and its other parts as unsigned numbers of the same order; a sort numbers each part among the
// values it takes, packs the parts into one word and orders a great many rows in a few passes of a radix sort.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace talvo::conversion {

/// A search key of numbers: texts by their number, the rest as they are.
template <std::size_t N>
using SearchKey = std::array<std::uint32_t, N>;

struct KeyHash {
    template <std::size_t N>
    std::size_t operator()(const SearchKey<N>& key) const
    {
        std::uint64_t hash = 0x9E3779B97F4A7C15ull;
        for (const std::uint32_t part : key) hash = (hash ^ part) * 0x100000001B3ull + (hash >> 29);
        return static_cast<std::size_t>(hash ^ (hash >> 32));
    }
};

template <std::size_t N, class Value>
using KeyMap = std::unordered_map<SearchKey<N>, Value, KeyHash>;

/// A signed number as an unsigned one of the same order.
inline std::uint32_t ordered(int number)
{
    return static_cast<std::uint32_t>(number) ^ 0x80000000u;
}

inline std::uint32_t low(std::int64_t number)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(number));
}

inline std::uint32_t high(std::int64_t number)
{
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(number) >> 32);
}

/// The values that one part of many keys takes, each numbered by its place among them, which keeps their order.
class PartValues {
public:
    void widen(std::uint32_t value)
    {
        lowest_ = std::min(lowest_, value);
        highest_ = std::max(highest_, value);
    }

    /// Once the range is known.
    void prepare()
    {
        if (lowest_ > highest_) return;
        const std::uint64_t range = std::uint64_t(highest_) - lowest_ + 1;
        if (range <= bitsRange) present_.assign((range + 63) / 64, 0);
    }

    void note(std::uint32_t value)
    {
        if (present_.empty())
            values_.push_back(value);
        else
            present_[(value - lowest_) / 64] |= std::uint64_t(1) << ((value - lowest_) % 64);
    }

    /// Once every value is noted: the bits that a value's number needs.
    int number()
    {
        std::uint32_t distinct = 0;
        if (present_.empty()) {
            std::sort(values_.begin(), values_.end());
            values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
            distinct = static_cast<std::uint32_t>(values_.size());
        } else {
            before_.resize(present_.size());
            for (std::size_t word = 0; word < present_.size(); ++word) {
                before_[word] = distinct;
                distinct += static_cast<std::uint32_t>(std::popcount(present_[word]));
            }
        }
        return distinct > 1 ? std::bit_width(distinct - 1) : 0;
    }

    std::uint32_t numberOf(std::uint32_t value) const
    {
        if (present_.empty())
            return static_cast<std::uint32_t>(std::lower_bound(values_.begin(), values_.end(), value) -
                                              values_.begin());
        const std::uint32_t at = value - lowest_;
        const std::uint64_t below = present_[at / 64] & ((std::uint64_t(1) << (at % 64)) - 1);
        return before_[at / 64] + static_cast<std::uint32_t>(std::popcount(below));
    }

private:
    static constexpr std::uint64_t bitsRange = std::uint64_t(1) << 25;
    std::uint32_t lowest_ = std::numeric_limits<std::uint32_t>::max(), highest_ = 0;
    std::vector<std::uint64_t> present_;  ///< A bit for each value of the range, when it is not too wide.
    std::vector<std::uint32_t> before_;   ///< Of each word of bits, the values before it.
    std::vector<std::uint32_t> values_;   ///< Else the values, sorted once all are noted.
};

/// The numbers 0..count-1 in the order of their keys, and of themselves where keys are equal: a stable sort, as the
/// rows of an index are in record order where their keys are equal. With each part numbered among its values, the
/// keys of the conversion's sorts fit in one word, which a radix sort orders in a few passes over the rows.
template <std::size_t N, class KeyOf>
std::vector<int> orderOf(std::size_t count, KeyOf keyOf)
{
    std::array<PartValues, N> parts;
    for (std::size_t i = 0; i < count; ++i) {
        const SearchKey<N> key = keyOf(static_cast<int>(i));
        for (std::size_t part = 0; part < N; ++part) parts[part].widen(key[part]);
    }
    for (PartValues& part : parts) part.prepare();
    for (std::size_t i = 0; i < count; ++i) {
        const SearchKey<N> key = keyOf(static_cast<int>(i));
        for (std::size_t part = 0; part < N; ++part) parts[part].note(key[part]);
    }
    std::array<int, N> widths{};
    for (std::size_t part = 0; part < N; ++part) widths[part] = parts[part].number();
    const int bits = std::accumulate(widths.begin(), widths.end(), 0);

    std::vector<int> order(count);
    if (bits > 64) {
        struct Entry {
            SearchKey<N> key;
            int index;
        };
        std::vector<Entry> entries(count);
        for (std::size_t i = 0; i < count; ++i) entries[i] = {keyOf(static_cast<int>(i)), static_cast<int>(i)};
        std::sort(entries.begin(), entries.end(),
                  [](const Entry& a, const Entry& b) { return a.key != b.key ? a.key < b.key : a.index < b.index; });
        for (std::size_t i = 0; i < count; ++i) order[i] = entries[i].index;
        return order;
    }
    struct Entry {
        std::uint64_t key;
        int index;
    };
    std::vector<Entry> entries(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SearchKey<N> key = keyOf(static_cast<int>(i));
        std::uint64_t packed = 0;
        for (std::size_t part = 0; part < N; ++part)
            if (widths[part] > 0) packed = (packed << widths[part]) | parts[part].numberOf(key[part]);
        entries[i] = {packed, static_cast<int>(i)};
    }
    parts = {};
    // Least significant digit first: each pass keeps the order of the one before where its digits are equal.
    constexpr int digitBits = 11;
    std::vector<Entry> moved(count);
    for (int shift = 0; shift < bits; shift += digitBits) {
        std::array<std::size_t, (1 << digitBits) + 1> start{};
        const auto digit = [shift](const Entry& entry) { return (entry.key >> shift) & ((1u << digitBits) - 1); };
        for (const Entry& entry : entries) ++start[digit(entry) + 1];
        if (std::ranges::find(start, count) != start.end()) continue;  // One digit for all: nothing moves.
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (const Entry& entry : entries) moved[start[digit(entry)]++] = entry;
        entries.swap(moved);
    }
    for (std::size_t i = 0; i < count; ++i) order[i] = entries[i].index;
    return order;
}

}  // namespace talvo::conversion
