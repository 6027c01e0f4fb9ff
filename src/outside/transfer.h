// One exchange through libcurl, as mail and HTTP share it: certificates checked, time limited, failures thrown.
// Private to this folder.
#pragma once

#include <QStringList>

#include <curl/curl.h>

#include <chrono>
#include <exception>
#include <functional>
#include <vector>

namespace talvo {

class Transfer {
public:
    /// Gives up when the other side does not answer, or stops moving data, for `timeoutSeconds`.
    Transfer(const QString& url, const char* protocols, int timeoutSeconds, std::function<void()> whileWaiting);
    Transfer(const Transfer&) = delete;
    ~Transfer();

    CURL* handle() const { return handle_; }

    template <class T>
    void set(CURLoption option, T value)
    {
        curl_easy_setopt(handle_, option, value);
    }
    void set(CURLoption option, const QString& text) { set(option, text.toUtf8().constData()); }
    void set(CURLoption option, const QStringList& lines);

    /// Bounds what may be received: at most `replyBytes` (0 for no bound), and the whole exchange ends after
    /// `deadlineSeconds` (0 for none) however steadily the other side trickles. `who` names the other side in the
    /// message of either.
    void bound(qint64 replyBytes, int deadlineSeconds, const QString& who);

    /// Answers what was received. On failure throws an `Error` that begins with `failure`.
    QByteArray perform(const QString& failure);
    int responseCode() const;

private:
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    static size_t collect(char* bytes, size_t, size_t count, void* self);
    QString tooLarge() const;
    QString tooLong() const;
    bool pastDeadline() const;

    CURL* handle_;
    QByteArray received_;
    qint64 replyLimit_ = 0;
    qint64 deadlineMs_ = 0;
    QString who_;
    std::chrono::steady_clock::time_point started_;
    QString overstepped_;  ///< Why the exchange was cut short by its bounds.
    std::vector<curl_slist*> lists_;
    std::function<void()> whileWaiting_;
    std::exception_ptr interruption_;
};

}  // namespace talvo
