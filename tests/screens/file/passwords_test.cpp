/*
 * Checks that passwords survive being scrambled, that they guard the program and its areas, and
 * that the setup window changes them. The tests store a password straight in the kvop table
 * through protect(), then meet it at the login or in front of a form. That form is a bare one,
 * registered here under the name that the A/P menu entry loads.
 */
#include "base/crypt.h"
#include "catalogue/kvop.h"
#include "screen_support/screen_test.h"
#include "ui/app/secure_manager.h"
#include "ui/screen.h"

namespace talvo {
namespace {

struct payables_form : frm {
    payables_form() : frm({.caption = "Payables", .area = Area::AP}) { addCloseButton(); }
};
const FormClass<payables_form> payablesForm{"ap_inv_add", Library::Mods};

class Passwords : public ScreenTest {
protected:
    // The area is matched by its title, and the row for it must already exist, since this changes
    // rows and adds none.
    void protect(const QString& area, const QString& password)
    {
        change(kvop::table, {{kvop::password, scramble(password)}}, kvop::title == area);
    }
};

TEST_F(Passwords, KeepTheirStoredFormWhateverTheOffset)
{
    EXPECT_EQ(unscramble(" cdk"), "AAG");
    // scramble() may give another text at each call, hence the many rounds. Blanks at both ends
    // are lost on the way, while the one inside stays.
    for (int draw = 0; draw < 500; ++draw) {
        Record row = session.table(kvop::table).blank().set(kvop::password, scramble(" a ~ÿé9Z "));
        ASSERT_EQ(unscramble(row[kvop::password]), "a ~ÿé9Z");
    }
}

TEST_F(Passwords, ARefusedLoginEndsTheProgram)
{
    protect("Login", "derrick");
    type("Password", "drill");
    press("OK");
    expectMessage("Incorrect password.");
    closeWindow();
    EXPECT_FALSE(isRunning());

    start();
    // Blanks around the password and the case of its letters do not matter: this opens what was
    // stored as "derrick".
    typeText(" DERRICK\n\n");
    EXPECT_EQ(focused(), "Quick Menu");
}

TEST_F(Passwords, AnAreaAsksUntilItsPasswordHasBeenGivenOnce)
{
    protect("AP", "bills");
    menu("A/P > Add Invoice");
    EXPECT_EQ(caption(), "Password - AP");
    key("Esc");
    EXPECT_FALSE(isOpen("Payables"));

    menu("A/P > Add Invoice");
    type("Password", "bills");
    press("OK");
    press("Close");
    // No password is typed this time: one right answer lasts for the rest of the session, while
    // Esc above earned nothing.
    menu("A/P > Add Invoice");
    EXPECT_EQ(caption(), "Payables");
}

TEST_F(Passwords, ChangingOneNeedsTheOldOneOfThatVeryArea)
{
    protect("AP", "bills");
    menu("File > Setup Options > Password Setup");
    choose("Password Type", "AR");
    EXPECT_FALSE(isShown("Old Password"));
    type("New Password", "mine");
    type("Re-Type Password", "mine");
    // What was typed for AR must not carry over to AP, which has a password and so locks the
    // fields until its old one is given.
    choose("Password Type", "AP");
    EXPECT_FALSE(isEnabled("OK"));
    EXPECT_FALSE(isEnabled("New Password"));

    type("Old Password", "mine");
    expectMessage("Incorrect Password for AP");
    type("Old Password", "bills");
    type("New Password", "far too long");
    expectMessage("at most 9 characters");
    type("New Password", "paid");
    type("Re-Type Password", "pain");
    expectMessage("Passwords don't match, try again.");
    type("Re-Type Password", "paid");
    shot("passwordchange");
    press("OK");
    expectMessage("Password for AP has been changed.");
    EXPECT_TRUE(oSecureManager().isSecure(Area::AP));
    EXPECT_TRUE(oSecureManager().checkPassword(Area::AP, "paid"));

    menu("File > Setup Options > Password Setup");
    choose("Password Type", "AP");
    // An empty new password takes the protection off the area.
    type("Re-Type Password", "");
    press("OK");
    expectMessage("has been changed.");
    EXPECT_FALSE(oSecureManager().isSecure(Area::AP));
}

}  // namespace
}  // namespace talvo
