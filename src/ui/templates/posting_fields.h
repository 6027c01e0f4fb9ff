// The fields and questions that the document screens of all the ledgers have in common.
#pragma once

#include "ui/controls/lookups.h"
#include "ui/controls/numeric.h"
#include "ui/controls/selectors.h"
#include "ui/controls/txt.h"
#include "ui/templates/invoice_master.h"

namespace talvo {

/// The installation's row of settings, as it is now.
Record installSettings(const frm& form);
/// Whether a chosen account's name becomes the line's description.
bool usesAccountNames(const frm& form);

// Each asks about a chosen row that is marked inactive. After No the field is empty and the answer false.
bool confirmActiveAccount(combox& account);
bool confirmActiveUnit(combox& unit);
bool confirmActiveVendor(combox& vendor);

/// Offers the unit's default level, or turns the status off when there is no unit.
void proposeStatus(status& level, const lookup::unit& unit);

/// "Post To": whether a new document goes to its lines' own units, or is spread over several.
class PostTo {
public:
    explicit PostTo(Panel& panel);

    UnitType unitType() const { return static_cast<UnitType>(choice.get_value()); }
    /// Has `document` find the units to spread over, and answers how many there are.
    int countUnits(b_Invoice& document) const;
    /// Readies `document` for its save. A spread is confirmed by a question that begins with what `share` says of so
    /// many units. False when the save is not to go on.
    bool prepare(b_Invoice& document, const std::function<QString(int units)>& share) const;
    /// The same, naming each unit's share of the document's total.
    bool prepare(b_Invoice& document) const;

    opt& choice;
    lookup::masterunit& masterUnit;
};

/// The inputs and grid columns of a line that charges an expense, as on a vendor's invoice or a quick check.
/// The screen calls the functions below from the `onChange` of the fields.
class ExpenseLine {
public:
    explicit ExpenseLine(invoice_master& form, const QString& amountPicture = "99999999.99");

    /// The status names and, if the installation wants that, the description follow the account.
    void followAccount();
    /// Shows the notice about a billable expense without a unit, and asks about an inactive one.
    void checkUnit();
    /// A spread document takes no unit and no status.
    void follow(const PostTo& postTo);
    /// For `onItemEdit`, ahead of the template's.
    void prepareFor(const Record& line);
    /// Without a unit, the status is zero.
    void clear();

private:
    Panel& row_;
    Panel& left_ = row_.column();
    Panel& right_ = row_.column();

public:
    lookup::gl& account;
    lookup::unit& unit;
    status& level;
    cntcalculator& amount;
    txt& description;
    QLabel& lblNoUnit;
};

}  // namespace talvo
