/*
 * Fills the lookup boxes for companies, accounts, vendors, units, owners and employees. Each
 * constructor names the key and name columns, and `genCursor` supplies the rows, for most boxes
 * those of the company it is given, in the order of the search field. A chosen company becomes the
 * form's through `keyChanged`, and `accepted` has the form's other boxes follow it. `mastersource`
 * has no fixed table: its type decides the fields, the rows and what `party` reads.
 */
#include "ui/controls/lookups.h"

#include "books/masters/on_file.h"
#include "catalogue/accounts.h"
#include "catalogue/codes.h"
#include "catalogue/cust.h"
#include "catalogue/emp.h"
#include "catalogue/gl.h"
#include "catalogue/glmhed.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "ui/app/user_manager.h"
#include "ui/forms/frm.h"

namespace talvo::lookup {
namespace {

// The lookups bear the names of their tables.
namespace accounts = talvo::gl;
namespace units = talvo::unit;
namespace vendors = talvo::vendor;

const QString unitSource = "U";

bool byName(KeyField field)
{
    return oUserManager().keyFieldInput(field).byName;
}

/// Owners and vendors have these columns in common.
combox::Fields partyFields(KeyField field)
{
    return {
        cust::number, cust::name, byName(field), {{"Address", cust::add1}, {"City", cust::city}, {"State", cust::st}}};
}

combox::Fields employeeFields()
{
    return {emp::enumb, emp::ename, byName(KeyField::Employee)};
}

/// Without a company, the rows of all of them.
Cursor rowsOf(const combox& field, const TableDef& table, const QString& company, const AnyColumn& order,
              const Condition& condition = {})
{
    return field.form().session().select(table, equalIfGiven(cust::comp, company) && condition, {order});
}

}  // namespace

company::company(frm& form)
    : Chained(form,
              {glmhed::compnum, glmhed::compname, false, {{"City", glmhed::compcity}, {"State", glmhed::compstate}}})
{
    bAcceptEmpty = false;
    required().displayName(prompt);
}

Cursor company::genCursor(const QString& /*company*/)
{
    // The company passed in is ignored, because the list of companies must not be narrowed to the
    // current one. The row for all companies is left out unless `canUse00` was called.
    return rowsOf(*this, glmhed::table, {}, glmhed::compnum,
                  bCanUse00_ ? Condition() : glmhed::compnum != allCompanies);
}

bool company::standsAlone(const QString& key) const
{
    // Reads the same switch as `genCursor` and `fieldValid`, so the three agree on whether 00 may
    // be used.
    return bCanUse00_ && key == allCompanies;
}

bool company::fieldValid()
{
    // Comes before the general check, because 00 is not in the list then and would not get this
    // message.
    if (!bCanUse00_ && get_value() == allCompanies) return refuse("Cannot use Company 00.");
    return combox::fieldValid();
}

void company::keyChanged()
{
    // A box set `apart` leaves `cCompany` as it was, though `accepted` still runs for it.
    if (leads_) form().cCompany = get_validvalue();
}

void company::accepted()
{
    for (Control* control : form().controls()) {
        if (auto* other = dynamic_cast<combox*>(control)) other->followCompany();
    }
}

gl::gl(frm& form) : Chained(form, {accounts::glnum, accounts::gldesc, byName(KeyField::GL)})
{
    bAcceptEmpty = false;
    required().displayName("G/L Account");
}

gl& gl::between(const QString& low, const QString& high)
{
    // An empty `high` drops `low` as well, so there is never a range with only a lower end:
    // between("1000", "") offers all accounts.
    cFilterRangeLow_ = high.isEmpty() ? QString() : low;
    cFilterRangeHigh_ = high;
    requery();
    return *this;
}

bool gl::fieldValid()
{
    // The list holds only the accounts of the range, where one beyond it would be "not found". The message names
    // the box as its own text does, "G/L Number".
    const QString typed = get_value().trimmed();
    // A typed name cannot be compared with account numbers, so the range is tested only when the
    // box searches by number. The comparison is by text, not by amount: between "1000" and "2000",
    // "15" passes and "900" does not.
    const bool byNumber = searchField().name == accounts::glnum.name;
    if (byNumber && !cFilterRangeHigh_.isEmpty() && !typed.isEmpty() &&
        (typed < cFilterRangeLow_ || typed > cFilterRangeHigh_))
        return refuse(QString(prompt) + " must be between " + cFilterRangeLow_ + " and " + cFilterRangeHigh_);
    return combox::fieldValid();
}

gl& gl::anyType()
{
    bCanOnlyUseType2_ = false;
    requery();
    return *this;
}

Cursor gl::genCursor(const QString& company)
{
    Condition offered = within(accounts::glnum, cFilterRangeLow_, cFilterRangeHigh_);
    // Headings and totals stay out until `anyType` clears this flag.
    if (bCanOnlyUseType2_) offered &= accounts::gltype == accountType::posting;
    return rowsOf(*this, accounts::table, company, searchField(), offered);
}

vendor::vendor(frm& form) : Chained(form, partyFields(KeyField::Vendor))
{
    displayName(prompt);
}

Cursor vendor::genCursor(const QString& company)
{
    return rowsOf(*this, vendors::table, company, searchField());
}

unit::unit(frm& form) : Chained(form, {units::number, units::name, byName(KeyField::Unit), {{"Status", units::status}}})
{
    displayName(prompt);
}

int unit::get_status() const
{
    return (*this)[units::status];
}

Cursor unit::genCursor(const QString& company)
{
    return rowsOf(*this, units::table, company, searchField());
}

owner::owner(frm& form) : Chained(form, partyFields(KeyField::Owner))
{
    displayName("Owner/Customer");
}

Cursor owner::genCursor(const QString& company)
{
    return rowsOf(*this, cust::table, company, searchField());
}

employee::employee(frm& form) : Chained(form, employeeFields())
{
    displayName(prompt);
}

Cursor employee::genCursor(const QString& company)
{
    return rowsOf(*this, emp::table, company, searchField());
}

masterunit::masterunit(frm& form) : Chained(form, {units::masunit, units::masunit})
{
    displayName("Master Unit");
}

Cursor masterunit::genCursor(const QString& company)
{
    // Grouping lists each master unit once, however many units share it, and blank ones are left
    // out. Unlike `rowsOf`, this compares the company even when it is empty.
    return form().session().query(
        Sql{"select comp, masunit from unit where comp = ? and masunit <> '' group by comp, masunit order by masunit",
            company});
}

mastersource::mastersource(frm& form) : Chained(form, {units::number, units::name})
{
    reset();
}

void mastersource::isNewSource(const QString& type)
{
    // A blank type changes nothing; only `reset` takes the type away. Repeating the current type
    // leaves the entry alone.
    if (isBlank(type) || type == cSourceType_) return;
    // Must be set before the key is looked up again, since `genCursor` picks the table by it.
    cSourceType_ = type;
    bNeedToValidate = true;
    enableList(true);
    // Taken before the fields change. Without a valid value the typed text serves, so a number
    // entered before its type was known is looked up in the new table.
    const QString key = get_validvalue().isEmpty() ? get_value() : get_validvalue();
    if (type == source::employee) {
        setFields(employeeFields());
    } else if (type == unitSource) {
        setFields({units::number, units::name});
    } else {
        // Every type other than employee, unit and vendor is read as an owner or customer.
        setFields(partyFields(type == source::vendor ? KeyField::Vendor : KeyField::Owner));
    }
    lookUpAgain(key);
}

void mastersource::reset()
{
    // With the type gone, `genCursor` gives no rows, and with validation off the box accepts any
    // text.
    cSourceType_.clear();
    bNeedToValidate = false;
    enableList(false);
    clear();
    setFields({units::number, units::name});
}

mastersource::Party mastersource::party() const
{
    const combox& row = *this;
    // The values fill `Party` in the order of its members, so an employee sets the name and three
    // address lines and leaves the rest blank.
    if (cSourceType_ == source::employee) return {row[emp::ename], row[emp::eadd1], row[emp::eadd2], row[emp::eadd3]};
    if (cSourceType_ == unitSource) return {row[units::name]};
    // Vendor rows are read through the owner's columns too, as the two tables share them; the
    // account number and G/L account exist only for vendors.
    Party party{row[cust::name], row[cust::add1], row[cust::add2], {}, row[cust::city], row[cust::st], row[cust::zip]};
    if (cSourceType_ == source::vendor) {
        party.acctnum = row[vendors::acctnum];
        party.gl = row[vendors::gl];
    }
    return party;
}

Cursor mastersource::genCursor(const QString& company)
{
    if (cSourceType_.isEmpty()) return {};
    if (cSourceType_ == source::employee) return rowsOf(*this, emp::table, company, emp::enumb);
    if (cSourceType_ == source::vendor) return rowsOf(*this, vendors::table, company, vendors::number);
    if (cSourceType_ == unitSource) return rowsOf(*this, units::table, company, units::number);
    // Owners and customers share one table, and the type itself is the code that tells them apart.
    return rowsOf(*this, cust::table, company, cust::number, cust::code == cSourceType_);
}

}  // namespace talvo::lookup
