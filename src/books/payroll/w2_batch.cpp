#include "books/payroll/w2_batch.h"

#include "base/text.h"
#include "books/masters/on_file.h"
#include "books/year_end/efile_batch.h"
#include "catalogue/emp.h"

#include <pugixml.hpp>

#include <sstream>

namespace talvo {
namespace {

pugi::xml_node replace(pugi::xml_node parent, const char* name, const QString& value)
{
    pugi::xml_node child = parent.append_child(name);
    child.text().set(value.trimmed().toUtf8().constData());
    return child;
}

QByteArray textOf(const pugi::xml_document& document)
{
    std::ostringstream out;
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str()).trimmed();
}

void zipCode(pugi::xml_node parent, const QString& zip)
{
    const QString digits = strippedNumber(zip);
    replace(parent, "USZipCode", digits.left(5));
    if (!isBlank(padRight(zip, 10).right(4))) replace(parent, "USZipExt", digits.right(4));
}

QString amountText(const Decimal& value)
{
    return value.round(2).toString(2);
}

}  // namespace

struct BatchW2::Document {
    pugi::xml_document xml;
    pugi::xml_node payer;
};

BatchW2::BatchW2(const W2Run& run, const CompanyHeading& company, const W2Settings& settings, const QString& schema)
    : run_(run), company_(company), settings_(settings), document_(std::make_unique<Document>())
{
    pugi::xml_node root = startDataPacket(document_->xml, schema);

    pugi::xml_node& top = document_->payer = root.append_child("Payer");
    top.append_attribute("PayerId") = run.mcompnum.toUtf8().constData();
    replace(top, "TIN", strippedNumber(run.mfid));
    replace(top, "TypeOfTIN", "E");
    replace(top, "KindOfEmployer", "N");
    pugi::xml_node firm = top.append_child("PayerCompany");
    replace(firm, "Name1", company.name);
    replace(firm, "ForeignAddress", "false");
    replace(firm, "Addr1", company.add1);
    if (!isBlank(company.add2)) replace(firm, "Addr2", company.add2);
    replace(firm, "City", company.city);
    replace(firm, "USState", company.state);
    zipCode(firm, company.zip);
    if (!isBlank(company.email)) replace(firm, "EmailAddress", company.email);
    replace(firm, "Phone", strippedNumber(company.phone));
    if (!isBlank(company.fax)) replace(firm, "Fax", strippedNumber(company.fax));
    replace(top, "HasTransferAgentInd", "false");
    replace(top, "ThirdPartyFITAmt", "0.00");
    if (!run.isFederal()) replace(top, "W2Agencies", run.swhattype);
    if (run.efile && !run.ostatedata.empty()) {
        pugi::xml_node state = top.append_child(run.swhattype == "KS" ? "KS_Payer" : "ID_Payer");
        for (const auto& [name, value] : run.ostatedata) replace(state, name.toUtf8().constData(), value);
    }
}

BatchW2::~BatchW2() = default;

void BatchW2::addPayee(const W2Employee& payee)
{
    const Record& e = payee.employee;
    pugi::xml_node element = document_->payer.append_child("Payee");
    element.append_attribute("PayeeId") = ++payees_;
    element.append_attribute("KvoId") = e[emp::enumb].toUtf8().constData();
    const QString tin = strippedNumber(e[emp::esocsec]);
    replace(element, "TIN", tin.isEmpty() ? QString("Applied For") : tin);
    replace(element, "TypeOfTIN", "S");
    replace(element, "FirstName", e[emp::ew2fname]);
    if (!isBlank(e[emp::ew2initial])) replace(element, "MiddleInitial", e[emp::ew2initial]);
    replace(element, "LastName", e[emp::ew2lname]);
    replace(element, "Addr1", e[emp::eadd1]);
    if (!isBlank(e[emp::eadd2])) replace(element, "Addr2", e[emp::eadd2]);
    replace(element, "City", e[emp::ecity]);
    replace(element, "USState", e[emp::est]);
    zipCode(element, e[emp::ezip]);

    pugi::xml_node form = element.append_child("PayeeForms").append_child("FormW2");
    form.append_attribute("Occurrence") = "1";
    replace(form, "EmploymentType", "R");
    const W2Boxes& boxes = payee.boxes;
    if (settings_.stateTax) replace(form, "StateNameOne", settings_.employeeState ? e[emp::est] : company_.state);
    if (!isBlank(run_.msid)) replace(form, "StateIdOne", run_.msid);
    if (settings_.preTax && !boxes.caf.isZero()) replace(form, "Box14TextOne", "CAF " + amountText(boxes.caf));
    if (settings_.preTax && !boxes.codeD.isZero()) {
        replace(form, "Code_a", "D");
        replace(form, "Amt_a", amountText(boxes.codeD));
        replace(form, "RetirementPlanInd", "true");
    }
    pugi::xml_node amounts = form.append_child("ReturnAmountsFormW2");
    replace(amounts, "FITWithh", amountText(boxes.fedTax));
    replace(amounts, "MedicareWithh", amountText(boxes.medTax));
    replace(amounts, "MedWagesAndTips", amountText(boxes.medWages));
    replace(amounts, "SocSecWages", amountText(boxes.ssWages));
    replace(amounts, "SocSecWithh", amountText(boxes.ssTax));
    if (settings_.stateTax) {
        replace(amounts, "StateTaxWithhOne", amountText(boxes.stateTax));
        replace(amounts, "StateWagesTipsEtcOne", amountText(boxes.wages));
    }
    replace(amounts, "WagesTipsOtherComp", amountText(boxes.wages));
}

QByteArray BatchW2::batchData() const
{
    return textOf(document_->xml);
}

QByteArray BatchW2::envelope() const
{
    // The payees written: an employee whom the check counted without his year's row has none.
    return envelopeOf(batchData(), {.serviceNum = run_.isFederal() ? "1" : "20",
                                    .formType = "2",
                                    .quantity = payees_,
                                    .filingYear = run_.filingyear});
}

}  // namespace talvo
