#include "outside/installation.h"

#include "base/error.h"
#include "base/paths.h"

#include <QFile>

namespace talvo {

Installation::Installation(QString programDirectory) : programDirectory_(std::move(programDirectory))
{
    // Read at every start, so a pipe or a device laid at its name must not hold the program up.
    QByteArray bytes;
    try {
        bytes = readPlainFile(pathIn(programDirectory_, fileName), 1 << 20);
    } catch (const FileRefused& refused) {
        // No file is an installation of none, which every setting's default fits; anything else there is told.
        if (!refused.missing())
            refusal_ = refused.message() + "  Every setting of talvo.conf reads as empty until it is mended.";
        return;
    }
    for (const QString& line : QString::fromUtf8(bytes).split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0 || line.trimmed().startsWith('#')) continue;
        values_[line.left(equals).trimmed().toLower()] = line.mid(equals + 1).trimmed();
    }
}

QString Installation::required(const QString& key) const
{
    if (!value(key).isEmpty()) return value(key);
    if (!refusal_.isEmpty()) throw Error(QString("\"%1\" cannot be read: %2").arg(key, refusal_));
    throw Error(QString("This has not been set up for your installation.  Fill in \"%1\" in the file %2.")
                    .arg(key, pathIn(programDirectory_, fileName)));
}

}  // namespace talvo
