/*
 * Ties the inputs of an invoice line to its account, so that the production fields open only where
 * the account calls for them and the amount follows volume times price. The constructor binds each
 * input to a column of the line. prepareFor() and clear() set chosen_ and extended_, against which
 * accountEntered() and extend() later test whether anything has really changed.
 */
#include "screens/receivables/sales_line.h"

#include "catalogue/accounts.h"

namespace talvo {
namespace {

constexpr int longestDescription = 30;
constexpr char quantityPicture[] = "99999999.99";

}  // namespace

SalesLine::SalesLine(invoice_master& form, const QString& amountPicture)
    : row_(form.posting().row()), account(form.carry(left_.add<lookup::gl>("G/L Account").optional(), tran::glnum)),
      description(form.carry(left_.add<txt>("Description", longestDescription), tran::desc)),
      level(form.carry(left_.add<status>(), tran::status)),
      amount_(form.carry(left_.add<cntcalculator>("Amount", amountPicture), tran::gltranamt)),
      date_(form.carry(when_.add<date_calendar>("Date", DefaultDate::None).optional(), tran::proddt)),
      type_(form.carry(when_.add<txt>("Type", 1).upper().tip("O for oil, G for gas"), tran::prod)),
      volume_(form.carry(quantity_.add<txtnumeric>("Volume", quantityPicture), tran::produnits)),
      price_(form.carry(quantity_.add<txtnumeric>("Unit Price", quantityPicture), tran::uprice))
{
    production_.parentWidget()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    account.onChange([this] { accountEntered(); });
    for (txtnumeric* factor : {&volume_, &price_}) factor->onChange([this] { extend(); });

    form.itemsN.column("G/L Account", item::gldesc);
    form.itemsN.column("Description", tran::desc).stretch();
    form.itemsN.column("Status", tran::status).centered();
    form.itemsN.column("Prod. Date", tran::proddt);
    form.itemsN.column("Prod.", tran::prod).centered();
    form.itemsN.column("Volume", tran::produnits).blankZero();
    form.itemsN.column("Unit Price", tran::uprice).places(2).blankZero();
    form.itemsN.column("Amount", tran::gltranamt);
}

void SalesLine::prepareFor(const Record& line)
{
    chosen_ = line[tran::glnum];
    // Rounded to the two decimals of quantityPicture: a stored price of 2.344 is remembered as
    // 2.34, so the shorter figure in the field is not taken for a new price.
    extended_ = {line[tran::produnits], line[tran::uprice].round(2)};
    // What the program itself wrote may be longer than what can be typed, and is not to be cut.
    description.length(std::max<int>(longestDescription, line[tran::desc].size()));
    level.set_gl(chosen_);
    level.isActive(true);
    enableProduction();
}

void SalesLine::clear()
{
    for (Control* field : std::initializer_list<Control*>{&account, &description, &amount_, &type_, &volume_, &price_})
        field->clear();
    chosen_.clear();
    extended_ = {};
    description.length(longestDescription);
    level.set_gl({});
    level.reset();
    level.isActive(false);
    enableProduction();
}

void SalesLine::accountEntered()
{
    if (account.get_validvalue() == chosen_) return;
    confirmActiveAccount(account);
    chosen_ = account.get_validvalue();
    level.set_gl(chosen_);
    onAccountChosen();

    enableProduction();
    if (date_.isEnabled() && !date_.get_value().isValid()) date_.set_value(account.form().today());
    // Going from a revenue account to a production tax one empties volume and price but keeps date
    // and type.
    for (Control* field : std::initializer_list<Control*>{&date_, &type_, &volume_, &price_}) {
        if (!field->isEnabled()) field->clear();
    }
    // Remembered after the clearing, so that a later extend() does not take the emptied fields for
    // a new entry.
    extended_ = {volume_.get_value(), price_.get_value()};
}

void SalesLine::enableProduction()
{
    // Revenue opens all four fields, production tax only date and type, and other accounts none.
    const bool sold = account::isRevenue(chosen_);
    const bool dated = sold || account::isProductionTax(chosen_);
    date_.enableIt(dated);
    type_.enableIt(dated);
    volume_.enableIt(sold);
    price_.enableIt(sold);
}

void SalesLine::extend()
{
    const std::pair now{volume_.get_value(), price_.get_value()};
    // The exchange stores the new pair and hands back the old, so an amount typed by hand stands
    // until volume or price changes. 10.25 at 3.33 makes 34.1325, set as 34.13.
    if (std::exchange(extended_, now) != now) amount_.set_value((now.first * now.second).round(2));
}

}  // namespace talvo
