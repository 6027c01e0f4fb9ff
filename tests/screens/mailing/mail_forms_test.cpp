// The duplicate check of bought names, as its window shows it going.
#include "screen_support/screen_test.h"
#include "support/mailing_list.h"
#include "ui/app/task_manager.h"

namespace talvo {
namespace {

class MailForms : public ScreenTest {
protected:
    MailForms()
    {
        addMailingList(*this);
        addBoughtList(*this, {{"ACME OIL COMPANY", "100 MAIN", "TULSA", "74101", "OK"}});
    }
};

TEST_F(MailForms, TheCheckShowsTheRowItComparedAndTheNewNameItFound)
{
    run([] { oTaskManager().loadForm("Mail_Check_New", FormType::Modeless); });
    type("New List", dataPath() + "/BOUGHT.DBF");
    type("Mailing Code", "3");
    press("OK");
    expectMessage("Total to be added to Mail.Dbf:          0", No);
    const QString shown = screenText();
    EXPECT_TRUE(shown.contains(" _NAMECHK() - ACMEOIL")) << qPrintable(shown);
    EXPECT_TRUE(shown.contains("TULSA OK 74101"));
    // The new name that the name check found, and the row that the address check compared last; the name check had
    // marked it already, so the address check found nothing.
    EXPECT_EQ(shown.count("ACME OIL COMPANY"), 2);
    shot("check-new-names");
    press("Cancel");
}

}  // namespace
}  // namespace talvo
