// The order for a transmitted batch: its price, the notices to the maker's web server, and its confirmation or
// decline with the service. The dialogs that it opens on the way are the caller's, behind `OrderSteps`.
#pragma once

#include "base/decimal.h"
#include "books/efile/wage_filer.h"

namespace talvo {

/// What the order dialog is given.
struct Order {
    QString xmlFile, payerName, quantity = "0", userId, password, formType, oid = "-1", totalCost = "0.00";
    QString serviceNum, service = "Recipient E-filing only", mmState, salesTax = "0.00", emailAddress;
};

/// The price by the table, for a service that has one.
std::optional<Decimal> tablePrice(bool w2, const QString& serviceNum, int quantity);
/// Sets `totalCost` and `salesTax` from the service's cost: never below the table for 1099 forms, plus the
/// surcharge for each form; Texas payers owe sales tax on it, which is billed apart.
void priceOrder(Order& order, bool w2, const QString& serviceCost, const QString& payerState);

/// Standard form encoding of one query value, trimmed.
QString encodeQueryValue(const QString& value);
/// The query of a billing notice.
QString billingQuery(const QString& action, const Order& order);

/// Whether the maker's server answers its connection test with "YES"; a test file without it is said. When no test
/// file came, `unanswered` (if given) is told which address did not answer and why.
bool passesConnectionTest(WageFiler& client, QString* unanswered = nullptr);
/// Fetches one of the maker's pages. False, having said why when the server answered oddly, unless the server
/// passed the connection test and then answered the page with success. When no answer came or it was refused,
/// `unanswered` (if given) is told which address and why, as for the connection test.
bool sendNotice(WageFiler& client, const QString& page, const QString& query, QString* unanswered = nullptr);
/// Two line breaks and `why`, to end a message with; nothing when there is no reason.
QString reasonAfter(const QString& why);

class OrderSteps {
public:
    virtual ~OrderSteps() = default;
    /// True when the user accepted the affidavit for the kind of form.
    virtual bool acceptAffidavit(const QString& formType) = 0;
    virtual void showConfirmErrors(const QString& code, const QString& detail) = 0;
    virtual void printReceipt(const Order& order) = 0;
    /// Shows how, where and by when the state's magnetic-media file that was just saved is to be sent.
    virtual void showMagFileInfo(const MagFileInfo& info) = 0;
    /// The new full path that the user chose for the accepted file, or none.
    virtual std::optional<QString> nameFile(const QString& path, const QString& type) = 0;
};

class OrderConfirmation {
public:
    OrderConfirmation(WageFiler& client, Order order, OrderSteps& steps);

    const Order& order() const { return order_; }
    /// True when the order was confirmed: the file holds the batch number and, once named, its accepted extension.
    bool billMe();
    /// True when the service declined the batch; the file is not changed.
    bool decline();
    /// Whether the service confirmed, though something after it failed.
    bool didConfirmIt() const { return didConfirmIt_; }
    /// Whether a confirmation or a decline went wrong at the service, so that the user may give up on the order.
    bool hasFailed() const { return failed_; }

private:
    /// The reply's error code, or none when there was no reply that could be read; it has been reported.
    std::optional<int> sendConfirmation(const QString& confirmation);
    void giveAcceptedName();

    WageFiler& client_;
    Order order_;
    OrderSteps& steps_;
    bool didConfirmIt_ = false;
    bool failed_ = false;
};

}  // namespace talvo
