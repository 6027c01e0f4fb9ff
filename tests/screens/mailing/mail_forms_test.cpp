// The duplicate check of bought names, as its window shows it going.
#include "catalogue/catalogue.h"
#include "catalogue/mail.h"
#include "screen_support/screen_test.h"
#include "ui/app/task_manager.h"

namespace talvo {
namespace {

class MailForms : public ScreenTest {
protected:
    MailForms()
    {
        createTable(session.dataDirectory(), mail::table);
        addRow(mail::table, {{mail::m_id, 7},
                             {mail::name, "ACME OIL COMPANY"},
                             {mail::address, "100 MAIN"},
                             {mail::city, "TULSA"},
                             {mail::zip, "74101"},
                             {mail::code, 1}});
        Table bought = session.dataDirectory().create("BOUGHT", mail::newlist.schema());
        bought.append(bought.blank()
                          .set(mail::name, "ACME OIL COMPANY")
                          .set(mail::address, "100 MAIN")
                          .set(mail::city, "TULSA")
                          .set(mail::state, "OK")
                          .set(mail::zip, "74101"));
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
