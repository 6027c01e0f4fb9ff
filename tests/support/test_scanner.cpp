#include "support/test_scanner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvo {

void useTestScanner()
{
    static QTemporaryDir folder;
    static const bool ready = [] {
        QFile list(folder.filePath("dll.conf"));
        if (!list.open(QIODevice::WriteOnly) || list.write("test\n") < 0) return false;
        // The device needs its whole configuration: with a short one it never finishes a page.
        if (!QFile::copy("/etc/sane.d/test.conf", folder.filePath("test.conf"))) return false;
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

}  // namespace talvo
