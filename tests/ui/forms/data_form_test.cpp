/*
 * Drives data-entry forms and a report filter through simulated typing, clicks and keys, then
 * checks both the screen and the stored rows. Small forms declared here are registered by name,
 * loaded through the task manager and handed back by the fixture's open(), so a test can also
 * reach into a form's members. The vendor tests start from the two rows that SetUp adds, 10001 and
 * 10002, and count on that number and order. The filter test instead queries rows of its own, held
 * in a local cursor.
 */
#include "base/error.h"
#include "catalogue/tran.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "ui/screen.h"

namespace talvo {
namespace {

struct VendorFile : bo {
    explicit VendorFile(DataSession& session)
        : bo(session, {"Vendors", vendor::table, {vendor::comp, vendor::number}, vendor::tag::vendor})
    {
    }
    void onSave() override
    {
        // Thrown from inside the save, so a test can make storing fail after the fields have
        // passed validation.
        if (diskIsFull) throw Error("The disk is full.");
    }
    bool diskIsFull = false;
};

struct vendor_card : frm_data {
    vendor_card() : frm_data({.caption = "Vendor Card"})
    {
        body().editWatch();
        body().add<lookup::company>().bind(file.oData(), vendor::comp).key();
        // The picture takes five characters and raises letters to capitals: "ab1" is refused as
        // too short, "ab123" is stored as AB123.
        body().add<txt>("Number").bind(file.oData(), vendor::number).picture("!!!!!").key();
        body().add<txt>("Name").bind(file.oData(), vendor::name);
        using enum DataButton;
        for (const DataButton kind : {First, Next, Add, Edit, Save, Cancel}) addDataButton(kind);
    }
    // Counts completed saves only; a save that throws leaves it at 0.
    void onAfterSave() override { ++saves; }

    // Initialized before the constructor body runs, which is why the body can already bind its
    // fields to the file.
    VendorFile& file = addBizObj<VendorFile>();
    int saves = 0;
};
const FormClass<vendor_card> vendorCard{"vendor_card"};

/// The data buttons as they come, with their digits.
struct vendor_entry : frm_data {
    vendor_entry() : frm_data({.caption = "Vendor Entry"})
    {
        body().editWatch();
        body().add<txt>("Name").bind(file.oData(), vendor::name);
        using enum DataButton;
        for (const DataButton kind : {First, Add, Edit, Save, Delete, Recall, Continue, ExitCancel})
            addDataButton(kind);
    }
    void refreshForm() override
    {
        // Set before the base refresh, so that Delete and Recall are enabled by the mark of the
        // row now shown.
        bIsDeleted = file.oData().isDeleted();
        frm_data::refreshForm();
    }

    VendorFile& file = addBizObj<VendorFile>();
};
const FormClass<vendor_entry> vendorEntry{"vendor_entry"};

struct lone_tool : frm_data {
    lone_tool() : frm_data({.caption = "Lone Tool", .mustCloseDataForms = true}) {}
};
const FormClass<lone_tool> loneTool{"lone_tool"};

struct register_request : app_frm_data_print {
    register_request() : app_frm_data_print({.caption = "Print - Register"})
    {
        filter().exact<lookup::company>(tran::comp);
        // One range gives two fields, "Beginning Vendor" and "Ending Vendor"; either may stay
        // empty to leave that side open.
        filter().range<lookup::vendor>("Vendor", tran::reference);
        filter().matching<invoice_number>("Invoice", tran::docnum);
        filter().anyCase<txt>("Description", tran::desc);
        filter().range<date_calendar>("Transaction Date", tran::trandt);
        filter().exact<invoice_type>(tran::doctype);
        page().add<chk>("Include Notes on the Report");
    }
};
const FormClass<register_request> registerRequest{"register_request"};

class DataFormTest : public ScreenTest {
protected:
    void SetUp() override
    {
        addVendor("10001");
        addVendor("10002");
    }

    // Returns whichever form is active after the load. The cast is unchecked, so Form must be a
    // base or the exact type of that form, also when the load is refused and an earlier form stays
    // in front.
    template <class Form>
    Form& open(const QString& name)
    {
        run([name] { oTaskManager().loadForm(name, FormType::Modeless); });
        return static_cast<Form&>(*oTaskManager().activeForm());
    }
};

TEST_F(DataFormTest, AFailedSaveKeepsTheModeAndTheEntry)
{
    auto& form = open<vendor_card>("vendor_card");
    press("1 Add");
    type("Company", "01");
    type("Number", "ab1");
    press("Save");
    expectMessage("Number must be 5 characters long.");
    expectMessage("Form cannot be saved with Invalid Data.");
    type("Number", "ab123");
    typeText("Acme");

    form.file.diskIsFull = true;
    press("Save");
    expectError("The disk is full.");
    EXPECT_EQ(text("Name"), "Acme");
    EXPECT_EQ(form.saves, 0);
    // Still the two rows of SetUp: the failed add left none behind.
    EXPECT_EQ(rows(vendor::table).size(), 2);

    form.file.diskIsFull = false;
    key("Alt+S");  // The form's own key, before the menu bar's Scan pad.
    EXPECT_EQ(rows(vendor::table).back()[vendor::number], "AB123");
    EXPECT_EQ(rows(vendor::table).back()[vendor::name], "Acme");
    EXPECT_FALSE(isEnabled("Name"));
}

TEST_F(DataFormTest, AFormThatNeedsTheBooksToItselfOpensOnceTheOthersAreClosed)
{
    open<vendor_card>("vendor_card");
    // Asked for as plain frm because the first load is refused and the active form is then still
    // the vendor card, which must not be cast to lone_tool.
    open<frm>("lone_tool");
    EXPECT_FALSE(isOpen("Lone Tool"));
    closeWindow();
    open<frm>("lone_tool");
    EXPECT_TRUE(isOpen("Lone Tool"));
}

TEST_F(DataFormTest, AnEditFixesTheKeyAndHoldsTheFormOpen)
{
    open<vendor_card>("vendor_card");
    press("First");
    EXPECT_FALSE(isEnabled("First"));
    press("Next");
    shot("viewing");
    press("2 Edit");
    EXPECT_FALSE(isEnabled("Number"));
    EXPECT_FALSE(isEnabled("Next"));
    // Goes to Name without naming it, as the key fields are disabled during an edit.
    typeText("Changed");
    closeWindow();
    expectMessage("Form cannot be closed until");
    // Drops the edit but keeps the form open, so the next closeWindow succeeds.
    key("Esc");
    EXPECT_EQ(text("Name"), "Vendor 10002");
    closeWindow();
    EXPECT_FALSE(isOpen("Vendor Card"));
}

TEST_F(DataFormTest, TheDataButtonsAnswerTheirDigitsAndExitTurnsToCancelWhileEditing)
{
    open<vendor_entry>("vendor_entry");
    press("First");
    shot("data-buttons");
    // Continue gives up the digit of Edit, which may be usable at the same time; it is not, on this form.
    EXPECT_FALSE(isEnabled("2 Continue"));
    // The ampersand stands before the C, so Alt+2 is left to Edit.
    EXPECT_EQ(widget("2 Continue").property("text").toString(), "2 &Continue");

    key("Alt+2");
    EXPECT_FALSE(isShown("0 Exit"));
    EXPECT_TRUE(isEnabled("Cancel"));
    type("Name", "Changed");
    shot("data-buttons-editing");
    key("Esc");
    // Both the field and the stored row are checked, since the cancel must restore the one and
    // never touch the other.
    EXPECT_EQ(text("Name"), "Vendor 10001");
    EXPECT_EQ(rows(vendor::table).front()[vendor::name], "Vendor 10001");

    // Delete and Recall share their key, as only one of them is ever usable.
    key("Alt+3");
    EXPECT_TRUE(rows(vendor::table).front().isDeleted());
    EXPECT_TRUE(isEnabled("3 Recall"));
    EXPECT_FALSE(isEnabled("3 Delete"));
    key("Alt+3");
    EXPECT_FALSE(rows(vendor::table).front().isDeleted());

    key("Alt+1");
    EXPECT_TRUE(isEnabled("Save"));
    press("Cancel");
    EXPECT_FALSE(isEnabled("Save"));
    EXPECT_TRUE(isShown("0 Exit"));

    key("Alt+0");
    EXPECT_FALSE(isOpen("Vendor Entry"));
}

TEST_F(DataFormTest, TheFilterNarrowsByEachFilledField)
{
    Cursor postings(tran::table.schema());
    const auto post = [&](const char* vendor, const char* invoice, const char* text, DocType type, int month) {
        Record& row = postings.append().set(tran::comp, "01").set(tran::reference, vendor).set(tran::docnum, invoice);
        row.set(tran::desc, text).set(tran::doctype, type).set(tran::trandt, QDate(2021, month, 1));
    };
    // Each row but the last fails exactly one of the conditions added below, so every step lowers
    // the count by one.
    post("10001", "A1", "Pumping", DocType::Invoice, 5);
    post("10002", "A10", "Pumping", DocType::Invoice, 5);
    post("10002", "A1", "Rods", DocType::Invoice, 5);
    post("10002", "A1", "Pumping", DocType::Payment, 5);
    post("10002", "A1", "Pumping", DocType::Invoice, 7);
    post("10002", "A1", "PUMP", DocType::Invoice, 6);

    auto& form = open<register_request>("register_request");
    // Builds the expression anew at each call, so it follows what has been typed so far.
    const auto found = [&] { return postings.where(form.filter().createExpr()).size(); };
    type("Company", "01");
    type("Invoice", "a1");
    // Without "Exact Match", a1 also finds A10, and its case does not matter.
    EXPECT_EQ(found(), 6);
    type("Beginning Vendor", "10002");
    EXPECT_EQ(found(), 5);
    // Drops A10, leaving four.
    tick("Exact Match");
    EXPECT_EQ(found(), 4);
    type("Description", "pump");
    EXPECT_EQ(found(), 3);
    choose("Application Type", "Invoice");
    EXPECT_EQ(found(), 2);
    type("Ending Transaction Date", "06012021");
    // The row left is dated June 1, the ending date itself, so the range includes its bound.
    EXPECT_EQ(found(), 1);
    // The conditions come in the order the filter declares them, not the order typed: the type was
    // chosen before the date yet stands last. The company is not listed.
    EXPECT_EQ(form.filter().conditionsText(), "Beginning Vendor: 10002; Invoice: A1; Description: pump; "
                                              "Ending Transaction Date: 06/01/2021; Application Type: Invoice");
    shot("report-request");

    // Clearing the page empties the filter's fields too, the company among them, and with nothing
    // filled in there is no expression at all.
    run([&] { form.page().clear(); });
    EXPECT_TRUE(form.filter().createExpr().isEmpty());
    press("Close");
}

}  // namespace
}  // namespace talvo
