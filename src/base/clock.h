// The time of day, behind an interface so that tests and made-up books can choose it.
#pragma once

#include <QDateTime>

namespace talvo {

class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    QDate date() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

/// Stands still until it is set or advanced.
class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime moment) : moment_(std::move(moment)) {}

    QDateTime now() const override { return moment_; }
    void set(const QDateTime& moment) { moment_ = moment; }
    void advance(qint64 seconds) { moment_ = moment_.addSecs(seconds); }

private:
    QDateTime moment_;
};

}  // namespace talvo
