/*
 * Lays out the year-end forms as grids of text and sends them to the line printer at the height
 * each form has on its stock. A print method first spaces down with `topSkip` and its lead, then
 * has a const face method fill a `FormFace`, and passes that to `printFace`; `gapAfter` then moves
 * to the next slot. The faces touch no printer position, so layout and spacing can be changed
 * separately. What ties successive calls together is `mlncnt`, which must be back at 0 when a new
 * page begins, and the running `kount`, from which the slot is worked out.
 */
#include "books/year_end/printed_forms.h"

#include "base/picture.h"
#include "base/text.h"
#include "books/masters/on_file.h"
#include "books/year_end/efile_batch.h"
#include "output/old_print.h"

namespace talvo {
namespace {

// These heights must reach the last line that the faces write: 24 and 15 for the state line of the
// totals, 22 for the X of Form 1096.
constexpr int miscTotalsLines = 24;
constexpr int necTotalsLines = 15;
constexpr int lines1096 = 22;
constexpr int recipientNameWidth = 32;

/// "(918)555-0100" as Form 1096 takes a telephone number: "918 555-0100".
QString phone1096(const QString& phone)
{
    return QString(phone).remove('(').replace(')', ' ');
}

QString street(const QString& line)
{
    // Trimming comes last, so that "# 5" becomes "5" and not " 5".
    return QString(line).remove('#').trimmed();
}

}  // namespace

QString usCityLine(const QString& city, const QString& state, const QString& zip)
{
    // A blank state keeps its two places, so that the zip stands where it always does.
    return city.trimmed() + "  " + padRight(state, 2) + " " + zip;
}

void FormFace::put(int line, int column, const QString& text)
{
    // `line` counts from 1 and must lie within the face, as nothing checks it here. Text is
    // appended, never overwritten: fields sharing a line must be put from left to right, and text
    // that already runs past `column` pushes the new field right. After 30 characters, a field for
    // column 20 starts at 30.
    QString& at = lines_[line - 1];
    if (at.size() < column) at = padRight(at, column);
    at += withoutControlCharacters(text);
}

void FormFace::amount(int line, int column, const Decimal& value)
{
    put(line, column, formAmount(value));
}

QString formAmount(const Decimal& value)
{
    return str(value, 12, 2);
}

// The printer and the run are kept by reference and must outlive this object; the payer is its
// own.
FormPrinter::FormPrinter(OldPrint& oprint, const Run1099& run, Payer payer)
    : oprint_(oprint), run_(run), payer_(std::move(payer))
{
}

// ---- Where forms lie on the stock

void FormPrinter::topSkip()
{
    // Counts on from `mlncnt`, so a second call on the same page prints nothing. With `align.mln`
    // at 2, the first form gets two lines and the next ones none, until `mlncnt` is set to 0.
    for (; mlncnt < align.mln; ++mlncnt) oprint_.line();
}

void FormPrinter::lead(int slot)
{
    topSkip();
    const bool nec = run_.form == Form1099::Nec;
    int lines = 4;
    if (laser() && slot == 1) lines = 0;
    // Only a positive adjustment is added here; a negative one is taken off the gap before, in
    // `gapAfter`. For laser 1099-NEC with `gnskip12` at 2, slot 2 gets 3 + 2 + 1 = 6 blank lines.
    if (laser() && slot == 2) lines = (nec ? 3 : 4) + std::max(align.gnskip12, 0);
    if (laser() && slot == 3) lines = 4 + std::max(align.gnskip23, 0);
    oprint_.blankLines(lines + 1);
}

void FormPrinter::gapAfter(int slot, int gap)
{
    // The last slot of a laser page ejects in place of a gap, and the reset lets the next form
    // print its top skip again. Dot-matrix stock never comes here, so its top skip is not repeated
    // between payee forms.
    if (laser() && slot == run_.kind().formsPerPage) {
        oprint_.eject();
        mlncnt = 0;
        return;
    }
    // Lines already printed cannot be taken back, so a negative adjustment shortens this gap, down
    // to none: a gap of 4 with -6 gives 0.
    if (laser()) gap += std::min(slot == 1 ? align.gnskip12 : align.gnskip23, 0);
    oprint_.blankLines(std::max(gap, 0));
}

void FormPrinter::printFace(const FormFace& face)
{
    const int margin = (laser() ? 5 : 7) + align.gnmargin;
    // Blank lines are still sent, without the margin, because every line of the face counts
    // towards the position of the next form.
    for (const QString& line : face.lines()) oprint_.line(isBlank(line) ? QString() : QString(margin, ' ') + line);
}

void FormPrinter::payeeForm(const Payee1099& payee, int kount)
{
    // With two forms to a page, `kount` 0, 1, 2 gives slots 1, 2, 1.
    const int slot = slotOf(kount);
    lead(slot);
    printFace(payeeFace(payee));
    const FormKind& kind = run_.kind();
    gapAfter(slot, payee.isOwner() ? kind.gapAfterOwner : kind.gapAfterVendor);
}

void FormPrinter::totalsForm(const Boxes& totals, int kount)
{
    lead(slotOf(kount));
    printFace(totalsFace(totals));
    // No gap or eject follows; the reset makes the next form print its own top skip.
    mlncnt = 0;
}

void FormPrinter::form1096(int forms, const Decimal& withheld, const Decimal& total)
{
    // Form 1096 starts a page of its own, so the skip is printed in full whatever the payee forms
    // had counted.
    mlncnt = 0;
    topSkip();
    oprint_.blankLines(laser() ? 3 : 4);
    printFace(face1096(forms, withheld, total));
}

void FormPrinter::alignmentPage()
{
    const bool nec = run_.form == Form1099::Nec;
    const int samples = run_.kind().formsPerPage;
    for (int sample = 1; sample <= samples; ++sample) {
        // `mlncnt` is not reset inside the loop, so the samples after the first get no further
        // skip.
        topSkip();
        int lines = 0;
        if (!laser())
            lines = 4;
        else if (sample == 2)
            lines = (nec ? 1 : 5) + std::max(align.gnskip12, 0);
        else if (sample == 3)
            lines = 3 + std::max(align.gnskip23, 0);
        oprint_.blankLines(lines + 1);
        printFace(sampleFace());
        if (sample == samples) break;
        // The gaps that put each sample where the payee form of its slot prints after an owner form.
        const int gap = nec ? (sample == 1 ? 5 : 4) : 4;
        // Same split as in `lead` and `gapAfter`. Between the first two laser 1099-NEC samples lie
        // 5 + 1 + 1 = 7 blank lines; `gnskip12` at 2 makes them 9, at -2 makes them 5.
        const int shorter = laser() ? std::min(sample == 1 ? align.gnskip12 : align.gnskip23, 0) : 0;
        oprint_.blankLines(std::max(gap + shorter, 0));
    }
    if (laser())
        mlncnt = 0;
    else
        oprint_.blankLines(2);
}

void FormPrinter::alignment1096()
{
    mlncnt = 0;
    topSkip();
    oprint_.blankLines(laser() ? 3 : 4);
    printFace(sample1096());
}

// ---- The faces

void FormPrinter::payerBlock(FormFace& face) const
{
    face.put(1, 0, payer_.name);
    if (run_.form == Form1099::Misc) {
        face.put(2, 0, payer_.add1);
        face.put(3, 0, payer_.add2);
        face.put(4, 0, payer_.cityLine);
        face.put(5, 0, payer_.phone);
        return;
    }
    // Address line 2 stands at column 20, or one blank after a longer line 1.
    const QString first = payer_.add1.trimmed();
    face.put(2, 0, first);
    if (!isBlank(payer_.add2)) face.put(2, std::max(20, static_cast<int>(first.size()) + 1), payer_.add2.trimmed());
    face.put(3, 0, payer_.cityLine);
    face.put(4, 0, payer_.phone);
}

void FormPrinter::stateLine(FormFace& face, int line, bool forOwner, const Decimal& stateWithheld) const
{
    const bool misc = run_.form == Form1099::Misc;
    if (!stateWithheld.isZero()) face.amount(line, field(36), stateWithheld);
    const QString id = run_.msid.trimmed();
    // On a state's own forms an owner gets the state number even with nothing withheld, a vendor
    // just with an amount. On federal forms it needs an amount for both, and the payer's state
    // stands before it.
    if (!run_.isFederal() && (forOwner || !stateWithheld.isZero()))
        face.put(line, field(misc ? 51 : 53), run_.swhattype + " " + id);
    else if (run_.isFederal() && !stateWithheld.isZero())
        face.put(line, field(53), payer_.state.trimmed() + " " + id);
}

QString FormPrinter::recipientCityLine(const PayeeAddress& address) const
{
    if (!address.foreign) return usCityLine(address.city, address.state, numberOrNone(address.zip));
    // The country name is looked up through the printer's session, so even building a face needs
    // that session.
    QString country = getCountry(oprint_.session(), address.coucode);
    if (address.secondary) country = country.toUpper();
    return address.city.trimmed() + "  " + address.province.trimmed() + " " + address.postcode.trimmed() + "  " +
           country;
}

FormFace FormPrinter::payeeFace(const Payee1099& payee) const
{
    const FormKind& kind = run_.kind();
    const bool misc = run_.form == Form1099::Misc;
    // Owner and vendor forms may differ in height; on a 1099-MISC the state line is put on the
    // last line, whichever height applies.
    FormFace face(payee.isOwner() ? kind.ownerFormLines : kind.vendorFormLines);
    payerBlock(face);
    const int tinLine = misc ? 10 : 6;
    const Boxes& boxes = payee.boxes;
    if (!payee.record) {
        // The amount still shows, as the totals form and Form 1096 count it.
        face.put(tinLine, 0, padRight(payer_.tin, 14) + "    000-00-0000");
        if (misc && !boxes.royalties.isZero()) face.amount(4, field(36), boxes.royalties);
        if (!misc && !boxes.nonEmpComp.isZero()) face.amount(6, field(36), boxes.nonEmpComp);
        return face;
    }
    const Record& party = *payee.record;
    const PayeeAddress address = addressOf(party);
    face.put(tinLine, 0, padRight(payer_.tin, 14) + "    " + numberOrNone(party[cust::fedid]));
    const QString name = party[cust::irsname].left(recipientNameWidth);
    const QString code = run_.prtacctnum ? payee.number : QString();
    if (misc) {
        // A zero box stays blank, while a negative amount still prints.
        if (!boxes.rents.isZero()) face.amount(1, field(36), boxes.rents);
        if (!boxes.royalties.isZero()) face.amount(4, field(36), boxes.royalties);
        if (!boxes.other.isZero()) face.amount(6, field(36), boxes.other);
        if (!boxes.fedWithheld.isZero()) face.amount(6, field(50), boxes.fedWithheld);
        face.put(13, 0, name);
        if (!boxes.substitute.isZero()) face.amount(13, field(50), boxes.substitute);
        face.put(15, 0, street(address.street1));
        face.put(16, 0, street(address.street2));
        if (!boxes.attorney.isZero()) face.amount(16, field(50), boxes.attorney);
        face.put(19, 0, recipientCityLine(address));
        face.put(22, 0, code);
        stateLine(face, payee.isOwner() ? kind.ownerFormLines : kind.vendorFormLines, payee.isOwner(),
                  boxes.stateWithheld);
        return face;
    }
    if (!boxes.nonEmpComp.isZero()) face.amount(6, field(36), boxes.nonEmpComp);
    face.put(8, 0, name);
    face.put(11, 0, street(address.street1) + "   " + street(address.street2));
    if (!boxes.fedWithheld.isZero()) face.amount(12, field(36), boxes.fedWithheld);
    face.put(13, 0, recipientCityLine(address));
    stateLine(face, 14, payee.isOwner(), boxes.stateWithheld);
    face.put(15, 0, code);
    return face;
}

FormFace FormPrinter::totalsFace(const Boxes& totals) const
{
    const bool misc = run_.form == Form1099::Misc;
    FormFace face(misc ? miscTotalsLines : necTotalsLines);
    payerBlock(face);
    const QString state = (run_.isFederal() ? payer_.state.trimmed() : run_.swhattype) + " " + run_.msid.trimmed();
    if (misc) {
        // Unlike on the payee forms, these boxes stay blank for a negative total too; the
        // withholding boxes are left out just at zero.
        if (totals.rents > 0) face.amount(1, field(36), totals.rents);
        if (totals.royalties > 0) face.amount(4, field(36), totals.royalties);
        if (totals.other > 0) face.amount(6, field(36), totals.other);
        if (!totals.fedWithheld.isZero()) face.amount(6, field(50), totals.fedWithheld);
        if (totals.substitute > 0) face.amount(13, field(50), totals.substitute);
        if (totals.attorney > 0) face.amount(16, field(50), totals.attorney);
        if (!totals.stateWithheld.isZero()) face.amount(24, field(36), totals.stateWithheld);
        face.put(24, field(run_.isFederal() ? 53 : 51), state);
        return face;
    }
    if (totals.nonEmpComp > 0) face.amount(6, field(36), totals.nonEmpComp);
    if (!totals.fedWithheld.isZero()) face.amount(12, field(36), totals.fedWithheld);
    if (!totals.stateWithheld.isZero()) face.amount(15, field(36), totals.stateWithheld);
    face.put(totals.stateWithheld.isZero() ? 14 : 15, field(52), state);
    return face;
}

FormFace FormPrinter::face1096(int forms, const Decimal& withheld, const Decimal& total) const
{
    const bool misc = run_.form == Form1099::Misc;
    FormFace face(lines1096);
    face.put(1, 3, payer_.name);
    face.put(4, 3, payer_.add1);
    face.put(5, 3, payer_.add2);
    face.put(7, 3, payer_.cityLine);
    // Columns here are two fewer on dot-matrix stock, which cancels its margin of 7 against 5: the
    // withheld amount prints at 5 + 41 = 46 or 7 + 39 = 46.
    const int blanks = misc ? (laser() ? 4 : 2) : (laser() ? 7 : 5);
    face.put(9, 0, padRight(payer_.contact, 25) + QString(blanks, ' ') + phone1096(payer_.phone));
    face.put(11, 0, payer_.email.trimmed());
    face.put(11, misc ? (laser() ? 29 : 27) : (laser() ? 32 : 30), phone1096(payer_.fax));
    // The count has three places: 7 prints as "  7", and 1000 as "***".
    const QString count = forms > 999 ? "***" : padLeft(QString::number(forms), 3);
    face.put(13, 0, padRight(payer_.tin, 14) + QString(laser() ? 20 : 18, ' ') + count);
    if (!withheld.isZero()) face.amount(13, laser() ? 41 : 39, withheld);
    if (!total.isZero()) face.amount(13, laser() ? 57 : 55, total);
    // The column of the X tells which kind of form is being sent in.
    face.put(22, misc ? 6 : 12, "X");
    return face;
}

FormFace FormPrinter::sampleFace() const
{
    const bool misc = run_.form == Form1099::Misc;
    const QString state = (run_.isFederal() ? "TX" : run_.swhattype) + " 000-00-0000";
    FormFace face(run_.kind().ownerFormLines);
    face.put(1, 0, "My Little Oil Company");
    if (misc) {
        face.put(2, 0, "12345 Oil Boom Road");
        face.put(3, 0, "Add2");
        face.put(4, 0, "Oil City  XX 12345");
        face.put(5, 0, "(123)456-7890");
        face.put(10, 0, "000000000000      000-00-0000");
        face.put(13, 0, "Sample Name");
        face.put(15, 0, "Sample Address Line");
        face.put(19, 0, "Sample City  USA 00000");
        face.put(22, 0, "00000");
        // Nine characters from column 39 end at 48, as a 12-place amount from column 36 does.
        for (int line : {1, 4, 24}) face.put(line, field(39), "123456.78");
        face.put(6, field(54), "23456.78");
        for (int line : {13, 16}) face.put(line, field(54), "123456.78");
        face.put(24, field(run_.isFederal() ? 53 : 51), state);
        return face;
    }
    face.put(2, 0, "12345 Oil Boom Road Add2");
    face.put(3, 0, "Oil City  XX 12345");
    face.put(4, 0, "(123)456-7890");
    face.put(6, 0, "000000000000      000-00-0000");
    face.put(6, field(39), "23456.78");
    face.put(8, 0, "Sample Name");
    face.put(11, 0, "Sample Address Line");
    face.put(12, field(39), "123456.78");
    face.put(13, 0, "Sample City  USA 00000");
    face.put(14, field(39), "123456.78");
    face.put(14, field(51), state);
    face.put(15, 0, "00000");
    return face;
}

FormFace FormPrinter::sample1096() const
{
    const bool misc = run_.form == Form1099::Misc;
    FormFace face(lines1096);
    face.put(1, 3, "My Little Oil Company");
    face.put(4, 3, "12345 Oil Boom Road");
    face.put(5, 3, "Add2");
    face.put(7, 3, "Oil City  XX 12345");
    const int blanks = misc ? (laser() ? 4 : 2) : (laser() ? 7 : 5);
    face.put(9, 0, padRight("Joe Contact", 25) + QString(blanks, ' ') + phone1096("(123)456-7890"));
    face.put(11, 0, "joe@mylittleoil.com");
    face.put(11, misc ? (laser() ? 29 : 27) : (laser() ? 32 : 30), phone1096("(123)456-7890"));
    // The 12-digit number is two short of the padded 14, so two more blanks bring the count to the
    // column it has in `face1096`: 12 + 22 = 14 + 20.
    face.put(13, 0, "000000000000" + QString(laser() ? 22 : 20, ' ') + "000");
    const int shift = misc ? 0 : 3;
    face.amount(13, (laser() ? 41 : 39) + shift, 1234567.89_d);
    face.amount(13, (laser() ? 57 : 55) + shift, 1234567.89_d);
    face.put(22, misc ? 6 : 12, "X");
    return face;
}

}  // namespace talvo
