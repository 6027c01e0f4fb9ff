// Runs a program with event loops on a stack of its own, and takes turns with it: the program runs until it waits for
// the user, however deep in dialogs it is by then, and stands still while the caller looks at it.
#pragma once

#include "tools/driver/fiber.h"

#include <QObject>

namespace talvo {

class LockStep : public QObject {
public:
    explicit LockStep(std::function<void()> program);
    ~LockStep() override;

    /// Lets the program run until it waits or ends.
    void settle();
    /// Has the innermost event loop run `act`, then settles. `act` itself may still be waiting in a dialog.
    void perform(std::function<void()> act);
    bool hasEnded() const { return fiber_.isFinished(); }

    /// A program that does not come to rest in this time aborts the process.
    unsigned patienceSeconds = 120;
    /// Set while keys are let go of: a button that is still down is about to click itself.
    bool waitsForClick = false;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void aboutToBlock();

    Fiber fiber_;
    bool programsTurn_ = false;
    bool sawEvents_ = false;
};

}  // namespace talvo
