// A client of one SOAP 1.1 web service. It reads what it needs from the description (WSDL) that the service
// publishes: the address to post to, the action of each operation and the element that wraps its parameters.
// Both the description and that address are reached over verified HTTPS alone, since what is posted may hold a
// login; a plain "http" address is refused before anything is sent.
#pragma once

#include "base/error.h"
#include "outside/xml.h"

#include <QHash>
#include <QString>

#include <functional>

namespace talvo {

/// The service answered, and its answer was a refusal: not a failure to reach it.
class SoapFault : public Error {
public:
    SoapFault(QString message, QString faultText, int status)
        : Error(std::move(message)), faultText_(std::move(faultText)), status_(status)
    {
    }

    /// The service's own words, as it sent them: outside text, to be shown only as plain text.
    const QString& faultText() const { return faultText_; }
    /// The HTTP status it came with: 500 as a rule, 503 while the service is unavailable, 200 from some servers.
    int status() const { return status_; }

private:
    QString faultText_;
    int status_;
};

struct SoapService {
    QString description;        ///< The address of the WSDL.
    QString certificates;       ///< The authorities to trust for an "https" address; empty for the system's.
    int timeoutSeconds = 60;    ///< Of silence.
    int deadlineSeconds = 600;  ///< Of each whole exchange.
    std::function<void()> whileWaiting;
};

class SoapClient {
public:
    /// Fetches and reads the description. Throws `Error` when it cannot be had, does not describe a SOAP 1.1 port, or
    /// either lies at an address that is not "https".
    explicit SoapClient(SoapService service);

    /// Sends the element children of `parameters`, in order, as the operation's parameters, and answers the whole
    /// reply. Throws `Error` when no answer came, the answer is not XML, or it is a fault.
    pugi::xml_document call(const QString& operation, const pugi::xml_node& parameters) const;

    const QString& endpoint() const { return endpoint_; }

private:
    struct Operation {
        QString action;
        QString wrapper;
        QString wrapperNamespace;
    };

    SoapService service_;
    QString endpoint_;
    QHash<QString, Operation> operations_;
};

}  // namespace talvo
