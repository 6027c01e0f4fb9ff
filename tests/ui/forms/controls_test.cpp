/*
 * Tests the form controls as a user works them, by typing, keys, clicks and answers to messages,
 * mainly on a made-up form with many kinds of control. `ControlsTest` adds vendors to the starter
 * books and opens the form through the task manager; the tests then compare what the window shows
 * with what the form's record and controls hold. Changes that a test makes to an open form without
 * keyboard or mouse go through `run`. Messages have to be expected in the order in which they come
 * up.
 */
#include "catalogue/frmstate.h"
#include "catalogue/install.h"
#include "catalogue/tran.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "screen_support/screen_test.h"
#include "tools/driver/sight.h"
#include "ui/app/user_manager.h"
#include "ui/controls/calculator.h"
#include "ui/controls/captions.h"
#include "ui/forms/getchecknumber.h"
#include "ui/screen.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace talvo {
namespace {

// Belongs to no table and holds only the ticks of the grid, so the schema of the grid's rows has
// to name it too.
constexpr Column<bool> chosen{"chosen"};

/// A form with one of everything.
class every_control : public frm_data {
public:
    // The members below are initialised before this body runs, in the order of their declaration:
    // the sections, the fields of `Invoice`, then the grid. Moving a member can therefore move its
    // control on the form and in the tab order.
    every_control() : frm_data({.caption = "Every Control", .saveState = true})
    {
        // Fields bound to a column of `tran` write into this record, which is where the tests look
        // for the key of the vendor.
        oRecord = Record(tran::table.schema());
        lines.check("Pay", chosen);
        lines.column("Invoice", tran::docnum);
        lines.column("Description", tran::desc);
        lines.column("Due Date", tran::due_date);
        lines.editable<txtnumeric>("Payment", tran::gltranamt).canBeNegative(false);
        lines.setVisibleRows(5);
        Cursor rows(Schema{chosen, tran::docnum, tran::desc, tran::due_date, tran::gltranamt});
        // The invoices come unsorted, which the sorting test relies on. 1,250.50, 20.00 and 300.00
        // make the total of 1,570.50 set below.
        for (const auto& [number, due] : {std::pair{"B7", 1250.5_d}, {"A1", 20.00_d}, {"B2", 300.00_d}}) {
            rows.append().set(tran::docnum, number).set(tran::desc, "Pumping").set(tran::gltranamt, due);
        }
        lines.setRows(rows);
        body().totals().amount("Invoice Total").set_value(1570.5_d);

        party.add<txtzip>("Zip Code");
        party.beside().add<cbostate>("State");
        party.add<txtphone>("Phone");
        party.add<txt1char>("Side", "C D");
        party.beside().add<txtpercent>("Interest");
        party.add<opt>("Report Type").options({"Detail", "Summary"}, Qt::Horizontal);
        party.add<invoice_type>();
        party.add<edt>("Notes", 2);
        party.add<chk>("Print Register on Close").remembered();
        // Nothing is stored: the button only counts the times that the form passed its checks, so
        // a refused save leaves `saves` at 0.
        addButton("Save & New", [this] { saves += canBeSaved(); });
        addCloseButton();
    }

    Panel& top = body().row();
    Panel& invoice = top.section("Invoice");
    Panel& party = top.section("Other");
    lookup::company& company = invoice.add<lookup::company>().remembered();
    lookup::vendor& vendor = invoice.add<lookup::vendor>("Vendor", tran::reference).onChange([this] { ++changes; });
    txt& description = invoice.add<txt>("Description", tran::desc);
    date_calendar& date = invoice.add<date_calendar>("Invoice &Date").flagged().remembered();
    cntcalculator& amount = invoice.add<cntcalculator>("Amount", "99999.99");
    lookup::gl& account = invoice.add<lookup::gl>().optional().between("70000", "79999");
    status& level = invoice.add<status>();
    Grid& lines = body().grid("Lines");
    int changes = 0;
    int saves = 0;
};
// Ties the name to the class, so that the task manager can make the form when it is asked for that
// name.
const FormClass<every_control> everyControl{"every_control"};

class ControlsTest : public ScreenTest {
protected:
    void SetUp() override
    {
        // Two numbers begin with 1, and two vendors share a name, so completion by number and by
        // name both have a choice to make.
        addVendor("10001", {{vendor::name, "Acme Supply"}, {vendor::gl, "74100"}});
        addVendor("10002", {{vendor::name, "Basin Tools"}});
        addVendor("20001", {{vendor::name, "Basin Tools"}});
    }

    void open()
    {
        run([] { oTaskManager().loadForm("every_control", FormType::Modeless); });
    }
    // The lookups search within a company, so it is entered first; the focus is then on `Vendor`,
    // where the tests go on typing.
    every_control& openOnCompany()
    {
        open();
        type("Company", "01");
        return form();
    }
    // Needs the form to be open. Tests that close and reopen it call this again instead of keeping
    // the reference.
    static every_control& form() { return static_cast<every_control&>(*oTaskManager().find("every_control")); }
};

TEST_F(ControlsTest, ALookupCompletesWhatIsTypedAndWritesItsKey)
{
    every_control& form = openOnCompany();
    EXPECT_EQ(focused(), "Vendor");
    typeText("1");
    EXPECT_EQ(text("Vendor"), "10001");
    EXPECT_EQ(form.vendor[vendor::gl], "74100");
    // The completed part gives way to further typing: `1` showed 10001, and `0002` after it makes
    // 10002.
    typeText("0002\n");
    EXPECT_EQ(form.oRecord[tran::reference], "10002");
    EXPECT_EQ(form.vendor.get_caption(), "Basin Tools");
    // Passing through 10001 on the way counts as no change; only the finished entry does.
    EXPECT_EQ(form.changes, 1);
    EXPECT_EQ(focused(), "Description");
    shot("every-control");

    focus("Vendor");
    key("F4");
    shot("lookup-list");
    // The list opens on the present vendor, 10002, so one step down is 20001.
    key("Down, Enter");
    EXPECT_EQ(form.oRecord[tran::reference], "20001");
}

TEST_F(ControlsTest, AnEntryThatMatchesNoRowNeverKeepsTheFormerKey)
{
    every_control& form = openOnCompany();
    type("Vendor", "10001");
    focus("Vendor");
    // Takes off the last digit and leaves 1000, which no vendor has. The key must go at once,
    // before the field is even left.
    key("End, Backspace");
    EXPECT_EQ(form.oRecord[tran::reference], "");
    key("Tab");
    expectMessage("Vendor not found.");
    EXPECT_EQ(focused(), "Vendor");

    // The field's own check answers first, with a single message, and the save is not reached.
    press("Save & New");
    expectMessage("Vendor not found.");
    // The up arrow leaves it unchecked, but not past a save.
    key("Up");
    press("Save & New");
    expectMessage("Vendor not found.");
    expectMessage("Form cannot be saved with Invalid Data.");
    EXPECT_EQ(form.saves, 0);

    // Closing does not ask for a valid entry, although the wrong vendor is still there.
    press("Close");
    EXPECT_FALSE(isOpen("Every Control"));
}

TEST_F(ControlsTest, EntryByNameKeepsTheChosenOneOfTwoNamesakes)
{
    run([] { oUserManager().setKeyFieldInputBy(KeyField::Vendor, {.byName = true}); });
    every_control& form = openOnCompany();
    typeText("ba");
    EXPECT_EQ(text("Vendor"), "Basin Tools");
    // When entry is by name, the caption shows the number instead. Both namesakes match `ba`, and
    // the first one is taken.
    EXPECT_EQ(form.vendor.get_caption(), "10002");
    // Both vendors show the same text, so leaving the field must not look the name up again: that
    // would bring back 10002.
    key("F4, Down, Enter, Tab");
    EXPECT_EQ(form.vendor.get_validvalue(), "20001");
}

TEST_F(ControlsTest, LookupsKeepToTheirCompanyAndRange)
{
    addCompany("02");
    every_control& form = openOnCompany();
    // A number outside the range is refused for that alone; 79998 lies within it and fails only
    // because there is no such account.
    type("G/L Number", "10100");
    expectMessage("G/L Number must be between 70000 and 79999");
    type("G/L Number", "79998");
    expectMessage("G/L Account not found.");
    type("G/L Number", "74100");
    type("Vendor", "10001");
    type("Company", "00");
    expectMessage("Cannot use Company 00.");
    // The vendor was found in company 01, so its key must not survive the change to 02.
    type("Company", "02");
    EXPECT_EQ(form.oRecord[tran::reference], "");
    press("Save & New");
    expectMessage("Vendor not found.");
    EXPECT_EQ(form.saves, 0);
}

TEST_F(ControlsTest, FieldsTakeOnlyWhatTheBooksCanHold)
{
    open();
    // What does not fit is dropped, not rounded: the amount has five places before the point and
    // two after it, so 1234567.891 leaves 12,345.89. Of the foreign letters the ñ stays and the Ж
    // goes. In a date, letters are commands: `h` leads from February 10, 2020 to the end of that
    // month, and `t` gives `today`, July 15, 2021, which `+` moves on by a day and `r` to the end
    // of the year.
    const struct {
        QString label, typed, shown;
    } cases[] = {
        {"Description", QString(60, 'x'), QString(tran::desc.width, 'x')},
        {"Description", "Peña Ж1", "Peña 1"},
        {"Amount", "1234567.891", "12,345.89"},
        {"Amount", "$1,2x00", "1,200.00"},
        {"Interest", ".12505", "0.1250"},
        {"Zip Code", "79701a1234", "79701-1234"},
        {"Phone", "2145551234", "(214)555-1234"},
        {"Phone", "(214)5", "(214)5"},
        {"State", "t", "TN"},
        {"State", "tx", "TX"},
        {"Side", "c", "C"},
        {"Invoice Date", "02102020", "02/10/2020"},
        {"Invoice Date", "3/5/21", "03/05/2021"},
        {"Invoice Date", "02/10/2020h", "02/29/2020"},
        {"Invoice Date", "t+", "07/16/2021"},
        {"Invoice Date", "tr", "12/31/2021"},
    };
    for (const auto& [label, typed, shown] : cases) {
        type(label, typed);
        EXPECT_EQ(text(label), shown) << typed.toStdString();
    }
}

TEST_F(ControlsTest, ARefusedEntrySaysWhyAndKeepsTheFocus)
{
    open();
    press("Save & New");
    // However short the field's name, the box is wide enough for its whole title.
    const QWidget& box = *sight::frontWindow();
    QFont bold = box.font();
    bold.setBold(true);
    EXPECT_EQ(box.windowTitle(), "Field Required");
    EXPECT_GT(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 100);
    expectMessage("Company");
    expectMessage("Form cannot be saved with Invalid Data.");

    // The message is built from the `C D` that the field was given, with the space named as Blank.
    type("Side", "x");
    expectMessage("Only (C/Blank/D) can be entered.");
    type("Side", "D");
    type("Amount", "-5");
    expectMessage("Value cannot be negative.");
    EXPECT_EQ(focused(), "Amount");
    type("Amount", "5");
    type("Invoice Date", "02302021");
    expectMessage("Invalid date.");
    // February 30 does not exist, so the field shows its earlier date again.
    EXPECT_EQ(text("Invoice Date"), "07/15/2021");

    // June 30, 2020 lies outside both the year and the month of `today`, so both questions come
    // up. The No to the first is enough to keep the focus in the field, though the second gets a
    // Yes.
    oApp().flagYear = oApp().flagMonth = true;
    type("Invoice Date", "06302020");
    expectMessage("Year failure.", No);
    expectMessage("Month failure.", Yes);
    EXPECT_EQ(focused(), "Invoice Date");
}

TEST_F(ControlsTest, TheCalendarAndTheCalculatorFillTheirFields)
{
    open();
    focus("Invoice Date");
    key("F4");
    shot("calendar");
    key("Right, Enter");
    EXPECT_EQ(text("Invoice Date"), "07/16/2021");

    focus("Amount");
    key("F4");
    typeText("2+3+4.5=");
    shot("calculator");
    key("Enter");
    EXPECT_EQ(form().amount.get_value(), 9.5_d);
}

TEST(Calculator, WorksKeyByKey)
{
    // `5+3===` ends at 24, three times the 8 of the first sum, and not at the 14 that adding 3
    // again would give. In `2+*3=` the later operator replaces the earlier one. A digit after `=`
    // starts afresh, so `2+3=7*2=` is 14. Division by zero and a result that is too long both show
    // 0. `.1+.2=` has to be 0.3 exactly, which binary fractions would miss.
    const std::pair<QString, QString> cases[] = {
        {"2+3+4=", "9."},         {"5+===", "20."},    {"5+3===", "24."}, {"2+*3=", "6."},
        {"1/0=", "0."},           {"12.5B", "12."},    {"12BB", "0."},    {"5SB", "0."},
        {"1/3=", "0.3333333333"}, {"2+3=7*2=", "14."}, {".1+.2=", "0.3"}, {"9999999999999*10=", "0."},
    };
    for (const auto& [keys, display] : cases) {
        ccalculator calculator;
        for (const QChar key : keys) calculator.processKeys(key);
        EXPECT_EQ(calculator.display(), display) << keys.toStdString();
    }
}

TEST_F(ControlsTest, TheStatusListNamesLevelsByAccountAndKeepsTheUsersChoice)
{
    change(install::table, {{install::revdesc[2], "After Pay"}});
    open();
    status& level = form().level;
    // The account decides where the names come from: with 30100, level 2 is called by the
    // `revdesc[2]` set above.
    run([&] { level.set_gl("30100"), level.set_status(2, "WELL1"); });
    EXPECT_EQ(level.shownText(), "2  After Pay");
    choose("Status", "4");
    // The same call as before, for the same unit, must not undo the 4 that the user chose.
    run([&] { level.set_status(2, "WELL1"); });
    EXPECT_EQ(level.get_value(), 4);
    // A level of -1 overrides even the user's choice: the value becomes 0 and the list is
    // disabled.
    run([&] { level.set_status(-1, ""); });
    EXPECT_EQ(level.get_value(), 0);
    EXPECT_FALSE(isEnabled("Status"));
}

TEST_F(ControlsTest, AGridSortsFindsTicksAndEdits)
{
    open();
    clickTitle("Invoice");
    EXPECT_EQ(column("Invoice"), QStringList({"A1", "B2", "B7"}));
    // The second click turns the order round to B7, B2, A1, on which the row numbers below rest.
    clickTitle("Invoice");
    clickCell(0, "Invoice");
    typeText("a");
    EXPECT_EQ(currentRow(), 2);
    // Letters typed one after the other make one search: `a` found A1, but now `ab` is looked for,
    // and no invoice begins with that.
    typeText("b");
    expectMessage("Value not found");
    key("Home, Space");
    EXPECT_TRUE(form().lines.rows()[0][chosen]);
    EXPECT_EQ(cell(0, "Payment"), "1,250.50");

    clickCell(0, "Payment");
    typeText("-1\n");
    expectMessage("Value cannot be negative.");
    shot("cell-editor");
    // Enter keeps an entry and opens the cell below, so 75 and 12.5 go into the first two rows.
    // Esc drops the 9, and the third row keeps its 20.00.
    typeText("75\n12.5\n9");
    key("Esc");
    EXPECT_EQ(column("Payment"), QStringList({"75.00", "12.50", "20.00"}));

    // A click elsewhere keeps what was typed, in the row that it was typed for.
    typeText("8");
    clickCell(0, "Invoice");
    EXPECT_EQ(column("Payment"), QStringList({"75.00", "12.50", "8.00"}));
}

TEST_F(ControlsTest, ChoicesAndSizeComeBackForThisWorkstationOnly)
{
    openOnCompany();
    type("Invoice Date", "01312021");
    tick("Print Register on Close");
    run([] { form().get_controlsState(), form().frame()->resize(1000, 600); });
    press("Close");
    open();
    // The company, the date and the tick are back because their controls are `remembered`.
    EXPECT_EQ(form().cCompany, "01");
    EXPECT_EQ(text("Invoice Date"), "01/31/2021");
    EXPECT_TRUE(isTicked("Print Register on Close"));
    EXPECT_EQ(form().frame()->width(), 1000);

    press("Close");
    // The state is kept under the computer's name, so handing the rows to DESK2 leaves DESK1 with
    // none.
    change(frmstate::table, {{frmstate::computer, "DESK2"}});
    open();
    EXPECT_EQ(text("Company"), "");
}

TEST_F(ControlsTest, AFormGrowsRatherThanCutItsFieldsWhenItsNamesGetLonger)
{
    open();
    // The name is shown beside its field, so a longer one needs more width than the form was
    // opened with.
    run([] {
        form().company.set_caption("Mesquite Draw Operating Company of West Texas and Southeastern New Mexico");
    });
    EXPECT_EQ(sight::clipped(*sight::frontWindow()), QStringList());
    EXPECT_GE(form().frame()->width(), form().frame()->minimumSizeHint().width());
}

TEST_F(ControlsTest, OnlyTheFieldShowsItsFocusNeverItsButton)
{
    // The button is not told when the field loses the focus, so a frame drawn for it would stay behind. The focus is
    // moved by a key, as the frame is drawn only then.
    openOnCompany();
    focus("Description");
    key("Shift+Tab");
    // The button need not be a child of the field itself, so the search climbs to the nearest
    // parent that holds one. It takes a field that has a button.
    const auto buttonOf = [](const QString& name) {
        QWidget* field = sight::named(*sight::frontWindow(), name).front();
        while (!field->findChild<QToolButton*>()) field = field->parentWidget();
        return field->findChild<QToolButton*>()->grab().toImage();
    };
    // Without the focus on `Vendor` the comparison would prove nothing: `G/L Number` is the one
    // that does not have it.
    ASSERT_TRUE(sight::named(*sight::frontWindow(), "Vendor").front()->hasFocus());
    EXPECT_EQ(buttonOf("Vendor"), buttonOf("G/L Number"));
}

TEST_F(ControlsTest, AGridsTextsFiguresAndTitlesStandClearOfTheirBorders)
{
    open();
    std::pair<int, int> text;
    std::pair<int, int> figure;
    std::pair<int, int> textTitle;
    std::pair<int, int> figureTitle;
    run([&] {
        const Grid& grid = form().lines;
        // How far the ink within `box` of `widget` stands from the box's left and from its right edge.
        const auto clearance = [](QWidget& widget, const QRect& box) {
            const QImage image = widget.grab().toImage();
            // The picture counts device pixels and the widget logical ones: at a ratio of 2, ink
            // 10 pixels from the edge gives 5.
            const qreal ratio = image.devicePixelRatio();
            const QRect area(box.topLeft() * ratio, box.size() * ratio);
            // The limits start crossed, so that the first dark pixel sets both.
            int first = area.right();
            int last = area.left();
            for (int x = area.left(); x <= area.right(); ++x) {
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    // Only what is darker than middle grey counts as ink, which leaves out pale
                    // lines and the soft edges of letters.
                    if (qGray(image.pixel(x, y)) >= 128) continue;
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
            return std::pair{qRound((first - area.left()) / ratio), qRound((area.right() - last) / ratio)};
        };
        // Of the second row, and of the header.
        const auto cell = [&](int column) {
            return clearance(*grid.viewport(), grid.visualRect(grid.model()->index(1, column)));
        };
        const auto title = [&](int column) {
            QHeaderView& header = *grid.horizontalHeader();
            // The outermost pixels at the top, bottom and right are left out, so that the
            // section's border is not taken for ink.
            return clearance(header, {header.sectionViewportPosition(column), 1, header.sectionSize(column) - 1,
                                      header.height() - 2});
        };
        // Counted from the tick column, 1 is `Invoice` and 4 is `Payment`.
        text = cell(1);
        figure = cell(4);
        textTitle = title(1);
        figureTitle = title(4);
    });
    // Texts are measured from the left and figures from the right, the sides that they are aligned
    // to.
    EXPECT_GE(text.first, Grid::cellMargin);
    EXPECT_GE(figure.second, Grid::cellMargin);
    // The titles line up with their columns' cells, but for the letters' own side bearings.
    EXPECT_NEAR(textTitle.first, text.first, 2);
    EXPECT_NEAR(figureTitle.second, figure.second, 2);
}

/// The titles of the columns of the grid in view that reach past its right edge, behind a scroll bar, or that are
/// narrower than their title, which is then cut.
QStringList columnsOutOfSight(Driver& driver)
{
    QStringList hidden;
    driver.run([&] {
        // Looks at the first grid of the front window. If that is no `QTableView`, the cast throws
        // instead of leaving an empty list, which would read as success.
        const auto& grid = dynamic_cast<const QTableView&>(*sight::gridsOf(*sight::frontWindow()).front());
        const QHeaderView& header = *grid.horizontalHeader();
        // The header draws a title within a margin at either side, and cuts what does not fit there.
        const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        for (const auto& [title, column] : sight::columnsOf(grid)) {
            int titled = 0;
            // A title of several lines needs only the width of its longest line.
            for (const QString& line : grid.model()->headerData(column, Qt::Horizontal).toString().split('\n'))
                titled = std::max(titled, header.fontMetrics().horizontalAdvance(line.trimmed()) + margins);
            // A column that starts at 380 and is 60 wide ends at 440, so it is listed when the
            // view is 420 wide. One that is also too narrow is listed just once.
            if (grid.columnViewportPosition(column) + grid.columnWidth(column) > grid.viewport()->width())
                hidden << title;
            else if (grid.columnWidth(column) < titled)
                hidden << title + " (cut)";
        }
    });
    return hidden;
}

TEST_F(ControlsTest, AnEntryGridShowsAllItsColumnsBeforeAndAfterItHasLines)
{
    for (const char* entry :
         {"Transactions > Add G/L Transaction", "Transactions > Add G/L Recurrent Transaction",
          "Transactions > Run Checks Entry", "Transactions > Quick Checks", "Transactions > Refund Prepay",
          "A/P > Add Invoice", "A/P > A/P Quick Checks", "A/P > Add Recurrent Invoice", "A/R > Add Invoice"}) {
        SCOPED_TRACE(entry);
        menu(entry);
        EXPECT_EQ(columnsOutOfSight(*this), QStringList());
        // The check looks at the front window, so each one goes before the next opens.
        closeWindow();
    }

    addUnit("WELL1");
    menu("Transactions > Add G/L Transaction");
    type("Company", "01");
    type("G/L Account", "74100");
    type("Unit Number", "WELL1");
    type("Description", "Pumper's monthly fee, Smith lease");
    type("Amount", "1250.5");
    press("Add Line");
    // The checks below read the new line, so the test stops here if it was not added.
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(cell(0, "Amount"), "1,250.50");
    EXPECT_EQ(columnsOutOfSight(*this), QStringList());
}

// `payee` and `order` are added as members, before the body adds the rest, so Tab leads from the
// source number through the order to the master unit, the country and the copies.
struct two_pages : frm {
    two_pages() : frm({.caption = "Two Pages"})
    {
        // This form has no company field, so the company is set here for its lookups.
        cCompany = "01";
        first.add<lookup::masterunit>("Master Unit");
        first.add<cbocountry>("Country");
        first.add<spn>("Copies", 1, 9);
        pages.page("Second").note("Nothing here.");
        // A No makes this false, and the page stays.
        pages.beforePageChange = [this](int) { return dialogs().ask("Leave?"); };
    }

    pgf& pages = body().pages();
    Panel& first = pages.page("First");
    lookup::mastersource& payee = first.add<lookup::mastersource>();
    opt& order = first.add<opt>("Order").options({"Number", "Name"});
};
const FormClass<two_pages> twoPages{"two_pages"};

TEST_F(ControlsTest, TheSourceLookupFollowsItsTypeAndAPageCanRefuseToBeLeft)
{
    addOwner("30001");
    addUnit("WELL1", {{unit::masunit, "FIELD"}});
    run([] { oTaskManager().loadForm("two_pages", FormType::Modeless); });
    auto& form = static_cast<two_pages&>(*oTaskManager().activeForm());
    type("Source Number", "ANY");
    // Down moves the choice from the first option to the second, and Tab goes on to the master
    // unit.
    key("Down, Tab");
    EXPECT_EQ(form.order.get_value(), 2);
    // `f` is completed to the master unit that WELL1 names, and each Enter leads to the next
    // field.
    typeText("f\nca\n");
    EXPECT_EQ(text("Master Unit"), "FIELD");
    EXPECT_EQ(text("Country"), "CA");
    EXPECT_EQ(focused(), "Copies");

    run([&] { form.payee.isNewSource("V"); });
    type("Source Number", "10001");
    EXPECT_EQ(form.payee.party().gl, "74100");
    // The type decides whose numbers are valid. 10001 was found as a vendor, so it must not stay
    // once owners are asked for; `3` then completes to owner 30001.
    run([&] { form.payee.isNewSource("O"); });
    EXPECT_EQ(form.payee.get_validvalue(), "");
    type("Source Number", "3");
    EXPECT_EQ(form.payee.party().name, "Owner 30001");

    page("Second");
    expectMessage("Leave?", No);
    EXPECT_TRUE(isShown("Copies"));
    page("Second");
    expectMessage("Leave?", Yes);
    EXPECT_FALSE(isShown("Copies"));
}

TEST_F(ControlsTest, TheCheckNumberIsTypedOverAndHasAtMostTenDigits)
{
    std::optional<qint64> number;
    // The number arrives only when the keys typed next have closed the dialog, so it is read after
    // them.
    run([&] { number = getCheckNumber(); });
    typeText("5001\n\n");
    EXPECT_EQ(number, 5001);
    run([&] { number = getCheckNumber(); });
    // The eleventh digit is not taken, so 12345678901 leaves 1234567890.
    typeText("12345678901\n\n");
    EXPECT_EQ(number, 1234567890);
    run([&] { number = getCheckNumber(); });
    typeText("7");
    key("Esc");
    // Esc must clear the result: neither the 7 nor the number from the call before may come back.
    EXPECT_EQ(number, std::nullopt);
}

TEST(AccessKeys, NoTwoCaptionsShareOne)
{
    AccessKeys keys;
    // The order of the calls matters, as each takes a letter from those after it. F is reserved
    // and `Save & New` gets the S, so `&Save & Close` has to make do with C, and `File` with its
    // i.
    keys.reserve("&File");
    EXPECT_EQ(keys.assign(markedCaption("Save & New")), "&Save && New");
    EXPECT_EQ(keys.assign(markedCaption("&Save & Close")), "Save && &Close");
    EXPECT_EQ(keys.assign("File"), "F&ile");
    // An ampersand inside a word, as in P&L, is part of the text; the one before `Report` marks a
    // key and is removed.
    EXPECT_EQ(plainCaption("Owner P&L &Report"), "Owner P&L Report");
}

}  // namespace
}  // namespace talvo
