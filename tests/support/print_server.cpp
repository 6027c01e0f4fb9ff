/*
 * Runs a private cupsd for as long as the object lives, and collects what its two queues print.
 * The constructor lays out the folders and configuration, opens the raw queue's socket, starts the
 * server, waits until it answers, and only then adds the queues. CUPS_SERVER in the process's
 * environment leads the command-line tools to this server until the destructor removes it. PDF
 * jobs are found by watching a folder against a snapshot taken at the start, raw jobs by accepting
 * a connection on the socket.
 */
#include "support/print_server.h"

#include "base/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace talvo {
namespace {

// Serves both the wait for cupsd to answer and the wait for it to end.
constexpr int startSeconds = 20;

/// A socket on 127.0.0.1 that listens on a port of the system's choosing.
int listening()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, which lets the system choose a free one.
    sockaddr_in here{};
    here.sin_family = AF_INET;
    here.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&here), sizeof here) != 0 ||
        ::listen(listener, 1) != 0)
        throw Error("No socket can listen on 127.0.0.1.");
    return listener;
}

// Asks the socket itself, since its port is known only after binding.
int portOf(int listener)
{
    sockaddr_in here{};
    socklen_t length = sizeof here;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&here), &length);
    return ntohs(here.sin_port);
}

// The probe is closed before the port is answered, because cupsd has to bind that port itself.
int freePort()
{
    const int probe = listening();
    const int port = portOf(probe);
    ::close(probe);
    return port;
}

void write(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) throw Error("Cannot write " + path);
}

QString pdfFolder()
{
    return QDir::home().filePath("PDF");
}

/// The PDFs there, each with the time it was last written.
std::map<QString, QDateTime> pdfsIn(const QString& folder)
{
    std::map<QString, QDateTime> pdfs;
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.pdf"}, QDir::Files))
        pdfs[file.fileName()] = file.lastModified();
    return pdfs;
}

}  // namespace

PrintServer::PrintServer()
{
    const QDir root(folder_.path());
    for (const char* sub : {"etc", "spool", "cache", "state", "log", "tmp"}) root.mkpath(sub);
    // The filters and backends run as the user "lp".
    using enum QFileDevice::Permission;
    // QTemporaryDir makes its folder for the owner alone, so other users must be let through; in
    // "tmp" they must write as well.
    const QFileDevice::Permissions everyone{ReadOwner, WriteOwner, ExeOwner, ReadGroup, ExeGroup, ReadOther, ExeOther};
    QFile::setPermissions(root.path(), everyone);
    QFile::setPermissions(root.filePath("tmp"), everyone | WriteGroup | WriteOther);
    address_ = QString("127.0.0.1:%1").arg(freePort());
    write(root.filePath("etc/cupsd.conf"), QString(R"(Listen %1
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow 127.0.0.1
  </Limit>
</Policy>
)")
                                               .arg(address_));
    write(root.filePath("etc/cups-files.conf"), QString(R"(ServerRoot %1/etc
RequestRoot %1/spool
CacheDir %1/cache
StateDir %1/state
TempDir %1/tmp
AccessLog %1/log/access_log
ErrorLog %1/log/error_log
PageLog %1/log/page_log
)")
                                                    .arg(root.path()));

    // The raw queue's printer: a socket of ours, as a dot-matrix printer on the network has.
    rawListener_ = listening();

    // Set before the tools start, as child processes inherit the environment of that moment.
    qputenv("CUPS_SERVER", address_.toLatin1());
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so server_ remains the daemon's own process, which
    // can be watched and ended.
    server_.start("cupsd", {"-f", "-c", root.filePath("etc/cupsd.conf"), "-s", root.filePath("etc/cups-files.conf")});
    if (!server_.waitForStarted()) throw Error("cupsd cannot be started: " + server_.errorString());
    // Up to 200 tries with 100 ms between them, so about 20 seconds or longer. A server that has
    // ended stops the wait at once, with its output in the error.
    for (int tries = 0; tries < startSeconds * 10; ++tries) {
        QProcess status;
        status.start("lpstat", {"-r"});
        status.waitForFinished();
        if (status.readAllStandardOutput().contains("is running")) break;
        if (server_.state() != QProcess::Running) throw Error("cupsd ended: " + server_.readAll());
        QThread::msleep(100);
    }
    run("lpadmin", {"-p", pdfQueue, "-E", "-v", "cups-pdf:/", "-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"});
    run("lpadmin", {"-p", rawQueue, "-E", "-v", QString("socket://127.0.0.1:%1").arg(portOf(rawListener_))});
    // Taken last, so that nextPdf can tell files of earlier runs from those of this server.
    pdfsBefore_ = pdfsIn(pdfFolder());
}

PrintServer::~PrintServer()
{
    // Asks cupsd to end first, and kills it only if it is still there after 20 seconds.
    server_.terminate();
    if (!server_.waitForFinished(startSeconds * 1000)) server_.kill();
    ::close(rawListener_);
    qunsetenv("CUPS_SERVER");
}

// Throws with the command's output and errors together when it fails or does not finish in
// QProcess's default time.
void PrintServer::run(const QString& program, const QStringList& arguments)
{
    QProcess command;
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.start(program, arguments);
    if (!command.waitForFinished() || command.exitCode() != 0)
        throw Error(program + " failed: " + QString::fromLocal8Bit(command.readAll()));
}

// Looks every 100 ms, so 60 seconds are 600 looks. The snapshot is not updated here: a file that
// the caller leaves in place would be answered again by the next call.
QString PrintServer::nextPdf(int seconds)
{
    for (int tries = 0; tries < seconds * 10; QThread::msleep(100), ++tries) {
        for (const auto& [name, written] : pdfsIn(pdfFolder())) {
            // A job of another run may have left a file of the name that this one's job is given, which cups-pdf
            // then writes over.
            if (const auto before = pdfsBefore_.find(name); before != pdfsBefore_.end() && before->second == written)
                continue;
            const QString path = QDir(pdfFolder()).filePath(name);
            // cups-pdf writes the file in place; it is whole once its end is there.
            QFile file(path);
            // A file still being written is passed over and read afresh at the next look. Trimming
            // allows for a line end after the marker.
            if (!file.open(QIODevice::ReadOnly) || !file.readAll().trimmed().endsWith("%%EOF")) continue;
            return path;
        }
    }
    return {};
}

// The time limit covers the wait for a connection; after that the job is read until the sender
// closes.
QByteArray PrintServer::nextRawJob(int seconds)
{
    pollfd waiting{rawListener_, POLLIN, 0};
    // Anything but 1 means that time ran out or poll failed, and both give an empty job.
    if (::poll(&waiting, 1, seconds * 1000) != 1) return {};
    const int connection = ::accept(rawListener_, nullptr, nullptr);
    QByteArray job;
    char buffer[4096];
    for (ssize_t got; (got = ::read(connection, buffer, sizeof buffer)) > 0;) job.append(buffer, got);
    ::close(connection);
    return job;
}

}  // namespace talvo
