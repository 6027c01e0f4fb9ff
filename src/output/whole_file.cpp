#include "output/whole_file.h"

#include "base/error.h"
#include "xbase/files/file.h"

#include <QFileInfo>

namespace talvo {

void writeWholeFile(const QString& path, const QByteArray& bytes)
{
    try {
        replaceWhole(path, {bytes.constData(), static_cast<size_t>(bytes.size())});
    } catch (const Error& error) {
        throw FileNotWritten(QString("%1 could not be written: %2").arg(path, error.message()));
    }
}

void judgeWholeFile(const QString& path)
{
    try {
        const QFileInfo file(path);
        const HeldFolder folder = HeldFolder::reached(file.absolutePath());
        // The trial takes the rights of the file at the name, and is refused as the write would be; it is never put in
        // its place.
        StagedFiles trial(folder);
        static_cast<void>(trial.create(file.fileName()));
    } catch (const Error& error) {
        throw FileNotWritten(QString("%1 could not be written: %2").arg(path, error.message()));
    }
}

QString generatingPage(int index, qint64 done, qint64 total)
{
    return QString("Generating file - Page: %1 (%2%) complete.").arg(index + 1).arg(100 * done / total);
}

}  // namespace talvo
