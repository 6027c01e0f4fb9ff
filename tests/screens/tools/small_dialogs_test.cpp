/*
 * Drives a few small dialogs and the command window by their labels and buttons, then checks the
 * screen, the returned answer or the stored rows. A dialog that returns a value is opened inside
 * run(), and its answer is read after the button that closes it. The command tests start from
 * three vendors added by the fixture, whose numbers and names decide which rows a command or a
 * search should reach.
 */
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/files.h"
#include "ui/dialogs/getcolor.h"
#include "ui/dialogs/getfilename.h"
#include "ui/screen.h"

namespace talvo {
namespace {

using SmallDialogs = ScreenTest;

TEST_F(SmallDialogs, AnswerWhatWasChosenOrNothing)
{
    std::optional<Decimal> margin;
    // Run twice on the same captured variable: after OK it holds 0.5, so the empty value after
    // Cancel shows that the second answer replaced the first.
    const auto askMargin = [&] { margin = oTaskManager().loadFormClassRetVal<Decimal>("getmargin", {0.25_d}); };
    run(askMargin);
    EXPECT_EQ(text("Enter new left margin width"), "0.250");
    type("Enter new left margin width", "0.5");
    shot("getmargin");
    press("OK");
    EXPECT_EQ(margin, 0.5_d);
    run(askMargin);
    press("Cancel");
    EXPECT_FALSE(margin);

    std::optional<QString> company;
    for (const auto& [button, answer] : {std::pair{"OK", "01"}, {"Cancel", "X"}}) {
        run([&] { company = oTaskManager().loadFormClassRetVal<QString>("get_company"); });
        type("Company", "01");
        press(button);
        EXPECT_EQ(company, answer);
    }

    std::optional<int> color;
    run([&] { color = getColor(); });
    choose("Navy");
    shot("getcolor");
    press("OK");
    EXPECT_EQ(color, 10485760);

    menu("Help > About");
    EXPECT_TRUE(screenText().contains("Data Directory: " + dataPath() + "/"));
}

TEST_F(SmallDialogs, SaveAsAsksBeforeAnyFileThatItWouldWriteIsReplaced)
{
    putFile(dataPath() + "/Q1.RPZ", "saved");
    putFile(dataPath() + "/q2.pdf", "printed");
    std::optional<ReportFileName> chosen;
    run([&] { chosen = getFileName(); });
    // Case differs on purpose: "q1" must meet Q1.RPZ even though only Excel is ticked, and "Q2"
    // with PDF must meet q2.pdf. Answering No keeps the dialog open for the next name.
    for (const auto& [name, box] : {std::pair{"q1", "Excel"}, {"Q2", "PDF"}}) {
        type("Save As", name);
        tick(box);
        press("OK");
        expectMessage("This file already exists.", No);
        tick(box, false);
    }
    // With PDF unticked, Q2 would no longer write q2.pdf, so OK closes the dialog without a
    // question.
    press("OK");
    EXPECT_EQ(chosen.value().name, "Q2");
}

class CommandMode : public ScreenTest {
protected:
    CommandMode()
    {
        addVendor("1", {{vendor::name, "Smith"}});
        addVendor("2", {{vendor::name, "A Smith"}});
        addVendor("3", {{vendor::name, "SMITHSON"}});
    }

    void command(const QString& line)
    {
        type("Command Box", line);
        press("Run");
    }
};

TEST_F(CommandMode, ChangesOnlyTheRowsThatACommandNames)
{
    menu("Tools > Data Tools > Command Mode");
    command("count");
    expectMessage("Please USE a data file");
    command("use vendor");
    const std::pair<const char*, const char*> refused[] = {
        {"run ls", "Cannot be"},
        {"delete", "ALL or FOR"},
        {"delete for name", "true or false"},
        {"replace all number with iif(number = '3', 9, '9')", "Data type mismatch."},
    };
    for (const auto& [line, complaint] : refused) {
        command(line);
        expectMessage(complaint);
    }
    // The word "for" inside the quoted text must not be taken as the start of the condition.
    // Vendors 2 and 3 match, hence two records.
    command("repl city with 'Paid for it' for number >= '2'");
    EXPECT_EQ(text("Result"), "2 records replaced.");
    command("dele for number = '3'");
    command("pack");
    shot("commode");
    const std::vector<Record> left = rows(vendor::table);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0][vendor::number], "1");
    EXPECT_EQ(left[1][vendor::city], "Paid for it");

    command("use ../USERS");
    expectMessage("Only the tables of the data directory");
}

TEST_F(CommandMode, BrowsesFindsAndEditsOnlyWhenAllowed)
{
    menu("Tools > Data Tools > Command Mode");
    choose("Select Table", "VENDOR");
    command("browse");
    selectRow(0);
    // Editing is not allowed yet, so this key must do nothing; the last line of the test checks
    // that row 0 is still not deleted.
    key("Del");
    press("Find");
    choose("Search in Field", "NAME");
    type("Value to Search for", "smi");
    // The search goes on from the selected row 0 and matches the start of a name, so it passes "A
    // Smith" and stops at "SMITHSON", row 2. The second press finds nothing further and leaves the
    // row where it is.
    press("Find");
    press("Find");
    expectMessage("Requested value not located.");
    shot("browse");
    press("Close");
    EXPECT_EQ(currentRow(), 2);
    press("Close");

    tick("Allow Edit in Browse Mode");
    command("brow");
    typeCell(1, "NAME", "Jones");
    EXPECT_EQ(rows(vendor::table)[1][vendor::name], "Jones");
    EXPECT_FALSE(rows(vendor::table)[0].isDeleted());
}

}  // namespace
}  // namespace talvo
