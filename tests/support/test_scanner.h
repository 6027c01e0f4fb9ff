// SANE's "test" device, which needs no scanner: a feeder that holds ten pages, and failures on request.
#pragma once

#include "outside/scanner.h"

#include <QThread>

#include <functional>
#include <future>
#include <memory>
#include <mutex>

namespace talvo {

/// Points SANE at a configuration that names only the test device. Call it before anything else scans.
void useTestScanner();

/// Holds SANE's thread as it is about to cancel a scan under way, as a device does that takes its time to stop one,
/// until it is let go or goes itself.
class HeldCancel {
public:
    HeldCancel();
    HeldCancel(const HeldCancel&) = delete;
    ~HeldCancel();

    void letGo();
    /// Whether SANE's thread has come to it yet.
    bool isHolding() const { return holding_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

    struct Gate {
        std::promise<void> reached;
        std::once_flag reachedOnce;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
    };

private:
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    std::future<void> holding_ = gate_->reached.get_future();
    bool letGo_ = false;
};

/// Holds SANE's thread, as a device that does not answer does, until it is let go or goes itself. All scanner work
/// asked for meanwhile waits behind it.
class HeldScanner {
public:
    HeldScanner();
    HeldScanner(const HeldScanner&) = delete;
    ~HeldScanner() { letGo(); }

    void letGo();
    /// Whether SANE's thread has come to it yet.
    bool isHolding() const { return holding_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

private:
    struct Gate {
        std::promise<void> reached;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    std::future<void> holding_ = gate_->reached.get_future();
    bool letGo_ = false;
    ScannerWork work_;
};

/// Lets the program under `driver` run until `done` holds, or a message waits, or half a minute has gone: scanner
/// work comes back to the windows later. Without `done`, until SANE's thread has done all that was asked before.
template <class Driver>
void waitForScanner(Driver& driver, std::function<bool()> done = {})
{
    ScannerWork probe;
    if (!done) {
        probe.run<bool>([] { return true; }, [](bool) {}, [](const QString&) {});
        done = [&probe] { return !probe.isBusy(); };
    }
    for (int turn = 0; turn < 3000 && driver.message().isEmpty() && !done(); ++turn)
        driver.run([] { QThread::msleep(10); });
}

}  // namespace talvo
