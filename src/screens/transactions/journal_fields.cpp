/*
 * Builds the inputs that the screens of G/L entries share and keeps them consistent as values
 * change. Most of the work hangs on change handlers: the source type picks between lookup and free
 * text, a new account decides which production fields are open, and a new unit brings a proposed
 * status. JournalLine ties its inputs to the fields of a line and lays out the grid. Its
 * prepareFor records the account and unit of an edited line, which the handlers compare with to
 * tell a real change from a mere pass through the field.
 */
#include "screens/transactions/journal_fields.h"

#include "catalogue/accounts.h"

namespace talvo {
namespace {

constexpr int descriptionLength = 30;

// Wider than isRevenue: a production tax has a date and a product type but, as enableFor shows, no
// volume or price.
bool hasProduction(const QString& glnum)
{
    return account::isRevenue(glnum) || account::isProductionTax(glnum);
}

txtnumeric& addQuantity(Panel& panel, const QString& label, const QString& picture)
{
    return panel.add<txtnumeric>(label, picture).canBeNegative(false);
}

}  // namespace

// The comma expression puts the note beside the type before the lookup is added, so the order
// matters. Both reference fields bear the caption "Source" because followType shows only one at a
// time.
SourceFields::SourceFields(Panel& panel)
    : type(panel.add<txt1char>("Source Type", "COV E")),
      onFile((panel.beside().note("(C/O/V/E/Blank)"), panel.add<lookup::mastersource>("Source").optional())),
      freeText(panel.add<txt>("Source").like(tran::reference))
{
    type.onChange([this] { followType(); });
    onFile.hide();
}

void SourceFields::followType()
{
    // Balance forward counts as no type here, although its field is not blank, so its reference is
    // free text.
    if (hasType()) {
        onFile.isNewSource(type.get_value());
        freeText.clear();
    } else {
        onFile.reset();
    }
    onFile.setVisible(hasType());
    freeText.setVisible(!hasType());
}

// The free text takes no part: with no type the lookup is reset, and the list is narrowed by type
// at most.
void SourceFields::addTo(expression_creator& filter)
{
    filter.test(type.remembered(), tran::typ);
    filter.test(onFile.remembered(), tran::reference);
}

JournalHeading::JournalHeading(Panel& panel) : row_(panel.section("Will be applied to each Posting").row()) {}

void JournalHeading::copyTo(Heading& heading) const
{
    heading.comp = company.get_validvalue();
    heading.trandt = date.get_value();
    heading.docnum = docnum.get_value().trimmed();
    heading.chknum = chknum.get_value();
    heading.typ = source.type.get_value();
    heading.reference = source.reference();
}

// The reference goes into both fields, since only the type tells which one it belongs to.
// followType must come last: it empties the field that the type does not use and shows the other.
void JournalHeading::show(const Heading& heading)
{
    company.set_value(heading.comp);
    date.set_value(heading.trandt);
    docnum.set_value(heading.docnum);
    chknum.set_value(heading.chknum);
    source.type.set_value(heading.typ);
    source.freeText.set_value(heading.reference);
    source.onFile.set_value(heading.reference);
    source.followType();
}

// The columns are set by initializers in the class and are declared ahead of the inputs, so they
// exist when the inputs are added. A screen must assign onAccount before an account can be
// entered, as accountEntered calls it without a test.
JournalLine::JournalLine(invoice_master& form, SourceFields& source, Btu btu)
    : form_(form), account(form.carry(left_.add<lookup::gl>("G/L Account").optional(), tran::glnum)),
      cd(form.carry(left_.add<txt1char>("C/D", "CD"), tran::cd)),
      unit(form.carry(left_.add<lookup::unit>("Unit Number").optional(), tran::lease)),
      level(form.carry(left_.add<status>(), tran::status)),
      prodDate(form.carry(middle_.add<date_calendar>("Production Date", DefaultDate::None).optional(), tran::proddt)),
      prodType(form.carry(middle_.add<txt1char>("Type", "G O"), tran::prod)),
      volume(form.carry(addQuantity(middle_, "Volume", "99999999.99"), tran::produnits)),
      btuFactor(form.carry(addQuantity(middle_, "BTU Factor", "999.9999999").readOnly(), tran::btu_factor)),
      btuVolume(form.carry(addQuantity(middle_, "MMBTU Vol.", "99999999.99").readOnly(), tran::btu_volume)),
      price(form.carry(addQuantity(right_, "Unit Price", "999.9999999"), tran::uprice)),
      description(form.carry(right_.add<txt>("Description", descriptionLength), tran::desc)),
      amount(form.carry(right_.add<cntcalculator>("Amount", "99999999.99"), tran::gltranamt))
{
    for (Panel* column : {&middle_, &right_}) column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Hidden, not left out: clear() and sale() can go on using both fields on every screen.
    if (btu == Btu::Without) btuFactor.hide(), btuVolume.hide();
    account.onChange([this] { accountEntered(); });
    unit.onChange([this] { unitEntered(); });
    btuFactor.onChange([this] { btuVolume.set_value(extend(volume.get_value(), btuFactor.get_value())); });
    // A vendor as source brings its own G/L account to the line. The handler keeps a reference to
    // `source`, so the heading has to outlive the line; trans_inv_add declares head_ ahead of
    // line_ for that.
    source.onFile.onChange([this, &source] {
        if (source.type.get_value() != source::vendor) return;
        account.set_value(source.onFile.party().gl);
        confirmActiveVendor(source.onFile);
    });

    Grid& lines = form.itemsN;
    lines.column("G/L Account", item::gldesc);
    lines.column("C/D", tran::cd).centered();
    lines.column("Unit", item::leasedesc);
    lines.column("Status", tran::status).centered();
    lines.column("Prod Date", tran::proddt);
    lines.column("Type", tran::prod).centered();
    lines.column("Volume", tran::produnits).blankZero();
    lines.column("Unit Price", tran::uprice).blankZero();
    lines.column("Description", tran::desc).stretch();
    lines.column("Amount", tran::gltranamt);
}

bool JournalLine::isRevenue() const
{
    return account::isRevenue(account.get_validvalue());
}

// A blank side must not get through, because addLines counts whatever is not a credit as a debit.
bool JournalLine::confirmSide()
{
    if (!isBlank(cd.get_value())) return true;
    form_.dialogs().warn("Only (C/D) can be entered.");
    cd.mySetFocus();
    return false;
}

Sale JournalLine::sale() const
{
    Sale sold{prodDate.get_value(), prodType.get_value(), volume.get_value(), price.get_value()};
    // With no MMBTU volume, as on screens without BTU fields, mmbtu is left unset rather than set
    // to zero.
    if (!btuVolume.get_value().isZero()) sold.mmbtu = btuVolume.get_value();
    return sold;
}

void JournalLine::take(const Extension& extension)
{
    // Without a price there is nothing to extend, and an amount typed by hand stays.
    if (price.get_value() <= 0) return;
    amount.set_value(extension.amount);
    if (isRevenue()) description.set_value(extension.desc);
}

// Has to run before the line's values reach the inputs: the remembered account and unit then equal
// what is loaded, and the fields are already open or closed to suit the account.
void JournalLine::prepareFor(const Record& line)
{
    editedAccount_ = line[tran::glnum];
    saveUnitNumber_ = line[tran::lease];
    enableFor(editedAccount_);
    // A status goes with a unit, so a line without one keeps it closed.
    level.enableIt(unit.isEnabled() && !line[tran::lease].isEmpty());
    // A description of 45 characters raises the limit to 45; one of 12 leaves it at 30.
    description.length(std::max<int>(descriptionLength, line[tran::desc].size()));  // A check's is longer.
}

void JournalLine::clear()
{
    for (Control* field : std::initializer_list<Control*>{&account, &unit, &prodType, &volume, &btuFactor, &btuVolume,
                                                          &price, &description, &amount})
        field->clear();
    level.set_value(0);
    // An empty optional equals no string, so the next unit entered counts as new, even a blank
    // one.
    saveUnitNumber_.reset();
}

void JournalLine::enableFor(const QString& glnum)
{
    level.set_gl(glnum);
    prodDate.enableIt(hasProduction(glnum));
    prodType.enableIt(hasProduction(glnum));
    volume.enableIt(account::isRevenue(glnum));
    price.enableIt(account::isRevenue(glnum));
}

// The account is remembered in either mode, but the early return applies to edits only. Two new
// lines in a row on the same account therefore both get their fields, side and description set.
void JournalLine::accountEntered()
{
    const QString glnum = account.get_validvalue();
    // An edit begins in this field, and merely passing over it must not cost the line its side or its description.
    if (std::exchange(editedAccount_, glnum) == glnum && form_.bItemEditMode) return;
    enableFor(glnum);
    if (!hasProduction(glnum)) {
        prodDate.clear();
        prodType.clear();
    } else if (!prodDate.get_value().isValid()) {
        // A valid date stays, which lets the date of one line serve the next, as clear() does not
        // touch it.
        prodDate.set_value(form_.today());
    }
    // A production tax ends up here with its date and type kept and its quantities emptied.
    if (!isRevenue()) {
        for (txtnumeric* field : {&volume, &btuFactor, &btuVolume, &price}) field->clear();
    }
    // Comes after the product type is settled, since the run check screen reads it in its handler
    // to open the BTU fields.
    onAccount(glnum);
    confirmActiveAccount(account);
}

void JournalLine::unitEntered()
{
    confirmActiveUnit(unit);
    // exchange stores the new unit and returns the old one. Going from 1001 to 1001 keeps the
    // status the user chose; going to 1002 resets it and proposes another.
    if (std::exchange(saveUnitNumber_, unit.get_validvalue()) == unit.get_validvalue()) return;
    level.reset();
    proposeStatus(level, unit);
}

// `sums` is a copy, so the caller's totals stay as they are. From 500 and 500, a debit line of 100
// and a credit line of 40 give 600 and 540.
Sides addLines(Sides sums, const invoice_master& form)
{
    for (const Record& line : form.itemsN.rows())
        (line[tran::cd] == side::credit ? sums.credits : sums.debits) += line[tran::gltranamt];
    return sums;
}

void JournalTotals::show(const Sides& sums, const Decimal& balance)
{
    debits.set_value(sums.debits);
    credits.set_value(sums.credits);
    difference.set_value(balance);
}

}  // namespace talvo
