/*
 * Takes the company heading, land and start-up screens through their work and compares messages,
 * printed reports and tables. Adding a company can copy accounts and vendors from others, and
 * deleting or recalling one can carry the same step on to those files. Rows that are deleted stay
 * in their table with a mark, so a count includes them unless a condition leaves them out. The
 * start-up test needs its data in place before start(), as the reminders are shown then.
 */
#include "catalogue/action.h"
#include "catalogue/cust.h"
#include "catalogue/doi.h"
#include "catalogue/gl.h"
#include "catalogue/glmhed.h"
#include "catalogue/land.h"
#include "catalogue/vendor.h"
#include "masters_test.h"

namespace talvo {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST_F(MastersTest, ANewCompanyCopiesEachFileOnce)
{
    // Company 03 is added without vendors, so that a copy from it finds none.
    addCompany("03");
    menu("File Maintenance > Company Heading");
    shot("company-list");
    press("New");
    type("*Company Number", "01");
    press("Save");
    expectRefusal("This Company number has already been entered");
    type("*Company Number", "07");
    type("Company Name", "Seventh Oil");
    shot("company-new");
    press("Save");

    tick("Copy G/L Accounts From Another Company");
    tick("Copy Vendor Files From Another Company");
    type("Company", "01");
    press("OK");
    // Each of the two copies has a source company of its own; the one typed for the accounts does
    // not serve for the vendors.
    expectMessage("Company Number for Vendors is Required");
    type("Company#2", "03");
    press("OK");
    // The accounts are copied although the vendors fail. The window stays open so that another
    // company can be tried for the vendors.
    expectMessage("G/L chart of accts successfully added");
    expectMessage("No vendors were found to copy from company 03");
    shot("company-auto-add");
    type("Company#2", "01");
    press("OK");
    expectMessage("Vendor File successfully added for 07");

    EXPECT_EQ(stored(glmhed::table, glmhed::compnum == "07")[glmhed::fiscalyear], today);
    // OK was pressed again after the accounts had been copied. Equal counts show that the second
    // press did not add them twice.
    EXPECT_EQ(session.count(gl::table, gl::comp == "07"), session.count(gl::table, gl::comp == "01"));
    EXPECT_EQ(session.count(vendor::table, vendor::comp == "07"), session.count(vendor::table, vendor::comp == "01"));
    EXPECT_EQ(session.count(cust::table, cust::comp == "07"), 0);
    press("Print");
    EXPECT_THAT(printed("Glm_Rept"), HasSubstr("07 Seventh Oil"));

    press("Delete");
    expectMessage("Delete Company Chart of Accounts?", No);
    expectMessage("Delete Vendor Accounts?", Yes);
    expectMessage("Vendor Accounts Deleted for company 07");
    // The cascades are separate: No keeps the accounts unmarked, while Yes marks the vendors of 07
    // and no others. The marked rows still count on the right-hand side.
    EXPECT_EQ(session.count(gl::table, Condition::deleted()), 0);
    EXPECT_EQ(session.count(vendor::table, Condition::deleted()), session.count(vendor::table, vendor::comp == "07"));
}

TEST_F(MastersTest, EachCompanyCascadeSaysWhetherItFoundRowsToChange)
{
    // The steps build on each other, so their order matters. The first Delete spares the accounts
    // and vendors, so the Recall after it finds nothing to recall. The next Delete marks them and
    // the Recall with No leaves them marked, so the third Delete finds nothing to delete. The last
    // Recall brings them back.
    const struct Step {
        const char* button;
        Answer cascades;
        QStringList said;
    } steps[] = {
        {"Delete", No, {}},
        {"Recall",
         Yes,
         {"No Records found in Company Chart of Accounts to Recall for company 01",
          "No Records found in Vendor File to Recall for company 01"}},
        {"Delete", Yes, {"Company Chart of Accounts Deleted for company 01", "Vendor Accounts Deleted for company 01"}},
        {"Recall", No, {}},
        {"Delete",
         Yes,
         {"No Records found in Company Chart of Accounts to Delete for company 01",
          "No Records found in Vendor File to Delete for company 01"}},
        {"Recall",
         Yes,
         {"Company Chart of Accounts Recalled for company 01", "Vendor Accounts Recalled for company 01"}},
    };
    const auto live = [this](const TableDef& definition, const Condition& condition) {
        return session.count(definition, condition && !Condition::deleted());
    };
    const int accounts = live(gl::table, gl::comp == "01");
    const int vendors = live(vendor::table, vendor::comp == "01");
    // The product is zero if either file is empty; then every step would report that no records
    // were found.
    ASSERT_GT(accounts * vendors, 0);
    menu("File Maintenance > Company Heading");
    selectRow(findRow("01"));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        const QString verb = step.button;
        press(verb);
        if (verb == "Delete") expectMessage("Are you sure", Yes);
        expectMessage(verb + " Company Chart of Accounts?", step.cascades);
        expectMessage(verb + " Vendor Accounts?", step.cascades);
        // expectMessage() accepts a part of the text and returns what was shown; comparing the two
        // makes sure nothing else stood in the message.
        for (const QString& result : step.said) EXPECT_EQ(expectMessage(result), result);
        EXPECT_EQ(message(), "");
    }
    EXPECT_EQ(live(glmhed::table, glmhed::compnum == "01"), 1);
    // Three deletes and three recalls have to end where they began, with neither rows lost nor
    // rows left marked.
    EXPECT_EQ(live(gl::table, gl::comp == "01"), accounts);
    EXPECT_EQ(live(vendor::table, vendor::comp == "01"), vendors);
}

TEST_F(MastersTest, ClearingTheEFileSettingsSavesAtOnce)
{
    change(glmhed::table, {{glmhed::e_issetup, true}, {glmhed::e_userid, "someone1"}});
    menu("File Maintenance > Company Heading");
    selectRow(findRow("01"));
    page("View/Edit");
    shot("company-view");
    press("Clear E-File Settings");
    // Save is never pressed here, so the empty user ID in the table must have been written by the
    // button itself.
    EXPECT_EQ(stored(glmhed::table, glmhed::compnum == "01")[glmhed::e_userid], "");
    EXPECT_THAT(screenText().toStdString(), HasSubstr("Setup is NOT complete"));
}

TEST_F(MastersTest, ALeaseNeedsItsKeyWhicheverPageShows)
{
    menu("File Maintenance > Land Management");
    shot("land-list");
    page("View/Edit");
    shot("land-1");
    page("Land Page 2");
    shot("land-2");
    press("New");
    type("*Company", "01");
    type("*Prospect #", "P1");
    type("Rental Date", "03/01/2031");
    page("Land Page 2");
    // The second page shows the key typed on the first one, so both pages work on the same entry.
    EXPECT_EQ(text("Prospect #"), "P1");
    type("Royalty Oil", ".125");
    press("Save");
    expectRefusal("Lease #");
    // The missing field is on the other page. The refusal has to bring that page forward and put
    // the focus in the field, because typeText() goes to whatever has the focus.
    EXPECT_EQ(focused(), "*Lease #");
    typeText("L1");
    press("Save");
    EXPECT_EQ(stored(land::table, land::lnum == "L1")[land::royoil], 0.125_d);

    press("Print");
    for (const char* part : {"Location", "Terms", "Interests", "Comments", "Recording", "Rental", "Acreage"})
        tick(QString("List ") + part);
    shot("land-conditions");
    press("OK");
    EXPECT_THAT(printed("Lan_Rept2"), HasSubstr(rows(land::table)[0][land::lname].toStdString()));
    press("Print");
    tick("One Per Page");
    // The new lease has its rental date on 03/01/2031 and falls within this range, while the
    // sample lease printed before must drop out.
    type("Beg. Rental Date", "01/01/2031");
    press("OK");
    const std::string one = printed("Lan_Rept1");
    EXPECT_THAT(one, HasSubstr("0.1250000000"));
    EXPECT_THAT(one, Not(HasSubstr(rows(land::table)[0][land::lname].toStdString())));
}

TEST_F(MastersTest, StartUpRemindsOfActionsAndUnclaimedProperty)
{
    addRow(action::table, {{action::comp, "01"},
                           {action::c_id, 900},
                           {action::remarks, "Pay the rental"},
                           {action::nextdate, today.addDays(7)}});
    change(glmhed::table, {{glmhed::unclaimday, 30}});
    // The suspense began 29 days ago and the company's limit is 30 days; the owner is expected in
    // the report with these figures.
    change(doi::table, {{doi::begsusp, today.addDays(-29)}}, doi::suspense == flag::yes);
    start();
    EXPECT_THAT(screenText().toStdString(), HasSubstr("Good Morning.  It's 10:00:00 on Thursday."));
    shot("prompt-action");
    press("Print");
    EXPECT_THAT(printed("Cri_Rept"), HasSubstr("Pay the rental"));
    // The two reminders come one after the other: the second is in front once the first has been
    // printed, and it closes by itself after its own print.
    EXPECT_EQ(caption(), "DOI Owners with Unclaimed Property");
    press("Print");
    EXPECT_THAT(printed("Property_Check"), HasSubstr("20004 BRANDT-1"));
    EXPECT_FALSE(isOpen("DOI Owners with Unclaimed Property"));
}

}  // namespace
}  // namespace talvo
