// One exchange through libcurl, as mail and HTTP share it: certificates checked, time limited, failures thrown.
// Private to this folder.
#pragma once

#include <QStringList>

#include <curl/curl.h>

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

    /// Answers what was received. On failure throws an `Error` that begins with `failure`.
    QByteArray perform(const QString& failure);
    int responseCode() const;

private:
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    CURL* handle_;
    std::vector<curl_slist*> lists_;
    std::function<void()> whileWaiting_;
    std::exception_ptr interruption_;
};

}  // namespace talvo
