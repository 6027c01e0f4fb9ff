#include "base/machine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSysInfo>

#include <algorithm>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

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

/// How the mount table gives a path: octal escapes for blanks, tabs, new lines and backslashes.
QString unescaped(const QByteArray& field)
{
    QByteArray plain;
    for (qsizetype at = 0; at < field.size(); ++at) {
        bool octal = false;
        const int code = field[at] == '\\' && at + 3 < field.size() ? field.mid(at + 1, 3).toInt(&octal, 8) : 0;
        if (octal) {
            plain += static_cast<char>(code);
            at += 3;
        } else {
            plain += field[at];
        }
    }
    return QFile::decodeName(plain);
}

struct Mount {
    QByteArray id;   // the mount table's own number for it, which a mount made again does not keep
    QString type;    // as the mount table names it
    QString source;  // what was mounted, "server:/volume" for a share
    QString point;   // where
};

/// The mount of `device` by the mount table.
Mount mountOf(dev_t device)
{
    QFile table("/proc/self/mountinfo");
    if (!table.open(QIODevice::ReadOnly)) return {};
    const QByteArray wanted = QByteArray::number(major(device)) + ':' + QByteArray::number(minor(device));
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        const QList<QByteArray> fields = line.trimmed().split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() > 4 && fields[2] == wanted && separator > 0 && separator + 2 < fields.size())
            return {fields[0], QString::fromUtf8(fields[separator + 1]), QString::fromUtf8(fields[separator + 2]),
                    unescaped(fields[4])};
    }
    return {};
}

std::optional<QString> networkKind(const struct statfs& system, const Mount& mount)
{
    const auto kind = static_cast<unsigned long>(system.f_type) & 0xFFFFFFFFUL;
    const bool network = std::ranges::find(networkKinds, kind) != std::end(networkKinds);
    if (!network && kind != userSpaceKind) return std::nullopt;
    // A file system in user space reaches a server where it was mounted from one ("server:/volume").
    if (kind == userSpaceKind && !mount.source.contains(':')) return std::nullopt;
    return mount.type.isEmpty() ? QString("network") : mount.type;
}

/// The words of the command line of the GlusterFS client that serves the mount at `point`, as the mount itself tells
/// them: its client answers for its own folder .meta, whatever its working folder was and however the mount point was
/// written when it was started. None where the mount does not say, as where its client has ended.
std::optional<QStringList> glusterClientOf(const QString& point)
{
    QFile file(point + "/.meta/cmdline");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
    // It shows a size of 0, so it is read to its end, within what a command line can hold.
    QByteArray said;
    for (char bytes[4096]; said.size() < 1024 * 1024;) {
        const qint64 done = file.read(bytes, sizeof bytes);
        if (done < 0) return std::nullopt;
        if (done == 0) break;
        said.append(bytes, done);
    }
    const QString line = QJsonDocument::fromJson(said).object().value("Cmdlinestr").toString();
    if (line.isEmpty()) return std::nullopt;
    return line.split(' ', Qt::SkipEmptyParts);
}

/// The value that the client's command line `client` gives its option `option`, the last one given counting as it
/// does for the client: "--option=value", or "--option value" where the option needs a value; empty for the option
/// alone.
std::optional<QString> optionOf(const QStringList& client, const QString& option, bool needsValue)
{
    std::optional<QString> value;
    for (qsizetype at = 1; at < client.size(); ++at) {
        if (client[at] == "--" + option)
            value = needsValue && at + 1 < client.size() ? client[++at] : QString();
        else if (client[at].startsWith("--" + option + '='))
            value = client[at].section('=', 1);
    }
    return value;
}

/// The options of a GlusterFS client's command line that make it ask the server: direct I/O, without which a read
/// gives what the file held before another workstation wrote it for as long as the system keeps its pages, and no time
/// for which the system may keep a file's size or what a name stands for. Those it lacks.
QStringList mountOptionsLacked(const QStringList& client)
{
    QStringList lacked;
    const std::optional<QString> direct = optionOf(client, "direct-io-mode", false);
    if (!direct || !QStringList{"", "enable", "on", "yes", "true", "1"}.contains(direct->toLower()))
        lacked << "direct-io-mode=enable";
    for (const char* timeout : {"attribute-timeout", "entry-timeout", "negative-timeout"}) {
        bool number = false;
        const std::optional<QString> value = optionOf(client, timeout, true);
        if (!value || value->toDouble(&number) != 0 || !number) lacked << QString(timeout) + "=0";
    }
    return lacked;
}

/// The volume's options that turn off the caches of the client's stack, each for the translator it leaves out.
constexpr std::pair<const char*, const char*> volumeCaches[] = {
    {"performance/md-cache", "performance.stat-prefetch"},
    {"performance/write-behind", "performance.write-behind"},
    {"performance/quick-read", "performance.quick-read"},
    {"performance/open-behind", "performance.open-behind"},
    {"performance/io-cache", "performance.io-cache"},
    {"performance/read-ahead", "performance.read-ahead"},
    {"performance/readdir-ahead", "performance.readdir-ahead"},
};

/// The caches that the client's stack holds now, by the volume's options that would turn them off: the client shows
/// its stack under the mount's own folder .meta, and takes up a change of the volume's options while it runs. None
/// where it does not show it.
std::optional<QStringList> volumeCachesOn(const QString& point)
{
    const QDir graph(point + "/.meta/graphs/active");
    const QStringList parts = graph.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (parts.isEmpty()) return std::nullopt;
    QStringList on;
    for (const QString& part : parts) {
        QFile type(graph.filePath(part + "/type"));
        if (!type.open(QIODevice::ReadOnly)) continue;
        const QByteArray kind = type.readAll().trimmed();
        for (const auto& [translator, option] : volumeCaches)
            if (kind == translator && !on.contains(option)) on << option;
    }
    return on;
}

/// "a", "a and b", "a, b and c".
QString listed(QStringList items)
{
    const QString last = items.takeLast();
    return items.isEmpty() ? last : items.join(", ") + " and " + last;
}

enum class Client { Local, Unjudged, Caches, ReadsTheServer };

struct Judged {
    Client client = Client::Local;
    QString kind;
    QString how;       // How a client that may only read answers: from its cache, and why.
    bool told = true;  // False where the mount did not say all, as while its client takes up a new stack.
};

Judged judgeClient(const Mount& mount);

/// What serves the GlusterFS mount `mount`. The volume's options may change while the program runs, and the mount be
/// made again.
Judged judgeGlusterMount(const Mount& mount)
{
    if (mount.point.isEmpty()) return {Client::Unjudged, mount.type, {}};
    // Every save asks, and asking the client all of it is dear: what it answered holds while the mount is the same
    // one, which a mount made again is not, served by the same client, and its volume's stack the same, which a change
    // of the volume's options makes anew under a name of its own. Where the stack cannot be named, or the mount did
    // not say all (its new stack may not be in place yet), the client is asked again the next time.
    char name[4096];
    const ssize_t named =
        ::readlink(QFile::encodeName(mount.point + "/.meta/graphs/active").constData(), name, sizeof name);
    const QString stack = named > 0 ? QFile::decodeName(QByteArray(name, named)) : QString();
    const QString known = stack.isEmpty() ? QString() : QString::fromLatin1(mount.id) + ' ' + mount.point + ' ' + stack;
    static std::mutex guard;
    static std::map<QString, Judged> judged;
    if (!known.isEmpty()) {
        const std::scoped_lock lock(guard);
        if (const auto found = judged.find(known); found != judged.end()) return found->second;
    }
    const Judged verdict = judgeClient(mount);
    if (!known.isEmpty() && verdict.told) {
        const std::scoped_lock lock(guard);
        judged[known] = verdict;
    }
    return verdict;
}

/// What serves the files of `path`. A disk of this computer has a device number of its own, and every file system
/// served from elsewhere has none; the mount table names a GlusterFS client's mount as such, so only other kinds are
/// asked of the file system, which on a share asks its server.
Judged judgeClientAt(const QString& path)
{
    struct stat status {};
    const QByteArray systemPath = QFile::encodeName(path);
    if (::stat(systemPath.constData(), &status) != 0 || major(status.st_dev) != 0) return {};
    const Mount mount = mountOf(status.st_dev);
    if (mount.type == "fuse.glusterfs") return judgeGlusterMount(mount);
    struct statfs system {};
    if (::statfs(systemPath.constData(), &system) != 0) return {};
    const std::optional<QString> network = networkKind(system, mount);
    if (!network) return {};
    return {Client::Unjudged, *network, {}};
}

/// What serves the GlusterFS mount `mount`, asked of the mount: how its client was started, and the stack its volume
/// gives it. A client that cannot be asked may answer from its cache as well as not, so it is taken as one that may.
Judged judgeClient(const Mount& mount)
{
    const QString& network = mount.type;
    const std::optional<QStringList> client = glusterClientOf(mount.point);
    const std::optional<QStringList> cachesOn = volumeCachesOn(mount.point);
    QStringList why;
    if (client) {
        if (const QStringList lacked = mountOptionsLacked(*client); !lacked.isEmpty())
            why << "it was mounted without " + listed(lacked);
    }
    if (cachesOn && !cachesOn->isEmpty()) why << "its volume keeps " + listed(*cachesOn) + " on";
    if (!why.isEmpty()) return {Client::Caches, network, "answers from its cache, since " + why.join(", and ")};
    if (client && cachesOn) return {Client::ReadsTheServer, network, {}};
    QStringList unsaid;
    if (!client) unsaid << "how its client was started (.meta/cmdline)";
    if (!cachesOn) unsaid << "which caches its volume keeps (.meta/graphs/active)";
    return {Client::Caches, network, "may answer from its cache, since its mount does not say " + unsaid.join(", nor "),
            false};
}

}  // namespace

std::optional<QString> networkFileSystemAt(const QString& path)
{
    const Judged judged = judgeClientAt(path);
    if (judged.client == Client::Local) return std::nullopt;
    return judged.kind;
}

std::optional<QString> networkShareNotice(const QString& folder)
{
    const Judged judged = judgeClientAt(folder);
    if (judged.client == Client::Caches) return cachingClientRefusal(folder);
    if (judged.client != Client::Unjudged) return std::nullopt;
    return QString("The books in '%1' lie on a network file system (%2). A save that one workstation reports can be "
                   "lost where the client of another answers from its cache, which this workstation cannot see. "
                   "Mount the books on every workstation with the client's caches off, as \"Several workstations\" "
                   "in the README says: for GlusterFS the mount's direct-io-mode=enable, attribute-timeout=0, "
                   "entry-timeout=0 and negative-timeout=0, and the volume's performance caches off.")
        .arg(folder, judged.kind);
}

std::optional<QString> cachingClientRefusal(const QString& folder)
{
    const Judged judged = judgeClientAt(folder);
    if (judged.client != Client::Caches) return std::nullopt;
    return QString("The books in '%1' may only be read on this workstation: they lie on a network file system (%2) "
                   "whose client here %3, so that a save through it could be lost, or "
                   "take a colleague's with it. Set the client and the volume as \"Several workstations\" in the "
                   "README says, and start the program again.")
        .arg(folder, judged.kind, judged.how);
}

bool clientMayAnswerFromCache(int descriptor)
{
    struct stat status {};
    if (!mayBeServedFromCache(descriptor)) return false;
    if (::fstat(descriptor, &status) != 0) return true;
    // A file of a mount that is gone from the mount table, as one made again over it, is not judged.
    const Mount mount = mountOf(status.st_dev);
    return mount.type != "fuse.glusterfs" || judgeGlusterMount(mount).client != Client::ReadsTheServer;
}

bool mayBeServedFromCache(int descriptor)
{
    struct statfs system {};
    if (::fstatfs(descriptor, &system) != 0) return false;
    const auto kind = static_cast<unsigned long>(system.f_type) & 0xFFFFFFFFUL;
    return kind == userSpaceKind || std::ranges::find(networkKinds, kind) != std::end(networkKinds);
}

}  // namespace talvo
