#include "catalogue/glmhed.h"
#include "masters_test.h"
#include "support/efile_servers.h"
#include "ui/app/task_manager.h"

namespace talvo {
namespace {

class CompanyEFileTest : public MastersTest {
public:
    CompanyEFileTest()
    {
        // Has to come before a screen sends anything, so that requests go to the test's own
        // servers.
        servers.writeSettings(programPath());
        // The company starts without an account or user ID but with its name, address and e-mail
        // filled in, so the refusals below are about the ID and the passwords and not about a gap
        // in the heading.
        change(glmhed::table,
               {{glmhed::e_issetup, false},
                {glmhed::e_userid, ""},
                {glmhed::e_fname, "Ann"},
                {glmhed::e_lname, "Lee"},
                {glmhed::email, "office@bluestem.example"},
                {glmhed::compadd1, "1 Main St"},
                {glmhed::compcity, "Tulsa"},
                {glmhed::compstate, "OK"},
                {glmhed::compzip, "74103-1234"},
                {glmhed::compph, "(918)555-0100"},
                {glmhed::efilacctyp, 1}},
               glmhed::compnum == "01");
        menu("File Maintenance > Company Heading");
        selectRow(findRow("01"));
        page("View/Edit");
    }

    EFileServers servers;
};

TEST_F(CompanyEFileTest, SetsUpTheAccountWithTheService)
{
    press("Edit");
    type("User ID", "tst123");
    type("Password", "Secret2021pw");
    type("Re-enter Password", "Secret2021pw");
    press("Setup Account");
    // The ID is six letters and digits long, so only its beginning is at fault; the rule holds for
    // lower case as well.
    expectMessage("Invalid User ID.  ID must be at least 6 characters long, can contain only letters and numbers and "
                  "cannot begin with 'TST'.");
    type("User ID", "bluestem1");
    type("Re-enter Password", "Secret2021px");
    press("Setup Account");
    expectMessage("Passwords don't match.");
    // Both mistakes must be caught on the screen, before a request goes out.
    EXPECT_FALSE(servers.last("AccountSetup"));

    type("Re-enter Password", "Secret2021pw");
    // In these tests a negative answer stands for a refusal by the service and a positive one for
    // success. The entries survive the refusal, so the next press can send them again.
    servers.answerWith("AccountSetup", "-11");
    press("Setup Account");
    expectMessage("The User ID you entered cannot be used.\n\nPlease enter a different User ID and send\nthe Account "
                  "Setup information again.");
    servers.answerWith("AccountSetup", "5");
    press("Setup Account");
    expectMessage("Your account has been activated.");
    shot("company-efile-set-up");
    const Record company = stored(glmhed::table, glmhed::compnum == "01");
    EXPECT_TRUE(company[glmhed::e_issetup]);
    EXPECT_EQ(QString(company[glmhed::e_userid]).trimmed(), "bluestem1");
    EXPECT_EQ(servers.last("AccountSetup")->element("Password"), "Secret2021pw");

    press("Forgot Password");
    // With No nothing more is expected. The two rounds after it answer Yes and differ only in what
    // the service replies.
    expectMessage("Create a new password and email it to office@bluestem.example", No);
    servers.answerWith("EmailCredentials", "-4");
    press("Forgot Password");
    expectMessage("Create a new password and email it to office@bluestem.example", Yes);
    expectMessage("Error sending email.");
    servers.answerWith("EmailCredentials", "7");
    press("Forgot Password");
    expectMessage("Create a new password and email it to office@bluestem.example", Yes);
    expectMessage("Your new password has been sent.");
    EXPECT_EQ(servers.last("EmailCredentials")->element("UserID"), "bluestem1");

    press("Change User ID / Password");
    type("New User ID", "tst999");
    press("OK");
    expectMessage("Invalid User ID.  ID must be at least 6 characters long, can contain only letters and numbers and "
                  "cannot begin with 'TST'.");
    type("New User ID", "bluestem2");
    type("Password", "Secret2021pw");
    type("New Password", "Fresh2022pwd");
    // The blanks around the repeated password are dropped before it is compared, otherwise it
    // would not match the field above.
    type("Re-enter New Password", " Fresh2022pwd ");
    servers.answerWith("AccountSetup", "4");
    press("OK");
    expectMessage("Your account has been updated.");
    EXPECT_EQ(QString(stored(glmhed::table, glmhed::compnum == "01")[glmhed::e_userid]).trimmed(), "bluestem2");
    const ReceivedRequest change = *servers.last("AccountSetup");
    // The request still identifies the account by its old ID and carries the new one beside it;
    // the company row takes the new ID once the service has accepted.
    EXPECT_EQ(change.element("UserID"), "bluestem1");
    EXPECT_EQ(change.element("NewUserID"), "bluestem2");
    EXPECT_EQ(change.element("NewPassword"), "Fresh2022pwd");
}

TEST_F(CompanyEFileTest, APaymentNamesTheFirstMissingEntry)
{
    // Stays empty until the window closes with a payment, which is why it is asserted before it is
    // read. The refused first press leaves it unset.
    std::optional<QStringList> card;
    run([&] { card = oTaskManager().loadFormClassRetVal<QStringList>("efile_pay"); });
    type("Credit Card Number", "4111111111111111");
    press("  Pay");
    expectMessage("Invalid Name");
    type("Cardholder Name", " Ann Lee ");
    type("Cardholder Zip Code", "74103-1234");
    type("Expiration Date", "12/25");
    choose("Credit Card Type", "Visa");
    press("  Pay");
    ASSERT_TRUE(card);
    // The values are returned in a fixed order and tidied: blanks around the name go, the zip code
    // loses its hyphen, and 12/25 becomes 122025 with a four-digit year.
    EXPECT_EQ(*card, (QStringList{"Ann Lee", "741031234", "4111111111111111", "Visa", "122025"}));
}

}  // namespace
}  // namespace talvo
