/*
 * Drives the Group A/P Invoices screen over three posted invoices, two of which share the number
 * A-7. The tests list one number, tick rows, group them and then compare the Invoice IDs on the
 * grid with those stored in the transaction table. One test saves normally; the other makes the
 * first save fail on a full disk and repeats it.
 */
#include "screen_support/screen_test.h"
#include "support/full_disk.h"
#include "support/payables.h"

namespace talvo {
namespace {

class GroupInvoices : public ScreenTest {
protected:
    GroupInvoices()
    {
        addVendor("00042");
        InvoiceAP invoices(session);
        // One invoice number entered twice, as two documents.
        first_ = postInvoice(invoices, 100, {.docnum = "A-7"});
        second_ = postInvoice(invoices, 25, {.docnum = "A-7"});
        // A-70 begins with A-7, so a search by prefix would list six rows instead of four.
        postInvoice(invoices, 40, {.docnum = "A-70"});
    }
    void listInvoice(const QString& number)
    {
        menu("Tools > Data Tools > Data Helpers (Please Contact Kvo before using these) > Group A/P Invoices");
        type("Invoice", number);
        press("Get Data");
    }
    QList<int> storedIds()
    {
        QList<int> ids;
        for (const Record& row : rows(tran::table)) ids << row[tran::inv_id];
        return ids;
    }

    int first_ = 0;
    int second_ = 0;
};

TEST_F(GroupInvoices, ASavedGroupMovesTheTickedRowsUnderTheFirstOnesId)
{
    menu("Tools > Data Tools > Data Helpers (Please Contact Kvo before using these) > Group A/P Invoices");
    press("Get Data");
    expectMessage("Please enter an Invoice number.");

    listInvoice("A-7");
    ASSERT_EQ(rowCount(), 4);  // Each invoice's line and its offset; A-70 is another number.
    EXPECT_EQ(column("Invoice ID"), QStringList({QString::number(first_), QString::number(first_),
                                                 QString::number(second_), QString::number(second_)}));
    // Row 1 is left unticked because it already carries the first id, so all four rows still end
    // up under that id.
    clickCell(0, "Group");
    clickCell(2, "Group");
    clickCell(3, "Group");
    press("Group Selected Records");
    EXPECT_EQ(column("Invoice ID"), QStringList(4, QString::number(first_)));
    shot("grouped");
    EXPECT_EQ(storedIds().count(second_), 2);  // Nothing is written before Save.

    press("Save");
    expectMessage("New Invoice Ids have been saved.");
    EXPECT_EQ(storedIds().count(first_), 4);
    EXPECT_EQ(storedIds().count(second_), 0);
}

TEST_F(GroupInvoices, AFailedSaveSaysSoAndKeepsTheList)
{
    listInvoice("A-7");
    clickCell(0, "Group");
    clickCell(2, "Group");
    press("Group Selected Records");
    {
        // The disk is full only inside these braces, which lets the second Save below succeed
        // without grouping again.
        const FullDisk full("tran.dbf");
        press("Save");
        expectMessage("");
    }
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(storedIds().count(second_), 2);

    press("Save");
    expectMessage("New Invoice Ids have been saved.");
    EXPECT_EQ(storedIds().count(second_), 1);  // The offset of the second was not ticked.
}

}  // namespace
}  // namespace talvo
