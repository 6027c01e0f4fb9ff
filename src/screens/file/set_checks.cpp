// Where things print on each kind of check.
#include "catalogue/chksetup.h"
#include "catalogue/codes.h"
#include "screens/file/settings_dialog.h"

namespace talvo {
namespace {

QString meaningOf(const Record& row)
{
    static const std::map<QString, QString> meanings{
        {"CHEKLINE", "Lines on the check"},
        {"STUBLINE", "Lines on the stub"},
        {"FIRSTSTUB", "First line of the stub"},
        {"STUB2", "Second stub and its lines"},
        {"TOPBOTTOM", "Stub on top (T) or at the bottom (B)"},
        {"UPDOWN", "Numbers ascend (A) or descend (D)"},
        {"PRTDETAIL", "Detail on the stub, or else this text"},
        {"BBLMCF", "Unit price on the stub"},
        {"CHEKNUMBER", "Check number"},
        {"CHEKIDNUM", "Payee's number"},
        {"CHEKDATE", "Date"},
        {"PAYTO", "Pay to the order of"},
        {"CHEKAMOUNT", "Amount"},
        {"CHEKDOLLAR", "Amount in words"},
        {"CHEKNAME", "Name above the address"},
        {"CHEKADDR1", "Address, first line"},
        {"CHEKADDR2", "Address, second line"},
        {"CHEKADDR3", "Address, third line"},
        {"MEMO", "Memo"},
    };
    // An item without a listed meaning is shown by its own code.
    const auto found = meanings.find(row[chksetup::chkitem]);
    return found == meanings.end() ? row[chksetup::chkitem] : found->second;
}

/// Empty for an item that the check printers can use.
QString faultOf(const Record& row, const Cursor& layout)
{
    const QString item = row[chksetup::chkitem];
    const QString active = row[chksetup::active];
    const int line = row[chksetup::itemrow];
    // Comes before the Y or N test, because this item keeps T or B under Active and would fail
    // there.
    if (item == "TOPBOTTOM") return active == "T" || active == "B" ? "" : "enter T or B under Active.";
    if (active != flag::yes && active != flag::no) return "enter Y or N under Active.";
    // This item and the three line counts below are checked even when their Active is N.
    if (item == "UPDOWN")
        return QStringList{"A", "D"}.contains(row[chksetup::content]) ? "" : "enter A or D under Text.";
    if (item == "CHEKLINE" || item == "STUBLINE" || item == "FIRSTSTUB")
        return line > 0 ? "" : "enter 1 or more under Line.";
    // The line of these items, and of those that are switched off, is not held against the length
    // of the check.
    if (item == "PRTDETAIL" || item == "BBLMCF" || item == "STUB2" || active == flag::no) return {};

    const Record* length = layout.find(chksetup::chkitem == "CHEKLINE");
    if (!length || (line >= 1 && line <= (*length)[chksetup::itemrow])) return {};
    return QString("the check has lines 1 to %1 only.").arg((*length)[chksetup::itemrow]);
}

// Edits several layouts in one sitting. Each pair of printer and check type is read when first
// shown and kept in layouts_ with its edits, and nothing reaches the table before onOk().
class set_checks : public frm_dialog {
public:
    set_checks() : frm_dialog({.caption = "Check Format"})
    {
        items_.column("Item", chksetup::chkitem);
        items_.column("Meaning", [](const Record& row) { return Value(meaningOf(row)); }).width(32);
        items_.editable<txtnumeric>("Line", chksetup::itemrow).canBeNegative(false);
        items_.editable<txtnumeric>("Column", chksetup::itemcol).canBeNegative(false);
        items_.editable<txt>("Active", chksetup::active).upper();
        items_.editable<txt>("Text", chksetup::content);
        // faultOf() accepts only capital A or D for this item, so a small letter is raised here.
        // The text of other items keeps its case.
        items_.onEdited = [](Record& row) {
            if (row[chksetup::chkitem] == "UPDOWN") row.set(chksetup::content, row[chksetup::content].toUpper());
        };
        // onFormValid() passes a row number of the cursor to setCurrentRow(), so the grid has to
        // keep the cursor's order.
        items_.bCanSort = false;
        items_.setVisibleRows(18);
        kind_.onChange([this] { showChosen(); });
        printer_.onChange([this] { showChosen(); });
    }

private:
    using Layout = std::pair<QString, QString>;

    bool onInit() override
    {
        // Loads the layout of the initial choices, as neither list has been changed yet.
        showChosen();
        return true;
    }

    /// The edits of the layout that is left wait for OK.
    void showChosen()
    {
        const Layout chosen{printer_.get_value(), kind_.get_value()};
        if (chosen == shown_) return;
        // shown_ is empty only before the first layout, when the grid holds no rows worth keeping.
        if (!shown_.first.isEmpty()) layouts_[shown_] = items_.rows();
        shown_ = chosen;
        // Only the first visit reads the table. Reading again on a return would drop the edits
        // kept here.
        if (!layouts_.contains(chosen)) {
            layouts_[chosen] = session().select(chksetup::table, chksetup::prntype == chosen.first &&
                                                                     chksetup::chktype == chosen.second);
        }
        items_.setRows(layouts_[chosen]);
    }

    bool onFormValid() override
    {
        // Edits reach layouts_ only when a layout is left, so the one still on the screen is
        // copied in first.
        layouts_[shown_] = items_.rows();
        for (const auto& [layout, rows] : layouts_) {
            // A layout without edits is passed over, whatever its stored rows hold. Once one row
            // has changed, all rows of the layout are tested, since a smaller CHEKLINE can put
            // untouched items out of range.
            if (std::ranges::none_of(rows, [](const Record& row) { return row.isChanged(); })) continue;
            for (int row = 0; row < rows.size(); ++row) {
                const QString fault = faultOf(rows[row], rows);
                if (fault.isEmpty()) continue;
                // Changing the lists can make showChosen() add a layout while this loop still
                // holds references into layouts_. A std::map keeps them valid when something is
                // inserted; a vector would not.
                printer_.set_value(layout.first);
                kind_.set_value(layout.second);
                showChosen();
                items_.setCurrentRow(row);
                dialogs().warn(rows[row][chksetup::chkitem] + ": " + fault);
                return false;
            }
        }
        return true;
    }

    bool onOk() override
    {
        // One transaction spans all the layouts, and the commit comes only after the last of them.
        Transaction saving{session()};
        for (const auto& [layout, rows] : layouts_) {
            for (const Record& row : rows) storeChanges(session().table(chksetup::table), row);
        }
        saving.commit();
        return true;
    }

    // Must be declared before the two lists, whose initializers add them to this row.
    Panel& choice_ = body().row();
    cbo& kind_ = choice_.add<cbo>("Check Type", Choices{{checkType::payable, "Accounts Payable"},
                                                        {checkType::quick, "G/L Quick Check"},
                                                        {checkType::revenue, "Revenue"},
                                                        {checkType::payroll, "Payroll"}});
    cbo& printer_ = choice_.add<cbo>("Printer Type",
                                     Choices{{printerType::laser, "Laser"}, {printerType::dotMatrix, "Dot Matrix"}});
    Grid& items_ = body().grid("Items");
    // Printer type first, then check type, the order in which onFormValid() puts them back into
    // the lists.
    Layout shown_;
    std::map<Layout, Cursor> layouts_;
};

const FormClass<set_checks> form{"set_checks"};

}  // namespace
}  // namespace talvo
