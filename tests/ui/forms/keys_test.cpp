// The keyboard as a bookkeeper uses it on the real screens: the letters that a form underlines are its own while it
// has the focus, and Enter presses the default button of a dialog wherever the focus stands.
#include "catalogue/cust.h"
#include "catalogue/emp.h"
#include "catalogue/tran.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "ui/screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>

namespace talvo {
namespace {

constexpr Column<Decimal> payment{"payment", 9, 2};

/// A dialog with a field of each kind, whose OK counts how often it was pressed.
class enter_dialog : public frm_dialog {
public:
    enter_dialog() : frm_dialog({.caption = "Enter Dialog"})
    {
        oRecord = Record(tran::table.schema());
        lines_.editable<txtnumeric>("Payment", payment);
        Cursor rows(Schema{payment});
        rows.append().set(payment, 10);
        rows.append().set(payment, 20);
        lines_.setRows(rows);
    }

    static inline int oks = 0;

private:
    bool onOk() override
    {
        ++oks;
        return false;
    }

    lookup::company& company_ = body().add<lookup::company>();
    txt& description_ = body().add<txt>("Description", tran::desc);
    date_calendar& date_ = body().add<date_calendar>("Invoice Date");
    chk& notes_ = body().add<chk>("Include Notes");
    opt& order_ = body().add<opt>("Order").options({"By Number", "By Name"});
    edt& memo_ = body().add<edt>("Memo", 2);
    Grid& lines_ = body().grid("Lines");
};
const FormClass<enter_dialog> enterDialog{"enter_dialog"};

class Keys : public ScreenTest {
protected:
    Keys() { addEmployee("00001", {{emp::ename, "JOHN DOE"}, {emp::ehourrate, 10}, {emp::epayperiod, "W"}}); }

    /// "Alt+" and the letter that the button underlines.
    QString accessKey(const QString& button)
    {
        return QKeySequence::mnemonic(static_cast<QAbstractButton&>(widget(button)).text()).toString();
    }

    static bool isMenuOpen() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

    void openHours()
    {
        menu("Payroll > Enter Hours");
        type("Company", "01");
        press("OK");
    }
};

// The menu bar has the letters of Pay, Last and First too: A for Add-Ons, L for Tools and F for File.
TEST_F(Keys, AFormsOwnLettersReachItsButtonsAlsoAfterItsButtonsWereUsed)
{
    addEmployee("00002", {{emp::ename, "MARY ROE"}, {emp::ehourrate, 12}, {emp::epayperiod, "W"}});
    openHours();
    EXPECT_TRUE(screenText().contains("JOHN DOE"));
    key(accessKey("Pay"));
    EXPECT_FALSE(isMenuOpen());
    EXPECT_TRUE(isEnabled("Regular Hrs"));
    type("Regular Hrs", "40");
    key(accessKey("Calculate Tax"));
    key(accessKey("Save"));
    EXPECT_FALSE(isEnabled("Regular Hrs"));

    key("Alt+L");
    EXPECT_FALSE(isMenuOpen());
    EXPECT_TRUE(screenText().contains("MARY ROE"));
    key("Alt+F");
    EXPECT_FALSE(isMenuOpen());
    EXPECT_TRUE(screenText().contains("JOHN DOE"));
    press("Close");

    // Where no form has the focus, the menu bar has its letters.
    key("Alt+L");
    EXPECT_TRUE(isMenuOpen());
    key("Esc");
}

// At the first record Prior is disabled, and its letter does nothing: the A/P pad, which has P too, stays shut, and
// the next Enter opens nothing of it.
TEST_F(Keys, TheLetterOfADisabledButtonIsStillTheForms)
{
    addVendor("00042", {{vendor::name, "Prairie Pump & Supply"}});
    addVendor("00043", {{vendor::name, "Mesa Pumping"}});
    menu("File Maintenance > Vendor");
    page("View/Edit");
    ASSERT_FALSE(isEnabled("Prior"));
    ASSERT_EQ(accessKey("Prior"), "Alt+P");
    key("Alt+P");
    EXPECT_FALSE(isMenuOpen());
    key("Enter");
    EXPECT_EQ(caption(), "Vendors");
    EXPECT_FALSE(isOpen("Add A/P Invoice"));
}

// Wherever the focus stands in a dialog, Enter presses OK; but not where Enter has a meaning of its own.
TEST_F(Keys, EnterPressesTheDefaultButtonOfADialogWhereverTheFocusStands)
{
    run([] { oTaskManager().loadForm("enter_dialog", FormType::Modal); });
    type("Company", "01");
    enter_dialog::oks = 0;
    int pressed = 0;
    for (const char* field : {"Company", "Description", "Invoice Date", "Include Notes", "By Name", "OK"}) {
        SCOPED_TRACE(field);
        focus(field);
        key("Enter");
        EXPECT_EQ(enter_dialog::oks, ++pressed);
        EXPECT_EQ(caption(), "Enter Dialog");
    }

    focus("Memo");
    typeText("first\nsecond");
    EXPECT_EQ(text("Memo"), "first\nsecond");
    focus("Company");
    key("F4, Enter");  // Takes the company from the open list.
    EXPECT_EQ(text("Company"), "01");
    clickCell(1, "Payment");
    typeText("25\n");  // Stores the cell and moves on.
    EXPECT_EQ(cell(1, "Payment"), "25.00");
    EXPECT_EQ(enter_dialog::oks, pressed);
    press("Cancel");
}

// Straight after it opens, the focus on its first choice.
TEST_F(Keys, EnterPrintsTheOwnerListingFromItsConditions)
{
    addOwner("10001", {{cust::name, "Ada Reyes"}});
    menu("File Maintenance > Owner/Customer File");
    press("Print");
    const QString conditions = caption();
    key("Enter");
    EXPECT_NE(caption(), conditions);
    EXPECT_EQ(caption(), "Print");
    key("Esc");
}

}  // namespace
}  // namespace talvo
