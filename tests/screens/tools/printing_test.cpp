/*
 * Tests mailing labels and saved reports from the choice of records to the text of the printed
 * PDF. The label tests first call the address selection directly, then print through the Labels
 * form and count or read the words on the pages. The saved report tests lay files of several kinds
 * in the data folder and list, print, view and delete them through one screen. The last one works
 * the dialogs with the keyboard alone where Enter matters.
 */
#include "books/statements/stored_run.h"
#include "books/upkeep/mailing_labels.h"
#include "catalogue/cust.h"
#include "catalogue/install.h"
#include "catalogue/revtotal.h"
#include "data/param_object.h"
#include "output/old_print.h"
#include "output/report/saved_report.h"
#include "screen_support/screen_test.h"
#include "support/files.h"
#include "support/hostile_files.h"
#include "support/pdf.h"
#include "ui/app/task_manager.h"
#include "ui/forms/getchecknumber.h"

namespace talvo {
namespace {

using testing::ElementsAre;

class Labels : public ScreenTest {
protected:
    // Neither owner is given a balance, and Baker is inactive, so each filter option changes the
    // result in a way that can be seen.
    Labels()
    {
        addOwner("10001", {{cust::name, "Abel"}, {cust::add1, "1 Main"}, {cust::city, "Enid"}, {cust::st, "OK"}});
        addOwner("10002", {{cust::name, "Baker"}, {cust::inactive, true}});
    }

    QStringList names(const LabelRequest& request)
    {
        QStringList found;
        for (const Record& row : labelAddresses(session, request)) found << row[cust::name];
        return found;
    }
};

TEST_F(Labels, TheFilterGoesByBalanceActivityAndInterest)
{
    // Both owners hold an interest in both wells, Abel a working one of 0.875 and Baker a royalty
    // of 0.125.
    for (const char* unit : {"WELL1", "WELL2"}) {
        addUnit(unit);
        addInterest("10001", unit, ownerType::working, 0.875_d, 1);
        addInterest("10002", unit, ownerType::royalty, 0.125_d, 0);
    }
    addVendor("00042", {{cust::name, "Pumps"}});
    // With zero balances left out nobody remains; letting them in brings Abel, and Baker appears
    // only once inactive owners are let in too.
    EXPECT_TRUE(names({.comp = "01", .type = "O"}).isEmpty());
    EXPECT_THAT(names({.comp = "01", .type = "O", .includeZero = true}), ElementsAre("Abel"));
    EXPECT_THAT(names({.type = "O", .includeZero = true, .includeInactive = true}), ElementsAre("Abel", "Baker"));
    EXPECT_THAT(names({.type = "V", .includeZero = true}), ElementsAre("Pumps"));
    // Selection by unit gives a label for each interest, so Baker comes twice, once for each well,
    // although he is inactive and has no balance. Starting at WELL2 drops the interests in WELL1.
    EXPECT_THAT(names({.type = "U", .ownerTypes = "RO"}), ElementsAre("Baker", "Baker"));
    EXPECT_THAT(names({.type = "U", .first = "WELL2"}), ElementsAre("Abel", "Baker"));
}

TEST_F(Labels, EverySheetIsFilledBeforeTheNextBegins)
{
    for (int row = 0; row < std::ssize(labelSheets()); ++row) {
        const LabelSheet& sheet = labelSheets()[row];
        const int perSheet = sheet.across * sheet.down;
        menu("Tools > Labels");
        selectRow(row);
        EXPECT_EQ(text("Avery #"), sheet.number);
        if (row == 0) shot("labels_setup");
        page("Filter");
        type("Company", "01");
        type("Source Type", "O");
        type("Beginning Source", "10001");
        type("Ending Source", "10001");
        tick("Include Owners with Zero balance");
        // One label more than a sheet holds forces a second page. On a sheet of 3 across and 10
        // down, 31 labels are asked for and page 1 must carry exactly 30.
        type("Number of Labels", QString::number(perSheet + 1));
        if (row == 0) shot("labels_filter");
        press("Print");
        const QString pdf = printToPdf();
        int onFirst = 0;
        // The city stands once on each of Abel's labels, so counting "Enid," on page 1 counts the
        // labels there.
        for (const auto& word : pdfWords(pdf)) onFirst += word.text == "Enid," && word.page == 1;
        EXPECT_EQ(onFirst, perSheet) << sheet.number;
    }
}

TEST_F(Labels, TheStatementUpdateGetsOneLabelForEachOfItsOwners)
{
    Table totals = session.dataDirectory().create(lastUpdateTable, revtotal::table.schema());
    // Two rows for the same owner must still give a single label. Baker is inactive and without a
    // balance, so the label also shows that this list is not cut down by those filters.
    for (int unit = 0; unit < 2; ++unit)
        totals.append(totals.blank().set(revtotal::rcomp, "01").set(revtotal::rowner, "10002"));
    run([] { oTaskManager().loadForm("labels", FormType::Modeless, {ParamObject{.comp = "01"}}); });
    press("Print");
    expectMessage("A Label type has not been selected.");
    // The first Print was refused for want of a label type; choosing a row supplies it, and the
    // form stays open for the second try.
    selectRow(6);
    press("Print");
    EXPECT_EQ(pdfText(printToPdf()).simplified(), "Baker");
}

using SavedReports = ScreenTest;

TEST_F(SavedReports, EachKindIsPutOutInItsOwnWayAndCanBeDeleted)
{
    Cursor lines(Schema{printed_line::line, printed_line::pageno});
    lines.append().set(printed_line::line, "As it was saved");
    saveReport(Report::of(workplace, "Report11", lines), "Report11.frx", dataPath() + "/b.rpz", progress);
    putFile(dataPath() + "/A.PDF", "%PDF");
    putFile(dataPath() + "/C.HTM", "<HTML>\n<BODY>\nFirst\n<page>\nSecond\n</BODY></HTML>\n");
    putFile(dataPath() + "/D.REP", "W\r\nWide text\r\n");
    putFile(dataPath() + "/E.TXT", "Not listed");

    menu("Tools > Print Saved Reports");
    // The order ignores case, since b.rpz stands between A.PDF and C.HTM, and E.TXT is left out
    // because of its kind.
    EXPECT_THAT(column("Name"), ElementsAre("A.PDF", "b.rpz", "C.HTM", "D.REP"));
    shot("saved");
    const char* printed[] = {"As it was saved", "First Second", "Wide text"};
    // Row 0, the PDF, is skipped, so the expected text for a row is found at row - 1.
    for (int row = 1; row <= 3; ++row) {
        selectRow(row);
        press("Print");
        EXPECT_EQ(pdfText(printToPdf()).simplified(), printed[row - 1]);
    }

    // With the limit at one page, the two-page C.HTM is no longer shown at once but offers a
    // choice of pages.
    change(install::table, {{install::mxpgprfile, 1}});
    selectRow(2);
    press("View");
    EXPECT_EQ(rowCount("Select Pages to Display"), 2);
    press("Print All");
    EXPECT_EQ(pdfText(printToPdf()).simplified(), "First Second");

    // Four files were listed, so four deletions empty the list and the fifth press finds nothing
    // selected.
    for (int left = 4; left > 0; --left) {
        press("Delete");
        expectMessage("Delete " + dataPath(), Yes);
    }
    press("Delete");
    expectMessage("A report has not been selected");
}

// A report too large to be one of the program's, or no file at all, is refused in words of what lies there, and
// nothing is shown or printed.
TEST_F(SavedReports, OneThatCannotBeReadSaysWhatLiesThereAndIsNeitherShownNorPrinted)
{
    // 256 shifted left by 20 bits is 268,435,456 bytes, the 256 MB named in the message.
    layHostile(dataPath() + "/BIG.REP", Hostile::Oversize, qint64(256) << 20);
    menu("Tools > Print Saved Reports");
    press("View");
    EXPECT_THAT(message().toStdString(),
                testing::HasSubstr("BIG.REP is larger than 256 MB, and is not read.  The saved report is neither "
                                   "shown nor printed."));
    expectError("The saved report is neither shown nor printed.");
    EXPECT_FALSE(isOpen("Print Preview"));
}

// Enter is the key that a bookkeeper ends a dialog with: it prints, it takes the number, it shows the pages.
TEST_F(SavedReports, EnterPrintsTakesTheCheckNumberAndShowsThePagesChosen)
{
    putFile(dataPath() + "/C.HTM", "<HTML>\n<BODY>\nFirst\n<page>\nSecond\n</BODY></HTML>\n");
    menu("Tools > Print Saved Reports");
    press("Print");
    choose("Printer", "Print to PDF");
    focus("File");
    key("Ctrl+A");
    typeText(dataPath() + "/entered.pdf");
    key("Enter");
    EXPECT_FALSE(isOpen("Print"));
    EXPECT_EQ(pdfText(dataPath() + "/entered.pdf").simplified(), "First Second");

    change(install::table, {{install::mxpgprfile, 1}});
    press("View");
    EXPECT_EQ(focused(), "Select Pages to Display");
    EXPECT_EQ(text("Select Pages to Display"), "Pages 1 to 1");
    key("Down");
    EXPECT_EQ(text("Select Pages to Display"), "Pages 2 to End");
    key("Enter");
    EXPECT_EQ(caption(), "Print Preview");
    closeWindow();
    // Two windows are still open under the preview, the choice of pages and the list of saved
    // reports, so Close is pressed twice.
    press("Close");
    press("Close");

    // The value is assigned only when the dialog has been answered, after the keys below, so the
    // variable must live outside the lambda.
    std::optional<qint64> number;
    run([&] { number = getCheckNumber(); });
    key("Ctrl+A");
    typeText("1234");
    key("Enter");
    EXPECT_FALSE(isOpen("Check Number"));
    EXPECT_EQ(number, 1234);
}

}  // namespace
}  // namespace talvo
