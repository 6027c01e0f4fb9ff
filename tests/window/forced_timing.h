// A timing that a window test forces on the program, by the variable of its environment that the program reads it
// from: a lag that the window system, the window manager or a busy machine may leave, made long enough for every burst
// to meet it.
#pragma once

#include <QByteArray>
#include <QScopeGuard>
#include <QtGlobal>

#include <memory>

namespace talvo {

struct Timing {
    const char* variable = nullptr;  ///< None where the burst forces no timing.
    int milliseconds = 0;
};

/// Qt hears late that the window system has given a modal window the focus: the window has the keys before Qt has
/// made it the active one and entered its first field.
constexpr Timing lateActivation{"TALVO_TEST_ACTIVATION_DELAY", 250};

/// The program goes on a while after a box has left the screen, taking what the window system sends meanwhile, before
/// it waits for the user again.
constexpr Timing workAfterAnswer{"TALVO_TEST_WORK_AFTER_ANSWER", 1500};

/// The first bar of progress that the program draws stands that long, the program taking what the window system sends
/// meanwhile, as a long work on a busy machine does: long enough for a test to see it and type while it shows, on a
/// machine busy with other tests too.
constexpr Timing progressStands{"TALVO_TEST_PROGRESS_STANDS", 6000};

/// A key that reaches the program behind one that it sends on is taken only that many milliseconds later, as a
/// busy window system leaves it: keys typed behind an answer then come while the box that they were typed for has
/// gone and another has yet to take the focus. A program that sends no key back through the window system has no
/// such round trip, and takes them in the order typed all the same.
constexpr Timing lateRoundTrip{"TALVO_TEST_ROUND_TRIP_DELAY", 300};

/// What `start` makes, the program that it starts taking `timing` from the test's environment.
template <class Start>
auto startedWith(const Timing& timing, Start start)
{
    if (!timing.variable) return start();
    qputenv(timing.variable, QByteArray::number(timing.milliseconds));
    const auto unset = qScopeGuard([&] { qunsetenv(timing.variable); });
    return start();
}

}  // namespace talvo
