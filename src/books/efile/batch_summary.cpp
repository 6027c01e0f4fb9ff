/*
 * Reads a saved batch into a summary: the service parameters from the envelope, and a table with
 * one row for each payee, in which the payer's values are repeated. The column lists pair an XML
 * tag with a table column and serve twice, to lay out the table and to fill it, so a new column
 * needs an entry in one list only. A file that cannot be loaded gives no summary, only the reason.
 */
#include "books/efile/batch_summary.h"

#include "books/efile/batch_file.h"

#include <QDir>

namespace talvo {
namespace {

// Payers and payees share the tags TIN, City and USState, so the columns have names of their own
// and the two are searched separately. The order here is the order in the table.
const std::vector<ReplyColumn> payerColumns{
    {"Name1", "payername", 30}, {"TIN", "payertin", 15}, {"City", "payercity", 25}, {"USState", "payerst", 2}};

// Used for every batch that is not W-2. The tags are looked up anywhere inside the payee, and the
// first match counts.
const std::vector<ReplyColumn> columns1099{{"FirstName", "payeefname", 30},
                                           {"LastName", "payeelname", 30},
                                           {"AssociationName", "payeeaname", 30},
                                           {"ForeignStateOrProvince", "payeeprov", 18},
                                           {"ForeignPostalCode", "payeepost", 15},
                                           {"CountryCode", "payeecnty", 2},
                                           {"TIN", "payeetin", 15},
                                           {"AcctNumber", "acctnumber", 15},
                                           {"City", "payeecity", 25},
                                           {"USState", "payeest", 2},
                                           {"Rents", "rents", 14},
                                           {"Royalties", "royalties", 14},
                                           {"NonEmpComp", "nonempcomp", 14},
                                           {"FITWithh", "fitwithh", 14},
                                           {"StateTaxWithhOne", "statetax1", 14},
                                           {"OtherIncome", "othincome", 14},
                                           {"GrossAttorneyProc", "attyprcds", 14},
                                           {"SubstitutePymnts", "subpymnts", 14},
                                           {"StateNameOne", "stname1", 2}};

// Some tags fill other columns than in the 1099 list: FITWithh goes to `fitwh` here and to
// `fitwithh` there. Code that reads the table has to know which kind it was made for.
const std::vector<ReplyColumn> columnsW2{{"FirstName", "payeefname", 30},
                                         {"LastName", "payeelname", 30},
                                         {"TIN", "payeetin", 15},
                                         {"City", "payeecity", 25},
                                         {"USState", "payeest", 2},
                                         {"StateIdOne", "stid1", 14},
                                         {"WagesTipsOtherComp", "wages", 14},
                                         {"FITWithh", "fitwh", 14},
                                         {"SocSecWages", "sswages", 14},
                                         {"SocSecWithh", "sswh", 14},
                                         {"MedWagesAndTips", "medwages", 14},
                                         {"MedicareWithh", "medwh", 14},
                                         {"StateWagesTipsEtcOne", "stwages1", 14},
                                         {"StateTaxWithhOne", "sttaxwh1", 14},
                                         {"StateNameOne", "stname1", 2}};

// Takes the first element of that name anywhere in the envelope, without surrounding blanks.
QString envelopeValue(const pugi::xml_document& envelope, const char* tag)
{
    return xml::text(xml::find(envelope, tag)).trimmed();
}

}  // namespace

std::optional<BatchSummary> summariseBatch(const QString& path, bool w2, QString* refusal)
{
    pugi::xml_document envelope, batch;
    QString why = loadXml(envelope, path);
    // Tried only when the envelope has loaded, so the reason given by `loadXml` is not
    // overwritten.
    if (why.isEmpty() && !loadBatchData(batch, envelope))
        why = QDir::toNativeSeparators(path) + " is no e-file batch: it holds no batch data that can be read.";
    // Set on success as well, to an empty text, which clears what an earlier call left there. A
    // caller that does not want the reason passes null.
    if (refusal) *refusal = why;
    if (!why.isEmpty()) return std::nullopt;

    const std::vector<ReplyColumn>& payeeColumns = w2 ? columnsW2 : columns1099;
    // The two number columns have no tag because they are filled from attributes. A 1099 table has
    // 1 + 4 + 1 + 19 = 25 columns, a W-2 table 1 + 4 + 1 + 15 = 21.
    std::vector<ReplyColumn> all{{"", "payernum", 2}};
    all.insert(all.end(), payerColumns.begin(), payerColumns.end());
    all.push_back({"", "payeenum", 5});
    all.insert(all.end(), payeeColumns.begin(), payeeColumns.end());

    // For a W-2 batch the form type is left empty without looking into the envelope. The two flags
    // only tell whether such an element occurs anywhere in the batch.
    BatchSummary summary{.quantity = envelopeValue(envelope, "Quantity"),
                         .mmState = envelopeValue(envelope, "MMState"),
                         .serviceNum = envelopeValue(envelope, "ServiceNum"),
                         .formType = w2 ? QString() : envelopeValue(envelope, "FormType"),
                         .filingYear = envelopeValue(envelope, "FilingYear"),
                         .userConsent = envelopeValue(envelope, "UserConsent"),
                         .hasOkPayer = bool(xml::find(batch, "OK_Payer")),
                         .hasForm1099Misc = bool(xml::find(batch, "Form1099MISC")),
                         .payees = ReplyTable(all)};
    // Goes by index until no further payer is found; a batch without payers gives an empty table.
    for (int i = 0; const pugi::xml_node payer = xml::find(batch, "Payer", i); ++i) {
        // The payer's own values stand before its first payee.
        pugi::xml_document own;
        // A copy without payees is searched for the payer's values. In the full element, a payer
        // without a City would be given that of its first payee. Removing payees from the copy
        // leaves `batch` whole for the loop below.
        own.append_copy(payer);
        while (pugi::xml_node payee = own.document_element().child("Payee")) own.document_element().remove_child(payee);
        // Rows come from payees, so a payer that has none does not appear in the table.
        for (const pugi::xml_node& payee : payer.children("Payee")) {
            summary.payees.append();
            summary.payees.set("payernum", xml::attribute(payer, "PayerId"));
            for (const ReplyColumn& column : payerColumns)
                summary.payees.set(column.column, xml::text(xml::find(own, column.tag)));
            // The saved batch carries this marker; `prepareSentCopy` takes it out of the copy that
            // goes to the service.
            summary.payees.set("payeenum", xml::attribute(payee, "KvoId"));
            for (const ReplyColumn& column : payeeColumns)
                summary.payees.set(column.column, xml::text(xml::find(payee, column.tag)));
            // Set anew for each payee, so the summary ends up with the values of the last one.
            summary.form1099MiscAgencies = xml::text(xml::find(payee, "Form1099MISCAgencies"));
            summary.form1099NecAgencies = xml::text(xml::find(payee, "Form1099NECAgencies"));
        }
    }
    return summary;
}

}  // namespace talvo
