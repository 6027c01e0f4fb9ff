// The one client of the outside e-file service: it probes the connection, sends account requests, batches, cost
// requests, confirmations and status requests, and reads each reply into rows. Every failure is shown here, in the
// words of the operation, and the caller only learns that it failed. Credentials never go to a file, a log or a
// window: the saved batch keeps placeholders, and the copy that is sent is made in memory.
#pragma once

#include "books/efile/magnetic_media.h"
#include "books/efile/replies.h"
#include "books/efile/requests.h"
#include "data/session.h"
#include "outside/soap.h"

#include <memory>

namespace talvo {

/// The addresses of the service and of the maker's web server, from the installation's settings.
struct EFileSettings {
    QString description;     ///< The address of the service's WSDL.
    QString certificates;    ///< The authorities to trust for it; empty for the system's.
    QString fieldNamespace;  ///< Of the elements of an account request.
    QString clientId;        ///< This program's identifier with the service.
    QString downloads;       ///< The maker's download folder, ending in "/".
    QString pages;           ///< The folder of the maker's notice pages, ending in "/".
    QString supportPhone;
    int timeoutSeconds = 60;    ///< Of silence.
    int deadlineSeconds = 600;  ///< Of each whole exchange with the service or the maker's server.
    QString settingsFile;       ///< Where these were read, for the messages that send the user there.

    static EFileSettings of(const QString& programDirectory);
};

/// The words for a setting of talvo.conf that e-filing needs and that is empty: which one, where, and who gives it.
QString emptySettingMessage(const QString& key, const QString& settingsFile);
/// Before a print run makes an e-file batch: false, having said which setting is empty and how to print the forms
/// without an e-file, when the batch cannot be made.
bool eFileCanBeMade(DataSession& session);
/// The first setting that sending needs and that is empty, in words; none when all are filled in.
std::optional<QString> emptySendingSetting(const EFileSettings& settings);

inline const QString connectionLost = "Connection Error - 2\n\nConnection has been lost while trying to process "
                                      "request.  Please try again.\n\nPlease verify that you are able to connect to "
                                      "the Internet";

class WageFiler {
public:
    /// `logging`: keep requests and replies in the log folder `wf` of the data directory.
    WageFiler(DataSession& session, EFileSettings settings, bool logging);
    WageFiler(const WageFiler&) = delete;
    ~WageFiler();

    const EFileSettings& settings() const { return settings_; }
    /// The folder wf of the books that the logs are kept in, reached as the books keep their folders; throws in words
    /// where it cannot be.
    HeldFolder logFolder() const;
    bool logging() const { return logging_; }
    DataSession& session() const { return session_; }

    /// Whether the maker's server answers the connection test with "YES". Shows nothing.
    bool isUserConnected();
    /// True when the service can be used; otherwise it has said why.
    bool soapInit();
    /// Why the service cannot be used now: the message that `soapInit` heads it with, and the reason, which names
    /// the setting or the address that failed. Both are empty when the user gave up waiting.
    struct Obstacle {
        QString heading, reason;
    };
    /// As `soapInit`, but says nothing; none when the service can be used.
    std::optional<Obstacle> obstacle();
    bool wasError() const { return wasError_; }
    /// Why the last call could not reach the service, read its answer, or was refused by it, with the service's own
    /// words of a refusal on a line of their own; empty when it answered.
    const QString& failure() const { return failure_; }
    /// Whether that has been said already, as `soapInit` says it.
    bool failureTold() const { return failureTold_; }

    Request accountRequest() const;
    /// The service's code: above 0 on success; -55 when it could not be reached.
    int accountSetup(const Request& request);

    /// Sends the prepared copy of a saved batch; the file is not changed. True when a reply came, which `reply`
    /// then holds: oid, totalcost, errorcode, valerror.
    bool transmitFile(const QString& path, const QString& userId, const QString& password, const QString& quantity);

    struct Cost {
        QString errorCode = "-2";
        QString totalCost = "0.00";
    };
    /// The service's price of a transmitted batch; the defaults when it gives none. Here and in the calls below, a
    /// reply that was lost or refused is told as Account Setup tells it.
    Cost getUnconfirmedBatchCost(const QString& userId, const QString& password, const QString& oid);

    Request confirmRequest() const;
    /// True when a reply came, which `reply` then holds: errorcode, errdetail, charge. A state's magnetic-media file
    /// in it is saved for the form type and state, and `magneticMedia` then says where it went and how to send it.
    bool confirm(const Request& request, const QString& formType = {}, const QString& mmState = {});
    const std::optional<MagFileInfo>& magneticMedia() const { return magneticMedia_; }

    /// True when the account exists; `reply` then holds its data.
    bool getUserAccountData(const QString& userId, const QString& password);
    bool getUserData(const QString& clientId, const QString& email);
    /// The service's code; 0 when it could not be reached.
    int emailCredentials(const QString& userId, const QString& subject, const QString& service);
    /// `reply` then holds the status rows, and `statusCode` the first error code.
    bool generalStatusCheck(const QString& userId, const QString& password, const QString& oids);
    /// As above, and `payerList` the forms when the status was good.
    bool detailedStatusCheck(const QString& userId, const QString& password, const QString& oid);

    /// Whether the company's stored user ID is this one and the service knows the pair. A reply that was lost or
    /// refused is left in `failure` and `refused` for the caller to tell, with what it does with the batch.
    bool isCorrectCredForCompany(const QString& company, const QString& userId, const QString& password);
    /// Whether the service knows the pair as an account registered under the company's e-mail address. It asks about
    /// that one account, and never has the service's passwords sent here.
    bool isCorrectCredForCompany07(const QString& company, const QString& userId, const QString& password);

    /// Writes the batch number into the saved file. False, with a message and the file as it was, when it cannot.
    bool storeOID(const QString& path, const QString& oid);
    /// "x" until a confirmation stored a number; "ERROR" when the file does not load.
    QString getStoredOID(const QString& path) const;
    /// Writes the batch document alone to "efile.xml" in the data folder, and answers that path. False in `written`
    /// when nothing was written.
    QString saveFile(const QString& path, bool* written = nullptr);

    /// The fixed rules for entered e-file data; a field without a rule is valid.
    static bool validate(const QString& field, const QString& value);
    static QString serviceName(const QString& number);

    const ReplyTable& reply() const { return reply_; }
    const ReplyTable& payerList() const { return payerList_; }
    const QString& statusCode() const { return statusCode_; }

private:
    /// The wait message of a call. Escape ends the call as a failure.
    class Waiting {
    public:
        Waiting(WageFiler& client, const QString& line);
        Waiting(const Waiting&) = delete;
        ~Waiting();

    private:
        WageFiler& client_;
    };
    void keepWaiting();
    /// Why the maker's server does not pass the connection test; none when it does.
    std::optional<QString> connectionTest();
    /// The message that a call was lost, with its reason.
    void tellLost();
    /// After a call that failed: tells it when the service's reply was lost or refused.
    void failed();
    /// As `getUserAccountData`, but leaves the failure untold.
    bool askUserAccountData(const QString& userId, const QString& password);

    /// Throws `Error` when the call fails; keeps the reply in the log under `logName` when logging, or `always`.
    pugi::xml_document call(const QString& operation, const pugi::xml_node& parameters, const QString& logName = {},
                            bool always = false);
    bool statusCheck(const QString& operation, const QString& title, const Request& request, bool detailed);

    DataSession& session_;
    EFileSettings settings_;
    bool logging_;
    std::unique_ptr<SoapClient> soap_;
    bool wasError_ = false;
    QString failure_;
    bool failureTold_ = false;
    ReplyTable reply_;
    ReplyTable payerList_;
    QString statusCode_;
    std::optional<MagFileInfo> magneticMedia_;
    QString waitLine_;
};

}  // namespace talvo
