#include "outside/transfer.h"

#include "base/error.h"

namespace talvo {
namespace {

size_t collect(char* bytes, size_t, size_t count, void* received)
{
    static_cast<QByteArray*>(received)->append(bytes, static_cast<qsizetype>(count));
    return count;
}

}  // namespace

Transfer::Transfer(const QString& url, const char* protocols, int timeoutSeconds, std::function<void()> whileWaiting)
    : handle_(curl_easy_init()), whileWaiting_(std::move(whileWaiting))
{
    if (!handle_) throw Error("The network library could not be started.");
    set(CURLOPT_URL, url);
    set(CURLOPT_PROTOCOLS_STR, protocols);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT, long{timeoutSeconds});
    set(CURLOPT_SERVER_RESPONSE_TIMEOUT, long{timeoutSeconds});
    set(CURLOPT_LOW_SPEED_TIME, long{timeoutSeconds});
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &onProgress);
    set(CURLOPT_XFERINFODATA, this);
    // The usual way to name the authorities of an office that signs its own certificates.
    if (!qEnvironmentVariableIsEmpty("SSL_CERT_FILE")) set(CURLOPT_CAINFO, qEnvironmentVariable("SSL_CERT_FILE"));
}

Transfer::~Transfer()
{
    whileWaiting_ = nullptr;
    curl_easy_cleanup(handle_);
    for (curl_slist* list : lists_) curl_slist_free_all(list);
}

void Transfer::set(CURLoption option, const QStringList& lines)
{
    curl_slist*& list = lists_.emplace_back();
    for (const QString& line : lines) list = curl_slist_append(list, line.toUtf8());
    set(option, list);
}

QByteArray Transfer::perform(const QString& failure)
{
    QByteArray received;
    char reason[CURL_ERROR_SIZE] = "";
    set(CURLOPT_WRITEFUNCTION, &collect);
    set(CURLOPT_WRITEDATA, &received);
    set(CURLOPT_ERRORBUFFER, +reason);
    const CURLcode result = curl_easy_perform(handle_);
    set(CURLOPT_ERRORBUFFER, nullptr);
    if (interruption_) std::rethrow_exception(interruption_);
    if (result != CURLE_OK) throw Error(failure + ": " + (*reason ? reason : curl_easy_strerror(result)), result);
    return received;
}

int Transfer::responseCode() const
{
    long code = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &code);
    return static_cast<int>(code);
}

int Transfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<Transfer*>(self);
    try {
        if (transfer.whileWaiting_) transfer.whileWaiting_();
        return 0;
    } catch (...) {
        transfer.interruption_ = std::current_exception();  // It must not unwind through libcurl.
        return 1;
    }
}

}  // namespace talvo
