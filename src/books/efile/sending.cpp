/*
 * Takes a reviewed batch through the steps of sending it: settings and service, consent, file
 * name, filing year, credentials, transmission, then price and order. Up to and including the
 * transmission, a step that fails or is declined ends the run with Stopped. Once the service has
 * accepted the batch and given it a number, the outcome is Finished whether or not the order is
 * confirmed. ReviewedBatch carries what outlasts a stop, such as the file name and whether the
 * batch is still new.
 */
#include "books/efile/sending.h"

namespace talvo {

QString ReviewedBatch::orderFormType() const
{
    if (w2) return "W2";
    const QString kind = summary.hasForm1099Misc ? "1099-MISC" : "1099-NEC";
    // Any form type but 1, an empty one included, gets the suffix: 2 gives 1099-NEC(Correction)
    // when there is no 1099-MISC.
    return summary.formType == "1" ? kind : kind + "(Correction)";
}

QString sendLaterEntries(bool w2)
{
    return QString("EOY, Send E-Files / Check Status, ") + (w2 ? "Send Saved W-2 E-File" : "Send Saved 1099 E-File");
}

namespace {

/// The service cannot be used now: says why and that the batch is kept, and has a new batch named, so that it is.
SendOutcome keepForLater(Dialogs& dialogs, ReviewedBatch& batch, SendSteps& steps, const QString& why)
{
    const QString place = batch.hasAlreadyBeenSent ? QString("EOY, Send E-Files / Check Status, Check Status")
                                                   : sendLaterEntries(batch.w2);
    dialogs.warn(why + "\n\nNothing has been sent, and the batch is kept to send later from " + place +
                 (batch.isNewFile ? ", once you have named it." : "."));
    // If the user declines to name it, the batch stays new, and the next attempt asks again.
    if (batch.isNewFile && nameBatch(batch, steps)) batch.isNewFile = false;
    return SendOutcome::Stopped;
}

/// Asks for the user's credentials until the service takes them; none when the user gives up or the service is lost.
std::optional<SendSteps::Credentials> logIn(WageFiler& client, ReviewedBatch& batch, SendSteps& steps)
{
    Dialogs& dialogs = client.session().dialogs();
    for (;;) {
        const std::optional<SendSteps::Credentials> given = steps.credentials();
        if (!given) {
            dialogs.inform("No files will be transmitted.");
            return std::nullopt;
        }
        SendSteps::Credentials login{given->userId.trimmed(), given->password.trimmed()};
        if (client.isCorrectCredForCompany(batch.payerId(), login.userId, login.password)) return login;
        // An empty failure means that the credentials were refused, so the loop asks again.
        // Otherwise the run ends here, and the user is told only if the client has not done so
        // already.
        if (!client.failure().isEmpty()) {
            if (!client.failureTold()) keepForLater(dialogs, batch, steps, connectionLost + "\n\n" + client.failure());
            return std::nullopt;
        }
        dialogs.inform("Incorrect Username/Password for: " + batch.payerName().trimmed());
    }
}

/// Sends the batch; the number the service gave it when it was accepted. A reply without a readable code, or an
/// acceptance without a batch number, is no acceptance.
std::optional<QString> transmit(WageFiler& client, const ReviewedBatch& batch, SendSteps& steps,
                                const SendSteps::Credentials& login)
{
    if (!client.transmitFile(batch.xmlFile, login.userId, login.password, batch.quantity)) return std::nullopt;
    const ReplyTable& reply = client.reply();
    bool isNumber = false;
    // A code of 0 and unreadable text both convert to 0, so isNumber has to tell them apart. A
    // code of -3 goes to the error window, a blank code or an empty reply to the message below,
    // and 0 with a batch number is an acceptance.
    const int code = reply.empty() ? 0 : reply.value(0, "errorcode").toInt(&isNumber);
    if (isNumber && code < 0) {
        steps.showTransmitErrors(reply.value(0, "errorcode"), reply.value(0, "valerror"));
        return std::nullopt;
    }
    if (!isNumber || reply.value(0, "oid").isEmpty()) {
        client.session().dialogs().stop("The E-File service's reply could not be read, so this batch has not been "
                                        "accepted.  The file is as it was; please try again later.");
        return std::nullopt;
    }
    return reply.value(0, "oid");
}

}  // namespace

// A cancelled name changes nothing. A given one also moves the lock, which would otherwise stay
// with the earlier path. Clearing isNewFile is left to the callers.
bool nameBatch(ReviewedBatch& batch, SendSteps& steps)
{
    const std::optional<QString> named = steps.nameFile(batch.xmlFile, batch.w2 ? "W2" : "1099");
    if (!named) return false;
    batch.xmlFile = *named;
    batch.didSave = true;
    if (batch.lock) batch.lock->follow(*named);
    return true;
}

SendOutcome sendBatch(WageFiler& client, ReviewedBatch& batch, SendSteps& steps, bool* confirmed)
{
    Dialogs& dialogs = client.session().dialogs();
    // Before the consent, which the maker's server must take, and the credentials: a fresh installation, or a
    // service that does not answer, is told at once rather than at the end.
    if (const std::optional<QString> empty = emptySendingSetting(client.settings()))
        return keepForLater(dialogs, batch, steps, "The batch cannot be sent yet: " + *empty);
    // An obstacle without a heading stops the run with no message from here.
    if (const std::optional<WageFiler::Obstacle> why = client.obstacle())
        return why->heading.isEmpty() ? SendOutcome::Stopped : keepForLater(dialogs, batch, steps, why->reason);

    // Only NotAgreed leads to a question; NotFound ends the run without one.
    switch (steps.consentStatus(batch.payerId())) {
    case SendSteps::Consent::NotFound: return SendOutcome::Stopped;
    case SendSteps::Consent::NotAgreed:
        if (!steps.askConsent(batch.payerId())) return SendOutcome::Stopped;
        break;
    case SendSteps::Consent::Agreed: break;
    }

    // The two questions exclude each other: a batch named just now is not also asked about as
    // already sent.
    if (batch.isNewFile) {
        dialogs.inform("Before sending, please name this file in case you need to send it again.");
        if (!nameBatch(batch, steps)) return SendOutcome::Stopped;
        batch.isNewFile = false;
    } else if (batch.hasAlreadyBeenSent &&
               dialogs.show({"This file has already been sent.  Are you sure you want to send it again?",
                             Icon::Question, Buttons::YesNo}) != Answer::Yes) {
        return SendOutcome::Stopped;
    }

    const QString year = batch.summary.filingYear;
    // An empty or unreadable year converts to 0 and is refused as well. A new batch has its name
    // by now and keeps it after a refusal.
    if (year.toInt() != filingYear) {
        dialogs.warn(year.isEmpty() ? "Filing is only available for current year."
                                    : "Filing for " + year + " is not available.");
        return SendOutcome::Stopped;
    }

    const std::optional<SendSteps::Credentials> login = logIn(client, batch, steps);
    if (!login) return SendOutcome::Stopped;
    const std::optional<QString> oid = transmit(client, batch, steps, *login);
    if (!oid) return SendOutcome::Stopped;

    Order order{.xmlFile = batch.xmlFile,
                .payerName = batch.payerName().trimmed(),
                .quantity = batch.quantity,
                .userId = login->userId,
                .password = login->password,
                .formType = batch.orderFormType(),
                .oid = *oid,
                .serviceNum = batch.summary.serviceNum,
                .mmState = batch.summary.mmState,
                .emailAddress = batch.emailAddress.isEmpty() ? batch.payerEmail : batch.emailAddress};
    // The cost is looked up by the batch number, which exists only after acceptance, and the order
    // is priced before the user is asked to confirm it.
    const WageFiler::Cost cost = client.getUnconfirmedBatchCost(login->userId, login->password, order.oid);
    priceOrder(order, batch.w2, cost.totalCost, batch.payerState());
    const bool ordered = steps.confirmOrder(order);
    // The earlier returns leave this flag untouched, so a caller that passes it has to give it a
    // value first.
    if (confirmed) *confirmed = ordered;
    return SendOutcome::Finished;
}

}  // namespace talvo
