/*
 * Feeds typed field values for Kansas, Idaho and Oklahoma through writeStateReturn and compares
 * the resulting XML as text. The tests go through one helper that builds a fresh document, so no
 * state passes from one call to the next. The comparisons cover the order and nesting of elements,
 * number formats, blank input and control characters.
 */
#include "books/efile/state_returns.h"

#include <gtest/gtest.h>

namespace talvo {
namespace {

// Hangs the state's output under a Payer root and returns the serialized bytes as text. A state
// for which nothing is written leaves the bare root, "<Payer/>".
QString written(const QString& state, const StateData& data)
{
    pugi::xml_document document;
    writeStateReturn(document.append_child("Payer"), state, data);
    return QString::fromUtf8(xml::toBytes(document));
}

TEST(StateReturns, KansasNestsItsScheduleAndIdahoWritesWholeDollars)
{
    // Values are as typed, with their punctuation: "(036) 1234" must come out as 0361234 and
    // "100.5" as 100.50. The zero PriorDateCredit must drop out between TotalTaxPaid and
    // TotalPayments.
    StateData kansas{{"WithhAcctNum", "(036) 1234"},
                     {"NumOfReturns", "12"},
                     {"WithhDiscontinuedDate", "  /  /    "},
                     {"AdditionalReturnInd", "0"},
                     {"TotalStateWithh", "100.5"},
                     {"TotalTaxPaid", "100.50"},
                     {"PriorDateCredit", "0.00"},
                     {"PriorDateCreditApplied", "07/15/2021"},
                     {"TotalPayments", "100.50"},
                     {"NetAmt", "0"},
                     {"Penalty", "0"},
                     {"Interest", "0"},
                     {"BalanceDue", "0"},
                     {"Depositor", "SemiMonthlyDepositor"}};
    // Periods 1 to 23 are blank and must still be written, as 0.00; period 24 turns "4.5" into
    // 4.50.
    for (int i = 1; i <= 24; ++i) kansas.emplace_back(QString("SemiMonthPaymentPeriod%1").arg(i), i == 24 ? "4.5" : "");
    const QString ks = written("KS", kansas);
    EXPECT_TRUE(ks.startsWith("<Payer><KS_Payer><WithhAcctNum>0361234</WithhAcctNum><KS_Payer_Reconciliation_KW3E>"
                              "<NumOfReturns>12</NumOfReturns><TotalStateWithh>100.50</TotalStateWithh>"
                              "<TotalTaxPaid>100.50</TotalTaxPaid><TotalPayments>100.50</TotalPayments>"))
        << ks.toStdString();
    EXPECT_TRUE(
        ks.contains("<Depositor><SemiMonthlyDepositor><SemiMonthPaymentPeriod1>0.00</SemiMonthPaymentPeriod1>"));
    EXPECT_TRUE(ks.contains("<SemiMonthPaymentPeriod24>4.50</SemiMonthPaymentPeriod24></SemiMonthlyDepositor>"));
    EXPECT_FALSE(ks.contains("Date")) << "the dates stay in the dialog";

    // Idaho amounts carry no cents, and a negative one keeps its sign. BalanceDue is not supplied
    // here, yet is expected as 0 before Refund.
    const QString id = written("ID", {{"WithhAcctNum", "000-12345"},
                                      {"NameControl", "blue"},
                                      {"FilingFrequency", "Monthly"},
                                      {"AddressChangedInd", "true"},
                                      {"CancelWithhAcctInd", "false"},
                                      {"TotalStateWages", "5000"},
                                      {"TaxDue", "-30"},
                                      {"Refund", "30"}});
    EXPECT_TRUE(id.contains("<ID_Payer><WithhAcctNum>00012345</WithhAcctNum><ID_Payer_Reconciliation_967>"
                            "<FilingFrequency>Monthly</FilingFrequency><AddressChangedInd>true</AddressChangedInd>"
                            "<CancelWithhAcctInd>false</CancelWithhAcctInd><NameControl>BLUE</NameControl>"
                            "<TotalStateWages>5000</TotalStateWages>"))
        << id.toStdString();
    EXPECT_TRUE(id.contains("<TaxDue>-30</TaxDue>"));
    EXPECT_TRUE(id.contains("<BalanceDue>0</BalanceDue><Refund>30</Refund>"));
    // Even a full set of values yields nothing for OK.
    EXPECT_EQ(written("OK", kansas), "<Payer/>");
}

// What the user typed in a state's dialog goes as one line of its element: control characters as blanks, the code
// page's letters as they are.
TEST(StateReturns, ControlCharactersInAValueGoAsBlanks)
{
    // Replacement is one for one, so "\r\n" becomes two blanks. The last pair lies above the
    // control range and must pass unchanged.
    const std::pair<QString, QString> cases[] = {
        {QString("BL") + QChar(0x7F) + "UE", "BL UE"},
        {QString("BL") + QChar(0x81) + "U" + QChar(0x9D) + "E", "BL U E"},
        {"BL\tU\r\nE", "BL U  E"},
        {QString::fromUtf16(u"\u0160\u20AC\u017D"), QString::fromUtf16(u"\u0160\u20AC\u017D")},
    };
    for (const auto& [typed, sent] : cases) {
        // The account number gets a control character too: its blank stays between the digits,
        // whereas the typed blank in the Kansas number disappears.
        const QString id = written("ID", {{"NameControl", typed}, {"WithhAcctNum", QString("12") + QChar(0x90) + "3"}});
        EXPECT_TRUE(id.contains("<NameControl>" + sent + "</NameControl>")) << id.toStdString();
        EXPECT_TRUE(id.contains("<WithhAcctNum>12 3</WithhAcctNum>")) << id.toStdString();
    }
}

}  // namespace
}  // namespace talvo
