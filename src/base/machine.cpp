#include "base/machine.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSysInfo>

namespace talvo {

QString getComputer()
{
    const QString name = QSysInfo::machineHostName().left(30).trimmed();
    return name.isEmpty() ? "ERROR" : name;
}

QString getTempDir()
{
    const QString folder = QDir::cleanPath(qEnvironmentVariable("TEMP", QDir::tempPath()));
    return folder.endsWith('/') ? folder : folder + '/';
}

QString getTempFileName()
{
    // A random start keeps two programs that share the folder apart.
    static quint64 serial = QRandomGenerator::global()->generate64();
    return 'Z' + QString::number(++serial, 36).toUpper().rightJustified(8, '0').right(8);
}

}  // namespace talvo
