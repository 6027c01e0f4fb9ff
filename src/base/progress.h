// How long work shows that it is getting on. The program has one progress window; tests have none.
#pragma once

#include <QString>

namespace talvo {

class Progress {
public:
    virtual ~Progress() = default;

    /// Shows `count` of `total`. Cheap enough to call for every row. Throws `Halted` once the user pressed Escape.
    virtual void progBar(qint64 count, qint64 total, const QString& title, const QString& message) = 0;
    virtual void progBarRemove() = 0;

    /// Shows one line in a status window, for work of unknown length.
    virtual void say(const QString& title, const QString& line) = 0;
    virtual void closeStatus() = 0;
};

/// The progress bar of one loop; it goes with its scope.
class ProgressScope {
public:
    ProgressScope(Progress& progress, QString title, qint64 total)
        : progress_(progress), title_(std::move(title)), total_(total)
    {
    }
    ProgressScope(const ProgressScope&) = delete;
    ~ProgressScope() { progress_.progBarRemove(); }

    void step(const QString& message = {}) { progress_.progBar(++count_, total_, title_, message); }

private:
    Progress& progress_;
    QString title_;
    qint64 total_;
    qint64 count_ = 0;
};

/// A status window that goes with its scope.
class StatusScope {
public:
    explicit StatusScope(Progress& progress, QString title = {}, const QString& line = {})
        : progress_(progress), title_(std::move(title))
    {
        say(line);
    }
    StatusScope(const StatusScope&) = delete;
    ~StatusScope() { progress_.closeStatus(); }

    void say(const QString& line) { progress_.say(title_, line); }

private:
    Progress& progress_;
    QString title_;
};

/// For work that nobody watches.
class SilentProgress : public Progress {
public:
    void progBar(qint64, qint64, const QString&, const QString&) override {}
    void progBarRemove() override {}
    void say(const QString&, const QString&) override {}
    void closeStatus() override {}
};

}  // namespace talvo
