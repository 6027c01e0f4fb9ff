/*
 * Lays reports out and checks what lies where on their pages. Each test posts rows, gives a layout
 * as JSON, and then reads words with their boxes back from the exported PDF or paints a page with
 * reportPages into an image, which shows the rules and pictures that text cannot. Boxes are in
 * points, 72 to the inch, measured from the top left. A page is 612 by 792 with margins of 36
 * unless the layout sets others.
 */
#include "report_test.h"

#include "output/pages.h"
#include "output/report/layout_file.h"
#include "support/files.h"

#include <QImage>
#include <QPainter>

#include <sys/stat.h>

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST_F(ReportTest, AListingHasItsHeadingGroupsRunningBalanceAndTotals)
{
    post("Acme", "Pumping", 1200.50_d);
    post("Acme", "Credit", -200);
    post("Bolt", "Rods", 0.05_d);
    const QString pdf = pdfOf(listing);

    // Credit has no date because the column has repeat false and the date above it is the same.
    // Rods shows the date again as it opens a new group. The balance runs over the whole report,
    // so 1,000.50 from Acme plus 0.05 gives 1,000.55.
    EXPECT_THAT(pdfLines(pdf),
                ElementsAre("Red Mesa Oil 07/15/2021", "Register Page 1", "All vendors",
                            "Description Date Amount Balance", "Acme (2)", "Pumping 03/05/2021 1,200.50 1,200.50",
                            "Credit -200.00 1,000.50", "Total Acme 1,000.50", "Bolt (1)",
                            "Rods 03/05/2021 0.05 1,000.55", "Total Bolt 0.05", "Report total 1,000.55"));
    const auto words = pdfWords(pdf);
    for (const char* amount : {"-200.00", "0.05"})
        EXPECT_NEAR(pdfWord(words, amount).box.right(), pdfWord(words, "Amount").box.right(), 0.2);
}

TEST_F(ReportTest, EveryRowIsPrintedOnceAndNoPageStrandsAHeadingOrATotal)
{
    int count = 0;
    for (int vendor = 0; vendor < 150; ++vendor)
        for (int n = 0; n <= vendor % 7; ++n) post(QString("V%1").arg(vendor), QString("Item%1").arg(++count), 1);

    int items = 0;
    const QStringList pages = pdfPages(pdfOf(listing));
    ASSERT_GT(pages.size(), 10);
    for (const QString& page : pages) {
        // The first four lines are the company, title, subtitle and column heads, so lines[0] is
        // the first line of the body. It must be a vendor's head, printed anew when a group goes
        // on, since a stranded total would begin with Total.
        QStringList lines = page.split('\n', Qt::SkipEmptyParts).mid(4);
        for (QString& line : lines) line = line.simplified();
        EXPECT_TRUE(lines[0].startsWith('V') && lines[1].startsWith("Item")) << page.toStdString();
        EXPECT_FALSE(lines.last().startsWith('V')) << page.toStdString();
        for (const QString& line : lines.filter("Item")) ASSERT_EQ(line.section(' ', 0, 0).mid(4).toInt(), ++items);
    }
    EXPECT_EQ(items, count);
    EXPECT_FALSE(pages.filter("(continued)").isEmpty());
}

TEST_F(ReportTest, CrowdedColumnsKeepEveryDigitAndEveryWordInsideTheMargins)
{
    // The wide row comes last, so column widths judged by the first rows alone would be too
    // narrow. Its amount fills the 16 places of the field.
    for (int n = 0; n < 100; ++n) post("Acme", "Small", 1);
    post("Acme", QString("lengthy ").repeated(30) + "finis", -987654321098.76_d);
    QByteArray layout = R"({"title": "Wide", "total": false, "columns": [{"value": "desc"})";
    for (int n = 0; n < 9; ++n) layout += R"(, {"value": "amount", "id": "m)" + QByteArray::number(n) + "\"}";

    const auto words = pdfWords(pdfOf(layout + "]}"));
    EXPECT_EQ(std::ranges::count(words, "-987,654,321,098.76", &PdfWord::text), 9);
    EXPECT_EQ(std::ranges::count(words, "lengthy", &PdfWord::text), 30);
    for (const PdfWord& word : words) {
        ASSERT_GE(word.box.left(), 35.9);
        ASSERT_LE(word.box.right(), 576.1);
    }
}

TEST_F(ReportTest, ASummaryHasOneLineForEachKeyInTheFormatsAskedFor)
{
    post("Acme", "", 100);
    post("Acme", "", 200);
    post("Bolt", "", -50).setValue("compname", "Other");
    // The variable shares its name with a column, and var_amount reaches the variable: the title
    // reads 7.
    variables.set("Amount", 7);
    const QString pdf = pdfOf(R"json({"title": "Shares {var_amount}", "summaryBy": "vendor", "total": "All",
        "define": {"gain": "max(amount, 0)"}, "variables": {"detailed": false},
        "columns": [
            {"value": "vendor"}, {"value": "desc", "head": "Hidden", "when": "detailed"},
            {"value": "count()", "total": "count()"},
            {"value": "amount", "total": true, "format": "dollars brackets"},
            {"value": "gain", "total": true, "format": "blankZero"},
            {"id": "share", "total": "100 * sum(amount) / sum(amount, 'report')", "format": "percent", "places": 1}]
        })json");
    // Acme's share is 100 * 300 / 250 = 120 percent and Bolt's is 100 * -50 / 250 = -20. The total
    // of gain is 300, the sum over the rows of 100, 200 and 0, not max(250, 0). Bolt's own gain is
    // zero and leaves its place blank.
    EXPECT_THAT(pdfLines(pdf),
                ElementsAre("All Companies 07/15/2021", "Shares 7 Page 1", "All vendors",
                            "Acme 2 $300.00 300.00 120.0%", "Bolt 1 ($50.00) -20.0%", "All 3 $250.00 300.00 100.0%"));
}

TEST_F(ReportTest, EachInvoiceHasItsOwnPagesAndLongTextRunsOn)
{
    // 2500 words need more than one page, so the head is printed again with p2, while the foot
    // comes on the last page of the group.
    post("Acme", QString("word ").repeated(2500), 10);
    post("Bolt", "short", 20);
    const QString pdf = pdfOf(R"json({"title": "Invoice", "heading": false, "detail": ["{desc}"],
        "groups": [{"by": "vendor", "newPage": true, "restartPages": true,
            "head": [{"items": [{"x": 1, "y": 2, "text": ["{vendor}", "", "p{_page}"]}]}],
            "foot": [{"text": "Due{sum(amount)}", "atBottom": true}]}]})json");

    const auto words = pdfWords(pdf);
    EXPECT_EQ(std::ranges::count(words, "word", &PdfWord::text), 2500);
    const PdfWord bolt = pdfWord(words, "Bolt");
    EXPECT_EQ(bolt.page, pdfWord(words, "Due10").page + 1);
    // Margin and item add up: (0.5 + 1) * 72 = 108 from the left and (0.5 + 2) * 72 = 180 from the
    // top. The foot ends at the bottom margin, 792 - 36 = 756, however short the text above it.
    EXPECT_NEAR(bolt.box.left(), 108, 0.2);
    EXPECT_NEAR(bolt.box.top(), 180, 3);
    EXPECT_NEAR(pdfWord(words, "Due20").box.bottom(), 756, 3);
    EXPECT_THAT(pdfPages(pdf)[1].simplified().toStdString(), testing::StartsWith("Acme p2 word"));
    EXPECT_EQ(pdfPages(pdf).last().simplified(), "Bolt p1 short Due20");
}

TEST_F(ReportTest, LabelsLieOnTheirSheetAndPicturesInTheirFrames)
{
    QImage logo(20, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    logo.save(folder.filePath("logo.png"));
    variables.set("logo", folder.filePath("logo.png"));
    for (int n = 1; n <= 31; ++n) post(QString("L%1").arg(n), "", 0);
    const Report labels = report(R"({"title": "Labels", "margin": {"left": 0.25},
        "labels": {"across": 3, "width": 2.625, "height": 1, "gapAcross": 0.125},
        "detail": [{"items": [{"value": "vendor"}, {"picture": "{logo}", "x": 1, "width": 1, "height": 1}]}]})");

    const auto words = pdfWords(pdfOf(labels));
    const QPointF offset = pdfWord(words, "L30").box.topLeft() - pdfWord(words, "L1").box.topLeft();
    // Ten rows of three fit on a sheet, so L30 is third across and tenth down: two steps of 2.625
    // + 0.125 inches and nine of 1 inch from L1. L31 opens the next sheet.
    EXPECT_NEAR(offset.x(), 2 * 2.75 * 72, 0.2);
    EXPECT_NEAR(offset.y(), 9 * 72, 0.2);
    EXPECT_EQ(pdfWord(words, "L30").page, 1);
    EXPECT_EQ(pdfWord(words, "L31").page, 2);

    QImage page(612, 792, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    reportPages(labels)->paint(0, painter);
    // The frame reaches from 90 to 162 across and from 36 to 108 down. The logo is twice as wide
    // as high and keeps that shape, so it fills the frame only down to 72: red at 50, white at 90.
    EXPECT_EQ(page.pixelColor(120, 50), Qt::red);
    EXPECT_EQ(page.pixelColor(120, 90), Qt::white);
}

// A picture that lies at its name but cannot be read is told in its place, in words of what lies there; a missing
// one leaves its place empty, as a layout without a logo does.
TEST_F(ReportTest, APictureThatCannotBeReadIsToldInItsPlace)
{
    // Opening a pipe for reading waits until somebody writes to it, so code that tried to read
    // this one would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.png")).constData(), 0600), 0);
    putFile(folder.filePath("text.png"), "no picture at all");
    post("Acme", "", 0);
    const struct {
        const char* name;
        const char* told;
    } cases[] = {{"pipe.png", "is a pipe or a device, not a file, and is not read. Its place is left empty."},
                 {"text.png", "holds no picture that can be read. Its place is left empty."},
                 {"none.png", ""}};
    for (const auto& [name, told] : cases) {
        SCOPED_TRACE(name);
        variables.set("logo", folder.filePath(name));
        const Report shown = report(R"({"title": "Logo", "detail": [{"items": [{"value": "vendor"},
            {"picture": "{logo}", "x": 1, "width": 6, "height": 1}]}]})");
        const QString text = pdfText(pdfOf(shown)).simplified();
        if (*told)
            EXPECT_THAT(text.toStdString(), testing::HasSubstr(told));
        else
            EXPECT_FALSE(text.contains("left empty")) << text.toStdString();
    }
}

TEST_F(ReportTest, ATotalLeftBlankHasNoRuleAboveIt)
{
    post("Acme", "Rods", 5);
    post("Bolt", "Pump", 7);
    const Report aged = report(R"json({"title": "Aged", "columns": [{"value": "desc"},
        {"id": "early", "value": "iif(vendor = 'Acme', amount, 0)", "format": "blankZero", "total": true},
        {"id": "late", "value": "iif(vendor = 'Bolt', amount, 0)", "format": "blankZero", "total": true}],
        "groups": [{"by": "vendor", "head": "{vendor}", "total": "Total {vendor}"}]})json");

    const auto words = pdfWords(pdfOf(aged));
    constexpr int zoom = 4;  // So that a thin rule covers whole pixels.
    QImage page(612 * zoom, 792 * zoom, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.scale(zoom, zoom);
    reportPages(aged)->paint(0, painter);
    // Whether a line runs across the column of `amount` between the detail and the total line of `vendor`.
    const auto ruled = [&](const QString& vendor, const QString& amount) {
        const QRectF column = pdfWord(words, amount).box;
        const double top = pdfWord(words, vendor == "Acme" ? "Rods" : "Pump").box.top();
        // The vendor's name stands in the group's head too, so the word below the detail is
        // sought, which is the one in the total line.
        const double line = std::ranges::find_if(words, [&](const PdfWord& word) {
                                return word.text == vendor && word.box.top() > top;
                            })->box.top();
        for (int y = qFloor(top * zoom); y <= qCeil(line * zoom); ++y) {
            int inked = 0;
            for (int x = qFloor(column.left() * zoom); x <= qCeil(column.right() * zoom); ++x)
                inked += page.pixelColor(x, y) != Qt::white;
            // A rule inks nearly the whole width of a pixel row, which digits with gaps between
            // them do not.
            if (inked >= 0.9 * column.width() * zoom) return true;
        }
        return false;
    };
    EXPECT_TRUE(ruled("Acme", "5.00"));
    // Acme has no late amount, so the place of that column is taken from Bolt's 7.00.
    EXPECT_FALSE(ruled("Acme", "7.00"));
    EXPECT_TRUE(ruled("Bolt", "7.00"));
    EXPECT_FALSE(ruled("Bolt", "5.00"));
}

TEST_F(ReportTest, ACardsStackOfFiguresLinesUpOnTheRightAndItsTextsOnTheLeft)
{
    post("Acme", "Rods", 5);
    const auto words = pdfWords(pdfOf(R"json({"title": "Cards", "detail": [{"card": [
        [["Vendor", "vendor"], ["Item", "desc"]],
        [["Paid", "amount"], ["Billed", "amount * 2000"]]]}]})json"));
    const double right = pdfWord(words, "10,000.00").box.right();
    EXPECT_NEAR(pdfWord(words, "5.00").box.right(), right, 0.5);
    EXPECT_NEAR(pdfWord(words, "Acme").box.left(), pdfWord(words, "Rods").box.left(), 0.5);
}

TEST_F(ReportTest, AReportWithoutRowsIsOnePageOnThePaperAskedFor)
{
    Report empty = report(listing);
    empty.layout = amendLayout(empty.layout, {{"paper", "legal"}, {"landscape", true}});
    const QString pdf = pdfOf(empty);
    // Legal paper is 8.5 by 14 inches, which on its side is 14 * 72 = 1008 by 612.
    EXPECT_EQ(pdfPageSize(pdf), QSizeF(1008, 612));
    EXPECT_EQ(pdfLines(pdf).last(), "Report total 0.00");
}

TEST_F(ReportTest, AFaultyLayoutIsRefusedInWords)
{
    post("Acme", "", 1);
    // Each entry is sound JSON once it is set after the title, as the fixture's json() checks;
    // what is wrong is its meaning. The faults are told by reportPages, before a file is written,
    // and even for a line whose when is false.
    const std::pair<const char*, const char*> cases[] = {
        {R"("colums": [])", R"(the key "colums" is unknown)"},
        {R"("columns": [{"value": "desc", "haed": "x"}])", R"(In column 1, the key "haed")"},
        {R"("columns": [{"value": "amout"}])", R"("amout" is neither a column)"},
        {R"("detail": [{"when": "false", "text": "{nosuch}"}])", R"("nosuch" is neither a column)"},
        {R"("columns": [{"value": "desc"}], "after": [{"cells": {"x": "1"}}])", R"(there is no column "x")"},
        {R"("detail": [{"text": "x", "style": "blod"}])", R"("blod" is none of: bold)"},
        {R"("detail": ["{sum(amount, 'unit')}"])", R"(no group "unit")"},
        {R"("detail": ["{amount"])", "A brace is left open"},
        {R"("detail": [], "define": {"a": "b + 1", "b": "1 + sum(a) "})", "defined by itself"},
        {R"("size": "big")", R"("size" must be a number)"},
        {R"("margin": {"left": 9})", "leave no room"},
    };
    for (const auto& [keys, words] : cases) {
        const Report faulty = report(QByteArray(R"({"title": "T", )") + keys + "}");
        EXPECT_THAT(refusal([&] { reportPages(faulty); }), HasSubstr(words));
    }
}

}  // namespace
}  // namespace talvo
