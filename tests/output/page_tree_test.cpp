/*
 * Reads small pages of markup into a flow of blocks and checks which tags are taken and which make
 * the reader give back nothing.
 */
#include "output/typeset/page_tree.h"

#include <gtest/gtest.h>

namespace talvo::typeset {
namespace {

using namespace Qt::StringLiterals;

TEST(PageTree, TagsAreKnownByTheirNamesInAnyCaseAndAnyOtherSendsThePageToTheRichText)
{
    const QFont font("Arial");
    const auto page = [](const QString& body) {
        return "<html><style>td {border:1px solid black}</style><body>" + body;
    };
    const std::optional<Flow> known = readPage(page(u"<Div ALIGN=right>a<bR>b</dIV><B>c</b>"_s), font);
    ASSERT_TRUE(known);
    ASSERT_EQ(known->items.size(), 2u);
    const Block& division = std::get<Block>(known->items[0]);
    EXPECT_EQ(division.align, Qt::AlignRight);
    ASSERT_EQ(division.runs.size(), 2u);
    // The bR tag becomes U+2028, the line separator, within the block and does not start a new
    // one.
    EXPECT_EQ(division.runs[0].text + division.runs[1].text, u"a\u2028b"_s);
    ASSERT_EQ(std::get<Block>(known->items[1]).runs.size(), 1u);
    EXPECT_TRUE(std::get<Block>(known->items[1]).runs[0].style.bold);

    // U+0130 and U+212A are not ASCII letters, though Unicode case rules relate them to i and k,
    // so they must not match.
    for (const QString& body :
         {u"<P>a</P>"_s, u"<DIVX>a</DIVX>"_s, u"<\u00e9>a</\u00e9>"_s, u"<D\u0130V>a</D\u0130V>"_s, u"<\u212Ab>a"_s,
          u"<TABLE><TR><TD VALIGN=MIDDLE>a</TD></TR></TABLE>"_s})
        EXPECT_FALSE(readPage(page(body), font)) << qPrintable(body);
}

}  // namespace
}  // namespace talvo::typeset
