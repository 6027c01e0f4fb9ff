// What all master-file screens share, tried on the critical action file.
#include "books/mods/m_action.h"
#include "catalogue/action.h"
#include "screen_support/screen_test.h"
#include "support/full_disk.h"
#include "support/pdf.h"

namespace talvo {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Each test begins with an empty action table and adds its own rows, so row positions and record
// counts are known.
class MasterFile : public SampleScreenTest {
protected:
    void SetUp() override { table(action::table).zap(); }

    // Saves through Action, so these rows are made by its newRecord and saveRecord and not written
    // straight into the table.
    void addAction(const QString& prospect, const QString& remarks, QDate due)
    {
        Action actions{session};
        actions.newRecord();
        actions.oData().set(action::comp, "01").set(action::pnum, prospect);
        actions.oData().set(action::remarks, remarks).set(action::nextdate, due);
        actions.saveRecord();
    }
    // The order of adding, of prospects and of due dates all differ, and XAB holds "AB" without
    // beginning with it. The tests rely on AB being added first.
    void openOnThree()
    {
        addAction("AB", "Pay rental", {2021, 12, 1});
        addAction("XAB", "Plug well", {2021, 10, 1});
        addAction("AB-12", "Renew bond", {2021, 11, 1});
        menu("File Maintenance > Critical Action");
    }
    // Deleted rows are included, so a test can ask this row whether it is deleted.
    Record first() { return rows(action::table)[0]; }
};

TEST_F(MasterFile, AnEmptyFileOffersItsFirstRecordAndARefusalKeepsWhatWasTyped)
{
    menu("File Maintenance > Critical Action");
    expectMessage("No records found.");
    expectMessage("File is Empty.  Input data now?", Yes);
    key("Up");
    type("Prospect #", "north");
    press("Save");
    // The missing field is named first, then the form as a whole is refused. What was typed stays,
    // in capitals.
    expectMessage("Company");
    expectMessage("Form is missing one or more fields");
    EXPECT_EQ(text("Prospect #"), "NORTH");

    type("*Company", "01");
    press("Save");
    // No date was typed; the new record brought its own.
    EXPECT_EQ(first()[action::nextdate], QDate(2021, 7, 15));
    EXPECT_GT(first()[action::c_id], 0);
    EXPECT_EQ(first()[action::save_id], 0);
    EXPECT_THAT(screenText().toStdString(), HasSubstr("Record - 1/1"));

    press("Edit");
    EXPECT_FALSE(isEnabled("*Company"));
    EXPECT_EQ(focused(), "Prospect #");
    shot("cri-edit");
    press("Save");
    // save_id goes from 0 to 1 even though this edit changed nothing. Later tests use this counter
    // to imitate another workstation.
    EXPECT_EQ(first()[action::save_id], 1);
}

TEST_F(MasterFile, FiltersSortsAndPrints)
{
    openOnThree();
    shot("cri-list");
    type("Prospect #", "ab");
    press("Get Data");
    // The filter matches from the start of the prospect, so XAB is left out.
    EXPECT_THAT(column("Prospect"), ElementsAre("AB", "AB-12"));
    type("Prospect #", "Q");
    press("Get Data");
    expectMessage("No records found.");
    // The search for Q found nothing and left the two earlier rows in the list. The first click
    // sorts Remarks upwards, the second downwards: "Renew bond" (AB-12) before "Pay rental" (AB).
    // The printout below must keep that order.
    clickTitle("Remarks");
    clickTitle("Remarks");
    EXPECT_THAT(column("Prospect"), ElementsAre("AB-12", "AB"));

    press("Print");
    EXPECT_THAT(pdfText(printToPdf()).toStdString(), testing::ContainsRegex("Renew bond.*Pay rental"));
}

TEST_F(MasterFile, TheSecondWorkstationToSaveIsRefused)
{
    openOnThree();
    press("Edit");
    type("Remarks", "Mine");
    // Writes behind the open form and raises save_id to 1, as a save elsewhere would. The form was
    // loaded with 0, so its own save must be refused.
    session.update(action::table, action::pnum == "AB",
                   [](Record& row) { row.set(action::remarks, "Theirs").set(action::save_id, 1); });
    press("Save");
    expectMessage("Record has been modified");
    EXPECT_EQ(text("Remarks"), "Mine");
    EXPECT_EQ(first()[action::remarks], "Theirs");
    // Cancel reads the row again, so the other desk's text replaces what was typed.
    press("Cancel");
    EXPECT_EQ(text("Remarks"), "Theirs");
}

TEST_F(MasterFile, AfterAFullDiskTheEditStaysAsTypedAndCanBeSaved)
{
    openOnThree();
    press("Edit");
    type("Remarks", "Mine");
    {
        // The disk is full only inside this block; the second Save below runs after it has ended.
        const FullDisk full("action.dbf");
        press("Save");
        expectError("");
    }
    EXPECT_EQ(text("Remarks"), "Mine");
    EXPECT_EQ(first()[action::remarks], "Pay rental");
    press("Save");
    EXPECT_EQ(first()[action::remarks], "Mine");
}

TEST_F(MasterFile, ASaveKeepsWhatWasChangedMeanwhileWithoutTheCounter)
{
    openOnThree();
    press("Edit");
    type("Remarks", "Mine");
    // save_id is left alone here, so the save is accepted. It must then write only the field that
    // was typed, or the frequency of 12 would be lost.
    session.update(action::table, action::pnum == "AB", [](Record& row) { row.set(action::freq, 12); });
    press("Save");
    EXPECT_EQ(first()[action::remarks], "Mine");
    EXPECT_EQ(first()[action::freq], 12);
    EXPECT_EQ(text("Frequency"), "12");
}

TEST_F(MasterFile, LeavingAChangedRecordAsks)
{
    openOnThree();
    doubleClickRow(0);
    type("Remarks", "Mine");
    page("Filter");
    // Cancel stays on the record with the text intact; Yes, further down, saves it and goes on to
    // the list.
    expectMessage("Changes have been made", Cancel);
    EXPECT_EQ(text("Remarks"), "Mine");
    page("Filter");
    expectMessage("Changes have been made", Yes);
    EXPECT_EQ(cell(0, "Remarks"), "Mine");
}

TEST_F(MasterFile, ARecordThatCouldNotBeDeletedIsNotShownAsDeleted)
{
    openOnThree();
    selectRow(0);
    // Stays in force to the end of the test, so the delete mark cannot be written.
    const FullDisk full("action.dbf");
    press("Delete");
    expectMessage("Are you sure", Yes);
    expectError("");
    EXPECT_FALSE(first().isDeleted());
    EXPECT_FALSE(isEnabled("Recall"));
    EXPECT_FALSE(screenText().contains("* Deleted Record *"));
}

TEST_F(MasterFile, DeletesAndRecalls)
{
    openOnThree();
    selectRow(0);
    key("Del");
    expectMessage("Are you sure you want to delete this record?", No);
    EXPECT_FALSE(first().isDeleted());
    press("Delete");
    expectMessage("Are you sure", Yes);
    EXPECT_TRUE(first().isDeleted());
    EXPECT_THAT(screenText().toStdString(), HasSubstr("* Deleted Record *"));
    shot("cri-deleted");
    // The next record is not deleted, so Recall must go grey; First returns to the deleted one.
    press("Next");
    EXPECT_FALSE(isEnabled("Recall"));
    press("First");
    shortcutMenu("Recall");
    EXPECT_FALSE(first().isDeleted());
}

}  // namespace
}  // namespace talvo
