#include "tools/driver/lock_step.h"

#include <QtWidgets>

#include <csignal>

#include <unistd.h>

namespace talvo {
namespace {

void giveUp(int)
{
    constexpr std::string_view text = "The program under the driver never came to rest.\n";
    std::ignore = write(STDERR_FILENO, text.data(), text.size());
    std::abort();
}

/// An access key holds its button down for a moment, and a timer then clicks it; also a tool button's.
bool isClickUnderWay()
{
    if (QGuiApplication::mouseButtons() != Qt::NoButton) return false;
    const QWidget* window = QApplication::activeWindow();
    return window && std::ranges::any_of(window->findChildren<QAbstractButton*>(), [](const QAbstractButton* button) {
               // Not a tool button that only shows a mode by staying down, as those of the file chooser.
               const bool keyed =
                   qobject_cast<const QPushButton*>(button) || !QKeySequence::mnemonic(button->text()).isEmpty();
               return button->isDown() && button->isVisible() && keyed;
           });
}

}  // namespace

LockStep::LockStep(std::function<void()> program) : fiber_(std::move(program))
{
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &LockStep::aboutToBlock);
    qApp->installEventFilter(this);
}

LockStep::~LockStep() = default;

void LockStep::settle()
{
    if (hasEnded()) return;
    std::signal(SIGALRM, giveUp);
    alarm(patienceSeconds);
    const auto disarm = qScopeGuard([] { alarm(0); });
    const QScopedValueRollback turn(programsTurn_, true);
    sawEvents_ = true;
    fiber_.resume();
}

void LockStep::perform(std::function<void()> act)
{
    QMetaObject::invokeMethod(this, std::move(act), Qt::QueuedConnection);
    settle();
}

bool LockStep::eventFilter(QObject*, QEvent* event)
{
    // A timer that keeps firing, as a blinking cursor's does, is not work.
    sawEvents_ = sawEvents_ || event->type() != QEvent::Timer;
    return false;
}

/// At rest means that the loop has gone round once with nothing to deliver.
void LockStep::aboutToBlock()
{
    if (!programsTurn_) return;
    if (!std::exchange(sawEvents_, false)) {
        if (waitsForClick && isClickUnderWay()) return;
        fiber_.yield();
    }
    QAbstractEventDispatcher::instance()->wakeUp();
}

}  // namespace talvo
