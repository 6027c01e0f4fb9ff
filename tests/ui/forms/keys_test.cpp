// The keyboard as a bookkeeper uses it on the real screens: the letters that a form underlines are its own while it
// has the focus and no question stands over it, Enter presses the default button of a dialog wherever the focus
// stands, Escape leaves a form, and Tab follows the fields as the form shows them.
#include "books/mods/m_invoice_ap.h"
#include "catalogue/cust.h"
#include "catalogue/emp.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "support/payables.h"
#include "ui/app/main_window.h"
#include "ui/controls/captions.h"
#include "ui/screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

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

/// A dialog whose letters are those of Yes and No, whose New asks first.
class overlap_dialog : public frm_dialog {
public:
    overlap_dialog() : frm_dialog({.caption = "Overlap Dialog"})
    {
        addButton("New", [this] {
            ++asked;
            if (dialogs().ask("Start a new one?", Answer::No)) ++started;
        });
        addButton("Yearly", [] { ++yearly; });
    }

    static inline int asked = 0, started = 0, yearly = 0;
};
const FormClass<overlap_dialog> overlapDialog{"overlap_dialog"};

class Keys : public ScreenTest {
protected:
    Keys() { addEmployee("00001", {{emp::ename, "JOHN DOE"}, {emp::ehourrate, 10}, {emp::epayperiod, "W"}}); }

    /// "Alt+" and the letter that the button underlines.
    QString accessKey(const QString& button)
    {
        return QKeySequence::mnemonic(static_cast<QAbstractButton&>(widget(button)).text()).toString();
    }

    static bool isMenuOpen() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
    /// The title of the open menu, empty when none is.
    static QString openMenu()
    {
        const auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return popup ? plainCaption(popup->title()) : QString();
    }
    /// The pad that the menu bar has selected, while it has the keys; empty when it has not.
    static QString selectedPad()
    {
        const QMenuBar* bar = oApp().mainWindow().menuBar();
        const bool hasKeys = QApplication::focusWidget() == bar && bar->activeAction();
        return hasKeys ? plainCaption(bar->activeAction()->text()) : QString();
    }
    /// Whether the bar draws the pad as chosen, in the colour of a selection.
    static bool looksChosen(const QString& pad)
    {
        QMenuBar* bar = oApp().mainWindow().menuBar();
        const auto actions = bar->actions();
        const auto found =
            std::ranges::find(actions, pad, [](const QAction* each) { return plainCaption(each->text()); });
        if (found == actions.end()) return false;
        const QImage drawn = bar->grab(bar->actionGeometry(*found)).toImage();
        const QRgb selection = bar->palette().color(QPalette::Highlight).rgb();
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                if (drawn.pixel(x, y) == selection) return true;
            }
        }
        return false;
    }
    /// Answers what an empty file says as it opens: nothing is to be added now.
    void passEmptyFile()
    {
        expectMessage("No records found.");
        expectMessage("Input data now?", No);
    }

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

// An Alt+letter that nothing underlines types nothing into the field that has the focus, in a dialog as on a form of
// the desk, where the letter went into the field in place of what it held.
TEST_F(Keys, AnAltLetterThatNothingTakesTypesNothing)
{
    run([] { oTaskManager().loadForm("enter_dialog", FormType::Modal); });
    for (const char* field : {"Description", "Memo"}) {
        SCOPED_TRACE(field);
        focus(field);
        typeText("PUMP");
        key("Alt+Z, Alt+Shift+Q");
        EXPECT_EQ(text(field), "PUMP");
    }
    press("Cancel");

    openHours();
    key(accessKey("Pay"));
    focus("Regular Hrs");
    typeText("40");
    key("Alt+Z");
    EXPECT_EQ(text("Regular Hrs"), "40");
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

// The Bank form underlines "a" and Land "i", which are Add-Ons' and Financials' too. F10 or Alt alone selects the menu
// bar's first pad all the same; there the arrows move and the pads' letters open them, and Escape gives the form back
// the field it had.
TEST_F(Keys, F10AndALoneAltSelectTheMenuBarWhateverTheFormUnderlines)
{
    for (const QString entry : {"Bank > Edit", "File Maintenance > Land Management"}) {
        for (const QString select : {"F10", "Alt"}) {
            SCOPED_TRACE((entry + " " + select).toStdString());
            menu(entry);
            passEmptyFile();
            const QString form = caption();
            const QString field = focused();
            ASSERT_FALSE(field.isEmpty());

            key(select);
            EXPECT_EQ(selectedPad(), "File");
            EXPECT_TRUE(looksChosen("File"));
            EXPECT_FALSE(isMenuOpen());
            key("Right, Right");
            EXPECT_EQ(selectedPad(), "Transactions");
            EXPECT_TRUE(looksChosen("Transactions"));
            EXPECT_FALSE(looksChosen("File"));
            key("Esc");
            EXPECT_EQ(selectedPad(), "");
            EXPECT_EQ(focused(), field);

            key(select + ", " + select);  // The second gives the keys back.
            EXPECT_EQ(selectedPad(), "");
            EXPECT_EQ(focused(), field);

            key(select);
            key("A");
            EXPECT_EQ(openMenu(), "Add-Ons");
            key("Esc");
            EXPECT_EQ(selectedPad(), "Add-Ons");
            key("Esc");
            EXPECT_EQ(focused(), field);
            EXPECT_EQ(caption(), form);
            closeWindow();
        }
    }
    // With no form open, as the bar does by itself.
    for (const QString select : {"F10", "Alt"}) {
        key(select);
        EXPECT_EQ(selectedPad(), "File");
        key("Esc");
        EXPECT_EQ(selectedPad(), "");
    }
}

// A pad opened by its own letter, and another opened from the bar by its letter, and Escape back out: the form has its
// field back, and with it its letters, where the bar kept the keys that the form's letters then opened pads with.
TEST_F(Keys, TheFormHasItsLettersBackAfterPadsOpenedByTheirLetters)
{
    openHours();
    const QString pay = accessKey("Pay");
    ASSERT_EQ(pay, "Alt+A");
    const QString field = focused();
    key("Alt+Y");
    EXPECT_EQ(openMenu(), "Payroll");
    key("Esc");
    EXPECT_EQ(selectedPad(), "Payroll");
    key("Alt+A");
    EXPECT_EQ(openMenu(), "Add-Ons");
    key("Esc, Esc");
    EXPECT_EQ(selectedPad(), "");
    EXPECT_FALSE(isMenuOpen());
    EXPECT_EQ(focused(), field);
    key(pay);
    EXPECT_FALSE(isMenuOpen());
    EXPECT_TRUE(isEnabled("Regular Hrs"));
    press("Cancel");
    press("Close");
}

// Find New Directory by its letter, with the focus in the list of earlier folders, to which it comes back when the
// chooser closes: the folder chosen stays chosen, and OK turns to it. The list takes an entry only when one is picked.
TEST_F(Keys, TheFolderFoundByItsLetterIsTheOneThatOkTurnsTo)
{
    const QString other = programPath() + "/Other/";
    QDir().mkpath(other);
    for (const QFileInfo& file : QDir(dataPath()).entryInfoList(QDir::Files)) {
        ASSERT_TRUE(QFile::copy(file.filePath(), other + file.fileName()));
    }
    const QString shown = "Company(s) in Directory - ";
    menu("Tools > Change Data Directory");
    EXPECT_EQ(focused(), "Companies");
    focus("Previous Directories");
    key("Alt+F");
    chooseFile(other);
    EXPECT_TRUE(screenText().contains(shown + other));
    EXPECT_EQ(focused(), "Companies");
    key("Shift+Tab, Shift+Tab");
    EXPECT_EQ(focused(), "Previous Directories");
    EXPECT_TRUE(screenText().contains(shown + other));
    key("Enter");
    expectMessage("Data Directory has been changed to " + other);
    EXPECT_EQ(oApp().cDataDirectory(), other);

    // Back by the list, whose second entry is now the first books.
    menu("Tools > Change Data Directory");
    EXPECT_TRUE(screenText().contains(shown + other));
    focus("Previous Directories");
    key("Down");
    EXPECT_TRUE(screenText().contains(shown + dataPath() + "/"));
    key("Enter");
    expectMessage("Data Directory has been changed to " + dataPath() + "/");
}

// An empty file opens with its messages; once they are answered, the first Alt+N is the form's New.
TEST_F(Keys, TheFirstLetterAfterTheMessagesAFormOpensWithIsTheForms)
{
    menu("File Maintenance > Unit/Well");
    passEmptyFile();
    key("Alt+N");
    EXPECT_EQ(focused(), "*Company");
    typeText("01\nwell0001\nFirst Well\n");
    key("Alt+S");
    press("Cancel");  // Auto Add: nothing copied.
    EXPECT_EQ(session.locate(unit::table, unit::number == "WELL0001").value()[unit::name], "First Well");
    closeWindow();

    menu("File Maintenance > Owner/Customer File");
    passEmptyFile();
    key("Alt+N");
    EXPECT_EQ(focused(), "*Company");
    press("Cancel");

    // Until the window system hands the program the focus back after a message, a key comes to the field that had it
    // in its window, as it does here, and that field's form has the letter.
    bool added = false;
    run([&] {
        QWidget* field = QApplication::focusWidget();
        frm* form = nullptr;
        for (QWidget* at = field; at && !form; at = at->parentWidget()) form = dynamic_cast<frm*>(at);
        QApplication::setActiveWindow(nullptr);
        for (const QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress}) {
            QKeyEvent alt(type, Qt::Key_N, Qt::AltModifier, "n");
            QApplication::sendEvent(field, &alt);
        }
        added = form && form->bAddMode;
    });
    EXPECT_TRUE(added);
}

// Ctrl+F4 closes the form in front, these as every other, one after the other; one that holds unsaved work asks first.
TEST_F(Keys, CtrlF4ClosesTheQuickChecksRefundPrepayAndTheChart)
{
    const QStringList entries{"Transactions > Quick Checks", "Transactions > Refund Prepay", "A/P > A/P Quick Checks",
                              "File Maintenance > Company Chart of Accounts"};
    QStringList forms;
    for (const QString& entry : entries) {
        menu(entry);
        forms.prepend(caption());
    }
    for (const QString& form : forms) {
        SCOPED_TRACE(form.toStdString());
        ASSERT_EQ(caption(), form);
        key("Ctrl+F4");
        EXPECT_FALSE(isOpen(form));
    }

    menu("Transactions > Quick Checks");
    type("Company Number", "01");
    type("G/L Account", "76110");
    type("Amount", "12.50");
    press("Add Line");
    key("Ctrl+F4");
    expectMessage("This Invoice has not been saved.", No);
    EXPECT_EQ(caption(), "Quick Checks");
    key("Ctrl+F4");
    expectMessage("This Invoice has not been saved.", Yes);
    EXPECT_FALSE(isOpen("Quick Checks"));

    menu("File Maintenance > Company Chart of Accounts");
    doubleClickRow(0);  // Edits the account.
    key("Ctrl+F4");
    expectMessage("Form cannot be closed until you \"Save\" or \"Cancel\" the current edit.");
    EXPECT_EQ(caption(), "GL Chart of Accounts");
    press("Cancel");
    key("Ctrl+F4");
    EXPECT_FALSE(isOpen("GL Chart of Accounts"));
}

// A question that a modal form asks has every key while it waits: its letters answer it, and the form's own letters,
// the same ones, do nothing behind it.
TEST_F(Keys, AQuestionOverAModalFormOwnsItsKeys)
{
    run([] { oTaskManager().loadForm("overlap_dialog", FormType::Modal); });
    ASSERT_EQ(accessKey("New"), "Alt+N");
    ASSERT_EQ(accessKey("Yearly"), "Alt+Y");
    key("Alt+N");
    keyInMessage("Start a new one?", "Alt+N");
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(overlap_dialog::asked, 1);
    EXPECT_EQ(overlap_dialog::started, 0);

    key("Alt+N");
    keyInMessage("Start a new one?", "Alt+Z, Alt+Y");
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(overlap_dialog::asked, 2);
    EXPECT_EQ(overlap_dialog::started, 1);
    EXPECT_EQ(overlap_dialog::yearly, 0);

    // Its first letter after the question is its own.
    key("Alt+Y");
    EXPECT_EQ(overlap_dialog::yearly, 1);
    press("Cancel");
}

// A dialog of the form closed by Escape, as one closed by OK, leaves the form its letters: the next letter after
// another one is still the form's, not a menu's.
TEST_F(Keys, AfterADialogClosedByEscapeTheFormsLettersAreItsOwn)
{
    addVendor("00042", {{vendor::name, "Prairie Pump & Supply"}});
    InvoiceAP bills{session};
    postInvoice(bills, 1000, {.docnum = "77"});
    menu("A/P > Make Payment or JE");
    type("Company", "01");
    type("Vendor", "00042");
    press("Get Data");
    const QString form = caption();
    const QString pay = accessKey("Make Payment");
    ASSERT_EQ(pay, "Alt+M");  // File Maintenance's too.
    for (const QString& between : {accessKey("Next"), accessKey("Prior")}) {
        SCOPED_TRACE(between.toStdString());
        quickKey(pay);
        ASSERT_EQ(caption(), "Apply Payment");
        key("Esc");
        EXPECT_EQ(caption(), form);
        key(between);
        key(pay);
        EXPECT_FALSE(isMenuOpen());
        EXPECT_EQ(caption(), "Apply Payment");
        key("Esc");
    }
}

// Tab goes on from Cash Account to the check, in each of the forms that write one on the spot: to its payee where it
// is typed, to its number where the vendor above has named him. The printer and the posting beside come after the
// check.
TEST_F(Keys, TabFromTheCashAccountGoesOnToTheCheck)
{
    struct Case {
        QString entry;
        QStringList after;
    };
    const QStringList face{"Pay to the Order of", "Address", "Address 2", "City, State, Zip",
                           "Check Number",        "Memo",    "Date"};
    for (const auto& [entry, after] :
         {Case{"Transactions > Quick Checks", face + QStringList{"Laser", "Single Unit", "G/L Account"}},
          Case{"Transactions > Refund Prepay",
               {"Pay to the Order of", "Check Number", "Memo", "Date", "Laser", "G/L Account"}},
          Case{"A/P > A/P Quick Checks",
               {"Check Number", "Memo", "Laser", "Single Unit", "Invoice Date", "Transaction Date", "G/L Account"}}}) {
        SCOPED_TRACE(entry.toStdString());
        menu(entry);
        type("Company Number", "01");
        type("Cash Account", "10100");
        QStringList reached{focused()};
        for (qsizetype n = 1; n < after.size(); ++n) {
            key("Tab");
            reached << focused();
        }
        EXPECT_EQ(reached, after);
        closeWindow();
    }

    // What is typed after that Tab is the payee's, and shows where it is typed.
    menu("Transactions > Quick Checks");
    type("Company Number", "01");
    type("Cash Account", "10100");
    typeText("Prairie Pump & Supply");
    key("Tab");
    typeText("Box 12");
    key("Tab");
    EXPECT_EQ(text("Pay to the Order of"), "Prairie Pump & Supply");
    EXPECT_EQ(text("Address"), "Box 12");
    EXPECT_EQ(focused(), "Address 2");
    closeWindow();
}

// Escape in a master file cancels the record being edited, keeping what is stored, and then closes the form, as in
// the other forms.
TEST_F(Keys, EscapeCancelsTheEditOfAMasterFileAndThenClosesIt)
{
    addVendor("00042", {{vendor::name, "Prairie Pump & Supply"}});
    for (const QString entry : {"Vendor", "Employee"}) {
        SCOPED_TRACE(entry.toStdString());
        menu("File Maintenance > " + entry);
        const QString form = caption();
        key("Esc");
        EXPECT_FALSE(isOpen(form));
    }

    menu("File Maintenance > Vendor");
    press("Edit");
    type("Vendor Name", "Someone Else");
    key("Esc");
    EXPECT_EQ(caption(), "Vendors");
    EXPECT_FALSE(isEnabled("Save"));
    EXPECT_EQ(rows(vendor::table)[0][vendor::name], "Prairie Pump & Supply");
    key("Esc");
    EXPECT_FALSE(isOpen("Vendors"));
}

// Escape leaves Enter Hours as its Close does: at once while nothing is unsaved, and after asking, No by default, once
// a line's tax has been worked out.
TEST_F(Keys, EscapeLeavesEnterHoursAskingFirstForAnUnsavedLine)
{
    const QString form = "Payroll - Enter Hours";
    openHours();
    ASSERT_EQ(caption(), form);
    key("Esc");
    EXPECT_FALSE(isOpen(form));

    openHours();
    key(accessKey("Pay"));
    type("Regular Hrs", "40");
    key(accessKey("Calculate Tax"));
    key("Esc");
    keyInMessage("Hours and Pay have not been saved.", "Enter");
    EXPECT_EQ(caption(), form);
    key("Esc");
    expectMessage("Hours and Pay have not been saved.", Yes);
    EXPECT_FALSE(isOpen(form));
}

}  // namespace
}  // namespace talvo
