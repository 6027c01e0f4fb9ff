// The e-file service and the maker's web server, on loopback, for as long as the object lives. The service speaks
// HTTPS with a certificate of a test authority, which only the settings given by `settings` trust.
#pragma once

#include "books/efile/wage_filer.h"

#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <vector>

namespace talvo {

struct ReceivedRequest {
    QString server;     ///< "service" or "maker".
    QString operation;  ///< Of a service call.
    QString path;
    QString query;  ///< Of a page of the maker's, as it was sent.
    QString body;

    /// The text of the first element of that name in the body.
    QString element(const QString& tag) const;
    bool has(const QString& tag) const;
    /// A value of the query, decoded.
    QString queryValue(const QString& key) const;
};

class EFileServers {
public:
    EFileServers();
    ~EFileServers();

    EFileSettings settings() const;
    /// Writes them into the installation's settings file of `programDirectory`.
    void writeSettings(const QString& programDirectory) const;

    /// How the service answers `operation`, or the maker's server the page named `key` (see efile_servers.py).
    void answer(const QString& key, const QString& body, const QString& mode = "xml", int code = 0);
    /// A reply to an operation, with the usual wrapping.
    void answerWith(const QString& operation, const QString& result);

    std::vector<ReceivedRequest> received() const;
    /// The last call of the operation, or of the page.
    std::optional<ReceivedRequest> last(const QString& operationOrPage) const;

private:
    QTemporaryDir folder_;
    QProcess process_;
    int servicePort_ = 0;
    int makerPort_ = 0;
    QJsonObject script_;
};

}  // namespace talvo
