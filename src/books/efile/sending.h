// Sending a reviewed batch: consent, naming, the tax year, the credentials, the transmission and its price, then
// the order. The dialogs on the way belong to the caller, behind `SendSteps`.
#pragma once

#include "books/efile/batch_file.h"
#include "books/efile/batch_summary.h"
#include "books/efile/order.h"

namespace talvo {

inline constexpr int filingYear = 2021;

/// A batch as a review form holds it.
struct ReviewedBatch {
    QString xmlFile;
    bool w2 = false;
    bool isNewFile = false;
    bool hasAlreadyBeenSent = false;
    QString emailAddress;  ///< Given by the opener, else the payer's.
    QString payerEmail;
    BatchSummary summary;
    QString quantity;  ///< Of the forms to send: the payees now in the file for 1099s, the built count for W-2s.
    bool didSave = false;
    std::optional<BatchLock> lock;

    QString payerId() const { return summary.payees.empty() ? QString() : summary.payees.value(0, "payernum"); }
    QString payerName() const { return summary.payees.empty() ? QString() : summary.payees.value(0, "payername"); }
    QString payerState() const { return summary.payees.empty() ? QString() : summary.payees.value(0, "payerst"); }
    /// "1099-MISC", "1099-NEC(Correction)", "W2" ...
    QString orderFormType() const;
};

class SendSteps {
public:
    enum class Consent { Agreed, NotAgreed, NotFound };

    virtual ~SendSteps() = default;
    virtual Consent consentStatus(const QString& company) = 0;
    /// Shows the consent form; true when the user agreed and it was stored.
    virtual bool askConsent(const QString& company) = 0;
    /// Moves the file to a name that the user chooses; its new full path, or none.
    virtual std::optional<QString> nameFile(const QString& path, const QString& type) = 0;
    struct Credentials {
        QString userId, password;
    };
    virtual std::optional<Credentials> credentials() = 0;
    /// The service refused the batch.
    virtual void showTransmitErrors(const QString& code, const QString& validation) = 0;
    /// The order dialog; true when the order was confirmed.
    virtual bool confirmOrder(const Order& order) = 0;
};

enum class SendOutcome {
    Stopped,   ///< The form stays open, and the user may try again.
    Finished,  ///< The order dialog was shown: the form closes.
};

/// The menu entries from which a saved batch is sent later.
QString sendLaterEntries(bool w2);

/// Names the batch, which is moved to the data folder; false when the user cancelled.
bool nameBatch(ReviewedBatch& batch, SendSteps& steps);
SendOutcome sendBatch(WageFiler& client, ReviewedBatch& batch, SendSteps& steps, bool* confirmed = nullptr);

}  // namespace talvo
