/*
 * Fills the fixed lists that the forms choose from. Only the status list carries state beyond its
 * choices: the account gives a column prefix, the prefix gives the names beside the levels, and
 * prefix and unit together decide whether a proposed level is new. Call `set_gl` before
 * `set_status`, because the proposal is remembered under the prefix then in force.
 */
#include "ui/controls/selectors.h"

#include "catalogue/accounts.h"
#include "catalogue/codes.h"
#include "catalogue/emp.h"
#include "catalogue/install.h"
#include "ui/forms/frm.h"

namespace talvo {

status::status(frm& form) : Chained(form)
{
    box_->setMinimumWidth(widthOf(14));
    fill();
    set_value(0);
}

void status::set_gl(const QString& glnum)
{
    const QString naming = account::isRevenue(glnum)           ? "revdesc"
                           : account::isProductionTax(glnum)   ? "taxdesc"
                           : account::isBillableExpense(glnum) ? "expdesc"
                                                               : "";
    if (naming == std::exchange(naming_, naming)) return;
    // `fill` replaces the choices, so the level is read first and shown again afterwards under its
    // new name.
    const int level = get_value();
    fill();
    display(level);
}

void status::set_status(int level, const QString& unit)
{
    isActive(level > -1);
    const std::pair proposal{unit, naming_};
    // The first call for unit A with level 3 sets 3. If the user then picks 5, the same call
    // leaves 5, while unit B with level 2 sets 2.
    if (std::exchange(proposedFor_, proposal) != proposal) set_value(std::max(level, 0));
}

void status::isActive(bool active)
{
    enableIt(active);
    if (!active) set_value(0);
}

void status::reset()
{
    // Forgetting the last proposal makes the next line count as new, so level 0 is set even if the
    // unit was blank before. It also turns the field on again, since 0 is above -1.
    proposedFor_.reset();
    set_status(0, {});
}

void status::fill()
{
    // Without a prefix no table is read, and the levels are bare numbers. With "revdesc", level 3
    // takes its name from column "revdesc3"; a blank name leaves just "3".
    const std::optional<Record> names =
        naming_.isEmpty() ? std::nullopt : form().session().table(install::table).first();
    Choices levels;
    for (int level = 1; level <= deckCount; ++level) {
        const QString number = QString::number(level);
        levels.emplace_back(level, names ? trimRight(number + "  " + names->value(naming_ + number).text()) : number);
    }
    levels.emplace_back(0, "0  Zero Status");
    choices(std::move(levels));
}

invoice_type::invoice_type(frm& form, Of appType) : Chained(form)
{
    using enum DocType;
    const Choice all{{}, "All types"};
    if (appType == Of::AP) {
        choices({all,
                 {Invoice, "Invoice"},
                 {JEC, "JEC"},
                 {VoidedCheck, "VCK"},
                 {Payment, "PAY"},
                 {JED, "JED"},
                 {Discount, "DSC"},
                 {FedTaxWithheld, "FWH"},
                 {StateTaxWithheld, "SWH"}});
    } else {
        choices({all,
                 {Invoice, "Invoice"},
                 {SalesTax, "TAX"},
                 {Freight, "FRT"},
                 {JEC, "JEC"},
                 {Payment, "PAY"},
                 {JED, "JED"},
                 {Discount, "DSC"}});
    }
}

employee_classcode::employee_classcode(frm& form) : Chained(form)
{
    choices({{"", "All"}});
}

void employee_classcode::fill()
{
    // The set sorts the codes and drops duplicates. The blank code goes too, since an empty value
    // already means "All".
    std::set<QString> codes;
    form().session().scan(emp::table, emp::comp == form().cCompany,
                          [&](const Record& employee) { codes.insert(employee[emp::eclcode]); });
    codes.erase("");
    Choices all{{"", "All"}};
    all.insert(all.end(), codes.begin(), codes.end());
    choices(std::move(all));
}

employee_payperiod::employee_payperiod(frm& form) : Chained(form)
{
    choices({{"", "All"}, {"W", "Weekly"}, {"B", "Bi-Weekly"}, {"M", "Monthly"}, {"S", "Semi-Monthly"}});
}

employee_qtr::employee_qtr(frm& form) : Chained(form)
{
    choices({{"1", "1 (Jan - Mar)"}, {"2", "2 (Apr - Jun)"}, {"3", "3 (Jul - Sep)"}, {"4", "4 (Oct - Dec)"}});
    // Whole-number division gives the quarter: March is 5 / 3 = 1, April 6 / 3 = 2 and December 14
    // / 3 = 4.
    initially(QString::number((form.today().month() + 2) / 3));
}

}  // namespace talvo
