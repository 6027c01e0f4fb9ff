/*
 * Edits one payee of a batch file that is held as three XML documents: the envelope is the file,
 * the batch is loaded out of it, and the copy is a detached clone of the chosen payee. value and
 * setValue work on the copy alone. save and add bring the copy into the batch, remove and the
 * Oklahoma transmittal change the batch directly, and each of the four ends in write, which stores
 * the batch in the envelope and replaces the file.
 */
#include "books/efile/payee_editor.h"

#include "base/decimal.h"
#include "base/error.h"
#include "books/efile/batch_file.h"

namespace talvo {
namespace {

// The order of the elements in a payee of the batch document. A tag may stand twice.
const QStringList orderW2{"TIN",
                          "TypeOfTIN",
                          "FirstName",
                          "MiddleInitial",
                          "LastName",
                          "Addr1",
                          "Addr2",
                          "City",
                          "USState",
                          "USZipCode",
                          "USZipExt",
                          "PayeeForms",
                          "EmploymentType",
                          "StateNameOne",
                          "StateIdOne",
                          "Code_a",
                          "Amt_a",
                          "RetirementPlanInd",
                          "EmploymentType",
                          "AdvanceEIC",
                          "FITWithh",
                          "MedicareWithh",
                          "MedWagesAndTips",
                          "SocSecWages",
                          "SocSecWithh",
                          "StateTaxWithhOne",
                          "StateWagesTipsEtcOne",
                          "WagesTipsOtherComp"};
const QStringList order1099{"TIN",
                            "TypeOfTIN",
                            "PayeeNameControl",
                            "FirstName",
                            "MiddleInitial",
                            "LastName",
                            "AssociationName",
                            "Phone",
                            "Phone",
                            "Addr1",
                            "Addr2",
                            "City",
                            "USState",
                            "ForeignStateOrProvince",
                            "USZipCode",
                            "ForeignPostalCode",
                            "USZipExt",
                            "CountryCode",
                            "PayeeForms",
                            "AcctNumber",
                            "StateNameOne",
                            "StateNameTwo",
                            "StateIdOne",
                            "StateIdTwo",
                            "ReturnAmountsForm1099MISC",
                            "Rents",
                            "Royalties",
                            "OtherIncome",
                            "FITWithh",
                            "FishBoatProc",
                            "MedHealthPymnts",
                            "NonEmpComp",
                            "SubstitutePymnts",
                            "CropInsurance",
                            "ExcessGoldenPymnts",
                            "GrossAttorneyProc",
                            "StateTaxWithhOne",
                            "StateTaxWithhTwo",
                            "StateIncomeOne",
                            "StateIncomeTwo",
                            "Sect409ADeferrals",
                            "Sect409AIncome"};

// Only an empty string and exactly 0.00 count. A 0 or 0.0 would be stored as text, so amounts have
// to come with two decimals.
bool isNothing(const QString& value)
{
    return value.isEmpty() || value == "0.00";
}

pugi::xml_node payeeAt(const pugi::xml_document& batch, int index)
{
    return xml::find(batch, "Payee", index);
}

}  // namespace

PayeeEditor::PayeeEditor(QString path, int index, bool w2) : path_(std::move(path)), w2_(w2)
{
    if (!loadXmlFile(envelope_, path_) || !loadBatchData(batch_, envelope_))
        throw Error("Error loading " + path_ + ".");
    payee_ = payeeAt(batch_, index);
    if (!payee_) throw Error(QString("The batch %1 has no payee %2.").arg(path_).arg(index + 1));
    // A deep copy with the payee as its root, so that a search for a tag cannot stray into another
    // payee.
    copy_.append_copy(payee_);
}

std::optional<QString> PayeeEditor::value(const QString& tag) const
{
    const pugi::xml_node node = xml::find(copy_, tag);
    return node ? std::optional(xml::text(node)) : std::nullopt;
}

std::optional<QString> PayeeEditor::envelopeValue(const QString& tag) const
{
    const pugi::xml_node node = xml::find(envelope_, tag);
    return node ? std::optional(xml::text(node)) : std::nullopt;
}

// What was set last wins, even where setValue left no element because the value was zero or the
// parent is missing; value reads the copy as it now stands.
QString PayeeEditor::shown(const QString& tag) const
{
    return values_.contains(tag) ? values_.value(tag) : value(tag).value_or(QString());
}

// The parent matters only when the element has to be made: an existing one, the first of that
// name, is changed or removed wherever it stands.
void PayeeEditor::setValue(const QString& tag, const QString& parentTag, const QString& value)
{
    values_[tag] = value;
    pugi::xml_node node = xml::find(copy_, tag);
    pugi::xml_node parent = xml::find(copy_, parentTag);
    if (node) {
        if (isNothing(value))
            node.parent().remove_child(node);
        else
            xml::setText(node, value);
        return;
    }
    if (isNothing(value) || !parent) return;

    // The next element of the order that the payee has, if it stands in the same parent, is the one to precede.
    const QStringList& order = w2_ ? orderW2 : order1099;
    pugi::xml_node next;
    // Walks the tags that follow this one until the payee has one of them. A new Addr2 in a payee
    // with a City finds City and goes right before it; with nothing found, it goes last in its
    // parent. A tag outside the list gives index -1 and starts the walk at the first entry, so a
    // tag that is to be created needs its place in the list.
    for (qsizetype i = order.indexOf(tag) + 1; i < order.size() && !next; ++i) next = xml::find(copy_, order[i]);
    const QByteArray name = tag.toUtf8();
    pugi::xml_node made = next && QByteArrayView(next.parent().name()) == QByteArrayView(parent.name())
                              ? next.parent().insert_child_before(name.constData(), next)
                              : parent.append_child(name.constData());
    xml::setText(made, value.trimmed());
}

void PayeeEditor::write()
{
    // The batch is a document of its own, so its changes reach the file only through this step.
    // The backup comes before the file is replaced, so that it holds the earlier contents.
    storeBatchData(envelope_.document_element(), batch_);
    makeBackup(path_);
    saveXmlFile(envelope_, path_);
}

void PayeeEditor::save()
{
    // Inserting comes first because payee_ marks the place, and the payee keeps its position among
    // the others. Removing destroys the node behind payee_, so an editor is good for one save or
    // remove.
    payee_.parent().insert_copy_before(copy_.document_element(), payee_);
    payee_.parent().remove_child(payee_);
    write();
}

void PayeeEditor::add(bool renumber, const QDateTime& now)
{
    // The source payee stays as it was loaded, since the edits went to the copy alone.
    pugi::xml_node added = payee_.parent().append_copy(copy_.document_element());
    if (renumber) {
        const int seconds = qRound(now.time().msecsSinceStartOfDay() / 1000.0);
        // The numbers are joined as text: day 5 at 01:00:00 gives 53600. Setting an attribute that
        // the payee lacks does nothing.
        const QString number = QString::number(now.date().day()) + QString::number(seconds);
        added.attribute("PayeeId").set_value(number.toUtf8().constData());
        added.attribute("KvoId").set_value(number.toUtf8().constData());
    }
    write();
}

void PayeeEditor::remove()
{
    payee_.parent().remove_child(payee_);
    write();
}

// Leaves aside what setValue changed in the copy. The pointer must not be null, since a refusal is
// written through it.
bool PayeeEditor::addOklahomaTransmittal(const QString& totalStateWages, const QString& totalWithheld, QString* why)
{
    pugi::xml_node payer = xml::find(batch_, "Payer");
    if (payer.child("OK_Payer")) {
        *why = "Error: OK_Payer node already exists.";
        return false;
    }
    const pugi::xml_node first = payer.child("Payee");
    if (!first) {
        *why = "Error: Can't find Payee node";
        return false;
    }
    const auto amount = [](const QString& text) {
        return Decimal::parse(text.trimmed().toStdString()).value_or(Decimal()).toString(2);
    };
    pugi::xml_node transmittal = payer.insert_child_before("OK_Payer", first).append_child("OK_Payer_Transmittal_G141");
    xml::setText(transmittal.append_child("NumOfReturns"), "0");
    // Set directly and not through setValue, so a total of zero stays in the document as 0.00.
    xml::setText(transmittal.append_child("TotalStateWages"), amount(totalStateWages));
    xml::setText(transmittal.append_child("TotalWithhTaxPaid"), amount(totalWithheld));
    write();
    return true;
}

}  // namespace talvo
