#include "support/test_scanner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

namespace talvo {
namespace {

/// The test device writes each page into a pipe from a thread that it starts from the thread that scans, and so of
/// that thread's name, and stops that thread wherever it then is as a scan is cancelled and as the last of a page is
/// read: stopped as it takes or gives back memory, the thread never ends, nor does the call that waits for it. The
/// program reads from it only once the thread has ended, or while it waits to write into a full pipe, where it holds
/// nothing, and where the read that follows cannot be the page's last.
void letTheDeviceWrite()
{
    const QDir tasks("/proc/self/task");
    const QString self = QString::number(gettid());
    const auto nameOf = [&](const QString& task) {
        QFile name(tasks.filePath(task + "/comm"));
        return name.open(QIODevice::ReadOnly) ? name.readAll() : QByteArray();
    };
    const QByteArray scanning = nameOf(self);
    const auto writing = [&] {
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (task == self || nameOf(task) != scanning) continue;
            QFile state(tasks.filePath(task + "/stat"));
            QFile call(tasks.filePath(task + "/syscall"));
            if (!state.open(QIODevice::ReadOnly) || !call.open(QIODevice::ReadOnly)) continue;  // Gone meanwhile.
            const QByteArray stat = state.readAll();
            const bool asleep = stat.mid(stat.lastIndexOf(')') + 2, 1) == "S";
            if (!asleep || call.readAll().split(' ').front().toLong() != SYS_write) return true;
        }
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    while (writing()) {
        if (waited.elapsed() > 30'000) {
            ADD_FAILURE() << "The test device's writing thread neither ends nor waits";
            return;
        }
        QThread::msleep(1);
    }
}

std::mutex heldMutex;
std::shared_ptr<HeldCancel::Gate> heldGate;

void beforeStep(ScanStep step)
{
    std::shared_ptr<HeldCancel::Gate> gate;
    if (step == ScanStep::Cancel) {
        const std::lock_guard lock(heldMutex);
        gate = heldGate;
    }
    if (gate) {
        std::call_once(gate->reachedOnce, [&] { gate->reached.set_value(); });
        gate->released.wait();
    }
    letTheDeviceWrite();
}

}  // namespace

void useTestScanner()
{
    static QTemporaryDir folder;
    static const bool ready = [] {
        QFile list(folder.filePath("dll.conf"));
        if (!list.open(QIODevice::WriteOnly) || list.write("test\n") < 0) return false;
        // The device needs its whole configuration: with a short one it never finishes a page.
        if (!QFile::copy("/etc/sane.d/test.conf", folder.filePath("test.conf"))) return false;
        beforeScanStep(beforeStep);
        return qputenv("SANE_CONFIG_DIR", QDir::toNativeSeparators(folder.path()).toUtf8());
    }();
    ASSERT_TRUE(ready) << "SANE's test device cannot be set up; is sane-utils installed?";
}

HeldScanner::HeldScanner()
{
    work_.run<bool>(
        [gate = gate_] {
            gate->reached.set_value();
            gate->released.wait();
            return true;
        },
        [](bool) {}, [](const QString&) {});
}

void HeldScanner::letGo()
{
    if (!std::exchange(letGo_, true)) gate_->release.set_value();
}

HeldCancel::HeldCancel()
{
    const std::lock_guard lock(heldMutex);
    heldGate = gate_;
}

HeldCancel::~HeldCancel()
{
    letGo();
    const std::lock_guard lock(heldMutex);
    if (heldGate == gate_) heldGate.reset();
}

void HeldCancel::letGo()
{
    if (!std::exchange(letGo_, true)) gate_->release.set_value();
}

}  // namespace talvo
