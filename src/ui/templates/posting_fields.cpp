#include "ui/templates/posting_fields.h"

#include "catalogue/accounts.h"
#include "catalogue/gl.h"
#include "catalogue/install.h"

namespace talvo {
namespace {

bool confirmActive(combox& field, const QString& question)
{
    // Accounts, units and vendors name the mark alike.
    if (!field[gl::inactive] || field.form().dialogs().show({question, Icon::Warning, Buttons::YesNo}) == Answer::Yes)
        return true;
    field.clear();
    return false;
}

}  // namespace

Record installSettings(const frm& form)
{
    const Table table = form.session().table(install::table);
    return table.first().value_or(table.blank());
}

bool usesAccountNames(const frm& form)
{
    return installSettings(form)[install::glyn] == flag::yes;
}

bool confirmActiveAccount(combox& account)
{
    return confirmActive(account,
                         "GL is marked Inactive in Company Chart of Accounts. Are you sure you want to continue?");
}

bool confirmActiveUnit(combox& unit)
{
    return confirmActive(unit, "Unit is marked Inactive in Unit/Well file.  Are you sure you want to continue?");
}

bool confirmActiveVendor(combox& vendor)
{
    return confirmActive(vendor, "Vendor is marked Inactive in Vendor file.  Are you sure you want to continue?");
}

void proposeStatus(status& level, const lookup::unit& unit)
{
    level.set_status(unit.get_validvalue().isEmpty() ? -1 : unit.get_status(), unit.get_validvalue());
}

PostTo::PostTo(Panel& panel)
    : choice(panel.add<opt>("Post To").options({"Single Unit", "Master Unit", "All Units"}, Qt::Horizontal)),
      masterUnit(panel.add<lookup::masterunit>("Master Unit").optional().readOnly())
{
    choice.onChange([this] { masterUnit.enableIt(unitType() == UnitType::MasterUnit); });
}

int PostTo::countUnits(b_Invoice& document) const
{
    return document.getUnitsToAdd(choice.form().getCompanyNumber(),
                                  unitType() == UnitType::MasterUnit ? masterUnit.get_validvalue() : QString());
}

bool PostTo::prepare(b_Invoice& document, const std::function<QString(int)>& share) const
{
    Dialogs& dialogs = choice.form().dialogs();
    document.nUnitType = unitType();
    if (unitType() == UnitType::Single) return true;
    if (unitType() == UnitType::MasterUnit && masterUnit.get_validvalue().isEmpty()) {
        dialogs.inform("You did not enter a Master Unit.");
        return false;
    }
    const int units = countUnits(document);
    if (units == 0) {
        dialogs.warn("No Units found.");
        return false;
    }
    return dialogs.ask(share(units) + " will be applied to " + QString::number(units) +
                       " Unit(s).  \nDefault status level of each Unit will be used.\nDo you want to continue?");
}

bool PostTo::prepare(b_Invoice& document) const
{
    return prepare(document,
                   [&](int units) { return divide(document.getInvoiceItemsBalance(), units, 2).toString(2); });
}

ExpenseLine::ExpenseLine(invoice_master& form, const QString& amountPicture)
    : row_(form.posting().row()), account(form.carry(left_.add<lookup::gl>("G/L Account").optional(), tran::glnum)),
      unit(form.carry(left_.add<lookup::unit>("Unit Number").optional(), tran::lease)),
      level(form.carry(left_.add<status>(), tran::status)),
      amount(form.carry(right_.add<cntcalculator>("Amount", amountPicture), tran::gltranamt)),
      description(form.carry(right_.add<txt>("Description").like(tran::desc), tran::desc)),
      lblNoUnit(form.posting().note("The GL number denotes a billable Well Expense to Investors, but lack of Unit "
                                    "number will prevent this from being billed to Investors when JIB's are printed."))
{
    lblNoUnit.setMinimumWidth(2 * lblNoUnit.minimumWidth());
    lblNoUnit.hide();
    form.itemsN.column("G/L Account", item::gldesc);
    form.itemsN.column("Description", tran::desc).stretch();
    form.itemsN.column("Unit", item::leasedesc);
    form.itemsN.column("Status", tran::status).centered();
    form.itemsN.column("Amount", tran::gltranamt);
}

void ExpenseLine::followAccount()
{
    if (account.row() && usesAccountNames(account.form())) description.set_value(account.get_description());
    level.set_gl(account.get_validvalue());
}

void ExpenseLine::checkUnit()
{
    if (!confirmActiveUnit(unit)) proposeStatus(level, unit);
    lblNoUnit.setVisible(unit.get_validvalue().isEmpty() && account::isBillableExpense(account.get_validvalue()));
}

void ExpenseLine::follow(const PostTo& postTo)
{
    const bool single = postTo.unitType() == UnitType::Single;
    unit.enableIt(single);
    level.isActive(single);
}

void ExpenseLine::prepareFor(const Record& line)
{
    level.set_gl(line[tran::glnum]);
    // The line's own level is to stand when its unit is passed over.
    if (unit.isEnabled()) level.set_status(line[tran::lease].isEmpty() ? -1 : line[tran::status], line[tran::lease]);
}

void ExpenseLine::clear()
{
    for (Control* field : std::initializer_list<Control*>{&account, &unit, &amount, &description}) field->clear();
    proposeStatus(level, unit);
    lblNoUnit.hide();
}

}  // namespace talvo
