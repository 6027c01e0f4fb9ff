// The e-file batch of one 1099 run: the payer, an optional state reconciliation record and a payee with its form for
// every form printed, in the forms company's batch format; and the envelope in which it is saved and sent.
//
// Every value is a new element, trimmed, appended in the order written; none is ever written twice.
#pragma once

#include "base/text.h"
#include "books/year_end/printed_forms.h"

#include <memory>

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace talvo {

class Batch1099 {
public:
    /// `schema` is the namespace of the batch format.
    Batch1099(const Run1099& run, const Payer& payer, const QString& schema);
    ~Batch1099();

    /// A payee for a form just printed. An owner without an owner record gets the payee, with its number, and
    /// nothing in it.
    void addPayee(const Payee1099& payee);
    int payees() const { return payees_; }
    int foreignAddresses() const { return foreign_; }

    /// The batch document itself.
    QByteArray batchData() const;
    /// The envelope around it.
    QByteArray envelope(const QString& filingYear) const;

private:
    struct Document;

    const Run1099& run_;
    std::unique_ptr<Document> document_;
    int payees_ = 0;
    int foreign_ = 0;
};

/// What the envelope around a batch says of it.
struct Envelope {
    QString serviceNum;  ///< "1" federal, "20" a state.
    QString formType;    ///< "1" 1099, "5" its correction, "2" W-2.
    int quantity = 0;    ///< Payees in the batch.
    QString filingYear;
    int foreignAddresses = 0;
};

/// The envelope in which a batch is saved and sent. Its user and password are placeholders, which the e-file
/// client fills in only as it sends.
QByteArray envelopeOf(const QByteArray& batchData, const Envelope& envelope);

/// "E", "S" or "U": by the stored kind, else by where the hyphens stand.
QString typeOfTin(int storedType, const QString& tin);
/// Without parentheses, hyphens and blanks; none where it holds a control character (`numberOrNone`).
QString strippedNumber(const QString& text);

// What the 1099 and W-2 batches write alike.

/// Whether `text` holds a control character (`isControlCharacter`).
bool holdsControlCharacter(const QString& text);
/// The names of those of `fields` (name, text) whose text holds a control character, for the data checks.
QStringList fieldsWithControlCharacters(const std::vector<std::pair<QString, QString>>& fields);

/// Appends an element `name` holding `value` without its outer blanks and its control characters.
pugi::xml_node appendValue(pugi::xml_node parent, const char* name, const QString& value);
pugi::xml_node appendValue(pugi::xml_node parent, const QString& name, const QString& value);
/// `USZipCode`, and `USZipExt` where the zip has four more digits.
void appendZipCode(pugi::xml_node parent, const QString& zip);

/// The payer's name, address and numbers, as a batch gives them.
struct PayerCompany {
    QString name, add1, add2, city, state, zip;
    QString email;  ///< Only where there is one; the 1099 batches give none.
    QString phone, fax;
};
/// Appends its `PayerCompany` element; a blank second address line, e-mail address or fax is left out.
void appendPayerCompany(pugi::xml_node payer, const PayerCompany& company);

/// The document as unformatted UTF-8, as the envelope holds it.
QByteArray batchText(const pugi::xml_document& document);

/// Begins a batch document, 1099 or W-2: its declaration and the `gwx:DataPacket` root in the namespace `schema`.
pugi::xml_node startDataPacket(pugi::xml_document& document, const QString& schema);

/// Saves an envelope into the e-file folder `wf` of the data directory, as "t" and seven characters ".xml". Answers
/// its path.
QString saveEnvelope(const QString& dataDirectory, const QByteArray& envelope);

}  // namespace talvo
