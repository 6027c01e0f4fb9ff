/*
 * Checks that a report format value set through one object is read by another from the books, and
 * that part of a label gives "ERROR", not the nearest match.
 */
#include "books/masters/rep_fmt.h"

#include "catalogue/repfmt.h"
#include "support/test_books.h"

namespace talvo {

TEST_F(BooksTest, AReportFormatIsFoundByItsWholeLabel)
{
    RepFmt format(session);
    EXPECT_EQ(format.setValue("ReportHeading", repfmt::backcolor, *RepFmt::name2Dec("TEAL")), "");
    EXPECT_EQ(RepFmt::dec2Name(RepFmt(session).getValue("ReportHeading", repfmt::backcolor).integer()), "TEAL");
    EXPECT_EQ(format.getValue("ReportHeading_Title_Row", repfmt::value).integer(), 12);
    EXPECT_EQ(format.getValue("ReportHead", repfmt::value).text(), "ERROR");
}

}  // namespace talvo
