// A new operator's first hour, on the Starter books and without the mouse.
#include "catalogue/unit.h"
#include "screen_support/screen_test.h"
#include "support/pdf.h"

#include <QAbstractButton>

namespace talvo {
namespace {

using testing::HasSubstr;

class NewBooks : public ScreenTest {
protected:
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
        typeText("01\n");
        accessKey("OK");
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
        typeText("c\n05\n");
        key("Space");
        accessKey("OK");
        expectMessage("Copying the chart of accounts complete");
        key("Ctrl+P");
        accessKey("OK");
        EXPECT_THAT(printed(), HasSubstr("05 CAPROCK1 Caprock No. 1"));
    }
};

TEST_F(NewBooks, ACompanyAndItsFirstWell)
{
    addTheCompany();
    addTheUnit();
    EXPECT_EQ(rows(unit::table).at(0)[unit::masunit], "CAPROCK1");

    menu("File Maintenance > Unit Chart of Accounts");
    key("Ctrl+P");
    key("Space");
    accessKey("OK");
    EXPECT_THAT(printed(), HasSubstr("30100 Oil Sales"));
}

}  // namespace
}  // namespace talvo
