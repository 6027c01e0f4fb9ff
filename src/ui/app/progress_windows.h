// `Progress` as the program has it: one window with a bar, and one with a status line.
// While they repaint, the user's keys and clicks are dropped, except that Escape halts the work.
#pragma once

#include "base/progress.h"

#include <QElapsedTimer>
#include <QObject>

#include <memory>

namespace talvo {

class ProgressWindows : public Progress, private QObject {
public:
    ProgressWindows();
    ~ProgressWindows() override;

    void progBar(qint64 count, qint64 total, const QString& title, const QString& message) override;
    void progBarRemove() override;
    void say(const QString& title, const QString& line) override;
    void closeStatus() override;

private:
    class Window;

    bool isRepaintDue() const;
    void repaint(Window& window, bool isNew = false);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<Window> progressBar_;
    std::unique_ptr<Window> statusBox_;
    qint64 total_ = 0;
    QElapsedTimer sinceRepaint_;
    bool escaped_ = false;
};

}  // namespace talvo
