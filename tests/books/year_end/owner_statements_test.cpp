/*
 * Prints the owners' 1099 statements and their summary for a small company and checks the amounts
 * by line and column. The fixture holds one owner with tax withheld; a test adds revenue, and
 * print runs the report on a recording printer and returns the lines with their page numbers in
 * front. The checks cut fixed columns out of these lines, so an amount that is right but shifted
 * fails as well.
 */
#include "books/year_end/reports_1099.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/glmhed.h"
#include "catalogue/unit.h"
#include "output/old_print.h"
#include "paged_lines.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

namespace talvo {
namespace {

class OwnerStatementsTest : public BooksTest {
protected:
    OwnerStatementsTest()
    {
        change(glmhed::table, {{glmhed::compname, "Mesa Oil Co"}, {glmhed::compid, "75-1234567"}});
        addUnit("WELL1", {{unit::st, "TX"}});
        addUnit("OKWELL", {{unit::st, "OK"}, {unit::ccode, "017"}});
        addOwner(
            "10001",
            {{cust::irsname, "PAT PAYEE"}, {cust::fedid, "123-45-6789"}, {cust::bwhdamt, 12}, {cust::prt1099, "Y"}});
    }

    // The amounts are stored directly as the year's totals, so the interest of 0.1 does not scale
    // them: a revenue of 1250 is printed as 1,250.00.
    void addRevenue(const QString& owner, const QString& unit, const QString& type, const Decimal& revenue,
                    const Decimal& tax = 0)
    {
        addInterest(owner, unit, type, 0.1_d, 0,
                    {{doi::grevrelytd, revenue}, {doi::taxrelytd, tax}, {doi::expytd[74], 0}});
    }

    /// The printed lines, each with its page.
    QStringList print(const OwnerReport1099& run, bool summary = false)
    {
        OldPrint oprint{session, printers};
        oprint.printwide = true;
        oprint.pdf = OutputKind::Display;
        // A report that returns false gives an empty list, which is how a test sees that nothing
        // was printed.
        if (!(summary ? ownhist_sum(oprint, run) : ownhist(oprint, run))) return {};
        return pagedLines(oprint);
    }

    RecordingPrinters printers;
    OwnerReport1099 run{.mcompnum = "01", .minimum = 10, .mstmtdate = "12/31/2021"};
};

TEST_F(OwnerStatementsTest, AStatementByUnitWithTheBoxesAndTheCompanyTotals)
{
    addRevenue("10001", "WELL1", ownerType::royalty, 1250, 70);
    addRevenue("10001", "OKWELL", ownerType::overriding, 100);
    addRevenue("10001", "WELL2", ownerType::working, 999);  // not on the 1099-MISC
    addOwner("10002");
    addRevenue("10002", "WELL1", ownerType::royalty, 9.99_d);  // below the minimum

    const QStringList lines = print(run);
    // "1|" + the line: columns count from the third character.
    const auto at = [](const QString& line, int column, int width) { return line.mid(column + 1, width); };
    // The blanks after the name tie the search to a line where the unit stands padded in its
    // column.
    const QString unit = lineWith(lines, "WELL1   ");
    EXPECT_EQ(at(unit, 34, 4), "Royl");
    EXPECT_EQ(at(unit, 38, 11), "   1,250.00");
    EXPECT_EQ(at(unit, 50, 11), "      70.00");
    // The net of the line: 1,250.00 of revenue less 70.00 of tax.
    EXPECT_EQ(at(unit, 119, 13), "     1,180.00");
    EXPECT_THAT(lineWith(lines, "OKWELL").toStdString(), testing::HasSubstr("017*"));
    // Both units together, 1,250.00 and 100.00. The 999 of the working interest is left out.
    EXPECT_EQ(at(lineWith(lines, "BOX 2  Royalties"), 51, 13), "     1,350.00");
    EXPECT_EQ(at(lineWith(lines, "BOX 4  Federal"), 51, 13), "        12.00");
    EXPECT_THAT(lineWith(lines, "State of Oklahoma for this owner of").toStdString(), testing::HasSubstr("100.00"));
    EXPECT_THAT(lineWith(lines, "RECIPIENT ID: 123-45-6789").toStdString(),
                testing::HasSubstr("O W N E R  1 0 9 9 - M I S C  R E P O R T"));
    // The box characters of the line printer, by their codes.
    EXPECT_EQ(at(lineWith(lines, "YTD REV   = "), 91, 43),
              QChar(179) + QString("  YTD REV   = REVENUE") + QString(20, ' ') + QChar(179));
    // The corner must stand in column 91 like the bars of the row checked above, or the frame
    // would be crooked.
    EXPECT_EQ(at(lineWith(lines, QString(QChar(218))), 91, 3), QString(QChar(218)) + QChar(196) + QChar(196));

    // Each owner's pages and the totals page are numbered from 1.
    QStringList pageOnes;
    for (const QString& line : lines) {
        if (line.trimmed().endsWith("PAGE 1")) pageOnes << line;
    }
    // One for each of the two owners and one for the totals page.
    EXPECT_EQ(pageOnes.size(), 3);
    // The owner below the minimum has its statement, with nothing in the box, nor in the company's.
    EXPECT_EQ(lines.filter("BOX 2  Royalties").size(), 3);
    // The last such line is on the totals page, where the box stands further right. With the 9.99
    // of the second owner it would read 1,359.99.
    EXPECT_EQ(at(lines.filter("BOX 2  Royalties").last(), 88, 13), "     1,350.00");
}

TEST_F(OwnerStatementsTest, AmountsOfTensOfMillionsKeepEveryDigitInTheirColumns)
{
    addRevenue("10001", "WELL1", ownerType::royalty, 12345678.90_d);
    const QStringList lines = print(run);
    const auto at = [](const QString& line, int column, int width) { return line.mid(column + 1, width); };
    const QString unit = lineWith(lines, "WELL1   ");
    // With separators this amount takes 13 characters, so it fits the columns of 13 but not this
    // one.
    EXPECT_EQ(at(unit, 38, 11), "12345678.90");  // the separators give way in a column of 11
    // The amount ends in column 48; a blank in 49 shows that it did not run on into the next
    // column.
    EXPECT_EQ(at(unit, 49, 1), " ");
    EXPECT_EQ(at(unit, 119, 13), "12,345,678.90");
    EXPECT_EQ(at(lineWith(lines, "BOX 2  Royalties"), 51, 13), "12,345,678.90");
    // The company totals, a column further left, likewise.
    const QString totals = lines.filter("12345678.90").last();
    // The last match is taken because the unit's own line holds the same digits earlier in the
    // listing.
    EXPECT_EQ(at(totals, 26, 11), "12345678.90");
}

TEST_F(OwnerStatementsTest, TheSummaryListsEachOwnerWholeAndNothingWhenNoneIsChosen)
{
    addRevenue("10001", "WELL1", ownerType::royalty, 1250);
    addOwner("10002");
    addRevenue("10002", "WELL1", ownerType::royalty, 5);
    const QStringList lines = print(run, true);
    const auto at = [](const QString& line, int column, int width) { return line.mid(column + 1, width); };
    // The 5.00 lies under the run's minimum of 10, yet the summary lists it.
    EXPECT_EQ(at(lineWith(lines, "10002"), 66, 13), "         5.00");  // no minimum
    EXPECT_EQ(at(lineWith(lines, "10001"), 91, 13), "        12.00");
    // The closing line adds up both owners: 1,250.00 and 5.00.
    EXPECT_EQ(at(lines.last(), 66, 13), "     1,255.00");

    // An empty mwro chooses no owners, and then neither the statements nor the summary have any
    // lines. The fixture is built anew for each test, so the change does not carry over.
    run.mwro = "";
    EXPECT_TRUE(print(run).isEmpty());
    EXPECT_TRUE(print(run, true).isEmpty());
}

}  // namespace
}  // namespace talvo
