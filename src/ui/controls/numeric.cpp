/*
 * Entry boxes for numbers that limit the digits on either side of the point. `setDigits` holds the
 * limits, taken from a picture, a table column or the defaults, and `fits` tests both typed text
 * and calculator results against them. `display` makes no such test, so `enter` must do it first.
 * The percent box also records changes on the form, and the calculator box adds a helper.
 */
#include "ui/controls/numeric.h"

#include "ui/controls/calculator.h"
#include "ui/controls/entry_rule.h"
#include "ui/forms/frm.h"

namespace talvo {
namespace {

constexpr int usualWhole = 8;
constexpr int usualPlaces = 2;
constexpr int integerDigits = 9;

}  // namespace

txtnumeric::txtnumeric(frm& form, const QString& picture)
    : Chained(form), box_(new QLineEdit), hasPicture_(!picture.isEmpty())
{
    setEditor(box_);
    box_->setAlignment(Qt::AlignRight);
    box_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setEntryRule(*box_, [this](QString& typed, int&) { return fits(typed); });
    // Qt sends `textEdited` only for the user's typing, not for text set by code, so `enter` has
    // to call `edited` itself.
    connect(box_, &QLineEdit::textEdited, this, [this] { edited(); });
    if (hasPicture_) {
        // Only the nines count: "99,999.99" gives 5 whole digits and 2 places.
        setDigits(static_cast<int>(picture.section('.', 0, 0).count('9')),
                  static_cast<int>(picture.section('.', 1).count('9')));
    } else {
        setDigits(usualWhole, usualPlaces);
    }
}

Decimal txtnumeric::get_value() const
{
    return Decimal::parseTyped(box_->text()).value_or(0).round(places_);
}

QString txtnumeric::shownText() const
{
    return format(get_value());
}

void txtnumeric::display(const Value& value)
{
    showUnruled(*box_, format(value.number()));
    if (box_->hasFocus()) box_->selectAll();
}

bool txtnumeric::fieldValid()
{
    if (!bCanBeNegative_ && get_value() < 0) return refuse("Value cannot be negative.");
    // Barring zero bars negative numbers too, even where `bCanBeNegative_` is set.
    if (!bCanBeZero_ && get_value() <= 0) return refuse("Value must be greater than zero.");
    return true;
}

void txtnumeric::fit(const Field& column)
{
    if (column.isFree() || !column.isNumber()) {
        if (column.type == FieldType::Integer && !hasPicture_) setDigits(integerDigits, 0);
        return;
    }
    // The column's width includes the point: width 10 with 2 decimals leaves 7 characters, enough
    // for 9999999.99 or -999999.99.
    columnWhole_ = column.width - column.decimals - (column.decimals > 0 ? 1 : 0);
    if (column.type == FieldType::Integer) columnWhole_ = integerDigits;
    if (hasPicture_) {
        // A picture can be narrowed by the column but not widened.
        setDigits(std::min(whole_, columnWhole_), std::min(places_, column.decimals));
    } else {
        setDigits(columnWhole_, column.decimals);
    }
}

void txtnumeric::entered()
{
    box_->selectAll();
}

void txtnumeric::setDigits(int whole, int places)
{
    // Read while the old `places_` still holds, because `get_value` rounds to it.
    const Decimal number = get_value();
    whole_ = whole;
    places_ = places;
    box_->setFixedWidth(widthOf(whole + places + 1));
    display(number);
}

bool txtnumeric::enter(const Decimal& number)
{
    if (!fits(format(number))) return false;
    display(number);
    edited();
    return true;
}

bool txtnumeric::fits(const QString& typed) const
{
    // Leading zeros are not counted: "-$0,012.50" has 2 whole digits.
    static const QRegularExpression shape(R"(^\s*(-?)\$?[0,]*([0-9,]*)(\.[0-9]*)?\s*$)");
    const QRegularExpressionMatch parts = shape.match(typed);
    if (!parts.hasMatch()) return false;
    const qsizetype digits = parts.captured(2).remove(',').size();
    const qsizetype sign = parts.capturedLength(1);
    if (digits > whole_ || (columnWhole_ > 0 && digits + sign > columnWhole_)) return false;
    // The captured fraction includes its point, so 2 places allow 3 characters, and 0 places
    // refuse even a bare point.
    return parts.capturedLength(3) <= (places_ > 0 ? places_ + 1 : 0);
}

QString txtnumeric::format(const Decimal& number) const
{
    // Whole numbers are years, days and check numbers, which take no separators.
    return places_ > 0 ? number.grouped(places_) : number.toString(0);
}

txtpercent::txtpercent(frm& form, const QString& picture) : txtnumeric(form, picture)
{
    if (picture.isEmpty()) setDigits(1, 4);
}

void txtpercent::entered()
{
    txtnumeric::entered();
    // Entering again with a change still pending keeps the earlier value to compare with.
    if (!isPending()) nSaveValue_ = get_value();
}

void txtpercent::accepted()
{
    txtnumeric::accepted();
    if (get_value() != nSaveValue_) form().bDidPercentChange = true;
}

cntcalculator::cntcalculator(frm& form, const QString& picture) : txtnumeric(form, picture)
{
    canBeNegative(false);
    addHelper("accessories-calculator", "Calculator", [this] { calculate(); });
}

bool cntcalculator::formValid()
{
    return fieldValid() && (!isPending() || accept());
}

bool cntcalculator::takeKey(QKeyEvent& key)
{
    // Combinations are left alone, so Alt+F4 can still close the window.
    if (key.key() != Qt::Key_F4 || key.modifiers()) return false;
    calculate();
    return true;
}

void cntcalculator::calculate()
{
    const std::optional<Decimal> result = askCalculator(*editor());
    if (result && !enter(*result)) refuse(result->grouped() + " does not fit in this field.");
}

}  // namespace talvo
