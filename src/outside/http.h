// Requests to web servers. The certificate of an "https" address is always checked.
#pragma once

#include <QStringList>

#include <functional>
#include <optional>

namespace talvo {

struct HttpRequest {
    QString url;
    std::optional<QByteArray> body;        ///< With one the request is a POST, without one a GET.
    QStringList headers;                   ///< Such as "Content-Type: text/xml".
    int timeoutSeconds = 30;               ///< Of silence, not of the whole exchange.
    int deadlineSeconds = 600;             ///< Of the whole exchange, however steadily the server trickles.
    qint64 replyLimit = 64 * 1024 * 1024;  ///< Bytes of an answer, beyond which it is refused.
    bool secureOnly = false;               ///< Refuse an address, and a redirection, that is not "https".
    QString certificates;                  ///< A file of the authorities to trust, in place of the system's.
    /// Called now and then, to keep the window painted. What it throws ends the request.
    std::function<void()> whileWaiting;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;

    bool ok() const { return status / 100 == 2; }
};

/// Throws `Error` when no answer came, or none within the request's bounds. A GET follows redirections, but never
/// from "https" to "http".
HttpResponse httpRequest(const HttpRequest& request);

/// The address as it may be shown: without its query and any user name, which may hold an account or a password.
QString shownAddress(const QString& url);
/// Whether `url` is an "https" address.
bool isSecureAddress(const QString& url);

/// Fetches `url` into `file`. False, with the file as it was, unless the whole of it arrived; `why` (if given) then
/// says what came instead, or why the file could not be written.
bool httpGet(const QString& url, const QString& file, std::function<void()> whileWaiting = {}, QString* why = nullptr);

}  // namespace talvo
