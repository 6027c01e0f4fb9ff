// A new operator's first hour, on the Starter books and without the mouse.
#include "catalogue/unit.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"

#include <QAbstractButton>

namespace talvo {
namespace {

using testing::AllOf;
using testing::HasSubstr;

// The helpers build on one another's records, so their order matters: the unit is entered under
// company 05, and each interest names that company, the unit and one of the owners.
class NewBooks : public ScreenTest {
protected:
    // Takes the shortcut from the button itself, so a changed access key is followed while a
    // missing one fails. The assertion leaves only this helper; the calling test goes on.
    void accessKey(const QString& button)
    {
        const QString keys = static_cast<QAbstractButton&>(widget(button)).shortcut().toString();
        ASSERT_FALSE(keys.isEmpty()) << "no access key";
        key(keys);
    }
    std::string printed() { return pdfText(printToPdf()).toStdString(); }

    void addTheCompany()
    {
        menu("File Maintenance > Company Heading");
        accessKey("New");
        typeText("05\nCaprock Oil\n");
        accessKey("Save");
        key("Space, Tab");
        typeText("01\n");  // In a dialog Enter presses OK, wherever the focus stands.
        expectMessage("G/L chart of accts successfully added");
        key("Ctrl+P");
        EXPECT_THAT(printed(), HasSubstr("05 Caprock Oil"));
    }

    void addTheUnit()
    {
        menu("File Maintenance > Unit/Well");
        expectMessage("No records found.");
        expectMessage("Input data now?", Yes);
        typeText("05\ncaprock1\nCaprock No. 1\n");
        accessKey("Save");
        key("Tab");
        typeText("c\t05\t");
        key("Space");
        accessKey("OK");
        expectMessage("Copying the chart of accounts complete");
        key("Ctrl+P");
        accessKey("OK");
        EXPECT_THAT(printed(), HasSubstr("05 CAPROCK1 Caprock No. 1"));
    }

    /// The screen of a file that is still empty offers to begin a record.
    void openEmpty(const QString& entry)
    {
        menu("File Maintenance > " + entry);
        expectMessage("No records found.");
        expectMessage("Input data now?", Yes);
    }
    // Stops after 40 presses, so a field that Tab never reaches fails on its label instead of
    // looping forever.
    void tabTo(const QString& label)
    {
        for (int stop = 0; stop < 40 && focused() != label; ++stop) key("Tab");
        ASSERT_EQ(focused(), label);
    }
    std::string printedList()
    {
        key("Ctrl+P");
        accessKey("OK");
        return printed();
    }

    void addTheOwners()
    {
        openEmpty("Owner/Customer File");
        for (const QString owner : {"10001\nAda Reyes", "10002\nBo Lindqvist", "20001\nCora Whitlow"}) {
            // The empty file's offer has already begun the first record, so New is needed only
            // from the second owner on.
            if (!owner.startsWith("10001")) accessKey("New");
            typeText("05\n" + owner + "\n");
            accessKey("Save");
        }
        EXPECT_THAT(printedList(), AllOf(HasSubstr("10001 Ada Reyes"), HasSubstr("20001 Cora Whitlow")));
    }

    // Expects a new record with the focus on its first field; the caller answers whatever Save
    // then says about the shares.
    void addInterest(const QString& owner, const QString& type, const QString& revenue, const QString& expenses)
    {
        typeText("05\n" + owner + "\ncaprock1\n" + type + "\n");
        tabTo("Revenue 1");
        typeText(revenue + "\n\n" + expenses + "\n");
        accessKey("Save");
    }

    // Revenue shares add up as they are saved: 0.525, then 0.525 + 0.35 = 0.875, then 0.875 +
    // 0.125 = 1. The first two totals fall short of 100% and are accepted with Yes; the third
    // completes it and no warning is answered.
    void addTheInterests()
    {
        openEmpty("Division of Interest");
        addInterest("10001", "W", "0.525", "0.6");
        expectMessage("Status for Revenue 1 (0.5250000000) is not equal to 100%.", Yes);
        accessKey("New");
        addInterest("10002", "W", "0.35", "0.4");
        expectMessage("Revenue 1 (0.8750000000)", Yes);
        accessKey("New");
        addInterest("20001", "R", "0.125", "0");
        key("Ctrl+P");
        tabTo("Print Revenue Percentage");
        key("Space, Tab, Space");
        accessKey("OK");
        EXPECT_THAT(printed(), AllOf(HasSubstr("Cora Whitlow"), HasSubstr("0.1250000000 0.1250000000")));
    }

    void addTheVendor()
    {
        openEmpty("Vendor");
        typeText("05\npump1\nMesa Pumping\n");
        accessKey("Save");
        EXPECT_THAT(printedList(), HasSubstr("PUMP1 Mesa Pumping"));
    }
};

TEST_F(NewBooks, ACompanyAndItsFirstWell)
{
    addTheCompany();
    addTheUnit();
    // The number was typed as caprock1; the master unit is stored in capitals.
    EXPECT_EQ(rows(unit::table).at(0)[unit::masunit], "CAPROCK1");

    menu("File Maintenance > Unit Chart of Accounts");
    key("Ctrl+P");
    key("Space");
    accessKey("OK");
    EXPECT_THAT(printed(), HasSubstr("30100 Oil Sales"));

    // Owners must exist before the interests that refer to them by number.
    addTheOwners();
    addTheInterests();
    addTheVendor();
}

}  // namespace
}  // namespace talvo
