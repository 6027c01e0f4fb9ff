/*
 * Runs the entry of G/L documents and keeps the running totals. saved_ holds both sides of the
 * documents saved so far; the lines in the grid are added to it for display and merged into it
 * after a save. A new account travels from line_ through onAccount to glChange, and a new price
 * through priced() back to line_.take. Both methods are virtual, so a derived screen can replace
 * either step.
 */
#include "screens/transactions/trans_inv_add.h"

#include "books/mods/m_invoice.h"
#include "catalogue/accounts.h"
#include "ui/screen.h"

namespace talvo {

trans_inv_add::trans_inv_add(const FormOptions& options, JournalLine::Btu btu)
    : invoice_add(options), line_(*this, head_.source, btu)
{
    head_.company.remembered();
    head_.date.flagged();
    head_.chknum.picture("9999999999");
    line_.onAccount = [this](const QString& glnum) { glChange(glnum); };
    line_.volume.onChange(
        [this] { line_.amount.set_value(extend(line_.volume.get_value(), line_.price.get_value())); });
    line_.price.onChange([this] { line_.take(priced()); });
    postTo_.choice.onChange([this] {
        // A unit can be typed only when posting to a single one; the status stays in use unless
        // the posting goes to all units.
        line_.unit.enableIt(postTo_.unitType() == UnitType::Single);
        line_.level.isActive(postTo_.unitType() != UnitType::AllUnits);
    });
}

// The debit test runs second and wins where both apply. An account that meets neither keeps its
// side. The range compares text, which agrees with numeric order only for numbers of five digits:
// 71500 falls inside.
void trans_inv_add::glChange(const QString& glnum)
{
    if (account::isRevenue(glnum) || glnum.startsWith('2') || glnum.startsWith('4')) line_.cd.set_value(side::credit);
    if (account::isProductionTax(glnum) || (glnum >= "71000" && glnum <= "76999")) line_.cd.set_value(side::debit);
    if (!account::isRevenue(glnum) && usesAccountNames(*this))
        line_.description.set_value(line_.account.get_description());
}

Extension trans_inv_add::priced()
{
    // A single unit counts as one share; otherwise the units of the posting are counted from the
    // document.
    return extendSharedSale(line_.sale(), postTo_.unitType() == UnitType::Single ? 1 : postTo_.countUnits(document()));
}

void trans_inv_add::onFormLoadBizObj()
{
    addBizObj<Invoice>();
}

void trans_inv_add::onNewInvoice()
{
    head_.docnum.clear();
    head_.chknum.clear();
    line_.clear();
    line_.cd.clear();
    head_.company.mySetFocus();
}

bool trans_inv_add::onBeforeItemAdd()
{
    return invoice_add::onBeforeItemAdd() && line_.confirmSide();
}

void trans_inv_add::onItemEdit(const Record& line)
{
    line_.prepareFor(line);
    invoice_add::onItemEdit(line);
}

void trans_inv_add::onItemActionComplete(ItemAction /*action*/)
{
    const Sides sums = addLines(saved_, *this);
    // Positive when debits lead: 600 against 540 shows 60.
    totals_.show(sums, sums.debits - sums.credits);
}

// The balance is asked about only when the save also closes the screen, and must include the
// unsaved lines. onBeforeClose then skips its own question.
bool trans_inv_add::onBeforeSave()
{
    return postTo_.prepare(document(), [](int) { return "All expenses and revenue"; }) &&
           (!bSaveAndClose || mayLeaveWith(addLines(saved_, *this)));
}

void trans_inv_add::onAfterSave()
{
    // Relies on the saved lines still being in the grid; after they are gone the totals would lose
    // this document.
    saved_ = addLines(saved_, *this);
    postTo_.masterUnit.clear();
}

Cursor trans_inv_add::onGetReportCursor(ReportManager& manager)
{
    manager.set("RepType", name().toUpper());
    return document().getReport_TranRegister();
}

bool trans_inv_add::mayLeaveWith(const Sides& sums) const
{
    return sums.debits == sums.credits ||
           dialogs().show({.text = "Total Debits DO NOT equal Total Credits.  Exiting now will result in "
                                   "out-of-balance condition.\nDo you really want to exit?",
                           .icon = Icon::Stop,
                           .buttons = Buttons::YesNo,
                           .preferred = Answer::No}) == Answer::Yes;
}

namespace {

const FormClass<trans_inv_add> form{"trans_inv_add"};

}  // namespace
}  // namespace talvo
