#include "xbase/indexes/key_order.h"

#include <array>
#include <cstring>
#include <numeric>

namespace talvo {
namespace {

/// Some bytes of a key, the first of them the highest, beside the key's record number.
template <class Number>
struct Digits {
    Number value;
    quint32 recno;
};

const unsigned char* keyAt(std::string_view keys, size_t length, quint32 recno)
{
    return reinterpret_cast<const unsigned char*>(keys.data()) + (recno - 1) * length;
}

bool isInOrder(std::string_view keys, size_t length)
{
    for (size_t at = length; at < keys.size(); at += length) {
        if (std::memcmp(keys.data() + at - length, keys.data() + at, length) > 0) return false;
    }
    return true;
}

/// The places of the bytes in which some keys differ. The others cannot change the order.
std::vector<size_t> varyingBytes(std::string_view keys, size_t length)
{
    // Whole words where they fit, for speed; the bytes of the key's tail one by one.
    const size_t words = length / sizeof(quint64);
    std::vector<quint64> wordsDiffer(words, 0);
    std::vector<unsigned char> differs(length, 0);
    const char* first = keys.data();
    for (size_t at = length; at < keys.size(); at += length) {
        for (size_t w = 0; w < words; ++w) {
            quint64 word = 0;
            quint64 firstWord = 0;
            std::memcpy(&word, first + at + w * sizeof word, sizeof word);
            std::memcpy(&firstWord, first + w * sizeof word, sizeof word);
            wordsDiffer[w] |= word ^ firstWord;
        }
        for (size_t b = words * sizeof(quint64); b < length; ++b) differs[b] |= first[at + b] ^ first[b];
    }
    if (words > 0) std::memcpy(differs.data(), wordsDiffer.data(), words * sizeof(quint64));

    std::vector<size_t> varying;
    for (size_t b = 0; b < length; ++b) {
        if (differs[b] != 0) varying.push_back(b);
    }
    return varying;
}

// A radix sort: stable passes over one byte each, from the last byte in which keys differ to the first, so that each
// pass leaves keys that its byte does not tell apart in the order of the bytes behind it, and at first in record order.
// The bytes go into a number that travels with the record number, as many at a time as it holds.
template <class Number>
std::vector<quint32> radixOrder(std::string_view keys, size_t length, const std::vector<size_t>& varying)
{
    constexpr size_t bytesAtOnce = sizeof(Number);
    const size_t count = keys.size() / length;
    std::vector<Digits<Number>> digits(count);
    std::vector<Digits<Number>> spare(count);
    for (size_t i = 0; i < count; ++i) digits[i].recno = static_cast<quint32>(i + 1);

    for (size_t end = varying.size(); end > 0;) {
        const size_t begin = end > bytesAtOnce ? end - bytesAtOnce : 0;
        const size_t width = end - begin;
        std::array<std::array<quint32, 256>, bytesAtOnce> counts{};
        for (Digits<Number>& entry : digits) {
            const unsigned char* key = keyAt(keys, length, entry.recno);
            Number value = 0;
            for (size_t b = begin; b < end; ++b) value = static_cast<Number>(value << 8 | key[varying[b]]);
            entry.value = value;
            for (size_t d = 0; d < width; ++d) ++counts[d][(value >> (8 * d)) & 0xFF];
        }
        for (size_t d = 0; d < width; ++d) {
            quint32 start = 0;
            for (quint32& bucket : counts[d]) {
                const quint32 keysHere = bucket;
                bucket = start;
                start += keysHere;
            }
            for (const Digits<Number>& entry : digits) spare[counts[d][(entry.value >> (8 * d)) & 0xFF]++] = entry;
            digits.swap(spare);
        }
        end = begin;
    }

    spare = {};
    std::vector<quint32> order(count);
    for (size_t i = 0; i < count; ++i) order[i] = digits[i].recno;
    return order;
}

}  // namespace

std::vector<quint32> keyOrder(std::string_view keys, size_t length)
{
    const size_t count = length == 0 ? 0 : keys.size() / length;
    keys = keys.substr(0, count * length);
    if (count < 2 || isInOrder(keys, length)) {
        std::vector<quint32> order(count);
        std::iota(order.begin(), order.end(), 1);
        return order;
    }
    // Few bytes make smaller entries, and fewer of them to move in each pass.
    const std::vector<size_t> varying = varyingBytes(keys, length);
    return varying.size() <= sizeof(quint32) ? radixOrder<quint32>(keys, length, varying)
                                             : radixOrder<quint64>(keys, length, varying);
}

}  // namespace talvo
