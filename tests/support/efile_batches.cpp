#include "support/efile_batches.h"

#include "outside/xml.h"

#include <QFile>

namespace talvo {
namespace {

// An empty value leaves no element at all, so callers can pass optional fields without testing
// them.
void add(pugi::xml_node parent, const char* name, const QString& value)
{
    if (!value.isEmpty()) xml::setText(parent.append_child(name), value);
}

}  // namespace

std::vector<TestPayee> manyPayees(int count)
{
    std::vector<TestPayee> payees;
    // Payees differ by last name alone and share the default TIN; a count of zero gives an empty
    // list.
    for (int i = 1; i <= count; ++i)
        payees.push_back({.firstName = "Payee", .lastName = QString::number(i), .nonEmpComp = "100.00"});
    return payees;
}

QString writeBatch(const QString& path, const TestBatch& batch)
{
    const bool w2 = batch.form == TestBatch::Form::W2;
    pugi::xml_document data;
    pugi::xml_node declaration = data.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    declaration.append_attribute("standalone") = "no";
    pugi::xml_node packet = data.append_child("gwx:DataPacket");
    packet.append_attribute("Version") = "2.0";
    packet.append_attribute("xmlns:gwx") = "https://gwx.example/Schemas/GWX/1.0/";
    pugi::xml_node payer = packet.append_child("Payer");
    // The temporary bytes live until the end of the statement, which is enough because pugixml
    // copies the value.
    payer.append_attribute("PayerId") = batch.company.toUtf8().constData();
    add(payer, "TIN", "751234567");
    add(payer, "TypeOfTIN", "E");
    pugi::xml_node company = payer.append_child("PayerCompany");
    add(company, "Name1", "Bluestem Operating");
    add(company, "ForeignAddress", "false");
    add(company, "Addr1", "1 Main St");
    add(company, "City", "Austin");
    add(company, "USState", batch.payerState);
    add(company, "USZipCode", "78701");
    add(company, "Phone", "5125550100");
    // A W-2 batch names the state once, under the payer; the 1099s name it in each payee's form.
    if (batch.serviceNum == "20" && w2) add(payer, "W2Agencies", batch.payerState);

    int number = 0;
    int foreign = 0;
    for (const TestPayee& p : batch.payees) {
        ++number;
        pugi::xml_node payee = payer.append_child("Payee");
        payee.append_attribute("PayeeId") = number;
        // Four digits is a minimum width: payee 7 becomes V0007 and payee 12345 becomes V12345.
        payee.append_attribute("KvoId") = QString("V%1").arg(number, 4, 10, QChar('0')).toUtf8().constData();
        // A blank TIN is replaced before the call, since the helper would otherwise drop the
        // element.
        add(payee, "TIN", p.tin.isEmpty() ? (w2 ? "Applied For" : "EMPTY TIN") : p.tin);
        add(payee, "TypeOfTIN", "S");
        add(payee, "FirstName", p.firstName);
        add(payee, "LastName", p.lastName);
        add(payee, "NameSuffix", p.suffix);
        if (p.foreign) add(payee, "ForeignAddress", "true");
        add(payee, "Addr1", "2 Elm St");
        add(payee, "City", p.city);
        if (p.foreign) {
            add(payee, "ForeignPostalCode", "T2P 1J9");
            add(payee, "CountryCode", "CA");
            ++foreign;
        } else {
            add(payee, "USState", "OK");
            add(payee, "USZipCode", "74103");
        }
        pugi::xml_node form = payee.append_child("PayeeForms")
                                  .append_child(w2                                    ? "FormW2"
                                                : batch.form == TestBatch::Form::Misc ? "Form1099MISC"
                                                                                      : "Form1099NEC");
        form.append_attribute("Occurrence") = "1";
        if (w2) {
            add(form, "EmploymentType", "R");
            pugi::xml_node amounts = form.append_child("ReturnAmountsFormW2");
            add(amounts, "FITWithh", "0.00");
            // Blank wages fall back to 1000.00, whereas blank 1099 amounts are left out.
            add(amounts, "WagesTipsOtherComp", p.wages.isEmpty() ? "1000.00" : p.wages);
        } else {
            add(form, "AcctNumber", QString("01%1-V").arg(number));
            if (batch.serviceNum == "20") add(form, "StateNameOne", batch.payerState);
            pugi::xml_node amounts = form.append_child(
                batch.form == TestBatch::Form::Misc ? "ReturnAmountsForm1099MISC" : "ReturnAmountsForm1099NEC");
            add(amounts, "Rents", p.rents);
            add(amounts, "Royalties", p.royalties);
            add(amounts, "NonEmpComp", p.nonEmpComp);
            add(amounts, "StateTaxWithhOne", p.stateTax);
            // State income goes with state tax on a 1099-MISC, and rents win over royalties: rents
            // of 500.00 with royalties of 200.00 report 500.00. With both blank nothing is
            // written.
            if (batch.form == TestBatch::Form::Misc && !p.stateTax.isEmpty())
                add(amounts, "StateIncomeOne", p.rents.isEmpty() ? p.royalties : p.rents);
            if (batch.serviceNum == "20")
                add(form, batch.form == TestBatch::Form::Misc ? "Form1099MISCAgencies" : "Form1099NECAgencies",
                    batch.payerState);
        }
    }

    pugi::xml_document envelope;
    pugi::xml_node top = envelope.append_child(pugi::node_declaration);
    top.append_attribute("version") = "1.0";
    top.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = envelope.append_child("Batch");
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    add(root, "UserID", "xxxxxxxx");
    add(root, "Password", "xxxxxxxx");
    add(root, "ServiceNum", batch.serviceNum);
    add(root, "ServiceTypeNum", "1");
    // The packet goes in as character data, its own declaration included, so a reader has to parse
    // twice. It is serialised here, so later changes to it would not show.
    add(root, "BatchData", QString::fromUtf8(xml::toBytes(data)));
    add(root, "FormType", w2 ? "2" : "1");
    add(root, "Quantity", QString::number(batch.payees.size()));
    add(root, "FilingYear", batch.filingYear);
    // Left out for W-2 and when no payee is foreign, so a zero is never written.
    if (!w2 && foreign > 0) add(root, "ForeignAddressCount", QString::number(foreign));
    add(root, "KvoOid", "x");
    add(root, "UserConsent", "true");
    QFile file(path);
    // Opening this way empties an earlier file at the path. The file closes on return, so the
    // caller can read it at once.
    file.open(QIODevice::WriteOnly);
    file.write(xml::toBytes(envelope));
    return path;
}

}  // namespace talvo
