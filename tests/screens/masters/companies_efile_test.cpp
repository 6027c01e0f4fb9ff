#include "catalogue/glmhed.h"
#include "masters_test.h"
#include "support/efile_servers.h"

namespace talvo {
namespace {

class CompanyEFileTest : public MastersTest {
public:
    CompanyEFileTest()
    {
        servers.writeSettings(programPath());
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
    expectMessage("Invalid User ID.  ID must be at least 6 characters long, can contain only letters and numbers and "
                  "cannot begin with 'TST'.");
    type("User ID", "bluestem1");
    type("Re-enter Password", "Secret2021px");
    press("Setup Account");
    expectMessage("Passwords don't match.");
    EXPECT_FALSE(servers.last("AccountSetup"));

    type("Re-enter Password", "Secret2021pw");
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
}

}  // namespace
}  // namespace talvo
