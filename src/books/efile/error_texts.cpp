/*
 * Turns the service's numeric error codes into the wording of the error windows and shortens text
 * that is too long for one. Transmission and confirmation have separate tables, because the same
 * number differs between them: -3 is a validation error in one and a missing batch in the other.
 * Both look-ups read the code through one helper and fall back to "Unknown Error" when it is no
 * number or has no entry. The service's own words are added after the table's, so they reach the
 * user even then.
 */
#include "books/efile/error_texts.h"

#include <QHash>

#include <algorithm>

namespace talvo {
namespace {

constexpr int mostShownLines = 300;
// Stops a log of few but very long lines, which the line limit alone would let through. It counts
// UTF-16 units, as QString does, not bytes.
constexpr qsizetype mostShownCharacters = 64 * 1024;

// Under the first label a table entry holds only the remedy. Under the second it holds the whole
// explanation, or nothing where the service's log is the explanation, as for -3.
constexpr char action[] = "Action to Correct Error:";
constexpr char log[] = "Error Log:";

// Puts problem and remedy into one text for entries under the log label, which announces no
// remedy. The entry for -6 spells out the same layout by hand, so a change here belongs there too.
QString explained(const QString& error, const QString& correction)
{
    return "ERROR: " + error + "\n\nACTION TO CORRECT ERROR: " + correction;
}

// Yields 0 for "0" but also for empty or other non-numeric text, so callers must look at
// `isNumber` before using the result.
int numberOf(const QString& code, bool* isNumber)
{
    return code.trimmed().toInt(isNumber);
}

}  // namespace

TransmitErrorText transmitErrorText(const QString& code, const QString& validation)
{
    static const QHash<int, TransmitErrorText> known{
        {-1, {"Credential check failed.", action, "Reenter User ID and password."}},
        {-2, {"No forms found.", action, "Resend batch."}},
        {-3, {"Validation Error", log, ""}},
        {-4, {"No price exists for Client ID.", action, "User must contact Client"}},
        {-5, {"Database insertion failed.", action, "Attempt transaction at a later time."}},
        {-6,
         {"ServiceNum is invalid. There is...", log,
          "ERROR: ServiceNum is invalid. There is a conflict between the Form Type and Services available for that "
          "Form Type. Possibilities are:\n\n> Any Service other than 'Recipient E-filing only' (option 1) was sent for "
          "the 941 or PIN Registration\n\n> A form type other than 1098, 1099, 5498, W-2G, W-2 was sent for state "
          "magnetic media processing(service option 6).\n\nACTION TO CORRECT ERROR: Enter a valid ServiceNum for the "
          "FormType and retransmit."}},
        {-7, {"ServiceTypeNum is invalid.", action, "Enter 1 and retransmit."}},
        {-8, {"FormTypeNum is invalid.", action, "Enter a valid FormTypeNum and retransmit."}},
        {-9,
         {"Invalid Quantity and/or ForeignAddressCount.", log,
          explained("Invalid Quantity and/or ForeignAddressCount. If it is not a number, if it is not greater than 0, "
                    "and if it exceeds 1000.",
                    "Enter a correct total and retransmit.")}},
        {-11,
         {"Invalid shipping information or the...", log,
          explained("Invalid shipping information or the required return address information is missing.",
                    "Check that the ShippingInfo object is correct and complete.")}},
        {-12,
         {"No magnetic media is allowed for...", log,
          explained("No magnetic media is allowed for the entered MMstate data member (see Wage Filer Schema "
                    "Reference).",
                    "Enter a valid MMState that uses state magnetic media.")}},
        {-13,
         {"ServiceNum = 6, but no MMState data...", log,
          explained("ServiceNum = 6, but no MMState data data member exists.", "Enter a valid State.")}},
        {-14,
         {"MMState data member exists, but...", log,
          explained("MMState data member exists, but service does not request state magnetic media (ServiceNum is not "
                    "6).",
                    "Enter Service Num 6, or remove MMState.")}},
        {-15,
         {"Batch contains forms not supported...", log,
          explained("Batch contains forms not supported by the MMState data member.",
                    "Only submit forms supported by the state as shown in Appendix E (page 69).")}},
        {-16,
         {"Quantity and/or ForeignAddressCount...", log,
          explained("Quantity and/or ForeignAddressCount data members are incorrect.",
                    "Enter actual counts and retransmit. It is important that the totals reported in the Quantity and "
                    "ForeignAddressCount data members in the Transmit request are correct. Please test this "
                    "thoroughly.")}},
        {-17,
         {"For 941s only: Neither the...", log,
          explained("For 941s only: Neither the <Originator> nor the <ReturnSigner> is present. One must be present.",
                    "Include the <Originator> or <ReturnSigner> in the BatchData.\nNote: If both are present, the "
                    "<Originator> will be used and the <ReturnSigner> will be ignored.")}},
        {-18,
         {"For New Jersey State Magnetic Media...", log,
          explained("For New Jersey State Magnetic Media: New Jersey requires Local Taxes of either $0.00 or $3.00 "
                    "when MMIPAA is entered.",
                    "Enter a valid amount and retrasmit.")}},
        {-49,
         {"Password is insecure", action,
          "Change password to: \n\n at least 10 characters long at least one upper and one lower case letter at least "
          "one digit"}},
        {-99, {"Service is not available.", action, "Enter an available ServiceNum and retransmit."}}};
    bool isNumber = false;
    const int number = numberOf(code, &isNumber);
    // contains() comes first because value() on a missing key, such as -10, would quietly give
    // three empty strings. The result is a copy, so appending the log below leaves the shared
    // table as it was.
    TransmitErrorText text = isNumber && known.contains(number)
                                 ? known.value(number)
                                 : TransmitErrorText{"Unknown Error", log, "Unknown Error" + code};
    // replace() works in place, hence the copy of the parameter. Code "-7" with the log "Bad TIN,
    // Payee: 3" gives "Enter 1 and retransmit.", a blank line, "Bad TIN", then a carriage return,
    // a tab and "Payee: 3". That '\r' is not a line end to `shownInWindow`, which counts '\n'
    // alone.
    text.text += "\n\n" + QString(validation).replace(", Payee:", "\r\tPayee:");
    return text;
}

QString shownInWindow(const QString& text)
{
    qsizetype end = 0;
    // Each round moves `end` just past the next '\n', so this limit cuts between lines; a last
    // line without one runs to the end of the text. Empty text skips the loop and is returned
    // unchanged.
    for (int lines = 0; end < text.size() && lines < mostShownLines; ++lines) {
        const qsizetype next = text.indexOf('\n', end);
        end = next < 0 ? text.size() : next + 1;
    }
    end = std::min(end, mostShownCharacters);
    if (end >= text.size()) return text;
    // Only the character limit can cut within a line, and so between the halves of a surrogate
    // pair. The first half then moves to the remainder, so the window shows no broken character.
    // The loop has run by now, so `end` is at least 1.
    if (text[end - 1].isHighSurrogate()) --end;
    const QStringView rest = QStringView(text).mid(end);
    // A remainder without a final '\n' has one line more than it has line ends: "a\nb" counts 1 +
    // 1 = 2, and "a\nb\n" counts 2 + 0 = 2. The tail of a cut line counts too.
    const qsizetype restLines = rest.count('\n') + (rest.endsWith('\n') ? 0 : 1);
    QString shown = text.left(end);
    if (!shown.endsWith('\n')) shown += '\n';
    // The placeholders are filled before the log is joined on, so a "%1" inside the log stays as
    // it is.
    return shown + QString("[%L1 more %2 of the service's log, %L3 characters, left out here. Print gives the whole "
                           "log.]")
                       .arg(restLines)
                       .arg(restLines == 1 ? "line" : "lines")
                       .arg(rest.size());
}

QString confirmErrorText(const QString& code, const QString& detail)
{
    static const QHash<int, std::pair<QString, QString>> known{
        {-1, {"Credential check failed.", "Reenter User ID and password"}},
        {-2, {"Credit card is invalid.", "Reenter credit card information"}},
        {-3, {"Batch does not exist.", "Resend batch. Confirm re-sent batch."}},
        {-4,
         {"Confirmation missing.", "Enter A to accept, D to decline, C to correct payment and resend confirmation."}},
        {-5, {"Invalid PayType.", "Enter a valid PayType"}},
        {-6, {"BatchOIDs is empty.", "Enter at least on BatchOID to confirm."}},
        {-7,
         {"PayType data member must equal 'Creditcard' or 'Credit Card' to correct payment.",
          "Set PayType to 'Creditcard' or 'Credit Card' and resend confirmation."}},
        {-8,
         {"PayType data member is 'Zero Balance', but balance due is greater than $0.00.",
          "Resend confirmation with a payment type that will cover the cost, or decline."}},
        {-9,
         {"If accepting and ServiceTypeNum is blank, either 'INVOICE PAID' or 'CREDIT CARD DECLINED' exists. Also, if "
          "declining, 'INVOICE PAID' exists. This error returns a list of the oids that cause the error.",
          "Update the batch's status in the Client's application to indicate that a confirmation is no longer "
          "needed."}},
        {-10,
         {"Credit card was declined. The status 'CREDIT CARD DECLINED' is applied to the batch.",
          "Call the Confirm API to correct payment or resubmit the batch as a new transaction and confirm with a valid "
          "credit card."}},
        {-11,
         {"PayType data member is 'None' and the 'INVOICE PAID' status does NOT exist.",
          "Confirm with valid payment information."}},
        {-12,
         {"ServiceTypeNum data member is '6' and the 'INVOICE PAID' status does NOT exist.",
          "Confirm with valid payment information leave ServiceTypeNum blank."}},
        {-13,
         {"ServiceTypeNum data member is '6' and the PayType data member is not 'None'.",
          "Confirm with correct ServiceTypeNum and PayType combination."}},
        {-15, {"Test Batches cannot be confirmed.", ""}},
        {-16, {"PayType is 'Credit Card' and CreditName is missing.", "Enter the card holder's name and resubmit."}}};
    bool isNumber = false;
    const int number = numberOf(code, &isNumber);
    QString text = "Unknown Error";
    if (isNumber && known.contains(number)) {
        // The reference binds to the temporary pair that value() returns and keeps it alive to the
        // end of this block.
        const auto& [problem, correction] = known.value(number);
        text = "ERROR:\n" + problem;
        if (!correction.isEmpty()) text += "\n\nACTION TO CORRECT ERROR:\n" + correction;
    }
    return text + "\n\n" + (detail.isEmpty() ? QString("NO DETAIL") : detail);
}

}  // namespace talvo
