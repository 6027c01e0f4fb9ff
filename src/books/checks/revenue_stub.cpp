/*
 * Turns an owner's revenue lines into the text of one or more stubs. The constructor groups the
 * company's lines by owner; `stubsOf` then walks one owner's lines in the order they were read,
 * puts a heading wherever the unit changes and asks `isFull` before a row whether a new stub must
 * begin. Units and owner types are looked up when first needed and kept for later owners. A layout
 * that prints no detail reads no lines, so each owner gets a single stub with the substitute text.
 */
#include "books/checks/revenue_stub.h"

#include "base/picture.h"
#include "base/text.h"
#include "catalogue/codes.h"
#include "catalogue/doi.h"
#include "catalogue/revstub.h"
#include "catalogue/unit.h"
#include "data/session.h"
#include "output/old_print.h"

namespace talvo {
namespace {

QString ownerTypeInWords(const QString& type)
{
    if (type == ownerType::royalty) return "(Royalty)";
    if (type == ownerType::overriding) return "(Override)";
    return type == ownerType::working ? "(Working Int)" : "";
}

/// A tax line would repeat the volume of its sale; gas is priced by its heat content when that is known.
Decimal pricedVolume(const Record& line)
{
    if (line[revstub::stype] == lineKind::tax) return 0;
    // A sale with volume 1000 and heat content 1050 gives 1050; with heat content 0 it gives 1000.
    return line[revstub::sbtu].isZero() ? line[revstub::svolume] : line[revstub::sbtu];
}

}  // namespace

RevenueStubs::RevenueStubs(const CheckComposer& composer, QString company)
    : composer_(composer), layout_(composer.layout()), company_(std::move(company)),
      units_(composer.oprint().session().table(unit::table)), interests_(composer.oprint().session().table(doi::table))
{
    if (!layout_.printsDetail) return;
    composer.oprint().session().scan(revstub::table, revstub::scomp == company_,
                                     [&](const Record& line) { linesOfOwner_[line[revstub::sowner]].push_back(line); });
}

QStringList RevenueStubs::heading(const QString& owner, const QString& title) const
{
    QStringList lines{title};
    if (layout_.printsDetail) {
        return lines << (layout_.showsPrices
                             ? "  MO/YR DESCRIPTION      VOLUME    UNIT PRICE      GROSS    INTEREST        NET"
                             : "         MO/YR DESCRIPTION            VOLUME       GROSS    INTEREST        NET");
    }
    // `ownerTypeOf` is called without a unit here, so the owner's first interest decides the
    // wording.
    if (layout_.showsOwnerType && !composer_.printsTwoStubs()) lines << QString(13, ' ') + ownerTypeOf(owner);
    return lines << ""
                 << "" << QString(9, ' ') + layout_.substituteLine.left(65);
}

std::vector<QStringList> RevenueStubs::stubsOf(const QString& owner, const QString& title)
{
    const bool twoStubs = composer_.printsTwoStubs();
    // An owner without lines gets an empty list and still one stub, the bare heading, so that
    // there is a form to carry the check.
    const std::vector<Record>& lines = linesOfOwner_[owner];
    std::vector<QStringList> stubs{heading(owner, title)};
    QString lastUnit;
    int rowsListed = 0;
    for (const Record& line : lines) {
        const QString unit = line[revstub::sunit];
        // Asked a second time after a possible change of stub, because clearing `lastUnit` can
        // change the answer.
        const auto needsHeading = [&] { return !unit.isEmpty() && unit != lastUnit; };
        const int linesUsed = layout_.numberLines() + static_cast<int>(stubs.back().size());
        // A stub that has no row yet is never called full, so each one takes at least one row. A
        // row that brings a unit heading wants two lines, otherwise one.
        if (rowsListed > 0 && isFull(linesUsed, rowsListed, needsHeading() ? 2 : 1, &line == &lines.back())) {
            stubs.back() << (twoStubs ? continuedLine : "     CONTINUED NEXT CHECK");
            stubs.push_back(heading(owner, title));
            rowsListed = 0;
            // On two-stub forms the unit's heading is repeated on the next form; on the others the
            // unit simply runs on.
            if (twoStubs) lastUnit.clear();
        }
        if (needsHeading()) stubs.back() << unitHeading(owner, lastUnit = unit);
        stubs.back() << detailLine(line);
        ++rowsListed;
    }
    return stubs;
}

/// A stub never passes its part of the form, or it would push the check or the other stub off its place.
bool RevenueStubs::isFull(int linesUsed, int rowsListed, int linesWanted, bool lastRow) const
{
    // Unless this is the last row, one line is kept back for the "continued" note: 10 lines used,
    // a heading and a row make 13.
    const int linesNeeded = linesUsed + linesWanted + (lastRow ? 0 : 1);
    if (composer_.printsTwoStubs()) {
        const int room = std::min(*layout_.secondStub - layout_.firstStub, layout_.stubLines - *layout_.secondStub + 1);
        return rowsListed >= composer_.rowsPerStub() || linesNeeded > room;
    }
    const int room = layout_.stubLines - layout_.firstStub + 1;
    // With room for 43 lines and 42 used, even a last row moves on, although it would just fit.
    return linesUsed + 1 >= room || linesNeeded > room;  // No row begins on the last line.
}

QString RevenueStubs::unitHeading(const QString& owner, const QString& number)
{
    // A unit that is not found is kept as a blank row, so it is not sought again for the next
    // owner.
    if (!unitsRead_.contains(number))
        unitsRead_[number] = units_.find(unit::tag::unit, {company_, number}).value_or(units_.blank());
    const Record& row = unitsRead_[number];
    const QString type = ownerTypeOf(owner, number);
    const QString county = row[unit::county].trimmed();
    return padRight(number, unit::number.width) + ' ' + row[unit::name].trimmed() +
           (type.isEmpty() ? "" : "  " + type) + ' ' + (county.isEmpty() ? "" : county + ", ") + row[unit::st];
}

/// A seek for each heading would cost more than the one pass over the company's interests. Keys are matched as the
/// index matches them, trailing blanks not counting, and the first interest in its order is the one that counts.
QString RevenueStubs::ownerTypeOf(const QString& owner, const QString& unit) const
{
    // Created before the scan, so a company without interests is not scanned again either.
    if (!ownerTypes_) {
        ownerTypes_.emplace();
        interests_.scan(doi::tag::doi, {company_}, {company_}, [&](const Record& row) {
            const QString type = ownerTypeInWords(row[doi::owntype]);
            const QString holder = trimRight(row[doi::owner]);
            // The first interest counts even if its type has no wording: the empty text is stored
            // and a later "(Royalty)" does not replace it.
            if (!ownerTypes_->ofOwner.contains(holder)) ownerTypes_->ofOwner.insert(holder, type);
            const std::pair interest{holder, trimRight(row[doi::lnumber])};
            if (!ownerTypes_->ofInterest.contains(interest)) ownerTypes_->ofInterest.insert(interest, type);
        });
    }
    const QString holder = trimRight(owner);
    if (unit.isEmpty()) return ownerTypes_->ofOwner.value(holder);
    return ownerTypes_->ofInterest.value({holder, trimRight(unit)});
}

QString RevenueStubs::detailLine(const Record& line) const
{
    const QString date = line[revstub::sproddate];
    // Drops the day: "03/15/2021" becomes "03/2021".
    const QString month = date.left(3) + date.mid(6, 4);
    const QString description = line[revstub::sgldesc];
    LineText row;
    if (layout_.showsPrices) {
        // Cut to ten characters this description would lose its "W/H", hence the short form. Ten
        // is the limit because the volume starts at column 21.
        row.at(3, month).at(11, description == "State Tax W/H" ? "W/H StTax" : description.left(10));
        row.at(21, str(pricedVolume(line), 11, 2)).at(33, str(line[revstub::sprice], 13, 7));
        row.at(47, str(line[revstub::samount], 10, 2));
    } else {
        // Without prices the volume is shown as stored, for tax lines too; `pricedVolume` is not
        // used.
        row.at(10, month).at(18, description.left(16));
        row.at(34, str(line[revstub::svolume], 11, 2)).at(46, str(line[revstub::samount], 11, 2));
    }
    return row.at(58, str(line[revstub::spercent], 11, 9)).at(69, str(line[revstub::sosamount], 11, 2)).text();
}

}  // namespace talvo
