/*
 * Sends 1099 and W-2 batches through `WageFiler` to test servers and checks the requests they
 * received, the messages shown and the files left on disk. `EFileTest` joins the servers, a client
 * set up for them and `Steps`, which plays the user; `sendBatch` calls `Steps`, and its
 * `confirmOrder` runs the real `OrderConfirmation` with the same client. A reply must be given to
 * `servers` before the call that fetches it, and replies stay until replaced. `dialogs.takeShown`
 * empties the list of messages, so a test takes them after one step to judge the next alone.
 */
#include "base/error.h"
#include "books/efile/payee_editor.h"
#include "books/efile/sending.h"
#include "books/masters/companys.h"
#include "books/year_end/efile_batch.h"
#include "catalogue/glmhed.h"
#include "catalogue/maginfo.h"
#include "support/desks.h"
#include "support/efile_batches.h"
#include "support/efile_servers.h"
#include "support/full_disk.h"
#include "support/test_books.h"

#include <QElapsedTimer>

namespace talvo {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

constexpr char userId[] = "bluestem1";
// The log test searches for the word that this password shares with the new one it sets up; change
// either and that search may find nothing for the wrong reason.
constexpr char password[] = "Secret2021pw";

/// The user's part: agrees, names the file, gives the credentials and accepts the order.
class Steps : public SendSteps, public OrderSteps {
public:
    // The client is kept by reference and must outlive this object; the fixture declares it first
    // for that.
    Steps(WageFiler& client, const QString& dataFolder) : client_(client), dataFolder_(dataFolder) {}

    Consent consentStatus(const QString&) override { return Consent::Agreed; }
    bool askConsent(const QString&) override { return true; }
    std::optional<QString> nameFile(const QString& path, const QString& type) override
    {
        // `QFile::rename` does not overwrite, so a second batch of the same type cannot be named
        // while the first is there, and the caller gets no name. A test that names several batches
        // removes the file between them.
        const QString target = QDir(dataFolder_).filePath("Year end." + type);
        return QFile::rename(path, target) ? std::optional(target) : std::nullopt;
    }
    std::optional<Credentials> credentials() override
    {
        // With 3 the user answers three times and the fourth call finds 0 and gives up. A start of
        // -1 moves away from zero, so that user does not give up.
        if (logins == 0) return std::nullopt;
        --logins;
        return Credentials{userId, password};
    }
    void showTransmitErrors(const QString& code, const QString& validation) override
    {
        // Both kinds of error go into this one list as code and text, such as "-3: TIN of payee 2
        // is missing". It grows until a test clears it.
        errors << code + ": " + validation;
    }
    bool confirmOrder(const Order& given) override
    {
        // The order is kept as given until billing is over. `billMe` works on the confirmation's
        // own order, so the total and the tax must be fetched from there afterwards.
        order = given;
        OrderConfirmation confirmation(client_, given, *this);
        const bool confirmed = confirmation.billMe();
        order = confirmation.order();
        return confirmed;
    }
    bool acceptAffidavit(const QString&) override { return true; }
    void showConfirmErrors(const QString& code, const QString& detail) override { errors << code + ": " + detail; }
    void printReceipt(const Order&) override {}
    void showMagFileInfo(const MagFileInfo& info) override { magInfo = info; }

    Order order;
    QStringList errors;
    int logins = -1;  ///< How many times the user gives the credentials; without end when negative.
    // Empty until the program shows how to send a file, which lets a test tell whether it did.
    std::optional<MagFileInfo> magInfo;

private:
    WageFiler& client_;
    QString dataFolder_;
};

class EFileTest : public BooksTest {
public:
    // The replies set here make a whole sending succeed: login, transmission as batch 77001, a
    // cost of 120.00 and a confirmed charge. Tests replace just the replies they are about. The
    // members are already built when this runs, so the client exists before the company row is
    // changed.
    EFileTest()
    {
        change(glmhed::table, {{glmhed::e_userid, userId}, {glmhed::e_issetup, true}});
        servers.answerWith("GetUserAccountData", "<FName>Ann</FName><LName>Lee</LName>");
        servers.answerWith("Transmit", "<Oid>77001</Oid><TotalCost>0</TotalCost><ErrorCode>1</ErrorCode>");
        servers.answerWith("GetUnconfirmedBatchCost", "<ErrorCode>1</ErrorCode><TotalCost>120.00</TotalCost>");
        servers.answerWith("Confirm", "<ErrorCode>1</ErrorCode><ErrorDetail/><Charge>228.00</Charge>");
    }

    // The summary is read from the file as it is now, so a batch must be reviewed again after it
    // is edited. The file has to be readable, as the result is dereferenced unchecked. A W-2 batch
    // takes its quantity from the summary, a 1099 batch from the number of payees.
    ReviewedBatch review(const QString& path, bool w2 = false)
    {
        ReviewedBatch batch{.xmlFile = path, .w2 = w2, .emailAddress = "office@bluestem.example"};
        batch.summary = *summariseBatch(path, w2);
        batch.quantity = w2 ? batch.summary.quantity : QString::number(batch.summary.payees.size());
        return batch;
    }

    // The default name is the one that `Steps::nameFile` gives a 1099 batch in the same folder.
    QString saved(const TestBatch& batch, const QString& name = "Year end.1099")
    {
        return writeBatch(QDir(dataPath()).filePath(name), batch);
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so comparing with earlier contents also
        // notices a batch that has gone.
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // The order of these three matters: the client takes its settings from the running servers,
    // and the steps keep a reference to the client.
    EFileServers servers;
    WageFiler client{session, servers.settings(), false};
    Steps steps{client, dataPath()};
};

TEST_F(EFileTest, SendsAndBillsATexasBatch)
{
    const QString path = saved({.form = TestBatch::Form::Nec, .payees = manyPayees(300)});
    ReviewedBatch batch = review(path);
    dialogs.willAnswer({Answer::Yes});
    bool confirmed = false;
    // The outcome tells that the sending ran to its end; `confirmed` tells separately that the
    // order was accepted.
    EXPECT_EQ(sendBatch(client, batch, steps, &confirmed), SendOutcome::Finished);
    EXPECT_TRUE(confirmed);
    // 300 payees at 0.76 make 228.00. The tax is 8.25 percent of that total, 228.00 * 0.0825 =
    // 18.81, and is contained in it.
    EXPECT_EQ(steps.order.totalCost, "228.00");
    EXPECT_EQ(steps.order.salesTax, "18.81");
    EXPECT_EQ(steps.order.formType, "1099-NEC");

    const ReceivedRequest sent = *servers.last("Transmit");
    EXPECT_EQ(sent.element("UserID"), userId);
    EXPECT_EQ(sent.element("Password"), password);
    EXPECT_EQ(sent.element("Quantity"), "300");
    EXPECT_FALSE(sent.has("KvoOid"));
    // The program's own numbers are taken out of what is sent, while the file kept on disk still
    // has them, as the end of this test checks.
    EXPECT_FALSE(sent.element("BatchData").contains("KvoId"));

    QStringList actions;
    // The maker's server is told twice, before the order is confirmed and after. The order of the
    // two is part of the check.
    for (const ReceivedRequest& r : servers.received())
        if (r.path.endsWith("efile_email16.php")) actions << r.queryValue("Action");
    EXPECT_EQ(actions, (QStringList{"BILL_ME", "BILL_ME_CONFIRMED"}));
    // `last` gives the notice of the confirmed order. Its gross is the total less the tax: 228.00
    // - 18.81 = 209.19.
    const ReceivedRequest bill = *servers.last("efile_email16.php");
    EXPECT_THAT(bill.query.toStdString(), HasSubstr("Cost=228.00"));
    EXPECT_THAT(bill.query.toStdString(), HasSubstr("Quantity=300"));
    EXPECT_THAT(bill.query.toStdString(), HasSubstr("Gross=209.19"));
    EXPECT_THAT(bill.query.toStdString(), HasSubstr("Tax=18.81"));
    EXPECT_THAT(bill.query.toStdString(), HasSubstr("FormType=Federal+1099-NEC"));
    EXPECT_THAT(bill.query.toStdString(), HasSubstr("Email=office%40bluestem.example"));

    // A batch that was accepted moves to a name ending in A10 and carries the service's batch
    // number, by which its status can be asked later.
    const QString accepted = QDir(dataPath()).filePath("Year end.A10");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(client.getStoredOID(accepted), "77001");
    const QByteArray file = contents(accepted);
    // One masked user ID and one masked password make the sum of 2, so the file shows that both
    // stood there and neither was kept.
    EXPECT_EQ(file.count("<UserID>xxxxxxxx</UserID>") + file.count("<Password>xxxxxxxx</Password>"), 2);
    EXPECT_FALSE(file.contains(password));
    EXPECT_TRUE(file.contains("KvoId"));

    servers.answerWith("GeneralStatusCheck",
                       "<StatusResponse><BatchOid>77001</BatchOid><CustomerID>C9</CustomerID><ErrorCode>1</ErrorCode>"
                       "<StatusDetail/><StatusDetail/><PayerStatusDetail/><StatusDesc>Received</StatusDesc>"
                       "<StatusDesc>Filed</StatusDesc><StatusDesc>Payer filed</StatusDesc></StatusResponse>");
    ASSERT_TRUE(client.generalStatusCheck(userId, password, "77001"));
    // The repeated elements become rows: three `StatusDesc` make three rows, although there are
    // fewer of the other elements. The column names are the element names in lower case.
    ASSERT_EQ(client.reply().size(), 3);
    EXPECT_EQ(client.reply().value(2, "statusdesc"), "Payer filed");
    EXPECT_EQ(client.reply().value(0, "batchoid"), "77001");
}

// Checks the price by itself, without a sending, for the charge of the service, the quantity, the
// form and the state of the payer.
TEST_F(EFileTest, PricesByTheTableAndTheService)
{
    struct Case {
        bool w2;
        QString service;
        int quantity;
        QString cost, state, total, tax;
    };
    // Some totals are the quantity times a price: 251 * 0.76 = 190.76 and 1001 * 0.94 = 940.94.
    // Others equal the cost plus 0.27 apiece: 500.00 + 300 * 0.27 = 581.00 and 120.00 + 250 * 0.27
    // = 187.50. A cost of 120.00 under service 1 leaves 228.00, not 201.00. Of the two states
    // used, TX alone brings a tax.
    const Case cases[] = {
        {false, "1", 300, "0.00", "TX", "228.00", "18.81"},  {false, "1", 300, "500.00", "OK", "581.00", "0.00"},
        {false, "1", 300, "120.00", "OK", "228.00", "0.00"}, {true, "20", 250, "0", "OK", "270.00", "0.00"},
        {true, "20", 250, "120.00", "OK", "187.50", "0.00"}, {false, "1", 251, "0", "OK", "190.76", "0.00"},
        {false, "20", 1001, "0", "OK", "940.94", "0.00"},    {false, "42", 10, "5.00", "OK", "7.70", "0.00"}};
    for (const Case& c : cases) {
        Order order{.quantity = QString::number(c.quantity), .serviceNum = c.service};
        priceOrder(order, c.w2, c.cost, c.state);
        EXPECT_EQ(order.totalCost, c.total) << c.quantity << " " << c.cost.toStdString();
        EXPECT_EQ(order.salesTax, c.tax);
    }
    // Outer blanks are dropped and inner ones become plus signs, while the signs that would split
    // a query are written as percent codes.
    EXPECT_EQ(encodeQueryValue(" A & B, C "), "A+%26+B%2C+C");
    EXPECT_EQ(encodeQueryValue("Suite #200=1%"), "Suite+%23200%3D1%25");
}

// Follows a batch through removing, adding and editing payees to the request that is sent, so that
// an index gone wrong in the editor shows in what the service receives.
TEST_F(EFileTest, SendsWhatTheEditorLeft)
{
    std::vector<TestPayee> payees(5);
    for (int i = 0; i < 5; ++i) {
        // The last names 1 to 5 tell later which payees are left, whatever their index.
        payees[i].lastName = QString::number(i + 1);
        payees[i].royalties = "50.00";
    }
    payees[1].foreign = payees[2].foreign = true;
    payees[4].tin.clear();
    const QString path = saved({.form = TestBatch::Form::Misc, .payees = payees});

    // Delete Marked of rows 2 and 4: each removal moves the later payees up.
    for (const int index : {1, 2}) PayeeEditor(path, index, false).remove();
    // Removing index 1 took payee 2 and left 1, 3, 4, 5; removing index 2 then took payee 4. The
    // new payee therefore follows 1, 3 and 5 at index 3.
    PayeeEditor(path, 0, false).add(true, clock.now());
    {
        PayeeEditor editor(path, 1, false);
        // An amount of zero takes the element away, which is why the summary shows an empty text
        // for it and not "0.00".
        editor.setValue("Royalties", "ReturnAmountsForm1099MISC", "0.00");
        editor.setValue("City", "Form1099MISC", "Enid");
        editor.save();
    }
    const BatchSummary summary = *summariseBatch(path, false);
    ASSERT_EQ(summary.payees.size(), 4);
    EXPECT_EQ(summary.payees.value(1, "payeelname"), "3");
    EXPECT_EQ(summary.payees.value(1, "payeecity"), "Enid");
    EXPECT_EQ(summary.payees.value(1, "royalties"), "");
    {
        pugi::xml_document envelope, data;
        ASSERT_TRUE(loadXmlFile(envelope, path) && loadBatchData(data, envelope));
        const pugi::xml_node added = xml::find(data, "Payee", 3);
        // The clock stands at ten on the 15th, so the number is 15 followed by 36000.
        EXPECT_EQ(xml::attribute(added, "PayeeId"), "15" + QString::number(10 * 3600)) << "day and seconds";
        EXPECT_EQ(xml::attribute(added, "KvoId"), xml::attribute(added, "PayeeId"));
    }

    ReviewedBatch batch = review(path);
    dialogs.willAnswer({Answer::Yes});
    EXPECT_EQ(sendBatch(client, batch, steps), SendOutcome::Finished);
    const ReceivedRequest sent = *servers.last("Transmit");
    EXPECT_EQ(sent.element("Quantity"), "4");
    // Payees 2 and 3 were foreign and 2 was removed, which leaves one.
    EXPECT_EQ(sent.element("ForeignAddressCount"), "1");
    pugi::xml_document data;
    ASSERT_TRUE(xml::parse(data, sent.element("BatchData").toUtf8()));
    EXPECT_EQ(xml::count(data, "Payee"), 4);
    // Payees 1 and 5 have royalties and so has the added one; payee 3 lost its own in the edit.
    EXPECT_EQ(xml::count(data, "Royalties"), 3);
    // A payee without a TIN is sent with nine blanks in its place, as wide as the number would be.
    EXPECT_EQ(sent.element("BatchData").count("<TIN>         </TIN>"), 1) << "the fifth payee, now the third";
    EXPECT_TRUE(QFile::exists(backupName(path)));
}

// A transmission that is refused, unreadable or cut off must stop the sending, tell the reason and
// leave the file byte for byte the same, so that it can be sent again.
TEST_F(EFileTest, FailuresLeaveTheBatchAsItWas)
{
    struct Case {
        QString body, mode, says;
    };
    // An answer counts as an acceptance when it has both a batch number and an error code: the
    // third case lacks the code and the fourth the number, and both are told as unreadable.
    const Case cases[] = {
        {"<Oid/><ErrorCode>-3</ErrorCode><ValidationError>TIN of payee 2 is missing</ValidationError>", "xml",
         "-3: TIN of payee 2 is missing"},
        {"<html>Service unavailable</html", "raw", "Connection Error - 2"},
        {"<TransmitResponse><Oid>5</Oid></TransmitResponse>", "xml", "could not be read"},
        {"<Oid></Oid><ErrorCode>1</ErrorCode>", "xml", "could not be read"},
        {"", "drop", "Connection Error - 2"},
        {"", "silent", "Connection Error - 2"},
    };
    const QString path = saved({.payees = manyPayees(3)});
    const QByteArray before = contents(path);
    for (const Case& c : cases) {
        servers.answer("Transmit", c.body, c.mode);
        ReviewedBatch batch = review(path);
        // The list keeps its entries between sendings, so without this an earlier case's error
        // could satisfy a later one.
        steps.errors.clear();
        EXPECT_EQ(sendBatch(client, batch, steps), SendOutcome::Stopped) << c.mode.toStdString();
        // A refusal by the service reaches the user through the steps, a lost connection through a
        // message box; joining them lets one check serve both.
        const QString shown = (dialogs.takeShown() + steps.errors).join('\n');
        EXPECT_THAT(shown.toStdString(), HasSubstr(c.says.toStdString())) << c.body.toStdString();
        EXPECT_EQ(contents(path), before);
    }
    // None of these sendings may get as far as confirming an order.
    EXPECT_FALSE(servers.last("Confirm"));
}

/// The user presses Escape as soon as the wait for the batch is shown again.
class EscapingProgress : public SilentProgress {
public:
    void progBar(qint64, qint64, const QString&, const QString& message) override
    {
        // Other messages are not counted. The first showing passes and the second throws, so the
        // wait has really begun when the user breaks it off.
        if (message == "Processing your request..." && ++calls_ > 1) throw Halted();
    }
    // The count starts again for the next wait once the bar is taken away.
    void progBarRemove() override { calls_ = 0; }

private:
    int calls_ = 0;
};

TEST_F(EFileTest, EscapeEndsAWaitForASilentService)
{
    const QString path = saved({.payees = manyPayees(3)});
    const QByteArray before = contents(path);
    servers.answer("Transmit", "", "silent");
    EscapingProgress escaping;
    // The progress display belongs to the workplace, so this test needs a workplace, session and
    // client of its own; the objects before each are held by it and must stay alive.
    Workplace impatient{dialogs, escaping, clock, dataPath(), programPath(), today};
    DataSession other(impatient);
    EFileSettings patient = servers.settings();
    // The timeout is far above the 20 seconds allowed below, so passing shows that Escape ended
    // the wait and not the timeout.
    patient.timeoutSeconds = 50;
    WageFiler client(other, patient, false);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(client.transmitFile(path, userId, password, "3"));
    EXPECT_LT(waited.elapsed(), 20'000);
    EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(), HasSubstr("Connection Error - 2"));
    EXPECT_EQ(contents(path), before);
}

/// No request that reached either server carries the password.
bool passwordStayedHome(const EFileServers& servers)
{
    // The password is made of letters and digits, which neither XML nor a query encodes, so a
    // plain search finds it in either.
    for (const ReceivedRequest& r : servers.received())
        if (r.body.contains(password) || r.query.contains(password)) return false;
    return true;
}

// An address can be plain http in two ways: in the settings, or inside the description that the
// service gives. Both must stop the client before it sends the login.
TEST_F(EFileTest, APlainHttpAddressIsRefusedBeforeTheLoginLeaves)
{
    const QString path = saved({.payees = manyPayees(2)});
    // The test's own download server does listen at this address, so a request sent there would
    // arrive and be recorded.
    const QString maker = "http://" + QUrl(servers.settings().downloads).authority();
    {
        EFileSettings plain = servers.settings();
        plain.description = maker + "/WageFilerWS/wagefiler.asmx?wsdl";
        WageFiler client(session, plain, false);
        EXPECT_FALSE(client.transmitFile(path, userId, password, "2"));
        // Checking the credentials sends the login as well, so it has to refuse just like a
        // transmission.
        EXPECT_FALSE(client.isCorrectCredForCompany("01", userId, password));
        const QString shown = dialogs.takeShown().join('\n');
        EXPECT_THAT(shown.toStdString(), HasSubstr("Error setting up SOAP client."));
        EXPECT_THAT(shown.toStdString(), HasSubstr("is not at a secure (https) address"));
    }
    // Blanks and tabs around the address are not shown as if they were all of it.
    for (const char* around : {"", "   ", "&#9;", " &#9; "}) {
        SCOPED_TRACE(around);
        servers.answer("wsdl", around + maker + "/WageFilerWS/wagefiler.asmx" + around, "endpoint");
        // Here the description itself can be fetched, and it is the address it names that is
        // refused. The message gives that address without the blanks, which would otherwise make
        // an empty-looking or broken line.
        EXPECT_FALSE(client.transmitFile(path, userId, password, "2"));
        EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(),
                    HasSubstr("the address it names for the service, " + maker.toStdString() +
                              "/WageFilerWS/wagefiler.asmx, is not a secure (https) one"));
    }
    EXPECT_TRUE(passwordStayedHome(servers));
    // Beyond the password, no request at all may have been posted to the service's path.
    for (const ReceivedRequest& r : servers.received()) EXPECT_NE(r.path, "/WageFilerWS/wagefiler.asmx") << "posted";
}

// Limits both the size of an answer and the whole time it may take, so that a service that keeps
// sending cannot hold the program.
TEST_F(EFileTest, AnAnswerTooLargeOrTooSlowEndsInAMessage)
{
    const QString path = saved({.payees = manyPayees(2)});
    EFileSettings hurried = servers.settings();
    hurried.deadlineSeconds = 4;
    WageFiler client(session, hurried, false);
    // The description is fetched before the cases, so that they measure the answer to the
    // transmission alone.
    ASSERT_TRUE(client.soapInit()) << "the description comes quickly";
    const struct {
        const char* mode;
        int code;
        const char* says;
    } cases[] = {{"huge", 0, "larger than 64 MB"},
                 {"huge", 1, "larger than 64 MB"},
                 {"trickle", 0, "had not finished answering after 4 seconds"}};
    for (const auto& c : cases) {
        servers.answer("Transmit", "<Oid>1</Oid><ErrorCode>1</ErrorCode>", c.mode, c.code);
        QElapsedTimer waited;
        waited.start();
        EXPECT_FALSE(client.transmitFile(path, userId, password, "2")) << c.mode;
        // The bound is loose on purpose for slow machines but still far from an endless wait; the
        // deadline itself is 4 seconds.
        EXPECT_LT(waited.elapsed(), 15'000) << c.mode;
        const QString shown = dialogs.takeShown().join('\n');
        EXPECT_THAT(shown.toStdString(), HasSubstr("Connection Error - 2")) << c.mode;
        EXPECT_THAT(shown.toStdString(), HasSubstr(c.says)) << c.mode;
    }
}

// Runs each kind of bad reply against each call, so that a new call added to the client without
// the common handling can be put in the list below and be noticed.
TEST_F(EFileTest, EveryCallTellsARefusedOrMissingReplyInTheWordsOfAccountSetup)
{
    EFileSettings hurried = servers.settings();
    hurried.timeoutSeconds = 2;
    hurried.deadlineSeconds = 4;
    WageFiler client(session, hurried, false);
    ASSERT_TRUE(client.soapInit()) << "the description comes quickly";
    const QString batch = saved({.payees = manyPayees(2)});
    // The request is made once and used again for every reply, with its user and batch number
    // filled in beforehand.
    Request confirmation = client.confirmRequest();
    confirmation.replace("UserID", userId);
    confirmation.batchOids("77001");
    // Each entry carries its own sign of failure: false, 0, or a cost of "0.00". The functions
    // hold the client, the batch and the request by reference, so these must live until the loop
    // is over.
    const auto calls = std::to_array<std::pair<const char*, std::function<void()>>>({
        {"GetUserAccountData", [&] { EXPECT_FALSE(client.getUserAccountData(userId, password)); }},
        {"GetUserData", [&] { EXPECT_FALSE(client.getUserData("73842", "office@bluestem.example")); }},
        {"EmailCredentials", [&] { EXPECT_EQ(client.emailCredentials(userId, "Lost password", "E-File"), 0); }},
        {"GetUnconfirmedBatchCost",
         [&] { EXPECT_EQ(client.getUnconfirmedBatchCost(userId, password, "77001").totalCost, "0.00"); }},
        {"Transmit", [&] { EXPECT_FALSE(client.transmitFile(batch, userId, password, "2")); }},
        {"Confirm", [&] { EXPECT_FALSE(client.confirm(confirmation)); }},
    });
    // These stand apart because their message opens with other words, which the common check would
    // refuse.
    const std::pair<const char*, bool> statusChecks[] = {{"GeneralStatusCheck", false}, {"DetailedStatusCheck", true}};
    // Each reply, and the reason told after the words of Account Setup ("%1" is the call).
    const struct {
        const char* mode;
        // For a page, a status or a fault this is the HTTP status to answer with, where 0 leaves
        // the usual one: the unreadable page is told with status 200.
        int code;
        const char* body;
        // An empty text is found in any message, so the dropped connection checks only the opening
        // words and that a reason may follow them.
        const char* says;
    } replies[] = {
        {"huge", 0, "1", "larger than 64 MB"},
        {"huge", 1, "1", "larger than 64 MB"},
        {"silent", 0, "1", "had not finished answering after 4 seconds"},
        {"drop", 0, "", ""},
        {"raw", 0, "<html>Service unavailable</html", "The service's answer to %1 cannot be read (status 200)."},
        {"raw", 0, "<html><body>Sign in to the network</body></html>", "The service's answer to %1 is not a SOAP"},
        {"status", 503, "<html>Busy</html>", "The service answered %1 with status 503."},
        // A fault gives the service's own words on the next line, whatever status it comes with.
        {"fault", 503, "Down for maintenance until 6 PM", "\nThe service refused %1:\nDown for maintenance until 6 PM"},
        {"fault", 500, "Server was unable to process request.", "\nThe service refused %1:\nServer was unable"},
        {"fault", 200, "Down for maintenance until 6 PM", "\nThe service refused %1:\nDown for maintenance until 6 PM"},
        {"fault", 503, "", "The service refused %1 and gave no reason."},
    };
    for (const auto& reply : replies) {
        SCOPED_TRACE(std::string(reply.mode) + " " + reply.body);
        // A failed `ASSERT` in here leaves just this function and the loop goes on. Exactly one
        // message is wanted, so a call that told the same loss twice would fail too.
        const auto expect = [&](const QStringList& shown, const QString& operation) {
            ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
            EXPECT_TRUE(shown[0].startsWith(connectionLost + "\n\n")) << shown[0].toStdString();
            EXPECT_THAT(shown[0].toStdString(), HasSubstr(QString(reply.says).replace("%1", operation).toStdString()));
        };
        servers.answer("AccountSetup", reply.body, reply.mode, reply.code);
        // -55 is the client's own result for a setup that brought no usable answer; the codes of
        // the service are returned as they came.
        EXPECT_EQ(client.accountSetup(client.accountRequest()), -55);
        const QStringList setUp = dialogs.takeShown();
        expect(setUp, "AccountSetup");
        for (const auto& [operation, makeCall] : calls) {
            SCOPED_TRACE(operation);
            servers.answer(operation, reply.body, reply.mode, reply.code);
            makeCall();
            expect(dialogs.takeShown(), operation);
        }
        // The status checks keep their own words and add the reason.
        for (const auto& [operation, detailed] : statusChecks) {
            SCOPED_TRACE(operation);
            servers.answer(operation, reply.body, reply.mode, reply.code);
            EXPECT_FALSE(detailed ? client.detailedStatusCheck(userId, password, "77001")
                                  : client.generalStatusCheck(userId, password, "77001"));
            const QStringList status = dialogs.takeShown();
            ASSERT_EQ(status.size(), 1);
            EXPECT_TRUE(status[0].startsWith("You have either lost connection or have entered and invalid Batch ID.  "
                                             "Please try again.\n\n"))
                << status[0].toStdString();
            EXPECT_THAT(status[0].toStdString(), HasSubstr(QString(reply.says).replace("%1", operation).toStdString()));
        }
        // A page of the maker's server is any answer of its with success; only a lost or refused one fails.
        if (QString(reply.mode) == "raw" || QString(reply.mode) == "fault") continue;
        // The maker's server, which takes the billing notice, is told of with the reason as well.
        servers.answer("efile_email16.php", reply.body, reply.mode, reply.code);
        const Order order{.quantity = "2", .formType = "1099-MISC", .oid = "41"};
        // The notice goes out before the confirmation, so a server that cannot be told stops the
        // order.
        EXPECT_FALSE(OrderConfirmation(client, order, steps).billMe());
        const QStringList billed = dialogs.takeShown();
        ASSERT_EQ(billed.size(), 1);
        EXPECT_THAT(billed[0].toStdString(), HasSubstr("The billing notice could not be sent"));
        EXPECT_THAT(billed[0].toStdString(), HasSubstr("efile_email16.php"));
        if (QString(reply.mode) == "huge") EXPECT_THAT(billed[0].toStdString(), HasSubstr("larger than 64 MB"));
    }
    // A reply that holds no number is told as Account Setup tells one.
    servers.answerWith("EmailCredentials", "sent");
    // The text arrives as a proper reply, so there is no reason to add: the message is the opening
    // words and nothing more.
    EXPECT_EQ(client.emailCredentials(userId, "Lost password", "E-File"), 0);
    EXPECT_EQ(dialogs.takeShown(), QStringList{connectionLost});
}

// The words of a fault come from outside and go into a message box, so signs that could hide or
// reorder the text are written out, markup is left as text and the length is bounded.
TEST_F(EFileTest, TheServicesWordsOfAFaultAreShownPlainWholeAndBounded)
{
    ASSERT_TRUE(client.soapInit());
    const struct {
        const char* fault;  ///< As the service writes it, in XML.
        // Outer blanks are cut first. Control characters become a backslash, x and two digits, and
        // the marks that turn the writing direction a backslash, u and four digits. Entities are
        // resolved once, so an escaped tag is shown as a tag.
        QString shown;
    } cases[] = {
        {"  Down for maintenance&#13;&#10;until 6 PM  ", "Down for maintenance\\x0D\\x0Auntil 6 PM"},
        {"Call &#x202E;MP 6 litnu&#x202C; support", "Call \\u202EMP 6 litnu\\u202C support"},
        {"&lt;b&gt;Closed&lt;/b&gt; &amp; back at 6", "<b>Closed</b> & back at 6"},
        {"Tab&#9;and bell&#7;", "Tab\\x09and bell\\x07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        servers.answer("AccountSetup", c.fault, "fault", 503);
        EXPECT_EQ(client.accountSetup(client.accountRequest()), -55);
        EXPECT_EQ(dialogs.takeShown(),
                  QStringList{connectionLost + "\n\nThe service refused AccountSetup:\n" + c.shown});
    }
    // A long story is cut at a whole character, never inside the escape of one, and a run without a blank, which a
    // message box would cut off, is broken onto lines.
    const QString run = QString(70, 'a'), words = run + ' ' + run + ' ' + run + ' ' + run + ' ';
    // With 13 more the text has 297 characters, and the next escape of four would reach 301. The
    // cut therefore falls before it, as the bound is 300 without the dots.
    servers.answer("GetUserData", words + QString(13, 'b') + QString("&#1;").repeated(40), "fault");
    EXPECT_FALSE(client.getUserData("73842", "office@bluestem.example"));
    EXPECT_EQ(dialogs.takeShown(), QStringList{connectionLost + "\n\nThe service refused GetUserData:\n" + words +
                                               QString(13, 'b') + "..."});
    // With 12 the text has 296 characters and one escape fills it to exactly 300, so that one is
    // still shown whole.
    servers.answer("GetUserData", words + QString(12, 'b') + QString("&#1;").repeated(40), "fault");
    EXPECT_FALSE(client.getUserData("73842", "office@bluestem.example"));
    EXPECT_EQ(dialogs.takeShown(), QStringList{connectionLost + "\n\nThe service refused GetUserData:\n" + words +
                                               QString(12, 'b') + "\\x01..."});
    // 150 characters without a blank are broken into 70, 70 and 10. The text is under the bound,
    // so no dots follow.
    servers.answer("GetUserData", QString(150, 'c'), "fault");
    EXPECT_FALSE(client.getUserData("73842", "office@bluestem.example"));
    EXPECT_EQ(dialogs.takeShown(), QStringList{connectionLost + "\n\nThe service refused GetUserData:\n" +
                                               QString(70, 'c') + '\n' + QString(70, 'c') + '\n' + QString(10, 'c')});
    // The next answer is no refusal.
    servers.answerWith("AccountSetup", "1");
    // The reason of an earlier failure must not linger: after a good answer `failure` is empty
    // again.
    EXPECT_EQ(client.accountSetup(client.accountRequest()), 1);
    EXPECT_TRUE(client.failure().isEmpty());
}

TEST_F(EFileTest, AFaultAtTheLoginIsToldInTheServicesWordsAndKeepsTheBatch)
{
    const QString path = saved({.payees = manyPayees(2)});
    // A fault is no answer to the credentials, whatever its status: a SOAP service sends every fault with 500, "down
    // for maintenance" too, so it is never taken for a wrong password.
    for (const int status : {500, 503, 200}) {
        servers.answer("GetUserAccountData", "Down for maintenance until 6 PM", "fault", status);
        // The user would give the credentials three times. The single message below shows that the
        // fault ended the sending at the first, without another question.
        steps.logins = 3;
        ReviewedBatch batch = review(path);
        EXPECT_EQ(sendBatch(client, batch, steps), SendOutcome::Stopped);
        const QStringList shown = dialogs.takeShown();
        ASSERT_EQ(shown.size(), 1) << status;
        EXPECT_TRUE(shown[0].startsWith(connectionLost +
                                        "\n\nThe service refused GetUserAccountData:\nDown for maintenance until 6 "
                                        "PM\n\nNothing has been sent, and the batch is kept"))
            << shown[0].toStdString();
        // The login comes before the transmission, so none of the batch has left.
        EXPECT_FALSE(servers.last("Transmit"));
    }
}

// The sending tries the connection before it asks for the credentials. A batch that is still
// unnamed is given its name even so, since it could not be found again for a later sending
// otherwise.
TEST_F(EFileTest, AnUnreachableServiceIsNamedAndTheBatchKept)
{
    // Nothing is expected to listen on this port, so connecting fails at once and needs no wait
    // for a timeout.
    const QString closed = "127.0.0.1:1";
    struct Case {
        // A lambda converts to this plain pointer as long as it captures nothing, which is why the
        // closed address is passed in as an argument.
        void (*change)(EFileSettings&, const QString&);
        QString says;
    };
    const Case cases[] = {
        {[](EFileSettings& s, const QString& at) { s.downloads = "http://" + at + "/downloads/"; },
         "The E-File service cannot be reached at http://127.0.0.1:1/downloads/connect.tst."},
        {[](EFileSettings& s, const QString& at) {
             s.description = "https://" + at + "/WageFilerWS/wagefiler.asmx?wsdl";
         },
         "The E-File service cannot be reached at https://127.0.0.1:1/WageFilerWS/wagefiler.asmx."},
        {[](EFileSettings& s, const QString&) {
             // With no description there is no address to try, so the message names the setting
             // and its file instead.
             s.description.clear();
             s.settingsFile = "/opt/talvo/talvo.conf";
         },
         "The batch cannot be sent yet: the setting efile_service in the file /opt/talvo/talvo.conf is empty.\n\n"
         "Its value is given by the provider of the E-File service"},
    };
    for (const Case& c : cases) {
        EFileSettings settings = servers.settings();
        c.change(settings, closed);
        WageFiler offline(session, settings, false);
        QDir().mkpath(dataPath() + "/wf");
        // The batch begins under a working name in a folder of its own; the naming step moves it
        // to the data folder.
        const QString path = saved({.payees = manyPayees(2)}, "wf/t0000001.xml");
        ReviewedBatch batch = review(path);
        batch.isNewFile = true;
        EXPECT_EQ(sendBatch(offline, batch, steps), SendOutcome::Stopped);
        const QString shown = dialogs.takeShown().join('\n');
        EXPECT_THAT(shown.toStdString(), HasSubstr(c.says.toStdString()));
        EXPECT_THAT(shown.toStdString(),
                    HasSubstr("Nothing has been sent, and the batch is kept to send later from EOY, Send E-Files / "
                              "Check Status, Send Saved 1099 E-File, once you have named it."));
        EXPECT_TRUE(batch.didSave && !batch.isNewFile) << "named, so that it is kept";
        EXPECT_TRUE(QFile::exists(dataPath() + "/Year end.1099"));
        // The next round names its batch the same, and renaming onto a file that exists would
        // fail.
        QFile::remove(dataPath() + "/Year end.1099");
    }
    EXPECT_FALSE(servers.last("Transmit"));
    EXPECT_FALSE(servers.last("GetUserAccountData")) << "nor were the credentials asked for";
}

// A confirmation can bring a state's file along as base64 text. It is saved under the name that
// the table gives for the state and form, and the table also tells the user where to send it.
TEST_F(EFileTest, AConfirmationSavesTheStatesMagneticMedia)
{
    const Directory program(programPath());
    program.create(maginfo::table.fileName(), maginfo::table.schema());
    MasterFiles(program).addRow(maginfo::table, {{maginfo::state, "OK"},
                                                 {maginfo::form, "1099-MISC"},
                                                 {maginfo::filename, "OK1099.TXT"},
                                                 {maginfo::transform, "Upload it to the Tax Commission's site"},
                                                 {maginfo::mailto, "Oklahoma Tax Commission"},
                                                 {maginfo::due, "02/28/2022"}});
    // The control byte and the one above 0x7F show that the file is saved as bytes and not
    // converted as text. The length is 12 + 2 + 2 + 7 = 23.
    const QByteArray media("1099 OK 2021\r\n\x01\xff payees", 23);
    const struct {
        // The line break put into the first text must be skipped in decoding. The second case has
        // no row in the table and is saved under "NotFound"; the third cannot be decoded and
        // leaves no file.
        QString state, form, file, text;
        bool saved;
    } cases[] = {{"OK", "1099-MISC", "OK1099.TXT", QString::fromLatin1(media.toBase64()).insert(8, "\n"), true},
                 {"", "W2", "NotFound", QString::fromLatin1(media.toBase64()), true},
                 {"OK", "1099-MISC", "OK1099.TXT", "not base64 at all!", false}};
    for (const auto& c : cases) {
        // The first and third cases share a name, so without this the file of the first would pass
        // for one wrongly saved by the third.
        QFile::remove(QDir(dataPath()).filePath(c.file));
        servers.answerWith("Confirm", "<ErrorCode>1</ErrorCode><Charge>9.00</Charge><File>" + c.text + "</File>");
        Request request = client.confirmRequest();
        request.replace("UserID", userId);
        // The confirmation is true for the unreadable file too: the order stands, and just the
        // media is reported as not saved.
        ASSERT_TRUE(client.confirm(request, c.form, c.state));
        const QString target = QDir(dataPath()).filePath(c.file);
        const QString shown = dialogs.takeShown().join('\n');
        EXPECT_EQ(QFile::exists(target), c.saved) << c.text.toStdString();
        EXPECT_EQ(bool(client.magneticMedia()), c.saved);
        if (c.saved) {
            EXPECT_EQ(contents(target), media);
            EXPECT_EQ(shown, "Magnetic Media has been saved to " + target +
                                 ".  You will need to copy it to floppy disk or CD before sending.");
        } else {
            EXPECT_THAT(shown.toStdString(), HasSubstr("is not base64 text"));
        }
    }
    EXPECT_EQ(getMagFileInfo(session, "OK", "1099-MISC").mailto, "Oklahoma Tax Commission");
    // A form and state without a row still give something to show, with a due date, so the caller
    // need not deal with an empty result.
    const MagFileInfo missing = getMagFileInfo(session, "KS", "W2");
    EXPECT_EQ(missing.filename + "|" + missing.transform + "|" + missing.mailto + "|" + missing.due,
              "NotFound|Not Found|Not Found|02/28/2022");

    // Bill Me hands the order's form type and state on, and the user is shown how to send the file.
    servers.answerWith("Confirm", "<ErrorCode>1</ErrorCode><File>" + QString::fromLatin1(media.toBase64()) + "</File>");
    const QString path = saved({.form = TestBatch::Form::Misc, .payees = manyPayees(2)});
    Order order{
        .xmlFile = path, .quantity = "2", .formType = "1099-MISC", .oid = "41", .serviceNum = "20", .mmState = "OK"};
    // Bill Me asks one question on the way, which is answered here.
    dialogs.willAnswer({Answer::Yes});
    EXPECT_TRUE(OrderConfirmation(client, order, steps).billMe());
    ASSERT_TRUE(steps.magInfo);
    EXPECT_EQ(steps.magInfo->transform, "Upload it to the Tax Commission's site");
}

// The program makes batches larger than a reply of the service may be, at some 51,000 payees of the widest fields;
// its reader takes them.
TEST_F(EFileTest, ABatchLargerThanAReplyOfTheServiceIsStillRead)
{
    std::vector<TestPayee> payees = manyPayees(1700);
    // 1700 cities of 40,000 letters are 68,000,000 bytes, above the 67,108,864 of 64 MB. The size
    // is checked below, since a smaller batch would prove nothing.
    for (TestPayee& payee : payees) payee.city = QString(40000, 'A');
    const QString path = saved({.payees = payees});
    ASSERT_GT(QFileInfo(path).size(), qint64(64) << 20);
    QString refusal;
    const std::optional<BatchSummary> summary = summariseBatch(path, false, &refusal);
    ASSERT_TRUE(summary) << refusal.toStdString();
    EXPECT_EQ(summary->payees.size(), 1700);
    EXPECT_TRUE(refusal.isEmpty());
}

TEST_F(EFileTest, AFullDiskOrASecondReviewChangesNothing)
{
    const QString path = saved({.payees = manyPayees(3)});
    const QByteArray before = contents(path);
    {
        // The staged copy, which messages name by the file that it replaces.
        const FullDisk full(QFileInfo(path).fileName());
        // The save fails while the new contents are still in the staged copy, so the batch itself
        // has not been touched when the error is thrown.
        PayeeEditor editor(path, 0, false);
        editor.setValue("City", "Form1099NEC", "Ada");
        EXPECT_THROW(editor.save(), Error);
    }
    EXPECT_EQ(contents(path), before);
    EXPECT_TRUE(summariseBatch(path, false));

    // The lock lives as long as this object. A second one is refused even to the same program, so
    // two reviews of one batch cannot be open together.
    std::optional<BatchLock> first = BatchLock::take(path);
    ASSERT_TRUE(first);
    EXPECT_FALSE(BatchLock::take(path));
    EXPECT_TRUE(BatchLock::isHeld(path));
    const QString renamed = QDir(dataPath()).filePath("Other.1099");
    // The lock changes its name with the batch: the old name is free at once and the new one is
    // taken. No file is renamed here, as the lock goes by the name.
    ASSERT_TRUE(first->follow(renamed));
    EXPECT_FALSE(BatchLock::isHeld(path));
    EXPECT_FALSE(BatchLock::take(renamed));
    first.reset();
    EXPECT_TRUE(BatchLock::take(renamed));
}

// Turns the codes of the service into words for the user and keeps the company's record in step
// with them: it is marked as set up by a success alone.
TEST_F(EFileTest, AccountSetupWordsEachCode)
{
    change(glmhed::table, {{glmhed::e_issetup, false},
                           {glmhed::compph, "(918)555-0100"},
                           {glmhed::compzip, "74103-1234"},
                           {glmhed::efilacctyp, 4}});
    b_Companys companys(session);
    // The last case has no wording of its own and is shown by its number, so an unforeseen code is
    // still reported.
    const struct {
        QString answer;
        QString says;
    } cases[] = {{"-1", "User ID contains invalid characters."},
                 {"-9", "Contact Technical Support at (555)010-2021 if you experience"},
                 {"-10", "received Account Setup error -10."},
                 {"-11", "Please enter a different User ID and send"},
                 {"-19", "User's phone is missing."},
                 {"-42", "Other Error:   -42"}};
    for (const auto& c : cases) {
        servers.answerWith("AccountSetup", c.answer);
        // The record is read afresh for every case, so a mark left by an earlier one cannot hide a
        // fault in a later one.
        Record company = *session.locate(glmhed::table, glmhed::compnum == "01");
        EXPECT_FALSE(companys.eFile_AccountSetup(client, company, password));
        EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(), HasSubstr(c.says.toStdString()));
        EXPECT_FALSE(company[glmhed::e_issetup]);
    }
    const ReceivedRequest sent = *servers.last("AccountSetup");
    // The punctuation of the phone and the zip code is stripped, so both are sent as digits alone.
    EXPECT_EQ(sent.element("Phone"), "9185550100");
    EXPECT_EQ(sent.element("Zip"), "741031234");
    EXPECT_EQ(sent.element("MarketSegment"), "Unknown");
    EXPECT_EQ(sent.element("ClientId"), "73842");

    servers.answerWith("AccountSetup", "3");
    Record company = *session.locate(glmhed::table, glmhed::compnum == "01");
    // The answer is positive and means success. The record in hand takes the mark and the user ID
    // directly, which is why it is checked without reading it again.
    EXPECT_TRUE(companys.eFile_AccountSetup(client, company, password, "", "NewSecret2022"));
    EXPECT_TRUE(company[glmhed::e_issetup]);
    EXPECT_EQ(QString(company[glmhed::e_userid]), userId);
    EXPECT_EQ(dialogs.takeShown(), QStringList{"Your account has been updated."});
    EXPECT_EQ(servers.last("AccountSetup")->element("NewPassword"), "NewSecret2022");

    servers.answer("AccountSetup", "", "drop");
    EXPECT_FALSE(companys.eFile_AccountSetup(client, company, password));
    EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(), HasSubstr("Other Error:   -55"));

    // The service's code is handed on unchanged, whether negative or positive. The blanks around
    // the user ID are cut before it is sent.
    for (const auto& [answer, code] : {std::pair{"-4", -4}, {"-1", -1}, {"12", 12}}) {
        servers.answerWith("EmailCredentials", answer);
        EXPECT_EQ(companys.eFile_GetNewPassword(client, " bluestem1 "), code);
    }
    EXPECT_EQ(servers.last("EmailCredentials")->element("UserID"), userId);
    // The small file that tests the connection is asked for first; any failure there ends the call
    // with 0 before the service is reached.
    servers.answer("connect.tst", "NO");
    EXPECT_EQ(companys.eFile_GetNewPassword(client, userId), 0);
    EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(), HasSubstr("Connection Error - 1"));
}

// Checks which part of the credentials is judged by the company's record and which by the service.
TEST_F(EFileTest, CredentialsAreCheckedWithTheServiceAlone)
{
    // The letters differ in case from the address that the service returns below, and the two must
    // still be taken as equal.
    change(glmhed::table, {{glmhed::email, "Office@Bluestem.example"}});
    EXPECT_TRUE(client.isCorrectCredForCompany("01", userId, password));
    EXPECT_FALSE(client.isCorrectCredForCompany("01", "someone2", password));
    EXPECT_THAT(dialogs.takeShown(), testing::ElementsAre("User ID does not match ID in Company file."));
    EXPECT_FALSE(client.isCorrectCredForCompany("77", userId, password));
    EXPECT_THAT(dialogs.takeShown(), testing::ElementsAre("Company not found."));

    servers.answerWith("GetUserAccountData", "<FName>Ann</FName><Email>office@bluestem.example</Email>");
    EXPECT_TRUE(client.isCorrectCredForCompany07("01", userId, password));
    servers.answerWith("GetUserAccountData", "<FName>Ann</FName><Email>other@example.com</Email>");
    EXPECT_FALSE(client.isCorrectCredForCompany07("01", userId, password));
    // A refusal gives no address to compare, so it cannot count as a match.
    servers.answer("GetUserAccountData", "Unknown user", "fault");
    EXPECT_FALSE(client.isCorrectCredForCompany07("01", userId, password));
    EXPECT_FALSE(servers.last("GetUserData")) << "no list of accounts and passwords is fetched";
}

// Logging is switched on by the last argument of the client. The setup carries two passwords, the
// present and the new one, and the transmission carries one more copy.
TEST_F(EFileTest, LogsNeverHoldAPassword)
{
    WageFiler logging(session, servers.settings(), true);
    change(glmhed::table, {{glmhed::e_issetup, false}});
    servers.answerWith("AccountSetup", "1");
    Record company = *session.locate(glmhed::table, glmhed::compnum == "01");
    b_Companys(session).eFile_AccountSetup(logging, company, password, "", "NewSecret2022");
    dialogs.takeShown();
    const QString path = saved({.payees = manyPayees(2)});
    ASSERT_TRUE(logging.transmitFile(path, userId, password, "2"));
    const QStringList logs = QDir(logging.logFolder().path()).entryList(QDir::Files);
    // The number is checked as well, since the loop would pass without reading anything if no log
    // had been written.
    EXPECT_EQ(logs.size(), 2) << logs.join(' ').toStdString();
    for (const QString& log : logs) {
        EXPECT_FALSE(contents(QDir(logging.logFolder().path()).filePath(log)).contains("Secret")) << log.toStdString();
    }
}

// The folder for logs and unsent batches lies in the data folder, which colleagues can write to. A
// link laid there by another user must not be followed, or the program would write into a folder
// of that user's choosing.
TEST_F(EFileTest, AColleaguesLinkInPlaceOfTheLogFolderTakesNoLogAndNoBatchOutOfTheBooks)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    ASSERT_TRUE(desks::letWrite(dataPath()));
    // This folder is outside the books and holds one file, so whatever is written through the link
    // shows as a second one.
    const QString mine = desks::privateFolder(programPath() + "/mine", "id_rsa", "PRIVATE KEY");
    ASSERT_EQ(desks::linkAs(desks::deskB, mine, dataPath() + "/wf"), "");

    WageFiler logging(session, servers.settings(), true);
    change(glmhed::table, {{glmhed::e_issetup, false}});
    servers.answerWith("AccountSetup", "1");
    Record company = *session.locate(glmhed::table, glmhed::compnum == "01");
    b_Companys(session).eFile_AccountSetup(logging, company, password, "", "NewSecret2022");
    const QString path = saved({.payees = manyPayees(2)});
    // The logs are refused with a message, but the sending itself goes through; saving a new batch
    // has no other place to go and throws.
    EXPECT_TRUE(logging.transmitFile(path, userId, password, "2"));
    const QString told = dialogs.takeShown().join('\n');
    EXPECT_THAT(told.toStdString(), testing::HasSubstr((dataPath() + "/wf is a link of").toStdString()));
    EXPECT_THAT(told.toStdString(), testing::HasSubstr("user 65534"));
    EXPECT_THROW(saveEnvelope(dataPath(), "<batch/>"), Error);
    // Hidden files are listed too, so a log or temporary file with a leading dot would be noticed.
    EXPECT_EQ(QDir(mine).entryList(QDir::Files | QDir::Hidden), QStringList{"id_rsa"});
}

// A batch of the user's own kept in a private folder, and a colleague's link to it at a batch's name in the books:
// no reader of the books takes it through the link, so nothing of it is sent, shown, edited or copied into the books.
TEST_F(EFileTest, AColleaguesLinkAtABatchsNameIsNeitherSentNorReadNorCopiedIntoTheBooks)
{
    if (const auto why = desks::cannotChangeUser()) GTEST_SKIP() << "Two users cannot be tried: " << *why << '.';
    ASSERT_TRUE(desks::letWrite(dataPath()));
    const QString mine = desks::privateFolder(programPath() + "/mine", "id_rsa", "PRIVATE KEY");
    const QString kept = writeBatch(mine + "/Other company.1099", {.payees = manyPayees(2)});
    const QByteArray keptBytes = contents(kept);
    const QString laid = dataPath() + "/Stolen.1099";
    ASSERT_EQ(desks::linkAs(desks::deskB, kept, laid), "");
    // The listing includes links and special files, so that a copy, backup or lock left by one of
    // the refused calls shows in the comparison at the end.
    const QStringList books = QDir(dataPath()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

    // The refusal names both the link and its target, so the user can see which file to remove.
    const std::string refused = ("File '" + laid + "' is a link to " + kept).toStdString();
    QString summary;
    EXPECT_FALSE(summariseBatch(laid, false, &summary));
    EXPECT_THAT(summary.toStdString(), HasSubstr(refused));
    EXPECT_FALSE(client.transmitFile(laid, userId, password, "2"));
    EXPECT_THAT(dialogs.takeShown().join('\n').toStdString(), HasSubstr(refused));
    EXPECT_FALSE(servers.last("Transmit")) << "the batch of the link was sent";
    EXPECT_THROW(PayeeEditor(laid, 0, false), Error);
    EXPECT_FALSE(client.storeOID(laid, "77001"));
    dialogs.takeShown();
    EXPECT_EQ(client.getStoredOID(laid), "ERROR");
    // It starts as true so that the false checked below has to come from `saveFile`.
    bool written = true;
    client.saveFile(laid, &written);
    EXPECT_FALSE(written);

    EXPECT_EQ(QDir(dataPath()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), books);
    EXPECT_TRUE(QFileInfo(laid).isSymLink());
    // The target is compared byte by byte, as storing a batch number or an edit through the link
    // would have changed it.
    EXPECT_EQ(contents(kept), keptBytes);
    // A batch that the program itself keeps in the books is read as ever.
    EXPECT_TRUE(summariseBatch(saved({.payees = manyPayees(2)}), false));
}

// These rules are checked without any server, as `validate` and `backupName` need neither a
// session nor a client.
TEST(EFileRules, ValidateTheFieldsAsTheServiceWants)
{
    // The cases stand on both sides of a limit: a user ID of 5 characters fails and one of 6
    // passes, a password of 9 fails and one of 10 passes. The underscore is refused under "userid"
    // too, so field names match in either case, while an unknown name accepts even an empty value.
    const struct {
        const char* field;
        const char* value;
        bool valid;
    } cases[] = {{"UserID", "abc12", false},
                 {"UserID", "abc123", true},
                 {"userid", "abc_123", false},
                 {"UserID", "tstabc1", false},
                 {"UserID", "ab c123", false},
                 {"Password", "Abcdefg12", false},
                 {"Password", "abcdefghij", false},
                 {"Password", "Abcdefgh1j", true},
                 {"Password", "Ab,defgh1j", true},
                 {"Phone", "(918) 555-0100", true},
                 {"Phone", "(918) 555-0100 x2", false},
                 {"USZipCode", "74103", true},
                 {"USZipCode", "74103-1234", true},
                 {"USZipCode", "7410", false},
                 {"Email", "a@b.c", true},
                 {"Email", "ab.c", false},
                 {"Name", "  ", false},
                 {"Unknown", "", true}};
    for (const auto& c : cases) EXPECT_EQ(WageFiler::validate(c.field, c.value), c.valid) << c.field << " " << c.value;
    // The last character gives way to a tilde and the length stays, so W2 becomes W~ and 1099
    // becomes 109~.
    EXPECT_EQ(backupName("/books/batch1.1099"), "/books/batch1.109~");
    EXPECT_EQ(backupName("/books/batch1.W2"), "/books/batch1.W~");
    EXPECT_EQ(backupName("/books/batch1.A10"), "/books/batch1.A1~");
}

}  // namespace
}  // namespace talvo
