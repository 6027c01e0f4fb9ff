#include "support/programs.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace talvo {

QString sourcePath(const QString& relative)
{
    return TALVO_SOURCE_DIR "/" + relative;
}

QString outputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool ended = process.waitForFinished(120'000);
    EXPECT_TRUE(ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace talvo
