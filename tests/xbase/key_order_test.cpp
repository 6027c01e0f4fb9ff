#include "xbase/indexes/key_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

namespace talvo {
namespace {

/// What an index must hold: keys by their bytes, unsigned, and equal keys by record number.
std::vector<quint32> comparedOrder(const std::string& keys, size_t length)
{
    std::vector<quint32> order(keys.size() / length);
    std::iota(order.begin(), order.end(), 1);
    std::ranges::stable_sort(order, [&](quint32 a, quint32 b) {
        return std::memcmp(keys.data() + (a - 1) * length, keys.data() + (b - 1) * length, length) < 0;
    });
    return order;
}

TEST(KeyOrderTest, GivesTheOrderOfComparingKeysWithTiesInRecordOrder)
{
    struct Case {
        size_t length;
        int count;
        std::string alphabet;  // Few letters make many equal keys.
        size_t varyingFrom;    // The bytes before it are the same in every key.
        size_t varyingTo;
    };
    const std::string everyByte = [] {
        std::string bytes(256, '\0');
        std::iota(bytes.begin(), bytes.end(), '\0');
        return bytes;
    }();
    const std::vector<Case> cases = {
        {1, 0, "ab", 0, 1},
        {1, 1, "ab", 0, 1},
        {1, 500, "ab", 0, 1},
        {4, 3000, everyByte, 0, 4},
        {4, 3000, std::string("\x00\x7F\x80\xFF", 4), 1, 3},
        {8, 2000, "AB ", 0, 8},
        {16, 2000, "xy", 0, 16},
        {17, 2000, "xy", 10, 17},  // Ties settled only by the byte behind the first sixteen.
        {40, 3000, " R0129", 1, 6},
        {40, 3000, everyByte, 0, 40},  // More than eight bytes that vary.
        {40, 3000, "ab", 20, 40},
        {240, 300, "\x01\xFE", 0, 240},
    };
    std::mt19937 random(2021);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << ", " << c.count << " keys");
        std::string keys;
        for (int i = 0; i < c.count; ++i) {
            std::string key(c.length, 'K');
            for (size_t b = c.varyingFrom; b < c.varyingTo; ++b) key[b] = c.alphabet[random() % c.alphabet.size()];
            keys += key;
        }
        EXPECT_EQ(keyOrder(keys, c.length), comparedOrder(keys, c.length));

        std::string inOrder;
        for (const quint32 recno : comparedOrder(keys, c.length))
            inOrder += keys.substr((recno - 1) * c.length, c.length);
        EXPECT_EQ(keyOrder(inOrder, c.length), comparedOrder(inOrder, c.length));
    }
}

}  // namespace
}  // namespace talvo
