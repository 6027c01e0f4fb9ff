#include "base/machine.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>

#include <algorithm>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>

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

namespace {

// The kinds whose files another computer writes, each served through a client of its own that may cache them.
constexpr unsigned long networkKinds[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x00C36400,  // Ceph
    0x01021997,  // 9P
    0x5346414F,  // AFS
    0x73757245,  // Coda
    0x0BD00BD0,  // Lustre
};
constexpr unsigned long userSpaceKind = 0x65735546;  // FUSE, which serves local disks too

/// The kind of file system on `device` by the mount table, with the source it was mounted from.
std::pair<QString, QString> mountedAs(dev_t device)
{
    QFile table("/proc/self/mountinfo");
    if (!table.open(QIODevice::ReadOnly)) return {};
    const QByteArray wanted = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() > 2 && fields[2] == wanted && separator > 0 && separator + 2 < fields.size())
            return {QString::fromUtf8(fields[separator + 1]), QString::fromUtf8(fields[separator + 2])};
    }
    return {};
}

std::optional<QString> networkKind(const struct statfs& system, dev_t device)
{
    const auto kind = static_cast<unsigned long>(system.f_type) & 0xFFFFFFFFUL;
    const bool network = std::ranges::find(networkKinds, kind) != std::end(networkKinds);
    if (!network && kind != userSpaceKind) return std::nullopt;
    const auto [type, source] = mountedAs(device);
    // A file system in user space reaches a server where it was mounted from one ("server:/volume").
    if (kind == userSpaceKind && !source.contains(':')) return std::nullopt;
    return type.isEmpty() ? QString("network") : type;
}

}  // namespace

std::optional<QString> networkFileSystemAt(const QString& path)
{
    struct statfs system {};
    struct stat status {};
    const QByteArray systemPath = QFile::encodeName(path);
    if (::statfs(systemPath.constData(), &system) != 0 || ::stat(systemPath.constData(), &status) != 0)
        return std::nullopt;
    return networkKind(system, status.st_dev);
}

std::optional<QString> networkShareNotice(const QString& folder)
{
    const std::optional<QString> kind = networkFileSystemAt(folder);
    if (!kind) return std::nullopt;
    return QString("The books in '%1' lie on a network file system (%2). A save that one workstation reports can be "
                   "lost where the client of another answers from its cache, which this workstation cannot see. "
                   "Mount the books on every workstation with the client's caches off, as \"Several workstations\" "
                   "in the README says: for GlusterFS the mount's direct-io-mode=enable, attribute-timeout=0, "
                   "entry-timeout=0 and negative-timeout=0, and the volume's performance caches off.")
        .arg(folder, *kind);
}

bool mayBeServedFromCache(int descriptor)
{
    struct statfs system {};
    if (::fstatfs(descriptor, &system) != 0) return false;
    const auto kind = static_cast<unsigned long>(system.f_type) & 0xFFFFFFFFUL;
    return kind == userSpaceKind || std::ranges::find(networkKinds, kind) != std::end(networkKinds);
}

}  // namespace talvo
