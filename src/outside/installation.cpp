#include "outside/installation.h"

#include "base/error.h"
#include "base/paths.h"

#include <QFile>

namespace talvo {

Installation::Installation(QString programDirectory) : programDirectory_(std::move(programDirectory))
{
    // Read at every start, so a pipe or a device laid at its name must not hold the program up.
    const std::optional<QByteArray> bytes = readSmallFile(pathIn(programDirectory_, fileName), 1 << 20);
    if (!bytes) return;
    for (const QString& line : QString::fromUtf8(*bytes).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.trimmed().startsWith('#')) continue;
        values_[line.left(equals).trimmed().toLower()] = line.mid(equals + 1).trimmed();
    }
}

QString Installation::required(const QString& key) const
{
    if (!value(key).isEmpty()) return value(key);
    throw Error(QString("This has not been set up for your installation.  Fill in \"%1\" in the file %2.")
                    .arg(key, pathIn(programDirectory_, fileName)));
}

}  // namespace talvo
