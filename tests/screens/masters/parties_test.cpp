/*
 * Tests the owner/customer and vendor screens, which share much of their behaviour: numbers put in
 * capitals, names carried over for the tax forms, insurance and address checks, and listings. A
 * test types into a form, saves, answers the messages in the order they appear, and then reads the
 * stored row back. Some tests change the tables directly, either to prepare the sample books or to
 * imitate another program writing while a form is open.
 */
#include "books/masters/whd_info.h"
#include "catalogue/cust.h"
#include "catalogue/vendor.h"
#include "masters_test.h"

namespace talvo {
namespace {

using testing::HasSubstr;
using testing::Not;

class Parties : public MastersTest {
protected:
    // The number must be in the list as it first opens, since the row is looked up there before
    // the page is changed.
    void openOwner(const QString& number)
    {
        menu("File Maintenance > Owner/Customer File");
        selectRow(findRow(number));
        page("View/Edit");
    }
    Record owner(const QString& number) { return stored(cust::table, cust::comp == "01" && cust::number == number); }
    // Works on whichever screen is in front. With no options the dialog's own choices stand, apart
    // from the secondary address, which is ticked each time.
    std::string listing(const QString& name, const QStringList& options)
    {
        press("Print");
        for (const QString& option : options) choose(option);
        tick("Print Secondary Address");
        press("OK");
        return printed(name);
    }
};

// The menu bar's Scan pad answers Alt+S too, but only where no form claims the key.
TEST_F(Parties, AFormsOwnAccessKeysComeBeforeTheMenuBars)
{
    openOwner("10005");
    press("New");
    type("*Company", "01");
    type("*Number", "a0009");
    type("Name", "Ada Reyes");
    key("Alt+S");
    // No popup means the form took the key. The stored row below shows that it acted as Save.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(owner("A0009")[cust::name], "Ada Reyes");
    press("Close");

    key("Alt+S");
    // With the form closed, the same key reaches the menu bar. This is an ASSERT because the next
    // line uses the pointer.
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(QApplication::activePopupWidget()->inherits("QMenu"));
    key("Esc");
}

TEST_F(Parties, ANewOwnerIsCheckedAndCompleted)
{
    openOwner("10005");
    shot("cust-1");
    press("New");
    EXPECT_FALSE(isEnabled("Make Adjustment"));
    type("*Company", "01");
    // This number is already in the books, so the first save is refused; the form stays open and
    // only the number is replaced.
    type("*Number", "10001");
    type("Name", "Ada Reyes");
    type("Federal Id No", "123-45-6789");
    tick("Print 1099-MISC");
    tick("Print 1099-NEC");
    shot("cust-1099");
    press("Save");
    expectRefusal("Company and Owner/Customer number has already been entered.");
    type("*Number", "a0001");
    tick("Direct Deposit");
    // Seven digits are typed, and the stored number is filled up with zeros on the left to nine:
    // 001234567.
    type("ABA Routing Number", "1234567");
    shot("cust-3");
    page("Page 2");
    EXPECT_FALSE(isShown("Province"));
    tick("Foreign Address");
    type("Province", "Alberta");
    tick("Use for 1099");
    tick("Email Operating Statements");
    shot("cust-2");
    press("Save");
    // Both complaints come from one Save, the address before the email, and the refusal of the
    // form closes the series.
    expectMessage("Please put in a secondary address");
    expectRefusal("Please put in an email address");
    tick("Use for 1099", false);
    type("Email", "ada@example.com");
    type("Comma separated list of other Emails to send Operating Statement to", "bo@example.com, cy@example");
    press("Save");
    // cy@example has no ending such as .com and is named in a message, but the record is saved all
    // the same.
    expectMessage("addresses are valid.  cy@example");

    const Record saved = owner("A0001");
    // The name for the tax form was not typed; it is taken from Name.
    EXPECT_EQ(saved[cust::irsname], "Ada Reyes");
    // The type is worked out from how the number is written: 123-45-6789 is grouped 3-2-4, as a
    // Social Security number is.
    EXPECT_EQ(saved[cust::fedidtype], TaxIdType::SocialSecurity);
    // Four one-letter fields are joined to be compared at once: O, C, Y and Y.
    EXPECT_EQ(saved[cust::code] + saved[cust::netout] + saved[cust::prt1099] + saved[cust::prt1099nec], "OCYY");
    EXPECT_EQ(saved[cust::pasthsttax], "N");
    EXPECT_EQ(saved[cust::abarounum], "001234567");
    EXPECT_EQ(saved[cust::notes], "CUST_01_A0001_NOTE.txt");
}

TEST_F(Parties, AnOwnerIsFoundByPhoneAndAnEditKeepsWhatARunChanged)
{
    change(cust::table, {{cust::ph, "(907)555-0101"}}, cust::number == "20005");
    menu("File Maintenance > Owner/Customer File");
    shot("cust-list");
    type("Phone", "907");
    press("Get Data");
    ASSERT_EQ(rowCount(), 1);
    press("Edit");
    // Written while the form is open, on a field that the edit does not touch. The save must store
    // emailquin without putting the old hasminchk back.
    change(cust::table, {{cust::hasminchk, true}}, cust::number == "20005");
    page("Page 2");
    tick("Email Owner Summary Chart");
    press("Save");
    EXPECT_TRUE(owner("20005")[cust::emailquin]);
    EXPECT_TRUE(owner("20005")[cust::hasminchk]);
}

TEST_F(Parties, TheHeldAmountIsAdjustedAndReported)
{
    WhdInfo held(session);
    openOwner("20005");
    press("View Report");
    expectMessage("Nothing to print");
    // Added after the empty report, so the same owner goes from nothing to print to 150 held.
    held.addAdjustment("01", "20005", 150, QDate(2021, 6, 30));
    press("Make Adjustment");
    EXPECT_EQ(text("Minimum Check W/H LTD"), "150.00");
    shot("cust-adjust");
    type("Minimum Check W/H LTD", "-1");
    press("Save Adjustment(s)");
    expectMessage("must be greater than zero.");
    // The typed figure is the new total and not an amount to add: the 150 held becomes 100, not
    // 250.
    type("Minimum Check W/H LTD", "100");
    press("Save Adjustment(s)");
    expectMessage("Adjustments have been made...");
    EXPECT_EQ(held.heldFor("01", "20005"), 100);

    press("View Report");
    shot("MinCkSum");
    closeWindow();
    EXPECT_EQ(caption(), "Owners/Customers");
}

TEST_F(Parties, TheListingsLeaveOutTheInactive)
{
    change(cust::table, {{cust::inactive, true}}, cust::number == "20003");
    change(cust::table, {{cust::add12, "PO Box 77"}}, cust::number == "10001");
    for (const QString entry : {"Owner/Customer File", "Vendor"}) {
        menu("File Maintenance > " + entry);
        // Gives "Own" and "Ven", which keep the two screens' printouts apart.
        const QString name = entry.left(3);
        const std::string first = cell(0, "Name").toStdString();
        const std::string full = listing(name + "-all", {});
        EXPECT_THAT(full, HasSubstr(first));
        EXPECT_THAT(full, Not(HasSubstr("(inactive)")));
        // Compares two truths: the address must be found in the owners' listing and must be
        // missing from the vendors'.
        EXPECT_EQ(full.find("PO Box 77") != std::string::npos, entry != "Vendor");
        EXPECT_THAT(listing(name + "-other", {"Display Order"}), HasSubstr("In display order"));
        EXPECT_THAT(listing(name + "-list", {"Print Only Company, Name and Number"}), HasSubstr(first));
    }
}

TEST_F(Parties, AVendorAddedFromInvoiceEntryIsHandedBack)
{
    menu("A/P > Add Invoice");
    type("Company", "01");
    press("New Vendor");
    type("*Company", "01");
    type("*Vendor Number", "mesa1");
    type("Vendor Name", "Mesa Pumping and Roustabout Service");
    type("G/L Account", "74100");
    // The date can be typed only once the certificate is ticked as required.
    EXPECT_FALSE(isEnabled("Insurance Expire Date"));
    tick("Insurance Certificate Required");
    type("Insurance Expire Date", "12/31/2021");
    shot("vendor-1");
    tick("Print 1099-MISC");
    tick("Print 1099 NEC");
    shot("vendor-1099");
    tick("Direct Deposit");
    shot("vendor-2");
    press("Save");

    const Record saved = stored(vendor::table, vendor::number == "MESA1");
    // The tax name holds 25 characters, so the 35 of the vendor name are cut in the middle of
    // "Roustabout".
    EXPECT_EQ(saved[vendor::irsname], "Mesa Pumping and Roustabo");
    EXPECT_EQ(saved[vendor::certify] + saved[vendor::exp1099] + saved[vendor::gl], "YN74100");
    EXPECT_EQ(saved[vendor::prt1099] + saved[vendor::prt1099nec], "YY");
    // The vendor window was opened from the invoice. Closing it hands the new number back to the
    // invoice's Vendor field.
    switchTo("Vendors");
    press("Close");
    EXPECT_EQ(text("Vendor"), "MESA1");
}

TEST_F(Parties, AnInsuredVendorNeedsAnExpiryDate)
{
    // The change is not limited to one vendor, so the single row found at the end is the one
    // edited here.
    change(vendor::table, {{vendor::certify, "N"}, {vendor::certexp, QDate()}}, {});
    menu("File Maintenance > Vendor");
    shot("vendor-list");
    press("Edit");
    tick("Insurance Certificate Required");
    press("Save");
    expectRefusal("Please enter an Insurance Expire Date");
    type("Insurance Expire Date", "12/31/2021");
    press("Save");
    page("Filter");
    tick("Insurance Required");
    press("Get Data");
    EXPECT_EQ(rowCount(), 1);
}

}  // namespace
}  // namespace talvo
