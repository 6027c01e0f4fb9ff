/*
 * Builds the XML of a W-2 run's e-file batch as one pugixml tree. The constructor starts the
 * packet and writes the employer, each added employee becomes a further child of that same
 * employer node, and the batch and envelope texts are then made from the tree as it stands.
 * Employees must therefore be added before either text is taken. The run, company and settings are
 * kept by reference, so they must outlive the batch.
 */
#include "books/payroll/w2_batch.h"

#include "base/text.h"
#include "books/masters/on_file.h"
#include "books/year_end/efile_batch.h"
#include "books/year_end/payee_checks.h"
#include "catalogue/emp.h"

#include <pugixml.hpp>

namespace talvo {
namespace {

QString amountText(const Decimal& value)
{
    return value.round(2).toString(2);
}

}  // namespace

// Kept out of the header so that its users need no pugixml. The payer is only a handle into the
// tree that xml owns, so the two must live and die together.
struct BatchW2::Document {
    pugi::xml_document xml;
    pugi::xml_node payer;
};

BatchW2::BatchW2(const W2Run& run, const CompanyHeading& company, const W2Settings& settings, const QString& schema)
    : run_(run), company_(company), settings_(settings), document_(std::make_unique<Document>())
{
    pugi::xml_node root = startDataPacket(document_->xml, schema);

    // A reference to the stored handle, so what is appended through it here lands on the node that
    // addPayee later extends.
    pugi::xml_node& top = document_->payer = root.append_child("Payer");
    top.append_attribute("PayerId") = run.mcompnum.toUtf8().constData();
    appendValue(top, "TIN", strippedNumber(run.mfid));
    appendValue(top, "TypeOfTIN", "E");
    appendValue(top, "KindOfEmployer", "N");
    appendPayerCompany(top, {.name = company.name,
                             .add1 = company.add1,
                             .add2 = company.add2,
                             .city = company.city,
                             .state = company.state,
                             .zip = company.zip,
                             .email = company.email,
                             .phone = company.phone,
                             .fax = company.fax});
    appendValue(top, "HasTransferAgentInd", "false");
    appendValue(top, "ThirdPartyFITAmt", "0.00");
    if (!run.isFederal()) appendValue(top, "W2Agencies", run.swhattype);
    // The state's own element needs both an e-filed run and state data; of the types that get
    // here, all but KS take ID_Payer.
    if (run.efile && !run.ostatedata.empty()) {
        pugi::xml_node state = top.append_child(run.swhattype == "KS" ? "KS_Payer" : "ID_Payer");
        for (const auto& [name, value] : run.ostatedata) appendValue(state, name.toUtf8().constData(), value);
    }
}

// Defined here because the unique_ptr can delete a Document only where that type is complete.
BatchW2::~BatchW2() = default;

void BatchW2::addPayee(const W2Employee& payee)
{
    const Record& e = payee.employee;
    pugi::xml_node element = document_->payer.append_child("Payee");
    // Raised before use, so ids run 1, 2, 3 in the order of the calls, and the last one equals the
    // quantity that the envelope states.
    element.append_attribute("PayeeId") = ++payees_;
    element.append_attribute("KvoId") = e[emp::enumb].toUtf8().constData();
    // A number that is not nine digits is filed as missing, as the check has listed it.
    const QString tin = isNineDigitTaxId(e[emp::esocsec]) ? strippedNumber(e[emp::esocsec]) : QString();
    appendValue(element, "TIN", tin.isEmpty() ? QString("Applied For") : tin);
    appendValue(element, "TypeOfTIN", "S");
    appendValue(element, "FirstName", e[emp::ew2fname]);
    if (!isBlank(e[emp::ew2initial])) appendValue(element, "MiddleInitial", e[emp::ew2initial]);
    appendValue(element, "LastName", e[emp::ew2lname]);
    appendValue(element, "Addr1", e[emp::eadd1]);
    if (!isBlank(e[emp::eadd2])) appendValue(element, "Addr2", e[emp::eadd2]);
    appendValue(element, "City", e[emp::ecity]);
    appendValue(element, "USState", e[emp::est]);
    appendZipCode(element, e[emp::ezip]);

    pugi::xml_node form = element.append_child("PayeeForms").append_child("FormW2");
    form.append_attribute("Occurrence") = "1";
    appendValue(form, "EmploymentType", "R");
    const W2Boxes& boxes = payee.boxes;
    if (settings_.stateTax) appendValue(form, "StateNameOne", settings_.employeeState ? e[emp::est] : company_.state);
    if (!isBlank(run_.msid)) appendValue(form, "StateIdOne", run_.msid);
    if (settings_.preTax && !boxes.caf.isZero()) appendValue(form, "Box14TextOne", "CAF " + amountText(boxes.caf));
    // Code, amount and plan indicator go together: with a zero amount, or pre-tax off, none of the
    // three is written.
    if (settings_.preTax && !boxes.codeD.isZero()) {
        appendValue(form, "Code_a", "D");
        appendValue(form, "Amt_a", amountText(boxes.codeD));
        appendValue(form, "RetirementPlanInd", "true");
    }
    // Unlike the optional boxes above, these amounts are written even when zero; only the state
    // pair depends on a setting.
    pugi::xml_node amounts = form.append_child("ReturnAmountsFormW2");
    appendValue(amounts, "FITWithh", amountText(boxes.fedTax));
    appendValue(amounts, "MedicareWithh", amountText(boxes.medTax));
    appendValue(amounts, "MedWagesAndTips", amountText(boxes.medWages));
    appendValue(amounts, "SocSecWages", amountText(boxes.ssWages));
    appendValue(amounts, "SocSecWithh", amountText(boxes.ssTax));
    if (settings_.stateTax) {
        appendValue(amounts, "StateTaxWithhOne", amountText(boxes.stateTax));
        // The state wages repeat the figure of the federal wages box; the boxes used here hold no
        // separate one.
        appendValue(amounts, "StateWagesTipsEtcOne", amountText(boxes.wages));
    }
    appendValue(amounts, "WagesTipsOtherComp", amountText(boxes.wages));
}

QByteArray BatchW2::batchData() const
{
    return batchText(document_->xml);
}

// Text and count are taken in the same call, so they agree: after three addPayee calls the
// quantity is 3.
QByteArray BatchW2::envelope() const
{
    // The payees written: an employee whom the check counted without his year's row has none.
    return envelopeOf(batchData(), {.serviceNum = run_.isFederal() ? "1" : "20",
                                    .formType = "2",
                                    .quantity = payees_,
                                    .filingYear = run_.filingyear});
}

}  // namespace talvo
