/*
 * Prints the vendors' 1099 statements and their summary to a recording printer and checks amounts
 * at fixed columns of the resulting lines. Each test adds its vendors, adjusts the shared run
 * settings where needed, and calls print(), which hands back the lines that at() cuts fields from.
 */
#include "books/year_end/reports_1099.h"
#include "catalogue/glmhed.h"
#include "catalogue/vendor.h"
#include "output/old_print.h"
#include "paged_lines.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

namespace talvo {
namespace {

class VendorStatementsTest : public BooksTest {
protected:
    VendorStatementsTest() { change(glmhed::table, {{glmhed::compname, "Mesa Oil Co"}}); }

    // Gives an empty list when the report returns false, as it does when no vendor qualifies. Only
    // the 1099-MISC summary is printed wide.
    QStringList print(const VendorReport1099& run, bool summary = false)
    {
        OldPrint oprint{session, printers};
        oprint.printwide = summary && run.form == Form1099::Misc;
        oprint.pdf = OutputKind::Display;
        if (!(summary ? venhist_sum(oprint, run) : venhist(oprint, run))) return {};
        return pagedLines(oprint);
    }
    // Columns count from the first bar, which is itself column 0, so text before it does not shift
    // them.
    static QString at(const QString& line, int column, int width)
    {
        return line.mid(line.indexOf('|') + column, width);
    }

    RecordingPrinters printers;
    VendorReport1099 run{.mcompnum = "01",
                         .mcompid = "75-1234567",
                         .minrent = 600,
                         .minoth = 600,
                         .minserv = 600,
                         .mstmtdate = "12/31/2021"};
};

TEST_F(VendorStatementsTest, APageForEachVendorWithItsBoxesAfterTheMinimumsAndTheTotals)
{
    addVendor("00100", {{vendor::irsname, "RENTS INC"},
                        {vendor::fedid, "75-7654321"},
                        {vendor::ytd1099r, 700},
                        {vendor::ytd1099o, 500},
                        {vendor::prt1099, "Y"}});
    addVendor("00200", {{vendor::ytd1099o, 100}});  // below every minimum
    addVendor("00300",
              {{vendor::ytd1099o, 100}, {vendor::taxwhdamt, 5}, {vendor::prt1099, "Y"}});  // kept by its withholding
    addVendor("00400", {{vendor::ytd1099r, 900}, {vendor::prt1099nec, "Y"}});              // on the other form
    const QStringList lines = print(run);
    // Only 00100 and 00300 get a page.
    EXPECT_EQ(lines.filter("RECIPIENT ID:").size(), 2);
    EXPECT_EQ(at(lineWith(lines, "RECIPIENT ID:"), 52, 25), "RECIPIENT ID: 75-7654321");
    EXPECT_EQ(at(lineWith(lines, "YTD 1099 Other Amount"), 59, 13), "       500.00");
    EXPECT_EQ(at(lineWith(lines, "Box 1  Rents"), 43, 13), "       700.00");
    // The 500 is under the 600 minimum, so the box is zero although the year-to-date line above
    // still shows it.
    EXPECT_EQ(at(lineWith(lines, "Box 3  Other Income"), 43, 13), "         0.00");
    EXPECT_THAT(lineWith(lines, "PAGE 1").toStdString(), testing::HasSubstr("Mesa Oil Co"));
    // The totals page: the labelled amounts whole, the boxes as they were shown.
    const QStringList totals = lines.mid(lines.indexOf(lineWith(lines, "*** COMPANY TOTALS ***")));
    EXPECT_EQ(at(lineWith(totals, "YTD 1099 Other Amount"), 59, 13), "       600.00");
    // The minimum applies to each vendor, not to the sum: 500 + 100 reaches 600, yet both boxes
    // were zero and so is their total.
    EXPECT_EQ(at(lineWith(totals, "Box 3   Other Income"), 44, 13), "         0.00");
    EXPECT_EQ(at(lineWith(totals, "Box 15  State Tax"), 44, 13), "         5.00");
}

TEST_F(VendorStatementsTest, TheNecSummaryKeepsTensOfMillionsInTheirColumns)
{
    addVendor("00100", {{vendor::irsname, "A VERY LONG VENDOR NAME"}, {vendor::ytd1099s, 12345678.90_d}});
    run.form = Form1099::Nec;
    const QStringList lines = print(run, true);
    const QString line = lineWith(lines, "00100");
    EXPECT_EQ(at(line, 4, 5), "00100");
    // The name is cut to 19 characters, so "NAME" drops off and the amount keeps its column.
    EXPECT_EQ(at(line, 10, 19), "A VERY LONG VENDOR ");
    // This amount fills all 13 characters of the field.
    EXPECT_EQ(at(line, 42, 13), "12,345,678.90");
    EXPECT_EQ(at(lines.last(), 42, 13), "12,345,678.90");

    // A minimum above the vendor's 12,345,678.90 leaves nobody to list, so nothing is printed.
    run.minserv = 20000000;
    EXPECT_TRUE(print(run, true).isEmpty());
}

}  // namespace
}  // namespace talvo
