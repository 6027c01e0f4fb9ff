/*
 * Takes the export wizard through its steps, from the table and its fields to the filter, the
 * order and the target file. One test goes the whole way and tries targets that must be refused;
 * the other presses Finish early and is led to the step that lacks an entry.
 */
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/programs.h"

#include <QDir>

namespace talvo {
namespace {

class ExportWizardScreens : public ScreenTest {
protected:
    ExportWizardScreens()
    {
        addVendor("00001", {{vendor::name, "O'BRIEN"}, {vendor::balance, 10.5_d}});
        addVendor("00002", {{vendor::name, "SMITH"}});
        // Closes the tables used for laying the vendors, before the wizard opens one of them.
        session.closeTables();
    }

    QTemporaryDir out_;
};

TEST_F(ExportWizardScreens, ExportsTheFilteredVendorsAndNeverOverATableOfTheBooks)
{
    menu("Tools > Data Tools > Export Data Files");
    EXPECT_FALSE(isEnabled("Next >"));
    press("...");
    chooseFile(QDir(dataPath()).filePath("VENDOR.DBF"));
    press(">>");
    shot("fields");
    press("Next >");
    choose("Field 1", "COMP");
    choose("Operator 1", "Equals");
    type("Value 1", "01");
    choose("Field 2", "NAME");
    choose("Operator 2", "Equals");
    // The apostrophe tests that the value reaches the filter as plain text: a quote that ended the
    // text early would lose this vendor.
    type("Value 2", "O'BRIEN");
    shot("filter");
    press("Next >");
    selectRow(1, "Available fields:");
    press(">");
    shot("sort");
    press("Next >");
    choose("Export Type", "Microsoft Excel 5.0 (XLS)");
    press("Save As");
    // The table is VENDOR.DBF, so a refusal that compared names by exact case would let this one
    // through.
    chooseFile(QDir(dataPath()).filePath("vendor.dbf"));
    expectMessage("vendor.dbf is a file of the books and cannot be written over.");
    // Nor one kept under an extension of its own, reached through a link to the books.
    ASSERT_TRUE(QFile::link(dataPath(), out_.filePath("books")));
    press("Save As");
    chooseFile(out_.filePath("books/bakdat.fxp"));
    expectMessage("bakdat.fxp is a file of the books and cannot be written over.");
    // A file of the user's under the name in another letter case is asked about, by its own name, and kept on No.
    QFile earlier(out_.filePath("VENDORS.XLS"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the user's own");
    earlier.close();
    press("Save As");
    chooseFile(out_.filePath("vendors.xls"));
    expectMessage(out_.filePath("VENDORS.XLS") + " already exists.  Do you want to replace it?", Answer::No);
    // Removes the user's file so that the next choice of vendors.xls meets no question and the
    // export can be finished.
    ASSERT_TRUE(QFile::remove(out_.filePath("VENDORS.XLS")));
    press("Save As");
    const QString target = out_.filePath("vendors.xls");
    chooseFile(target);
    shot("finish");
    press("Finish");
    expectMessage("has been exported to XL5");
    const QStringList lines = sheetAsCsv(target).split('\n', Qt::SkipEmptyParts);
    // One line of headings and one vendor: SMITH has been filtered out.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].contains("00001,O'BRIEN")) << lines[1].toStdString();
}

TEST_F(ExportWizardScreens, FinishWithoutATargetShowsTheLastStep)
{
    menu("Tools > Data Tools > Export Data Files");
    press("...");
    chooseFile(QDir(dataPath()).filePath("VENDOR.DBF"));
    press(">>");
    press("Next >");
    choose("Field 1", "NAME");
    choose("Operator 1", "Equals");
    type("Value 1", "SMITH");
    press("Preview");
    EXPECT_EQ(caption(), "Preview");
    // The filter on SMITH leaves the second vendor as the first and only row of the preview.
    EXPECT_EQ(cell(0, "NUMBER"), "00002");
    EXPECT_TRUE(screenText().contains("grid \"Rows\" of 1 rows"));
    press("Close");
    press("Finish");
    expectMessage("Please enter a filename Save As");
    // Finish was pressed from the filter step, and the form has moved to the step where the file
    // name is entered.
    EXPECT_TRUE(isShown("Export Type"));
    press("Cancel");
}

}  // namespace
}  // namespace talvo
