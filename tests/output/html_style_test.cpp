#include "output/html_style.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

using namespace Qt::StringLiterals;

TEST(HtmlStyle, RewritesTablesRowsAndCellsInAnyCaseAndLeavesOtherTagsAsWritten)
{
    const HtmlStyle style("td.wide {width:60%} body {font: 11 Courier} td {border:1px solid}");
    const QString head = "<html><style>td.wide {width:60%} body {font-size:11px; font-family:Courier} "
                         "td {border:1px solid black}</style><body>";
    const struct {
        QString body, expected;
    } cases[] = {
        // The row's spare width goes to its first cell; the attribute's width counts before the class's.
        {uR"(<Table WIDTH="50%"><tR><Td width=30% class=WIDE>a</tD><TD Width='20%'>b</TD></TR></TABLE>)"_s,
         uR"(<table  width="50%"><tr><td  class=WIDE width="80%">a</tD><td  width="20%">b</TD></TR></TABLE>)"_s},
        {uR"(<TR><TD WIDTH="30%">a<TD WIDTH="30%">b<TR><TD WIDTH="30%">c<TD WIDTH="70%">d)"_s,
         uR"(<tr><td  width="70%">a<td  width="30%">b<tr><td  width="30%">c<td  width="70%">d)"_s},
        {uR"(<TR><TD WIDTH="30%">x<TD WIDTH="40%" STYLE="font-size: 9">y<TD CLASS="wide">w</TR><TR><TD COLSPAN=2 WIDTH=50%>z<TD>)"_s,
         uR"(<tr><td  width="30%">x<td  STYLE="font-size:9px" width="40%">y<td CLASS="wide" width="60%">w</TR><tr><td COLSPAN=2 >z<td>)"_s},
        {uR"(<TABLE><TR><TD STYLE="font: 10 Arial; border:0">a</TD><TD STYLE="border: 2px solid">b</TD><TD STYLE="width:25%">)"_s,
         uR"(<table><tr><td STYLE="font-size:10px; font-family:Arial; border:0px none">a</TD><td STYLE="border:2px solid black">b</TD><td STYLE="width:25%" width="25%">)"_s},
        // Only whole names, and only a tag that ends.
        {uR"(<THEAD><TABLEX a><TD_ x><tr1><thx><Th>x</TH><TD ALIGN=RIGHT)"_s,
         uR"(<THEAD><TABLEX a><TD_ x><tr1><thx><th>x</TH><TD ALIGN=RIGHT)"_s},
        // The document's own wrappers, style sheets and links are left out.
        {uR"(<HTML><body>x</BODY ><BODY >y</body></HTML><HTML x>)"_s, uR"(x</BODY ><BODY >y<HTML x>)"_s},
        {uR"(a<STYLE type=x>td{width:5%}</STYLE>b<style>a<b</style>c<STYLES>d</STYLE>)"_s,
         uR"(ab<style>a<b</style>c<STYLES>d</STYLE>)"_s},
        {uR"(<LINK REL=x><LINKS>z)"_s, uR"(<LINKS>z)"_s},
        // As the regular expressions compare: a long s is an s, and a Kelvin sign a k but no letter of a word.
        {u"<LIN\u212A>a<LIN\u212Ax>b<\u017FTYLE></style>c<tAble\u212A>"_s, u"<LIN\u212A>abc<table\u212A>"_s},
    };
    for (const auto& [body, expected] : cases) {
        EXPECT_EQ(style.document(body), head + expected + "</body></html>") << qPrintable(body);
        EXPECT_EQ(HtmlStyle(style).document(body), head + expected + "</body></html>") << "again: " << qPrintable(body);
    }
}

}  // namespace
}  // namespace talvo
