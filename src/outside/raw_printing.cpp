/*
 * Pipes the bytes into the `lp` command and waits for it to end.
 */
#include "outside/raw_printing.h"

#include "base/error.h"
#include "base/text.h"

#include <QProcess>

namespace talvo {

void printRaw(const QString& printer, const QByteArray& bytes)
{
    constexpr int timeoutMs = 30'000;
    QStringList arguments{"-o", "raw", "-t", programTitle};
    if (!printer.isEmpty()) arguments << "-d" << printer;

    QProcess lp;
    lp.start("lp", arguments);
    lp.write(bytes);
    // `lp` reads until its input ends, so without this it would wait until the timeout.
    lp.closeWriteChannel();
    if (lp.waitForFinished(timeoutMs) && lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0) return;
    const QString complaint = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    // `lp` explains itself on standard error; when that is empty, QProcess's own error stands in.
    throw Error("The printer did not take the job: " + (complaint.isEmpty() ? lp.errorString() : complaint));
}

}  // namespace talvo
