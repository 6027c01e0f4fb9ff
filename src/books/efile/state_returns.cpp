/*
 * Turns the named values of a state dialog into the reconciliation element of a batch's payer. The
 * one entry point picks a writer by state code, and both writers take their values through the
 * same lookup and number parsing. They differ in format: Kansas amounts keep two decimals, Idaho
 * amounts are rounded to whole numbers. The elements are appended in a fixed order that does not
 * depend on the order of the dialog's values.
 */
#include "books/efile/state_returns.h"

#include "base/decimal.h"
#include "base/text.h"

#include <QRegularExpression>

namespace talvo {
namespace {

// The first entry of that name wins, and a missing name gives an empty string, the same as a blank
// value.
QString valueOf(const StateData& data, const QString& name)
{
    for (const auto& [key, value] : data)
        if (key == name) return value.trimmed();
    return {};
}

// Text that does not parse, an empty one included, counts as a default Decimal, so a missing
// amount is still written.
Decimal amountOf(const QString& text)
{
    return Decimal::parse(text.toStdString()).value_or(Decimal());
}

void add(pugi::xml_node parent, const QString& name, const QString& value)
{
    xml::setText(parent.append_child(name.toUtf8().constData()), withoutControlCharacters(value));
}

void writeKansas(pugi::xml_node payer, const StateData& data)
{
    const auto amount = [&](const QString& name) { return amountOf(valueOf(data, name)).toString(2); };
    pugi::xml_node kansas = payer.append_child("KS_Payer");
    add(kansas, "WithhAcctNum", valueOf(data, "WithhAcctNum").remove(QRegularExpression(R"([() ])")));
    pugi::xml_node reconciliation = kansas.append_child("KS_Payer_Reconciliation_KW3E");
    // Keeps the last four digits: 12345 becomes 2345, and text that is no number becomes 0.
    add(reconciliation, "NumOfReturns", QString::number(valueOf(data, "NumOfReturns").toInt() % 10000));
    if (valueOf(data, "AdditionalReturnInd").toInt() != 0)
        add(reconciliation, "AdditionalReturnInd", valueOf(data, "AdditionalReturnInd"));
    add(reconciliation, "TotalStateWithh", amount("TotalStateWithh"));
    add(reconciliation, "TotalTaxPaid", amount("TotalTaxPaid"));
    if (!amountOf(valueOf(data, "PriorDateCredit")).isZero())
        add(reconciliation, "PriorDateCredit", amount("PriorDateCredit"));
    for (const char* name : {"TotalPayments", "NetAmt", "Penalty", "Interest", "BalanceDue"})
        add(reconciliation, name, amount(name));

    pugi::xml_node depositor = reconciliation.append_child("Depositor");
    const QString kind = valueOf(data, "Depositor");
    // Each name serves both as lookup key and element name: "Qtr", 4 and "Payment" give
    // Qtr1Payment to Qtr4Payment.
    const auto periods = [&](const char* element, const QString& prefix, int count, const QString& suffix) {
        pugi::xml_node schedule = depositor.append_child(element);
        for (int i = 1; i <= count; ++i) {
            const QString name = prefix + QString::number(i) + suffix;
            add(schedule, name, amount(name));
        }
    };
    if (kind == "QuarterlyDepositor") periods("QuarterlyDepositor", "Qtr", 4, "Payment");
    if (kind == "MonthlyDepositor") periods("MonthlyDepositor", "Month", 12, "Payment");
    if (kind == "SemiMonthlyDepositor") periods("SemiMonthlyDepositor", "SemiMonthPaymentPeriod", 24, "");
}

void writeIdaho(pugi::xml_node payer, const StateData& data)
{
    const auto whole = [&](const char* name) { return amountOf(valueOf(data, name)).round(0).toString(0); };
    pugi::xml_node idaho = payer.append_child("ID_Payer");
    add(idaho, "WithhAcctNum", valueOf(data, "WithhAcctNum").remove(QRegularExpression(R"([()\- ])")));
    pugi::xml_node reconciliation = idaho.append_child("ID_Payer_Reconciliation_967");
    add(reconciliation, "FilingFrequency", valueOf(data, "FilingFrequency"));
    // Both indicators are written every time; whatever is not exactly "true" becomes "false".
    for (const char* indicator : {"AddressChangedInd", "CancelWithhAcctInd"})
        add(reconciliation, indicator, valueOf(data, indicator) == "true" ? "true" : "false");
    add(reconciliation, "NameControl", valueOf(data, "NameControl").toUpper());
    for (const char* name : {"TotalStateWages", "TotalStateWithh", "TotalWithhTaxPaid", "TaxDue", "Penalty", "Interest",
                             "TotalDue", "NumOfReturns", "LateFilingPenalty", "BalanceDue", "Refund"})
        add(reconciliation, name, whole(name));
}

}  // namespace

void writeStateReturn(pugi::xml_node payer, const QString& state, const StateData& data)
{
    // Without values no element is made at all, not even an empty one.
    if (data.empty()) return;
    if (state == "KS") writeKansas(payer, data);
    if (state == "ID") writeIdaho(payer, data);
}

}  // namespace talvo
