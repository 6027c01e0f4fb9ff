/*
 * Runs blocking libcurl exchanges on one handle and turns each outcome into bytes or a thrown
 * Error. The constructor sets the lasting options, and bound must come before the perform it is to
 * limit. During perform, libcurl hands received bytes to collect and calls onProgress as time
 * passes; each can stop the transfer by its return value, leaving the reason in overstepped_ or
 * interruption_. Perform reads these once libcurl has returned.
 */
#include "outside/transfer.h"

#include "base/error.h"

namespace talvo {
namespace {

// Rounds up to whole seconds and speaks of minutes only when they come out even: 1500 ms gives "2
// seconds", 90000 gives "90 seconds" and 120000 gives "2 minutes".
QString duration(qint64 milliseconds)
{
    const qint64 seconds = (milliseconds + 999) / 1000;
    if (seconds % 60 == 0) return seconds == 60 ? QString("a minute") : QString("%1 minutes").arg(seconds / 60);
    return seconds == 1 ? QString("a second") : QString("%1 seconds").arg(seconds);
}

QString size(qint64 bytes)
{
    return bytes % (1024 * 1024) == 0 ? QString("%1 MB").arg(bytes / (1024 * 1024)) : QString("%L1 bytes").arg(bytes);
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
    // Closing a connection can still run the progress callback, so the caller's function is
    // dropped before the handle is cleaned up.
    whileWaiting_ = nullptr;
    curl_easy_cleanup(handle_);
    // libcurl keeps only the pointer to a list, so the lists must outlive the handle.
    for (curl_slist* list : lists_) curl_slist_free_all(list);
}

void Transfer::set(CURLoption option, const QStringList& lines)
{
    curl_slist*& list = lists_.emplace_back();
    for (const QString& line : lines) list = curl_slist_append(list, line.toUtf8());
    set(option, list);
}

void Transfer::bound(qint64 replyBytes, int deadlineSeconds, const QString& who)
{
    replyLimit_ = replyBytes;
    deadlineMs_ = qint64{deadlineSeconds} * 1000;
    who_ = who;
    // Lets libcurl refuse a reply whose announced size is too large; collect counts the bytes when
    // no size is announced.
    if (replyLimit_ > 0) set(CURLOPT_MAXFILESIZE_LARGE, curl_off_t{replyLimit_});
    // A second later than our own check, which says why; this one holds should the progress calls stop.
    if (deadlineMs_ > 0) set(CURLOPT_TIMEOUT_MS, long(deadlineMs_ + 1000));
}

QByteArray Transfer::perform(const QString& failure)
{
    received_.clear();
    overstepped_.clear();
    started_ = std::chrono::steady_clock::now();
    // libcurl writes into this local buffer, so the option is cleared again before perform is
    // left.
    char reason[CURL_ERROR_SIZE] = "";
    set(CURLOPT_WRITEFUNCTION, &collect);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_ERRORBUFFER, +reason);
    const CURLcode result = curl_easy_perform(handle_);
    set(CURLOPT_ERRORBUFFER, nullptr);
    // An exception caught in onProgress takes precedence, since libcurl itself reports only an
    // aborted transfer.
    if (interruption_) std::rethrow_exception(interruption_);
    QByteArray received = std::exchange(received_, {});
    if (result == CURLE_FILESIZE_EXCEEDED && overstepped_.isEmpty()) overstepped_ = tooLarge();
    // The same code also reports a connection or a stalled transfer that timed out; it is put down
    // to the deadline only when that has passed too.
    if (result == CURLE_OPERATION_TIMEDOUT && overstepped_.isEmpty() && pastDeadline()) overstepped_ = tooLong();
    if (!overstepped_.isEmpty()) throw Error(overstepped_, result);
    if (result != CURLE_OK) throw Error(failure + ": " + (*reason ? reason : curl_easy_strerror(result)), result);
    return received;
}

QString Transfer::tooLarge() const
{
    return QString("The answer from %1 was refused: it is larger than %2, far more than any answer it should give.")
        .arg(who_, size(replyLimit_));
}

QString Transfer::tooLong() const
{
    return QString("%1 had not finished answering after %2, so the request was given up.")
        .arg(who_, duration(deadlineMs_));
}

bool Transfer::pastDeadline() const
{
    return deadlineMs_ > 0 && std::chrono::steady_clock::now() - started_ >= std::chrono::milliseconds(deadlineMs_);
}

size_t Transfer::collect(char* bytes, size_t, size_t count, void* self)
{
    auto& transfer = *static_cast<Transfer*>(self);
    // Counted before the piece is stored: with a limit of 1000 and 900 bytes held, 100 more are
    // kept, while 101 end the transfer.
    if (transfer.replyLimit_ > 0 && transfer.received_.size() + qint64(count) > transfer.replyLimit_) {
        transfer.overstepped_ = transfer.tooLarge();
        return CURL_WRITEFUNC_ERROR;
    }
    transfer.received_.append(bytes, static_cast<qsizetype>(count));
    return count;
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
    if (transfer.pastDeadline()) {
        transfer.overstepped_ = transfer.tooLong();
        return 1;
    }
    try {
        if (transfer.whileWaiting_) transfer.whileWaiting_();
        return 0;
    } catch (...) {
        transfer.interruption_ = std::current_exception();  // It must not unwind through libcurl.
        return 1;
    }
}

}  // namespace talvo
