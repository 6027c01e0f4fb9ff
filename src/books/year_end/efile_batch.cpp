/*
 * Builds the XML of a batch of 1099 forms and the envelope that carries it. The constructor writes
 * the payer and the state return, each `addPayee` adds one payee beneath the payer, and `envelope`
 * wraps the text with the counts gathered on the way, so it belongs after the last payee.
 * `saveEnvelope` writes the result to a file with a fresh name.
 */
#include "books/year_end/efile_batch.h"

#include "base/error.h"
#include "base/paths.h"
#include "base/text.h"
#include "books/efile/batch_file.h"
#include "books/efile/state_returns.h"
#include "books/year_end/payee_checks.h"
#include "output/whole_file.h"
#include "xbase/files/file.h"

#include <QDir>
#include <QRandomGenerator>

#include <pugixml.hpp>

#include <sstream>

namespace talvo {
namespace {

constexpr char placeholder[] = "xxxxxxxx";

QString amountText(const Decimal& value)
{
    return formAmount(value).trimmed();
}

}  // namespace

// `payer` is only a handle to a node inside `xml`, so the two are kept together and live equally
// long.
struct Batch1099::Document {
    pugi::xml_document xml;
    pugi::xml_node payer;
};

// A stored type of 1 or 2 decides at once; otherwise the hyphens do, by positions counted from 1.
// "12-3456789" has one at 3 and none at 7, giving "E"; "123-45-6789" has them at 4 and 7, giving
// "S"; "123456789" gives "U".
QString typeOfTin(int storedType, const QString& tin)
{
    if (storedType == 1) return "E";
    if (storedType == 2) return "S";
    const auto at = [&](int position) { return tin.size() >= position && tin[position - 1] == '-'; };
    if (at(3) && !at(7)) return "E";
    if (at(4) && at(7)) return "S";
    return "U";
}

// Takes out brackets, hyphens and blanks only; other marks, such as dots, stay.
QString strippedNumber(const QString& text)
{
    return numberOrNone(text).remove('(').remove(')').remove('-').remove(' ');
}

bool holdsControlCharacter(const QString& text)
{
    return std::ranges::any_of(text, isControlCharacter);
}

// Answers the names of the fields, not their contents, in the order given.
QStringList fieldsWithControlCharacters(const std::vector<std::pair<QString, QString>>& fields)
{
    QStringList found;
    for (const auto& [name, text] : fields)
        if (holdsControlCharacter(text)) found << name;
    return found;
}

// A blank value still makes an element, an empty one, so callers that want none must test first.
// Control characters are dropped here, for whatever reaches this point with them.
pugi::xml_node appendValue(pugi::xml_node parent, const char* name, const QString& value)
{
    pugi::xml_node child = parent.append_child(name);
    child.text().set(withoutControlCharacters(value).trimmed().toUtf8().constData());
    return child;
}

pugi::xml_node appendValue(pugi::xml_node parent, const QString& name, const QString& value)
{
    return appendValue(parent, name.toUtf8().constData(), value);
}

// "12345-6789" gives 12345 and the extension 6789. "12345" is padded to ten places, its last four
// are blank and no extension is written. "123456789" without a hyphen still ends in something at
// those places and gives 6789.
void appendZipCode(pugi::xml_node parent, const QString& zip)
{
    const QString digits = strippedNumber(zip);
    appendValue(parent, "USZipCode", digits.left(5));
    if (!digits.isEmpty() && !isBlank(padRight(zip, 10).right(4))) appendValue(parent, "USZipExt", digits.right(4));
}

// Name, address, city, state and phone are written even when blank; the second address line, email
// and fax only when filled.
void appendPayerCompany(pugi::xml_node payer, const PayerCompany& company)
{
    pugi::xml_node element = payer.append_child("PayerCompany");
    appendValue(element, "Name1", company.name);
    appendValue(element, "ForeignAddress", "false");
    appendValue(element, "Addr1", company.add1);
    if (!isBlank(company.add2)) appendValue(element, "Addr2", company.add2);
    appendValue(element, "City", company.city);
    appendValue(element, "USState", company.state);
    appendZipCode(element, company.zip);
    if (!isBlank(company.email)) appendValue(element, "EmailAddress", company.email);
    appendValue(element, "Phone", strippedNumber(company.phone));
    if (!isBlank(company.fax)) appendValue(element, "Fax", strippedNumber(company.fax));
}

// Raw format adds no indentation or line breaks between elements. Both callers put a declaration
// node in the document themselves, so pugixml adds none of its own.
QByteArray batchText(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str()).trimmed();
}

pugi::xml_node startDataPacket(pugi::xml_document& document, const QString& schema)
{
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    declaration.append_attribute("standalone") = "no";
    // pugixml treats the prefix as plain part of the name; it is the `xmlns:gwx` attribute below
    // that ties it to the schema.
    pugi::xml_node root = document.append_child("gwx:DataPacket");
    root.append_attribute("Version") = "2.0";
    root.append_attribute("xmlns:gwx") = schema.toUtf8().constData();
    return root;
}

Batch1099::Batch1099(const Run1099& run, const Payer& payer, const QString& schema)
    : run_(run), document_(std::make_unique<Document>())
{
    pugi::xml_node root = startDataPacket(document_->xml, schema);

    // A reference to the member, so that this assignment also gives `addPayee` the node it appends
    // to.
    pugi::xml_node& top = document_->payer = root.append_child("Payer");
    top.append_attribute("PayerId") = run.mcompnum.toUtf8().constData();
    appendValue(top, "TIN", strippedNumber(run.mcompid));
    appendValue(top, "TypeOfTIN", typeOfTin(payer.tinType, run.mcompid));
    appendPayerCompany(top, {.name = payer.name,
                             .add1 = payer.add1,
                             .add2 = payer.add2,
                             .city = payer.city,
                             .state = payer.state,
                             .zip = payer.zip,
                             .phone = payer.phone,
                             .fax = payer.fax});

    writeStateReturn(top, run.swhattype, run.ostatedata);
}

// Defined here because `unique_ptr` can delete a `Document` only where the type is complete.
Batch1099::~Batch1099() = default;

void Batch1099::addPayee(const Payee1099& payee)
{
    pugi::xml_node element = document_->payer.append_child("Payee");
    // Counted before the record is tested: a payee without a record leaves an element with its two
    // attributes alone and still adds to the envelope's quantity.
    element.append_attribute("PayeeId") = ++payees_;
    element.append_attribute("KvoId") = payee.number.toUtf8().constData();
    if (!payee.record) return;

    const Record& party = *payee.record;
    // A number that is not nine digits is filed as missing, as the data checks have told.
    const QString fedid = isNineDigitTaxId(party[cust::fedid]) ? party[cust::fedid] : QString();
    const QString tin = strippedNumber(fedid);
    appendValue(element, "TIN", tin.isEmpty() ? "EMPTY TIN" : tin);
    // Takes `fedid` with its hyphens, not `tin`, since `typeOfTin` reads the hyphens when no type
    // is stored.
    appendValue(element, "TypeOfTIN", typeOfTin(party.value(cust::fedidtype.qname()).integer(), fedid));
    const QString last = party[cust::lname];
    // The last name decides between a person and an association; without it the first name is not
    // written either.
    if (!isBlank(last)) {
        appendValue(element, "FirstName", party[cust::fname]);
        if (!isBlank(party[cust::mi])) appendValue(element, "MiddleInitial", party[cust::mi]);
        appendValue(element, "LastName", last);
        if (!isBlank(party[cust::suffix])) appendValue(element, "NameSuffix", party[cust::suffix]);
    } else {
        appendValue(element, "AssociationName", party[cust::asname]);
    }

    const PayeeAddress address = addressOf(party);
    if (address.foreign) ++foreign_;
    // Street lines of payees who are not owners lose each "#"; owners' lines go out as they are.
    const auto street = [&](const QString& line) { return payee.isOwner() ? line : QString(line).remove('#'); };
    if (address.foreign) appendValue(element, "ForeignAddress", "true");
    appendValue(element, "Addr1", street(address.street1));
    if (!isBlank(address.street2)) appendValue(element, "Addr2", street(address.street2));
    appendValue(element, "City", address.city);
    if (address.foreign) {
        if (!isBlank(address.province)) appendValue(element, "ForeignStateOrProvince", address.province);
        appendValue(element, "ForeignPostalCode", address.postcode);
        appendValue(element, "CountryCode", address.coucode);
    } else {
        appendValue(element, "USState", address.state);
        appendZipCode(element, address.zip);
    }

    const FormKind& kind = run_.kind();
    const bool misc = run_.form == Form1099::Misc;
    pugi::xml_node form = element.append_child("PayeeForms").append_child(kind.formElement.toUtf8().constData());
    form.append_attribute("Occurrence") = "1";
    if (run_.is1099correction) appendValue(form, "WrongAmountOrFiling", "true");
    const QString type = payee.isOwner() ? party[cust::code] : QString("V");
    // Company "001" and a payee "4521" who is not an owner give "0014521-V"; an owner has his code
    // in place of the "V".
    appendValue(form, "AcctNumber", run_.mcompnum + payee.number + "-" + type);
    if (payee.isOwner()) appendValue(form, "Ret2ndTINNoticeInd", "false");
    if (payee.isOwner() && misc) appendValue(form, "FATCAFilingReqInd", "false");
    if (!run_.isFederal()) appendValue(form, "StateNameOne", run_.swhattype);
    if (!isBlank(run_.msid)) appendValue(form, "StateIdOne", run_.msid);

    pugi::xml_node amounts = form.append_child(kind.amountsElement.toUtf8().constData());
    const Boxes& boxes = payee.boxes;
    // An amount of zero leaves its element out altogether.
    const auto amount = [&](const char* name, const Decimal& value) {
        if (!value.isZero()) appendValue(amounts, name, amountText(value));
    };
    if (misc && payee.isOwner()) amount("Royalties", boxes.royalties);
    if (misc && !payee.isOwner()) {
        amount("Rents", boxes.rents);
        amount("OtherIncome", boxes.other);
        amount("GrossAttorneyProc", boxes.attorney);
        amount("SubstitutePymnts", boxes.substitute);
    }
    amount("FITWithh", boxes.fedWithheld);
    if (!misc) amount("NonEmpComp", boxes.nonEmpComp);
    amount("StateTaxWithhOne", boxes.stateWithheld);
    // The income on which the state's tax was withheld.
    const Decimal income = boxes.royalties + boxes.rents + boxes.other + boxes.attorney + boxes.substitute;
    // With royalties of 1200, the other boxes at 0 and 60 withheld for the state, this is 1200.
    // Nothing is written when nothing was withheld.
    if (misc && !boxes.stateWithheld.isZero()) appendValue(amounts, "StateIncomeOne", amountText(income));
    if (!run_.isFederal()) appendValue(form, kind.agenciesElement, run_.swhattype);
}

QByteArray Batch1099::batchData() const
{
    return batchText(document_->xml);
}

// Quantity and foreign addresses are the counts at the moment of the call, matching the batch text
// that is made in the same call.
QByteArray Batch1099::envelope(const QString& filingYear) const
{
    return envelopeOf(batchData(), {.serviceNum = run_.isFederal() ? "1" : "20",
                                    .formType = run_.is1099correction ? "5" : "1",
                                    .quantity = payees_,
                                    .filingYear = filingYear,
                                    .foreignAddresses = foreign_});
}

QByteArray envelopeOf(const QByteArray& batchData, const Envelope& envelope)
{
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child("Batch");
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    appendValue(root, "UserID", placeholder);
    appendValue(root, "Password", placeholder);
    appendValue(root, "ServiceNum", envelope.serviceNum);
    appendValue(root, "ServiceTypeNum", "1");
    // Goes in as text, not as nodes: pugixml escapes its markup, so a reader must unescape this
    // element before parsing the inner document.
    appendValue(root, "BatchData", QString::fromUtf8(batchData));
    appendValue(root, "FormType", envelope.formType);
    appendValue(root, "Quantity", QString::number(envelope.quantity));
    appendValue(root, "FilingYear", envelope.filingYear);
    // Absent when there are none, rather than written as 0.
    if (envelope.foreignAddresses > 0)
        appendValue(root, "ForeignAddressCount", QString::number(envelope.foreignAddresses));
    appendValue(root, "KvoOid", "x");
    appendValue(root, "UserConsent", "true");
    return batchText(document);
}

// Answers the path of the written file. The size in the refusal is rounded up to whole MB, so
// 10,485,761 bytes read as 11 MB and a batch just over a limit is not told as equal to it.
QString saveEnvelope(const QString& dataDirectory, const QByteArray& envelope)
{
    // One that its reader would refuse is not written at all.
    if (envelope.size() > mostBatchBytes)
        throw Error(
            QString("The e-file batch would be %1, larger than the %2 that a saved batch may be, so it was not "
                    "saved and nothing was filed.  Choose a smaller range of payees for each batch.")
                .arg(QString("%L1 MB").arg((envelope.size() + (1 << 20) - 1) >> 20), sizeInWords(mostBatchBytes)));
    // The folder is reached as the books keep their folders, and the batch written in it, never through a link.
    const HeldFolder folder = HeldFolder::reached(dataDirectory).keptFolder("wf");
    // The 36 characters must agree with `bounded(36)` below, which picks an index from 0 to 35.
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString name;
    // Draws names such as "t4k9x0ab.xml" until one is found that nothing in the folder has,
    // whatever kind of entry it is, so an earlier batch is not replaced.
    do {
        name = "t";
        for (int done = 0; done < 7; ++done) name += letters[QRandomGenerator::global()->bounded(36)];
        name += ".xml";
    } while (folder.kindOf(name) != EntryKind::None);
    replaceWhole(folder, name, {envelope.constData(), size_t(envelope.size())});
    return folder.filePath(name);
}

}  // namespace talvo
