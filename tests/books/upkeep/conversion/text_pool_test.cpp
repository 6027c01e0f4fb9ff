#include "books/upkeep/conversion/text_pool.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace talvo {
namespace {

TEST(TextPool, NumbersEachTextOnceAndFindsItAfterGrowing)
{
    TextPool pool;
    EXPECT_EQ(pool.add(u""), TextPool::empty);
    const TextPool::Id first = pool.add(u"1001");
    // Enough texts to move every one of them to a larger table more than once.
    for (int i = 0; i < 5000; ++i) pool.add(QString::number(i * 7));
    EXPECT_EQ(pool.add(u"1001"), first);
    // Stored bytes of plain ASCII find the same numbers as the texts they read as.
    EXPECT_EQ(pool.addAscii("1001"), first);
    const TextPool::Id fromBytes = pool.addAscii("R77 A");
    EXPECT_EQ(pool.add(u"R77 A"), fromBytes);
    EXPECT_EQ(pool.trimmed(fromBytes), fromBytes);
    EXPECT_EQ(pool.find(u"1001"), first);
    EXPECT_EQ(pool.find(u"ABSENT"), TextPool::none);
    EXPECT_EQ(pool.text(pool.find(u"34993")), "34993");
    const TextPool::Id padded = pool.add(u"  R12 ");
    EXPECT_EQ(pool.text(pool.trimmed(padded)), "R12");
    EXPECT_EQ(pool.trimmed(pool.trimmed(padded)), pool.trimmed(padded));
}

TEST(TextPool, RanksTextsAddedLaterAmongTheOthersAsStringsSort)
{
    TextPool pool;
    for (const char16_t* text : {u"V2", u"C1", u"10", u"9", u"v1", u"C1 "}) pool.add(text);
    pool.ranks();
    for (const char16_t* text : {u"A", u"V10", u"", u"99", u"\u00e9"}) pool.add(text);
    const std::vector<TextPool::Id> rank = pool.ranks();
    std::vector<TextPool::Id> byRank(pool.size());
    for (TextPool::Id id = 0; id < pool.size(); ++id) byRank[rank[id]] = id;
    std::vector<QString> texts;
    for (const TextPool::Id id : byRank) texts.push_back(pool.text(id));
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
    EXPECT_EQ(texts.size(), 11u);
}

}  // namespace
}  // namespace talvo
