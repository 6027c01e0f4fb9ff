/*
 * Drives the Unit/Well screen through adding, editing, deleting, recalling, annotating and
 * printing a unit, then compares what the screen says with the stored rows. Most steps start from
 * one existing unit, whose chart of accounts and owners sit in tables of their own and are tied to
 * it by its number. Changes made directly to the tables set up states such as an edit from another
 * workstation, an awkward notes name or an inactive unit. Messages have to be answered in the
 * order the screen raises them, since each one stands between a button and its result.
 */
#include "catalogue/afe.h"
#include "catalogue/codes.h"
#include "catalogue/doi.h"
#include "catalogue/ldesc.h"
#include "catalogue/unit.h"
#include "masters_test.h"

#include <QDir>

namespace talvo {
namespace {

using testing::HasSubstr;
using testing::Not;

class UnitScreen : public MastersTest {
protected:
    void openOn(const QString& number)
    {
        menu("File Maintenance > Unit/Well");
        selectRow(findRow(number));
    }
    // Counts matching rows that are not marked deleted. Deleting here only marks rows, which is
    // why Recall can bring them back, so a plain count would not tell the two states apart.
    int live(const TableDef& definition, const Condition& condition)
    {
        return session.count(definition, condition && !Condition::deleted());
    }

    // Exactly eight characters long, the length that Save insists on.
    const QString brandt = "BRANDT-1";
};

TEST_F(UnitScreen, ANewUnitGetsAChartOwnersAndItsShares)
{
    openOn(brandt);
    shot("unit-list");
    press("New");
    // Notes cannot be opened while the unit is still being entered.
    EXPECT_FALSE(isEnabled("Notes"));
    type("*Company", "01");
    type("*Unit Number", "short");
    press("Save");
    expectRefusal("Unit Number must be 8 characters long");
    type("*Unit Number", "newwell1");
    EXPECT_EQ(text("Master Unit Number"), "NEWWELL1");  // Filled from the number, it follows the number.
    // Typing a master unit breaks its link to the number, so ZGROUP is what must be stored below.
    type("Master Unit Number", "zgroup");
    // The county code opens only once a state has been given.
    EXPECT_FALSE(isEnabled("County Code"));
    type("State", "OK");
    type("County Code", "017");
    type("Legal Description", "NE/4 of Section 12");
    shot("unit-new");
    press("Save");

    // The first OK comes before any source is named. Each selected copy answers with its own
    // message, and the dialog stays open for the fields that follow.
    press("OK");
    expectMessage("Copy Unit Chart of accounts was selected");
    expectMessage("Copy a set of DOI owners was selected");
    type("Company", "01");
    type("Unit", brandt);
    type("Unit#2", brandt);
    // With this off, the new unit gets the source's owners except those of the overriding type,
    // which the owner count below leaves out as well.
    tick("Copy ALL OVERRIDE Owners", false);
    shot("unit-auto-add");
    press("OK");
    expectMessage("Copying the chart of accounts complete");
    expectMessage("Copy of DOI Owners complete");

    const Record added = stored(unit::table, unit::number == "NEWWELL1");
    EXPECT_EQ(added[unit::masunit], "ZGROUP");
    EXPECT_EQ(added[unit::status], 1);
    EXPECT_EQ(added[unit::wrev[1]], stored(unit::table, unit::number == brandt)[unit::wrev[1]]);
    EXPECT_EQ(live(afe::table, afe::afenumber == "NEWWELL1"), live(afe::table, afe::afenumber == brandt));
    EXPECT_EQ(live(doi::table, doi::lnumber == "NEWWELL1"),
              live(doi::table, doi::lnumber == brandt && doi::owntype != ownerType::overriding));
    // The legal description is typed on the unit's form but kept in a separate table, found by the
    // unit number.
    EXPECT_EQ(stored(ldesc::table, ldesc::unit == "NEWWELL1")[ldesc::ldesc], "NE/4 of Section 12");
}

// Save refuses a short number; the master unit that was filled from it follows the number as it is put right, and is
// stored with it. One that the user typed stays whatever the number becomes.
TEST_F(UnitScreen, AMasterUnitFilledFromARefusedNumberFollowsTheCorrectedOne)
{
    openOn(brandt);
    press("New");
    type("*Company", "01");
    type("*Unit Number", "w1");
    EXPECT_EQ(text("Master Unit Number"), "W1");
    press("Save");
    expectRefusal("Unit Number must be 8 characters long");
    EXPECT_EQ(focused(), "*Unit Number");
    type("*Unit Number", "w100");
    press("Save");
    expectRefusal("Unit Number must be 8 characters long");
    // Two refusals in a row must not cut the link: the filled master unit still changes from W100
    // to W1000001.
    type("*Unit Number", "w1000001");
    EXPECT_EQ(text("Master Unit Number"), "W1000001");
    press("Save");
    press("Cancel");  // Auto Add: nothing copied.
    EXPECT_EQ(stored(unit::table, unit::number == "W1000001")[unit::masunit], "W1000001");
    // W1 and W100 each stood in the form for a while; neither may have reached a stored row.
    EXPECT_EQ(session.count(unit::table, unit::masunit == "W1" || unit::masunit == "W100"), 0);

    press("New");
    type("*Company", "01");
    type("*Unit Number", "w2");
    type("Master Unit Number", "group9");
    press("Save");
    expectRefusal("Unit Number must be 8 characters long");
    type("*Unit Number", "w2000002");
    EXPECT_EQ(text("Master Unit Number"), "GROUP9");
    press("Save");
    press("Cancel");
    EXPECT_EQ(stored(unit::table, unit::number == "W2000002")[unit::masunit], "GROUP9");
}

TEST_F(UnitScreen, ARefusedSaveLeavesTheOtherWorkstationsLegalDescription)
{
    // Starts with no legal descriptions, so the row added below is the only one the screen can
    // find.
    table(ldesc::table).zap();
    openOn(brandt);
    press("Edit");
    type("Legal Description", "Mine");
    // A new save_id behind the open edit stands for a save made elsewhere. The form then holds an
    // outdated copy, and Save has to notice that before it writes anything, including the
    // description in its other table.
    change(unit::table, {{unit::save_id, 7}}, unit::number == brandt);
    addRow(ldesc::table, {{ldesc::comp, "01"}, {ldesc::unit, brandt}, {ldesc::ldesc, "Theirs"}});
    press("Save");
    expectMessage("Record has been modified");
    press("Cancel");
    // Shows both that "Mine" was not written over the other text and that Cancel reads the
    // description afresh.
    EXPECT_EQ(text("Legal Description"), "Theirs");
}

TEST_F(UnitScreen, DeletedAndRecalledWithItsOwnersItReturnsWhole)
{
    // Joins the raw bytes of the rows in all three tables, so a difference in any field, or in the
    // order of rows, shows up in one comparison.
    const auto bytes = [this] {
        std::string all;
        for (const TableDef* definition : {&unit::table, &afe::table, &doi::table}) {
            for (const Record& row : rows(*definition)) all += row.bytes();
        }
        return all;
    };
    const std::string before = bytes();
    openOn(brandt);
    press("Delete");
    expectMessage("Are you sure", No);
    // Answering No must leave the books byte for byte as they were. Comparing inside EXPECT_TRUE
    // keeps raw records out of a failure message.
    EXPECT_TRUE(bytes() == before);

    press("Delete");
    expectMessage("Are you sure", Yes);
    expectMessage("Delete Unit Chart of Accounts?", Yes);
    expectMessage("Delete DOI Owners for this Unit?", Yes);
    expectMessage("Unit Chart of Accounts Deleted for Unit BRANDT-1");
    expectMessage("DOI Owners Deleted for Unit BRANDT-1");
    EXPECT_EQ(live(unit::table, unit::number == brandt), 0);
    EXPECT_EQ(live(afe::table, afe::afenumber == brandt), 0);
    EXPECT_EQ(live(doi::table, doi::lnumber == brandt), 0);

    press("Recall");
    expectMessage("Recall Unit Chart of Accounts?", Yes);
    expectMessage("Recall DOI Owners for this Unit?", Yes);
    expectMessage("Unit Chart of Accounts recalled");
    expectMessage("DOI Owners recalled");
    EXPECT_TRUE(bytes() == before);
}

TEST_F(UnitScreen, EachCascadeSaysWhetherItFoundRowsToChange)
{
    // One press of a button, the answer given to both cascade questions, and the results expected
    // in order. The steps depend on each other: the first deletes the unit alone, so the second
    // finds nothing deleted to recall; the third deletes everything; the fourth recalls the unit
    // alone, so the fifth finds nothing live to delete; the sixth brings all of it back.
    const struct Step {
        const char* button;
        Answer cascades;
        QStringList said;
    } steps[] = {
        {"Delete", No, {}},
        {"Recall",
         Yes,
         {"No deleted records found in Unit Chart of Accounts to Delete for Unit BRANDT-1",
          "No deleted owners found in DOI to Delete for unit BRANDT-1"}},
        {"Delete", Yes, {"Unit Chart of Accounts Deleted for Unit BRANDT-1", "DOI Owners Deleted for Unit BRANDT-1"}},
        {"Recall", No, {}},
        {"Delete",
         Yes,
         {"No Records found in Unit Chart of Accounts to Delete for Unit BRANDT-1",
          "No Owners Found in DOI to Delete for unit BRANDT-1"}},
        {"Recall", Yes, {"Unit Chart of Accounts recalled for Unit BRANDT-1", "DOI Owners recalled for Unit BRANDT-1"}},
    };
    const int charts = live(afe::table, afe::afenumber == brandt);
    const int owners = live(doi::table, doi::lnumber == brandt);
    // Counts are not negative, so the product is above zero only if both are. Without rows of both
    // kinds the steps that expect a successful cascade could not hold.
    ASSERT_GT(charts * owners, 0);
    openOn(brandt);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        const bool deleting = QString(step.button) == "Delete";
        press(step.button);
        // Only Delete asks for confirmation first; Recall goes straight to its cascade questions.
        if (deleting) expectMessage("Are you sure", Yes);
        expectMessage(deleting ? "Delete Unit Chart of Accounts?" : "Recall Unit Chart of Accounts?", step.cascades);
        expectMessage(deleting ? "Delete DOI Owners for this Unit?" : "Recall DOI Owners for this Unit?",
                      step.cascades);
        // Elsewhere a fragment of a message is enough. Comparing the returned text holds these
        // results to their full wording.
        for (const QString& result : step.said) EXPECT_EQ(expectMessage(result), result);
        // No further message may be waiting, which matters most for the steps where both answers
        // are No.
        EXPECT_EQ(message(), "");
    }
    EXPECT_EQ(live(unit::table, unit::number == brandt), 1);
    EXPECT_EQ(live(afe::table, afe::afenumber == brandt), charts);
    EXPECT_EQ(live(doi::table, doi::lnumber == brandt), owners);
}

TEST_F(UnitScreen, NotesAreEditedPrintedAndKeptInsideTheirFolder)
{
    // A name that leads out of the folder is refused in words, and nothing is made where it leads.
    change(unit::table, {{unit::notes, "../OUT.txt"}}, unit::number == brandt);
    openOn(brandt);
    press("Notes");
    expectError(R"("../OUT.txt" cannot be the name of a notes file)");
    EXPECT_FALSE(QFile::exists(dataPath() + "/OUT.txt"));
    press("Close");

    // The slash would name a subfolder if it were used as it stands; the file count at the end
    // shows how the name is kept.
    change(unit::table, {{unit::notes, "BRANDT 1/2.txt"}}, unit::number == brandt);
    openOn(brandt);
    press("Notes");
    EXPECT_EQ(text("Notes"), "--Add Notes Here---");
    press("Edit");
    // Save stays disabled until the text has been changed.
    EXPECT_FALSE(isEnabled("Save"));
    key("Ctrl+A");
    typeText("Gate code changed\n\nCall the pumper");
    shot("notes");
    press("Print");
    EXPECT_THAT(printed("Notes"), HasSubstr("Call the pumper"));
    press("Close");
    // No keeps the notes open with the typed text, so Save can still store it.
    expectMessage("You haven't saved your Notes.", No);
    press("Save");
    press("Close");

    press("Notes");
    EXPECT_EQ(text("Notes"), "Gate code changed\n\nCall the pumper");
    EXPECT_FALSE(QFile::exists(dataPath() + "/OUT.txt"));
    // Counts hidden files too but does not look into subfolders: exactly one file, directly in the
    // folder, with nothing left beside it.
    EXPECT_EQ(QDir(dataPath() + "/NOTES").entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(UnitScreen, ListsInFullOrByNameWithoutInactiveUnits)
{
    change(unit::table, {{unit::inactive, true}}, unit::number == brandt);
    openOn(brandt);
    press("Print");
    tick("List Production for Each Month");
    shot("unit-conditions");
    press("OK");
    const std::string full = printed("Uni_Rept");
    EXPECT_THAT(full, testing::ContainsRegex("7/2020.*12/2020.*7/2021"));
    EXPECT_THAT(full, Not(HasSubstr("01 BRANDT-1")));

    press("Print");
    // The choice from the accepted run is remembered when the dialog opens again.
    EXPECT_TRUE(isTicked("List Production for Each Month"));
    choose("Print Only Unit Name and Number");
    // The option is locked though still ticked, and the short listing must print no production
    // months because of it.
    EXPECT_FALSE(isEnabled("List Production for Each Month"));
    tick("Print Inactive Units");
    press("OK");
    const std::string names = printed("Uni_Rept-short");
    EXPECT_THAT(names, HasSubstr("01 BRANDT-1"));
    EXPECT_THAT(names, Not(HasSubstr("7/2020")));
}

}  // namespace
}  // namespace talvo
