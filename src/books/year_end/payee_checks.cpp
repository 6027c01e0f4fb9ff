/*
 * Tests the payer and the payees of a 1099 run and writes what it finds to the error list, with
 * advice on what to correct. For a payee, checkPayee makes one Faults object and hands it to each
 * group of checks in turn; that object knows the payee's heading, words each fault by its key and
 * remembers that there was one. Faults do not stop the later checks, except that a payee without a
 * master row gets no others. Some checks depend on whether the run prints on paper or makes an
 * e-file. Both public checks return true when they wrote nothing.
 */
#include "books/year_end/payee_checks.h"

#include "base/codes.h"
#include "base/text.h"
#include "books/year_end/efile_batch.h"
#include "books/year_end/error_list.h"
#include "books/year_end/printed_forms.h"

namespace talvo {
namespace {

// The message in Faults::add spells out the same number, so the two change together.
constexpr int streetWidth = 32;
// Serves both to build a key and to recognize it in Faults::add, which cuts this text off to get
// at the field's name.
const QString controlCharacterIn = "-- Control Character in ";

struct Explanation {
    // Compared as a whole with the key given to Faults::add, closing period included: "--
    // Service." has one and "-- Backup Withheld" has none. A key that differs gets the plain line
    // without advice.
    QString key;
    QString has;      ///< "... is marked EXEMPT, but has <has>."
    QString correct;  ///< "Correct Exempt Status or <correct> in File Maintenance."
};

const std::vector<Explanation> exemptions{
    {"-- Gross Revenue YTD Amount.", "Gross Revenue YTD Amount", "Gross Revenue YTD Amount"},
    {"-- Rental or Other Amount or Substitute Payments.", "Rental or Other Amount or Substitute Payments",
     "Rental (or Other or Substitute Payments) Amount"},
    {"-- Attorney Proceeds.", "Attorney Proceeds", "Attorney Proceeds Amount"},
    {"-- Service.", "Service", "Service Amount"},
    {"-- Backup Withheld", "Federal Backup W/H Amount", "Federal Backup W/H Amount"},
    {"-- State Tax Withheld", "State Tax W/H Amount", "State Tax W/H Amount"},
};

/// Writes the lines of one fault (`PRTERR1`).
class Faults {
public:
    Faults(const Run1099& run, const Payee1099& payee, SanityErrors& errors)
        : errors_(errors), type_(payee.isOwner() ? "Owner" : "Vendor")
    {
        const QString name = payee.record ? padRight((*payee.record)[cust::irsname], 25) : QString();
        // The arguments are put in by a single call, so a percent sign and digit within a name are
        // not taken for a place to fill.
        heading_ = QString("Company %1 %2 %3 %4").arg(run.mcompnum, type_, payee.number, name);
    }

    void add(const QString& key)
    {
        found_ = true;
        // The last character of these two keys is the number of the address line, which the
        // message takes from there.
        if (key == "-- Address1" || key == "-- Address2") {
            errors_.write(heading_);
            errors_.write(
                QString("    Address %1 exceeds 32 characters.  Address may not fit in Box.").arg(key.back()));
            return;
        }
        const auto exempt = std::ranges::find(exemptions, key, &Explanation::key);
        if (exempt != exemptions.end()) {
            errors_.write(heading_);
            errors_.write(QString("    %1 is marked EXEMPT, but has %2.").arg(type_, exempt->has));
            errors_.write(QString("     Correct Exempt Status or %1 in File Maintenance.").arg(exempt->correct));
            return;
        }
        errors_.write(heading_ + " " + key);
        if (key.startsWith(controlCharacterIn)) {
            // Cuts off the common beginning and the closing period: "-- Control Character in
            // City." gives "City".
            errors_.write(QString("    The e-file gets it as a blank.  Correct %1 in File Maintenance.")
                              .arg(key.mid(controlCharacterIn.size()).chopped(1)));
        }
        if (key == "-- Missing State ID Number")
            errors_.write(QString("    %1 has State Tax W/H Amount. Add State ID Number from the screen.").arg(type_));
    }

    bool found() const { return found_; }

private:
    SanityErrors& errors_;
    QString type_;
    QString heading_;
    bool found_ = false;
};

// The length of the street lines matters for paper forms alone. A foreign address is done after
// the city, as it has no state or zip code to test.
void checkAddress(const Run1099& run, const PayeeAddress& address, Faults& faults)
{
    const QString second = address.secondary ? "Secondary " : "";
    if (run.paper && address.street1.trimmed().size() > streetWidth) faults.add("-- " + second + "Address1");
    if (run.paper && address.street2.trimmed().size() > streetWidth) faults.add("-- " + second + "Address2");
    if (isBlank(address.city)) faults.add("-- Missing " + second + "City Name.");
    if (address.foreign) return;
    if (isBlank(address.state)) faults.add("-- Missing " + second + "State Name.");
    // Padding to 10 puts the extension in the last four places: "73102-1234" gives "73102" and
    // "1234", while "73102" alone leaves them blank, and a blank extension is accepted.
    const QString zip = padRight(address.zip, 10);
    // A control character takes no digit's place, wherever it stands: the zip code is filed as none.
    if (holdsControlCharacter(address.zip)) return faults.add("-- Invalid values in " + second + "Zip Code.");
    if (address.zip.trimmed().size() < 5) return faults.add("-- Missing " + second + "Zip Code.");
    if (!isDigits(zip.left(5))) faults.add("-- Invalid values in " + second + "Zip Code.");
    if (!isBlank(zip.right(4)) && !isDigits(zip.right(4)))
        faults.add("-- Invalid values in " + second + "Zip Code Ext.");
}

// The hyphens tell which kind of number was meant: one means a federal ID, any other count a
// social security number, so at most one of the two "Invalid" faults is written. "12-345678" is an
// invalid federal ID, "12345678" an invalid social security number, and "000-00-0000" is just
// missing.
void checkTaxId(const QString& fedid, Faults& faults)
{
    const QString id = fedid.trimmed();
    const auto hyphens = id.count('-');
    const bool missing = isMissingTaxId(fedid);
    // A number of another length or with letters in it would be filed as it stands, unmatched by the IRS.
    const bool malformed = !missing && !isNineDigitTaxId(fedid);
    if ((hyphens == 2 && id.size() < 11) || (malformed && hyphens != 1)) faults.add("-- Invalid S.S. Number.");
    if ((hyphens == 1 && id.size() < 10) || (malformed && hyphens == 1)) faults.add("-- Invalid Federal ID Number.");
    if (missing) faults.add("-- Missing S.S. or Fed ID Number.");
}

/// The texts that the batch gives of the payee, which XML could not carry with a control character in them.
void checkBatchTexts(const Payee1099& payee, Faults& faults)
{
    const Record& party = *payee.record;
    const PayeeAddress address = addressOf(party);
    const QString second = address.secondary ? "Secondary " : "";
    std::vector<std::pair<QString, QString>> texts;
    // A blank last name means that the payee is filed under the association name, so the parts of
    // a person's name are then not looked at.
    if (isBlank(party[cust::lname])) {
        texts = {{"Association Name", party[cust::asname]}};
    } else {
        texts = {{"First Name", party[cust::fname]},
                 {"Middle Initial", party[cust::mi]},
                 {"Last Name", party[cust::lname]},
                 {"Suffix", party[cust::suffix]}};
    }
    texts.insert(texts.end(), {{second + "Address 1", address.street1},
                               {second + "Address 2", address.street2},
                               {second + "City", address.city}});
    if (address.foreign) {
        texts.insert(texts.end(), {{second + "Province", address.province},
                                   {second + "Postal Code", address.postcode},
                                   {second + "Country Code", address.coucode}});
    } else {
        // The zip code is not in the list because checkAddress already reports a control character
        // in it.
        texts.insert(texts.end(), {{second + "State", address.state}});
    }
    for (const QString& field : fieldsWithControlCharacters(texts)) faults.add(controlCharacterIn + field + ".");
}

/// The withholding of the master row, where this run's form is the one that reports it.
struct Withheld {
    Decimal backup, state;
};

Withheld withheldOf(const Payee1099& payee)
{
    // Zero amounts make the callers' tests pass silently, so withholding that the other form
    // reports is not complained of in this run.
    if (!payee.withholdingHere) return {};
    return {(*payee.record)[cust::bwhdamt], (*payee.record)[cust::taxwhdamt]};
}

// Looks for amounts on a payee who is marked exempt. An owner's withholding is tested against this
// form's mark, a vendor's against both: a vendor exempt from one form only can still have it
// reported on the other.
void checkExemptions(const Run1099& run, const Payee1099& payee, Faults& faults)
{
    const Record& party = *payee.record;
    const Withheld withheld = withheldOf(payee);
    const bool exempt = payee.printFlag == "N";
    const bool exemptFromBoth = party[cust::prt1099] == "N" && party[cust::prt1099nec] == "N";
    const bool misc = run.form == Form1099::Misc;
    if (payee.isOwner()) {
        if (exempt && !payee.ownerTotal(run.form).isZero()) faults.add("-- Gross Revenue YTD Amount.");
        if (exempt && !withheld.backup.isZero()) faults.add("-- Backup Withheld");
        if (exempt && !withheld.state.isZero()) faults.add("-- State Tax Withheld");
        return;
    }
    const Boxes& year = payee.year;
    // The three amounts share one fault, so a vendor with rents and other income gets one message.
    const bool hasMiscIncome = !year.rents.isZero() || !year.other.isZero() || !year.substitute.isZero();
    if (misc && exempt && hasMiscIncome) faults.add("-- Rental or Other Amount or Substitute Payments.");
    if (!misc && exempt && !year.nonEmpComp.isZero()) faults.add("-- Service.");
    // Attorney proceeds have no box but on the 1099-MISC: a vendor exempt from it has them on no form at all.
    if (misc && exempt && !year.attorney.isZero()) faults.add("-- Attorney Proceeds.");
    if (exemptFromBoth && !withheld.backup.isZero()) faults.add("-- Backup Withheld");
    if (exemptFromBoth && !withheld.state.isZero()) faults.add("-- State Tax Withheld");
}

}  // namespace

bool isMissingTaxId(const QString& fedid)
{
    // Hyphens go before the blanks are trimmed, so a field with nothing but its hyphens between
    // blanks comes out empty and counts as missing. So does a number all of zeros.
    const QString digits = QString(fedid).remove('-').trimmed();
    return digits.isEmpty() || digits.count('0') == digits.size();
}

// The hyphens may stand anywhere; checkTaxId looks at their number and at the length.
bool isNineDigitTaxId(const QString& fedid)
{
    const QString digits = fedid.trimmed().remove('-');
    return digits.size() == 9 && isDigits(digits);
}

bool checkPayer(const Run1099& run, const Payer& payer, SanityErrors& errors)
{
    const QString heading =
        QString("Company %1 Payer %2").arg(run.mcompnum, padRight(withoutControlCharacters(payer.name), 25));
    bool ok = true;
    for (const auto& [field, number] : std::vector<std::pair<QString, QString>>{
             {"Federal ID Number", run.mcompid}, {"Phone", payer.phone}, {"Fax", payer.fax}}) {
        if (!holdsControlCharacter(number)) continue;
        errors.write(heading + " -- Invalid " + field + ".");
        errors.write("    It holds a control character, so it is neither filed nor printed.  Correct " + field +
                     " in the Company Heading File.");
        ok = false;
    }
    // The ID and the phone and fax numbers are tested for every run, the texts below just for an
    // e-file.
    if (!run.efile) return ok;
    for (const QString& field : fieldsWithControlCharacters({{"Name", payer.name},
                                                             {"Address 1", payer.add1},
                                                             {"Address 2", payer.add2},
                                                             {"City", payer.city},
                                                             {"State", payer.state},
                                                             {"E-mail", payer.email}})) {
        errors.write(heading + " " + controlCharacterIn + field + ".");
        errors.write("    The e-file gets it as a blank.  Correct " + field + " in the Company Heading File.");
        ok = false;
    }
    return ok;
}

bool checkPayee(const Run1099& run, const Payee1099& payee, SanityErrors& errors)
{
    Faults faults(run, payee, errors);
    // The checks that follow read the master row without asking for it again, so this return has
    // to stay ahead of them.
    if (!payee.record) {
        faults.add(" in DOI file but missing in Owner file.");
        return false;
    }
    const Record& party = *payee.record;
    checkAddress(run, addressOf(party), faults);
    checkTaxId(party[cust::fedid], faults);
    if (run.efile && isBlank(party[cust::fname]) && isBlank(party[cust::asname]))
        faults.add("-- Missing First Name or Association.");
    if (run.efile) checkBatchTexts(payee, faults);
    checkExemptions(run, payee, faults);
    // State tax withheld needs the payer's state ID number, but it is asked for only if this form
    // reports such tax for the payee.
    if (isBlank(run.msid) && !withheldOf(payee).state.isZero()) faults.add("-- Missing State ID Number");
    return !faults.found();
}

}  // namespace talvo
