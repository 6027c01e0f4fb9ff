/*
 * Carries out a web request as one libcurl transfer and hands back its status and body. A refused
 * address or a failed transfer leaves `httpRequest` as an `Error`, while a status such as 404 is
 * an ordinary response that the caller must test. `httpGet` makes that test, turns both kinds of
 * failure into text, and opens its output after the whole reply is in memory.
 */
#include "outside/http.h"

#include "base/error.h"
#include "base/replacing_file.h"
#include "outside/transfer.h"

#include <QUrl>

namespace talvo {

QString shownAddress(const QString& url)
{
    return QUrl(url.trimmed()).toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

bool isSecureAddress(const QString& url)
{
    return QUrl(url.trimmed()).scheme().compare("https", Qt::CaseInsensitive) == 0;
}

HttpResponse httpRequest(const HttpRequest& request)
{
    // Only the host is named: the rest of an address may hold an account number.
    const QString host = QUrl::fromUserInput(request.url).host();
    if (request.secureOnly && !isSecureAddress(request.url))
        throw Error(
            QString("%1 is not a secure (https) address, so nothing was sent to it.").arg(shownAddress(request.url)));
    Transfer transfer(request.url, request.secureOnly ? "https" : "http,https", request.timeoutSeconds,
                      request.whileWaiting);
    transfer.bound(request.replyLimit, request.deadlineSeconds, host);
    QStringList headers;
    // A line break inside a header becomes a space here, so one entry cannot turn into two
    // headers.
    for (const QString& header : request.headers) headers << header.simplified();
    transfer.set(CURLOPT_HTTPHEADER, headers);
    if (!request.certificates.isEmpty()) transfer.set(CURLOPT_CAINFO, request.certificates);
    if (request.body) {
        // The size is given because the body may hold zero bytes, at which libcurl would otherwise
        // stop counting. libcurl does not copy the body, so `request` has to live until `perform`
        // returns.
        transfer.set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{request.body->size()});
        transfer.set(CURLOPT_POSTFIELDS, request.body->constData());
    } else {
        // A GET that starts at "https" stays there even without `secureOnly`. A POST does not get
        // here, and libcurl by default follows no redirection.
        const bool secure = request.secureOnly || isSecureAddress(request.url);
        transfer.set(CURLOPT_FOLLOWLOCATION, 1L);
        transfer.set(CURLOPT_MAXREDIRS, 5L);
        transfer.set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    }
    const QByteArray body = transfer.perform("There was no answer from " + host);
    return {transfer.responseCode(), body};
}

bool httpGet(const QString& url, const QString& file, std::function<void()> whileWaiting, QString* why)
{
    try {
        const HttpResponse response = httpRequest({.url = url, .whileWaiting = std::move(whileWaiting)});
        if (!response.ok()) {
            if (why) *why = QString("%1 answered %2.").arg(shownAddress(url)).arg(response.status);
            return false;
        }
        ReplacingFile output(file);
        if (output.open() && output.file().write(response.body) == response.body.size() && output.commit()) return true;
        if (why) *why = QString("%1 cannot be written.  %2").arg(file, output.errorString());
    } catch (const Error& error) {
        if (why) *why = error.message();
    }
    return false;
}

}  // namespace talvo
