#include "outside/installation.h"

#include "base/error.h"
#include "base/paths.h"

#include <QFile>

namespace talvo {

Installation::Installation(QString programDirectory) : programDirectory_(std::move(programDirectory))
{
    QFile file(pathIn(programDirectory_, fileName));
    if (!file.open(QIODevice::ReadOnly)) return;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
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
