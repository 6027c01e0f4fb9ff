// Who gets a form, and with what in its boxes.
#include "books/year_end/forms_1099.h"

#include "base/text.h"
#include "catalogue/codes.h"
#include "catalogue/doi.h"
#include "catalogue/unit.h"
#include "catalogue/vendor.h"
#include "data/condition.h"

namespace talvo {
namespace {

// Turns the year's interest and vendor rows into the list of payees that a 1099 run goes through.
// selectPayees runs one Selection over the owners and then the vendors; both steps fill a payee's
// year amounts first, let takeWithholding judge which form carries the withheld tax, and then copy
// to the boxes what the run's form shows. Owner amounts are summed over rows, vendor amounts come
// from a single row. The minimums are applied to the boxes, while the year amounts keep what falls
// below them. The list can hold payees marked exempt, so a caller has to ask printed() before it
// counts or prints one.
Decimal notBelowZero(const Decimal& amount)
{
    return std::max(amount, Decimal());
}

/// At least the minimum, and not zero.
bool reaches(const Decimal& amount, const Decimal& minimum)
{
    return amount >= minimum && !amount.isZero();
}

bool inRange(const QString& code, const QString& from, const QString& to)
{
    const QString first = from.trimmed();
    const QString last = to.trimmed().isEmpty() ? "ZZZZZ" : to.trimmed();
    return compareCodes(code, first) >= 0 && compareCodes(code, last) <= 0;
}

QString upper(const QString& text)
{
    return text.trimmed().toUpper();
}

class Selection {
public:
    Selection(const Run1099& run, const Year1099& year) : run_(run), year_(year) {}

    // Sums interests into one running payee and closes it when the owner code changes. The rows
    // must therefore come grouped by owner: rows in the order A, B, A would make two payees of A,
    // each held against the minimum by itself.
    void owners()
    {
        const Cursor interests = year_.interests.where(doi::comp == run_.mcompnum);
        std::optional<Payee1099> owner;
        for (const Record& interest : interests) {
            const QString code = interest[doi::owner];
            if (!inRange(code, run_.begown, run_.endown)) continue;
            // For an owner the state is the unit's, so a state run totals just the interests in
            // that state; a vendor is judged by the state in its own row.
            if (run_.filtersByState() && stateOfUnit(interest[doi::lnumber]) != run_.swhattype) continue;
            if (owner && owner->number != code) finishOwner(*owner);
            if (!owner || owner->number != code) owner = Payee1099{.kind = PayeeKind::Owner, .number = code};
            const Decimal revenue = interest[doi::grevrelytd];
            if (interest[doi::owntype] == ownerType::working)
                owner->year.nonEmpComp += revenue;
            else
                owner->year.royalties += revenue;
        }
        if (owner) finishOwner(*owner);
    }

    void vendors()
    {
        for (const Record& party : year_.vendors) {
            if (party[vendor::comp] != run_.mcompnum || !inRange(party[vendor::number], run_.begven, run_.endven))
                continue;
            if (run_.filtersByState() && upper(party[vendor::st]) != run_.swhattype) continue;
            Payee1099 payee{.kind = PayeeKind::Vendor, .number = party[vendor::number], .record = party};
            Boxes& year = payee.year;
            year.rents = notBelowZero(party[vendor::ytd1099r]);
            year.other = notBelowZero(party[vendor::ytd1099o]);
            year.attorney = notBelowZero(party[vendor::ytd1099ap]);
            year.substitute = notBelowZero(party[vendor::ytd1099sp]);
            year.nonEmpComp = notBelowZero(party[vendor::ytd1099s]);
            // Needs the year amounts above, since which form carries the withheld tax can depend
            // on the kinds of income they show.
            takeWithholding(payee, party, party[vendor::bwhdamt], party[vendor::taxwhdamt]);
            payee.printFlag = party[run_.kind().printFlag];

            Boxes& boxes = payee.boxes;
            boxes.fedWithheld = year.fedWithheld;
            boxes.stateWithheld = year.stateWithheld;
            // Withheld tax alone selects a vendor. Rents of 400 against a minimum of 600 leave the
            // box empty, yet the vendor still gets onto the list if tax was withheld on this form.
            bool selected = payee.withholds();
            if (run_.form == Form1099::Misc) {
                if (reaches(year.rents, run_.minrent)) boxes.rents = year.rents;
                if (reaches(year.other, run_.minoth)) boxes.other = year.other;
                boxes.attorney = year.attorney;
                boxes.substitute = year.substitute;
                selected |= !boxes.rents.isZero() || !boxes.other.isZero() || !boxes.attorney.isZero() ||
                            !boxes.substitute.isZero();
            } else {
                if (reaches(year.nonEmpComp, run_.minserv)) boxes.nonEmpComp = year.nonEmpComp;
                selected |= !boxes.nonEmpComp.isZero();
            }
            if (selected) chosen.push_back(std::move(payee));
        }
    }

    std::vector<Payee1099> chosen;

private:
    // Remembers the last unit looked up, which saves a search when neighbouring interests share
    // one. A unit without a row is remembered too, with an empty state.
    QString stateOfUnit(const QString& unit)
    {
        if (unit != lastUnit_) {
            lastUnit_ = unit;
            const Record* row = year_.units.find(unit::comp == run_.mcompnum && unit::number == unit);
            lastState_ = row ? upper((*row)[unit::st]) : QString();
        }
        return lastState_;
    }

    void finishOwner(Payee1099& owner)
    {
        if (owner.number.startsWith("9999")) return;
        const Record* party = year_.owners.find(cust::comp == run_.mcompnum && cust::number == owner.number);
        Boxes& year = owner.year;
        // Cut off at zero after the summing, so that a negative interest first offsets the others:
        // 700 and -50 give 650, whereas cutting row by row would give 700.
        year.royalties = notBelowZero(year.royalties);
        year.nonEmpComp = notBelowZero(year.nonEmpComp);
        // An owner without a record goes on with its income but no withheld tax;
        // ownersWithoutRecord in the print run finds it by the empty record.
        if (party) {
            owner.record = *party;
            takeWithholding(owner, *party, (*party)[cust::bwhdamt],
                            run_.swhattype == "NM"   ? (*party)[cust::nonrtaxnwh]
                            : run_.swhattype == "OK" ? (*party)[cust::nonrtaxgwh]
                                                     : (*party)[cust::taxwhdamt]);
            owner.printFlag = (*party)[run_.kind().printFlag];
        }
        const bool misc = run_.form == Form1099::Misc;
        const Decimal total = owner.ownerTotal(run_.form);
        const bool reported = reaches(total, misc ? run_.minroyl : run_.minwork);
        // Withheld tax is reported whatever the income, so such an owner gets a form even below the minimum; one
        // marked exempt is checked, so that the error list tells of it, as an exempt vendor is.
        if (!(reported && owner.printed()) && !owner.withholds()) return;
        Boxes& boxes = owner.boxes;
        if (reported) (misc ? boxes.royalties : boxes.nonEmpComp) = total;
        boxes.fedWithheld = year.fedWithheld;
        boxes.stateWithheld = year.stateWithheld;
        chosen.push_back(std::move(owner));
    }

    void takeWithholding(Payee1099& payee, const Record& party, const Decimal& backup, const Decimal& state) const
    {
        const Boxes& year = payee.year;
        // Income is judged before the minimums, so the MISC and the NEC run reach the same answer
        // over the same rows and the tax lands on one of the two.
        const bool miscIncome = !year.royalties.isZero() || !year.rents.isZero() || !year.other.isZero() ||
                                !year.attorney.isZero() || !year.substitute.isZero();
        payee.withholdingHere = withholdingForm(party[cust::prt1099], party[cust::prt1099nec], miscIncome,
                                                !year.nonEmpComp.isZero()) == run_.form;
        if (!payee.withholdingHere) return;
        payee.year.fedWithheld = backup;
        payee.year.stateWithheld = state;
    }

    const Run1099& run_;
    const Year1099& year_;
    // A control character, so that the first lookup goes to the table even for an empty unit
    // number.
    QString lastUnit_ = "\x01";
    QString lastState_;
};

}  // namespace

// Exactly one flag set decides the form. With both or neither, the income does: services of 900
// alone give NEC, services of 900 with rents of 10 give MISC, and so does no income at all.
Form1099 withholdingForm(const QString& miscFlag, const QString& necFlag, bool miscIncome, bool necIncome)
{
    const bool misc = miscFlag == flag::yes;
    if (misc != (necFlag == flag::yes)) return misc ? Form1099::Misc : Form1099::Nec;
    return necIncome && !miscIncome ? Form1099::Nec : Form1099::Misc;
}

const FormKind& kindOf(Form1099 form)
{
    static const FormKind misc{.form = Form1099::Misc,
                               .word = "1099-MISC",
                               .formsPerPage = 2,
                               .ownerFormLines = 24,
                               .vendorFormLines = 25,
                               .gapAfterOwner = 5,
                               .gapAfterVendor = 4,
                               .printFlag = cust::prt1099,
                               .formElement = "Form1099MISC",
                               .amountsElement = "ReturnAmountsForm1099MISC",
                               .agenciesElement = "Form1099MISCAgencies"};
    static const FormKind nec{.form = Form1099::Nec,
                              .word = "1099-NEC",
                              .formsPerPage = 3,
                              .ownerFormLines = 15,
                              .vendorFormLines = 15,
                              .gapAfterOwner = 3,
                              .gapAfterVendor = 3,
                              .printFlag = cust::prt1099nec,
                              .formElement = "Form1099NEC",
                              .amountsElement = "ReturnAmountsForm1099NEC",
                              .agenciesElement = "Form1099NECAgencies"};
    return form == Form1099::Misc ? misc : nec;
}

// The second address is taken whole when its switch is set; a blank in it is not filled from the
// first. The order of the values has to follow the fields of PayeeAddress.
PayeeAddress addressOf(const Record& party)
{
    using namespace cust;
    if (party[useadd1099]) {
        return {party[add12],     party[add22],     party[city2],    party[st2],      party[zip2],
                party[province2], party[postcode2], party[coucode2], party[foreign2], true};
    }
    return {party[add1],      party[add2],      party[city],     party[st],       party[zip],
            party[province1], party[postcode1], party[coucode1], party[foreign1], false};
}

std::vector<Payee1099> selectPayees(const Run1099& run, const Year1099& year)
{
    Selection selection(run, year);
    selection.owners();
    selection.vendors();
    // The explicit move is needed because a plain return does not move a member out; the payees
    // would be copied.
    return std::move(selection.chosen);
}

}  // namespace talvo
