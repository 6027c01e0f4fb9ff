/*
 * Names the archive of a data directory and runs the client as a child process, whose start the
 * constructor waits for; a failed start shows in hasStarted, not as an exception.
 */
#include "outside/data_store.h"

#include <QDir>
#include <QFileInfo>

namespace talvo {

QString dataStoreArchive(const QString& dataDirectory, const QDate& today)
{
    const QString folder = QDir(QDir::cleanPath(dataDirectory)).dirName();
    return QString(folder + "_" + today.toString("yyyy-MM-dd") + ".rbu").remove(' ');
}

DataStoreRun::DataStoreRun(const QString& program, const QString& programDirectory, const QStringList& words)
    : process_(std::make_unique<QProcess>())
{
    process_->setWorkingDirectory(programDirectory);
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    process_->start(program, words);
    started_ = process_->waitForStarted();
}

DataStoreRun::~DataStoreRun()
{
    // The client goes on by itself when the program ends: it is not ours to stop.
    if (process_ && process_->state() != QProcess::NotRunning) {
        // Deleting a QProcess kills its running process, so the object is released and
        // deliberately never deleted.
        process_->setParent(nullptr);
        (void)process_.release();
    }
}

bool DataStoreRun::isRunning() const
{
    return process_->state() != QProcess::NotRunning;
}

}  // namespace talvo
