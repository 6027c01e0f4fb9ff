/*
 * Drives what the check-writing screens share. The amount follows the lines: once a line has been
 * added, saved or removed, showAmount asks checkAmount() and rewrites the figure and the wording.
 * check() gathers the screen into a QuickCheckPrint, to which a derived screen adds its payee.
 * Such a screen must call addCashAccount before a new document starts, because cashGl_ is null
 * until then and onNewInvoice clears through it.
 */
#include "screens/transactions/quick_check_entry.h"

#include "base/codes.h"
#include "ui/forms/check_stock.h"
#include "ui/screen.h"

namespace talvo {

quick_check_entry::quick_check_entry(const QString& caption)
    : invoice_add({.caption = caption}),
      laserDot_(right_.add<opt>("Printer").options({"Laser", "Dot Matrix"}, Qt::Horizontal))
{
    // The cash account leads on to the check; the printer and the posting beside them are settings, seldom changed.
    right_.tabsAfter(face_);
    cmd& notice = *new cmd(*this, "?", [this] { warnOfDotMatrix(dialogs()); });
    // Keeps the help button out of the tab order.
    notice.setFocusPolicy(Qt::NoFocus);
    laserDot_.layout()->addWidget(&notice);
    itemsN.setVisibleRows(3);
    figures_.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    checkNumber_.onChange([this] {
        // A blank number is not padded, so the required field still reads as empty.
        if (!isBlank(checkNumber_.get_value())) checkNumber_.set_value(padCheckNum(checkNumber_.get_value()));
    });
    line_.account.onChange([this] { line_.followAccount(); });
    line_.unit.onChange([this] {
        proposeStatus(line_.level, line_.unit);
        line_.checkUnit();
    });
    postTo_.choice.onChange([this] { line_.follow(postTo_); });
}

QuickCheckPrint quick_check_entry::check() const
{
    QuickCheckPrint written{
        .company = cCompany, .amount = checkAmount(), .memo = memo_.get_value(), .number = checkNumber_.get_value()};
    for (const Record& line : itemsN.rows())
        written.lines.push_back({line[tran::glnum], line[tran::desc], line[tran::lease], line[tran::gltranamt]});
    return written;
}

void quick_check_entry::addCashAccount()
{
    cashGl_ = &left_.add<lookup::gl>("Cash Account");
}

void quick_check_entry::proposeAccount()
{
    // With no usual account, whatever the line holds is left alone.
    if (usualAccount().isEmpty()) return;
    line_.account.set_value(usualAccount());
    line_.followAccount();
}

void quick_check_entry::showAmount()
{
    const Decimal amount = checkAmount();
    amount_.set_value(amount);
    // 1234.50 becomes "1234*Dollars*And*50*Cents", 25 characters, followed by 90 asterisks to fill
    // the 115.
    dollars_.set_value((amount.toString(2).replace('.', "*Dollars*And*") + "*Cents").leftJustified(wordsLength, '*'));
}

CheckStock quick_check_entry::stock() const
{
    return checkStock(laserDot_);
}

// Asks only while nothing has been printed, with No as the preferred answer. `before` fills %1 and
// `doing` fills %2.
bool quick_check_entry::confirmUnprinted(const QString& before, const QString& doing) const
{
    const QString question = "You should print the check first before %1.\n\nContinue %2 WITHOUT Printing?";
    return bHasPrinted || dialogs().ask(question.arg(before, doing), Answer::No);
}

void quick_check_entry::onNewInvoice()
{
    for (Control* field : std::initializer_list<Control*>{cashGl_, &checkNumber_, &amount_, &dollars_, &memo_})
        field->clear();
    company_.mySetFocus();
}

void quick_check_entry::onItemEdit(const Record& line)
{
    // Ahead of the template's handler, so that the line is set up before its values are loaded.
    line_.prepareFor(line);
    invoice_add::onItemEdit(line);
}

void quick_check_entry::onItemActionComplete(ItemAction action)
{
    if (action != ItemAction::New) showAmount();
    // After an add the inputs are ready for another line, which gets the usual account again.
    if (action == ItemAction::Add) proposeAccount();
}

}  // namespace talvo
