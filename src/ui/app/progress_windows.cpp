#include "ui/app/progress_windows.h"

#include "base/error.h"
#include "ui/app/keys_ahead.h"
#include "ui/app/main_window.h"

#include <QtWidgets>

namespace talvo {
namespace {

constexpr int repaintMilliseconds = 50;
constexpr int lineWidth = 420;

/// Where a window test asks for it, each bar of progress that the program draws stands that many milliseconds first,
/// the program still taking what the window system sends meanwhile, as a long work on a busy machine does: a key typed
/// then is typed while the program works.
void standForTests()
{
    static const int stands = qEnvironmentVariableIntValue("TALVO_TEST_PROGRESS_STANDS");
    if (stands <= 0) return;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < stands) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

}  // namespace

/// Never takes the focus, so the field that the user was in is neither left nor checked.
class ProgressWindows::Window : public QWidget {
public:
    Window(const QString& caption, bool withBar)
        : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowDoesNotAcceptFocus)
    {
        setWindowTitle(caption);
        setAttribute(Qt::WA_ShowWithoutActivating);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 16, 20, 16);
        if (withBar) column->addWidget(new QLabel("Working..."));
        line_.setTextFormat(Qt::PlainText);
        line_.setFixedWidth(lineWidth);
        column->addWidget(&line_);
        if (withBar) column->addWidget(&bar_);
        adjustSize();
        const QWidget* owner = dialogOwner();
        move((owner ? owner->geometry() : screen()->geometry()).center() - rect().center());
    }

    void setLine(const QString& text) { line_.setText(fontMetrics().elidedText(text, Qt::ElideMiddle, lineWidth)); }
    void setPercent(int percent) { bar_.setValue(percent); }

private:
    QLabel line_;
    QProgressBar bar_;
};

ProgressWindows::ProgressWindows() = default;
ProgressWindows::~ProgressWindows() = default;

void ProgressWindows::progBar(qint64 count, qint64 total, const QString& title, const QString& message)
{
    if (count >= (progressBar_ ? total_ : total)) {
        progBarRemove();
        return;
    }
    if (progressBar_ && !isRepaintDue()) return;
    const bool isNew = !progressBar_;
    if (isNew) {
        progressBar_ = std::make_unique<Window>("Progress - " + title, true);
        total_ = std::max<qint64>(total, 1);
    }
    progressBar_->setPercent(static_cast<int>(count * 100 / total_));
    progressBar_->setLine(message.isEmpty() ? QString::number(count) : message);
    repaint(*progressBar_, isNew);
    if (!escaped_) return;
    progBarRemove();
    escaped_ = false;
    throw Halted();
}

void ProgressWindows::progBarRemove()
{
    progressBar_.reset();
    if (!statusBox_) escaped_ = false;
}

void ProgressWindows::say(const QString& title, const QString& line)
{
    const bool isNew = !statusBox_;
    if (isNew) statusBox_ = std::make_unique<Window>(title.isEmpty() ? "Status" : title, false);
    statusBox_->setLine(line.isEmpty() ? "Status..." : line);
    if (isNew || isRepaintDue()) repaint(*statusBox_);
    // The first real line often follows the empty one at once, and may stand for a long time.
    if (line.isEmpty()) sinceRepaint_.invalidate();
}

void ProgressWindows::closeStatus()
{
    statusBox_.reset();
    if (!progressBar_) escaped_ = false;
}

bool ProgressWindows::isRepaintDue() const
{
    return !sinceRepaint_.isValid() || sinceRepaint_.hasExpired(repaintMilliseconds);
}

void ProgressWindows::repaint(Window& window, bool isNew)
{
    qApp->installEventFilter(this);
    KeysAhead::instance().working(true);
    window.show();
    const QDeadlineTimer patience(repaintMilliseconds);
    do {
        QCoreApplication::processEvents();
    } while (!window.windowHandle()->isExposed() && !patience.hasExpired());
    window.repaint();
    if (isNew && &window == progressBar_.get()) standForTests();
    KeysAhead::instance().working(false);
    qApp->removeEventFilter(this);
    sinceRepaint_.start();
}

bool ProgressWindows::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: escaped_ = escaped_ || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape; return true;
    case QEvent::ShortcutOverride: event->accept(); return true;
    case QEvent::Close: event->ignore(); return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

}  // namespace talvo
