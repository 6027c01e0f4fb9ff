/*
 * Prices a transmitted batch, builds its billing notices and carries its confirmation or decline
 * through to the end. Accepting runs in a fixed order: affidavit, first notice, the user's
 * consent, receipt, confirmation at the service, then the batch number and new name for the file,
 * and a second notice. Each step before the confirmation can still stop the order, while a failure
 * after it is only reported. Both accepting and declining go through `sendConfirmation`, which
 * also records whether the service's side went wrong. Amounts travel as text in `Order` and become
 * decimals only for arithmetic.
 */
#include "books/efile/order.h"

#include "base/error.h"
#include "outside/http.h"
#include "xbase/files/file.h"

#include <QUrl>

namespace talvo {
namespace {

struct Band {
    int upTo;
    Decimal w2Federal, w2State, federal1099, state1099;
};
// `upTo` is inclusive, and the bands must stay in ascending order because the first that fits is
// taken. The rate holds for all forms of the batch, not just those above the limit: 250 federal
// W-2 forms cost 250 * 0.60 = 150.00, and 251 cost 251 * 0.48 = 120.48. The last band takes any
// int, so the search in `tablePrice` always finds one.
constexpr Band bands[] = {{250, 0.60_d, 0.81_d, 0.62_d, 0.83_d},
                          {500, 0.48_d, 0.75_d, 0.49_d, 0.77_d},
                          {1000, 0.43_d, 0.70_d, 0.44_d, 0.72_d},
                          {std::numeric_limits<int>::max(), 0.38_d, 0.65_d, 0.39_d, 0.67_d}};
constexpr Decimal surcharge = 0.27_d;
constexpr Decimal texasSalesTax = 0.0825_d;

// Text that is no number counts as zero, so a blank cost from the service makes `priceOrder` turn
// to the table.
Decimal amount(const QString& text)
{
    return Decimal::parse(text.trimmed().toStdString()).value_or(Decimal());
}

QString money(const Decimal& value)
{
    return value.toString(2);
}

const QString unreadableReply = "The E-File service's reply could not be read, so the request may not have been "
                                "carried out.  Please try again.";

}  // namespace

std::optional<Decimal> tablePrice(bool w2, const QString& serviceNum, int quantity)
{
    const bool federal = serviceNum == "1";
    if (!federal && serviceNum != "20") return std::nullopt;
    const Band& band = *std::ranges::find_if(bands, [&](const Band& b) { return quantity <= b.upTo; });
    const Decimal rate = w2 ? (federal ? band.w2Federal : band.w2State) : (federal ? band.federal1099 : band.state1099);
    return rate * Decimal(quantity);
}

// For 100 federal 1099 forms and a service cost of 50.00, the table's 62.00 wins; the surcharge
// adds 27.00, so the total is 89.00, and a Texas payer's tax is 7.3425, rounded to 7.34. For W-2
// forms a positive service cost stands even below the table. Outside Texas `salesTax` keeps the
// value it had.
void priceOrder(Order& order, bool w2, const QString& serviceCost, const QString& payerState)
{
    const int quantity = order.quantity.trimmed().toInt();
    Decimal cost = amount(serviceCost);
    if (const std::optional<Decimal> table = tablePrice(w2, order.serviceNum, quantity)) {
        if (cost <= Decimal())
            cost = *table;
        else if (!w2)
            cost = std::max(cost, *table);
    }
    const Decimal total = (cost + surcharge * Decimal(quantity)).round(2);
    order.totalCost = money(total);
    if (payerState.trimmed() == "TX") order.salesTax = money((total * texasSalesTax).round(2));
}

QString encodeQueryValue(const QString& value)
{
    // A plus sign in the value is already "%2B" when the spaces are turned into "+", so the two
    // stay distinct: "A+B C" becomes "A%2BB+C".
    return QString::fromLatin1(QUrl::toPercentEncoding(value.trimmed())).replace("%20", "+");
}

QString billingQuery(const QString& action, const Order& order)
{
    const QString prefix = order.serviceNum == "1" ? "Federal " : order.serviceNum == "20" ? "State " : "";
    const QString gross = money(amount(order.totalCost) - amount(order.salesTax));
    const std::pair<const char*, QString> values[] = {
        {"Action", action},           {"BOID", order.oid},
        {"Cost", order.totalCost},    {"Email", order.emailAddress},
        {"UserID", order.userId},     {"FormType", prefix + order.formType},
        {"Quantity", order.quantity}, {"Gross", gross},
        {"Tax", order.salesTax}};
    QStringList query;
    for (const auto& [key, value] : values) query << QString(key) + '=' + encodeQueryValue(value);
    return query.join('&');
}

QString reasonAfter(const QString& why)
{
    return why.isEmpty() ? QString() : "\n\n" + why;
}

// A reply without "YES" is reported here by a dialog and leaves `unanswered` untouched, so a
// caller that adds the reason to its own message adds nothing in that case. The other failures
// open no dialog and only fill `unanswered`.
bool passesConnectionTest(WageFiler& client, QString* unanswered)
{
    const EFileSettings& settings = client.settings();
    if (settings.downloads.isEmpty()) {
        if (unanswered) *unanswered = "The " + emptySettingMessage("maker_downloads", settings.settingsFile);
        return false;
    }
    const QString address = settings.downloads + "connect.tst";
    try {
        const HttpResponse test = httpRequest(
            {.url = address, .timeoutSeconds = settings.timeoutSeconds, .deadlineSeconds = settings.deadlineSeconds});
        if (!test.ok()) {
            if (unanswered) *unanswered = QString("%1 answered %2.").arg(shownAddress(address)).arg(test.status);
            return false;
        }
        if (QString::fromUtf8(test.body).toUpper().contains("YES")) return true;
        client.session().dialogs().warn("ERROR: Connecting to server.  Cannot continue.");
    } catch (const Error& error) {
        if (unanswered) *unanswered = "There was no answer from " + shownAddress(address) + ".  " + error.message();
    }
    return false;
}

bool sendNotice(WageFiler& client, const QString& page, const QString& query, QString* unanswered)
{
    const EFileSettings& settings = client.settings();
    if (settings.pages.isEmpty()) {
        if (unanswered) *unanswered = "The " + emptySettingMessage("maker_pages", settings.settingsFile);
        return false;
    }
    if (!passesConnectionTest(client, unanswered)) return false;
    // Kept apart from the query so that the messages below name the page without the user's ID and
    // email address.
    const QString address = settings.pages + page;
    try {
        const HttpResponse answer = httpRequest({.url = address + '?' + query,
                                                 .timeoutSeconds = settings.timeoutSeconds,
                                                 .deadlineSeconds = settings.deadlineSeconds});
        // Success is judged by the status alone; the page's content is not read.
        if (answer.ok()) return true;
        if (unanswered) *unanswered = QString("%1 answered %2.").arg(shownAddress(address)).arg(answer.status);
    } catch (const Error& error) {
        if (unanswered) *unanswered = "There was no answer from " + shownAddress(address) + ".  " + error.message();
    }
    return false;
}

// The order is held as an own copy, which changes when the file is renamed. The client and the
// steps are held by reference and must outlive this object.
OrderConfirmation::OrderConfirmation(WageFiler& client, Order order, OrderSteps& steps)
    : client_(client), order_(std::move(order)), steps_(steps)
{
}

std::optional<int> OrderConfirmation::sendConfirmation(const QString& confirmation)
{
    Request request = client_.confirmRequest();
    request.replace("UserID", order_.userId);
    request.replace("Password", order_.password);
    request.replace("Confirmation", confirmation);
    request.batchOids(order_.oid);
    if (confirmation == "A") request.replace("PayType", "Invoice");
    request.replace("ServiceTypeNum", {});
    // Set before the request so that every early return below counts as a failure. Only a readable
    // code of zero or more clears it.
    failed_ = true;
    const bool accepting = confirmation == "A";
    if (!client_.confirm(request, accepting ? order_.formType : QString(), accepting ? order_.mmState : QString()))
        return std::nullopt;
    if (client_.magneticMedia()) steps_.showMagFileInfo(*client_.magneticMedia());
    bool isNumber = false;
    // An empty reply leaves `isNumber` false, so it ends in the same message as a code that is no
    // number and its 0 is not taken for success.
    const int code = client_.reply().empty() ? 0 : client_.reply().value(0, "errorcode").toInt(&isNumber);
    if (!isNumber) {
        client_.session().dialogs().stop(unreadableReply);
        return std::nullopt;
    }
    failed_ = code < 0;
    return code;
}

bool OrderConfirmation::billMe()
{
    Dialogs& dialogs = client_.session().dialogs();
    if (!steps_.acceptAffidavit(order_.formType)) return false;
    {
        // The block ends the status display before the question to the user opens.
        const StatusScope wait(client_.session().progress(), {}, "Init...");
        QString why;
        if (!sendNotice(client_, "efile_email16.php", billingQuery("BILL_ME", order_), &why)) {
            dialogs.warn("The billing notice could not be sent to Veldmarsh, so nothing has been confirmed.  Please "
                         "try again." +
                         reasonAfter(why));
            return false;
        }
    }
    if (!dialogs.ask("You will receive a bill via email from Veldmarsh.  Please print out your E-File Confirmation "
                     "for the amount you will be billed.\n\nDo you want to continue?"))
        return false;
    steps_.printReceipt(order_);

    const std::optional<int> code = sendConfirmation("A");
    if (!code) return false;
    if (*code < 0) {
        steps_.showConfirmErrors(QString::number(*code), client_.reply().value(0, "errdetail"));
        return false;
    }
    // Set as soon as the service has accepted, so it holds even if storing the number, renaming or
    // the second notice fails. None of these changes the result either, since the order stands.
    didConfirmIt_ = true;
    dialogs.show({"Your forms have been received and will be processed.\n\nTo check your status go to \nEOY\n  "
                  "Send E-Files / Check Status\n\nContinue to check the status until all forms have completed "
                  "processing.",
                  Icon::Information, Buttons::Ok, "Confirmation Complete"});
    // The file gets its accepted name only once the batch number has been stored in it.
    if (client_.storeOID(order_.xmlFile, order_.oid)) giveAcceptedName();
    {
        const StatusScope wait(client_.session().progress(), {}, "Confirming...");
        QString why;
        if (!sendNotice(client_, "efile_email16.php", billingQuery("BILL_ME_CONFIRMED", order_), &why))
            dialogs.warn("Your order is confirmed, but its notice could not be sent to Veldmarsh.  Please call "
                         "them so that they can bill you." +
                         reasonAfter(why));
    }
    return true;
}

void OrderConfirmation::giveAcceptedName()
{
    const QFileInfo info(order_.xmlFile);
    const QString extension = info.suffix().toUpper();
    if (extension != "1099" && extension != "W2") return;
    const QString type = extension == "1099" ? "A10" : "AW2";
    // Only the last extension is exchanged: "smith.2.1099" becomes "smith.2.A10".
    const QString target = info.dir().filePath(info.completeBaseName() + '.' + type);
    Dialogs& dialogs = client_.session().dialogs();
    try {
        if (!QFileInfo::exists(target)) {
            // `xmlFile` follows only after the rename has succeeded, so on an error the order
            // still points to the old name.
            renameInPlaceOf(order_.xmlFile, target);
            order_.xmlFile = target;
            return;
        }
        // Refusing to overwrite and then choosing no name leads back to the question; the loop
        // ends with an overwrite, a chosen name or an error.
        for (;;) {
            if (dialogs.ask("A saved E-File with the specified name already exists.\n\nDo you want to overwrite the "
                            "existing file?",
                            Answer::No)) {
                // The file there keeps its group and access list, or is refused in words.
                renameInPlaceOf(order_.xmlFile, target);
                order_.xmlFile = target;
                return;
            }
            if (const std::optional<QString> named = steps_.nameFile(order_.xmlFile, type)) {
                order_.xmlFile = *named;
                return;
            }
        }
    } catch (const Error& error) {
        dialogs.stop(error.message());
    }
}

bool OrderConfirmation::decline()
{
    Dialogs& dialogs = client_.session().dialogs();
    if (!dialogs.ask("These forms will be removed from the system.\n\nWould you like to Decline this order?"))
        return false;
    // A decline sends no billing notice and, unlike an acceptance, no pay type, form type or
    // state.
    const std::optional<int> code = sendConfirmation("D");
    if (!code) return false;
    if (*code < 0) {
        steps_.showConfirmErrors(QString::number(*code), {});
        return false;
    }
    dialogs.show({"Decline completed.", Icon::Information, Buttons::Ok, "Decline Complete"});
    return true;
}

}  // namespace talvo
