/*
 * Searches the rows of a grid from a modal dialog and makes the first match the current row. The
 * dialog stays open after a match, so pressing Find again carries on from there.
 */
#include "ui/dialogs/findintable.h"

#include "base/dates.h"
#include "ui/screen.h"

namespace talvo {
namespace {

Choices fieldNames(const Schema& schema)
{
    Choices names;
    for (const Field& field : schema.fields()) names.emplace_back(field.qname().toUpper());
    return names;
}

bool matches(const Record& row, const Field& field, const QString& typed)
{
    // Numbers must be equal, so 12 does not find 125, whereas in a text field "12" finds "125".
    // Dates are compared by the start of their written form.
    if (field.isNumber()) return Decimal::parseTyped(typed) == row.number(field);
    const QString text = field.type == FieldType::Date ? dateText(row.date(field)) : row.value(field).text();
    return text.startsWith(typed, Qt::CaseInsensitive);
}

class findintable : public frm {
public:
    explicit findintable(Grid& grid) : frm({.caption = "Find", .modal = true}), grid_(grid)
    {
        field_.optional().clear();
        addButton("Find", [this] { findNext(); });
        addCloseButton();
    }

private:
    void findNext()
    {
        const QString typed = trimRight(value_.get_value());
        if (typed.isEmpty()) return dialogs().inform("Please enter a VALUE to search for.");
        if (field_.index() < 0) return dialogs().inform("Please enter a FIELD to search.");
        const Cursor& rows = grid_.rows();
        const Field& field = rows.schema().at(field_.get_value());
        const int step = backward_.get_value() ? -1 : 1;
        // Starting one row away from the current one keeps a repeated search from finding the same
        // row. It ends at the first or last row without wrapping round.
        for (int row = grid_.currentRow() + step; row >= 0 && row < rows.size(); row += step) {
            if (matches(rows[row], field, typed)) return grid_.setCurrentRow(row);
        }
        dialogs().inform("Requested value not located.");
    }

    // Must stay above `field_`, whose initializer reads the grid; members are initialized in the
    // order of declaration.
    Grid& grid_;
    cbo& field_ = body().add<cbo>("Search in Field", fieldNames(grid_.rows().schema()));
    txt& value_ = body().add<txt>("Value to Search for", 40);
    chk& backward_ = body().add<chk>("Search Backward");
};

}  // namespace

void findInTable(Grid& grid)
{
    findintable(grid).showModal();
}

}  // namespace talvo
