/*
 * Prints through OldPrint into recorded printers and checks the two results it gives: the page
 * text gathered as table rows, and the bytes of a raw job.
 */
#include "output/old_print.h"

#include "catalogue/install.h"
#include "support/recording_printers.h"
#include "support/test_books.h"

namespace talvo {
namespace {

struct OldPrintTest : BooksTest {
    RecordingPrinters printers;
    OldPrint oprint{session, printers};
};

TEST_F(OldPrintTest, CollectedPagesBeginAtTheBlankLineAboveTheirHeading)
{
    EXPECT_TRUE(oprint.textToDBF().empty());
    // The blank line before the heading is printed only from page 2 on. It becomes row 53 and
    // already counts as part of page 2.
    oprint.prthed = [&] {
        if (oprint.page > 1) oprint.line();
        oprint.center("ACME OIL", 80).line("LISTING").at(70, "PAGE " + QString::number(oprint.page));
        oprint.linecnt = 5;
    };
    oprint.pageChk(OldPrint::newPage);
    for (int row = 1; row <= 51; ++row) {
        oprint.pageChk(1);
        oprint.line(QString("row %1").arg(row));
    }
    const Cursor rows = oprint.textToDBF();
    ASSERT_EQ(rows.size(), 57);
    EXPECT_EQ(rows[1][printed_line::line], QString(37, ' ') + "ACME OIL");
    EXPECT_EQ(rows[52][printed_line::line], "row 50");
    EXPECT_EQ(rows[52][printed_line::pageno], 1);
    EXPECT_EQ(rows[53][printed_line::pageno], 2);
    EXPECT_EQ(oprint.noPagesTextToDBF()[52][printed_line::pageno], 0);
    EXPECT_EQ(oprint.noPagesTextToDBF()[53][printed_line::pageno], 1);
}

TEST_F(OldPrintTest, ARawJobOpensWithTheResetCodesAndCarriesNoneFromTheData)
{
    change(install::table, {{install::cpoff, 27}, {install::cponstr, "27,g"}, {install::cpoffstr, "27,P"}});
    oprint.printwithesc = oprint.reportcanuseescapecodes = true;
    ASSERT_TRUE(oprint.setupPrinter());
    oprint.line("Peña\f\x1b!");
    oprint.eject();
    oprint.close();
    // The form feed and the escape in the data each become a blank, while the form feed from eject
    // stays. The literal is split because \xf1a would be read as one longer hex escape.
    EXPECT_EQ(printers.rawJobs, QList<QByteArray>{"\x1bP\r\nPe\xf1"
                                                  "a  !\f\r"});
}

}  // namespace
}  // namespace talvo
