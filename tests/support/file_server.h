// A GlusterFS volume served on this computer and mounted as workstations mount it, each mount a client of its own:
// the server, its one brick, its state and the mounts all lie in the test's folder. Whatever becomes of the test,
// crashed or killed, a guard of its own unmounts them and ends the server's processes, by the ids that they wrote down.
#pragma once

#include "base/machine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo {

class FileServer {
public:
    /// The client's caches that a volume keeps on for every mount unless they are turned off.
    static inline const QStringList volumeCaches{
        "performance.stat-prefetch", "performance.write-behind", "performance.quick-read",   "performance.open-behind",
        "performance.io-cache",      "performance.read-ahead",   "performance.readdir-ahead"};
    /// The mount's own caches off.
    static inline const QStringList uncachedMount{"--direct-io-mode=enable", "--attribute-timeout=0",
                                                  "--entry-timeout=0", "--negative-timeout=0"};

    /// Serves a volume from `folder`, which must be empty; `whyNot` tells what kept it from starting.
    explicit FileServer(const QString& folder) : folder_(folder), volume_(QString("talvo%1").arg(::getpid()))
    {
        whyNot_ = start();
    }

    FileServer(const FileServer&) = delete;
    ~FileServer()
    {
        // The guard does the rest, now that nothing else holds its pipe open.
        if (guard_ >= 0) ::close(guard_);
        int status = 0;
        if (guardian_ > 0) ::waitpid(guardian_, &status, 0);
    }

    const std::optional<std::string>& whyNot() const { return whyNot_; }

    /// Sets an option of the volume, as `gluster volume set` takes it; false with `said` where it is refused.
    bool set(const QString& option, const QString& value) { return ask({"volume", "set", volume_, option, value}); }

    /// Sets every option of the volume back to its default, which turns the client's caches on.
    bool reset() { return ask({"volume", "reset", volume_}); }

    enum class Point { Absolute, Relative };

    /// Mounts the volume at `name` in the test's folder with these options of the client, and answers its path. A
    /// client started by hand may be given the mount point relative to the folder it starts in.
    std::optional<QString> mount(const QString& name, const QStringList& options = {}, Point point = Point::Absolute)
    {
        return mountAs(name, name, options, point);
    }

    /// Unmounts `name` lazily, as `umount -l` leaves a mount to those that have its files open, and mounts the volume
    /// there again with `options`, by a client of its own.
    std::optional<QString> mountAgain(const QString& name, const QStringList& options = {})
    {
        if (!run(QStandardPaths::findExecutable("umount", {"/usr/bin", "/bin"}), {"-l", path("mounts/" + name)}))
            return std::nullopt;
        return mountAs(name, name + "-again", options, Point::Absolute);
    }

    /// Ends the client of the mount `name`, as a crash of its workstation's client would: the mount stays, and
    /// answers that it is not connected.
    void killClient(const QString& name) const
    {
        QFile file(path("run/client-" + name + ".pid"));
        if (file.open(QIODevice::ReadOnly)) ::kill(file.readAll().trimmed().toInt(), SIGKILL);
    }

    /// What the server's programs said of the last refusal.
    const std::string& said() const { return said_; }
    /// Where the test's desks are to let go of the guard, which would otherwise wait for them too.
    void forgetInChild() const
    {
        if (guard_ >= 0) ::close(guard_);
    }

private:
    /// The server takes no brick at 127.0.0.1, so it answers at another address of this computer's own, one for
    /// each test's process, so that several can serve at once on the same ports.
    const QString address = QString("127.0.%1.%2").arg(2 + ::getpid() / 250 % 250).arg(2 + ::getpid() % 250);

    QString path(const QString& name) const { return folder_ + '/' + name; }

    /// The client's files are named by `client`, so that the guard ends every client that ever served `name`.
    std::optional<QString> mountAs(const QString& name, const QString& client, const QStringList& options, Point point)
    {
        const QString at = path("mounts/" + name);
        QDir().mkpath(at);
        if (!run(programs_[2],
                 QStringList{"--volfile-server=" + address, "--volfile-id=" + volume_,
                             "--pid-file=" + path("run/client-" + client + ".pid"),
                             "--log-file=" + path("logs/client-" + client + ".log")} +
                     options + QStringList{point == Point::Relative ? name : at},
                 path("mounts")))
            return std::nullopt;
        if (networkFileSystemAt(at)) return at;
        said_ = "the client started, but nothing was mounted at " + at.toStdString();
        return std::nullopt;
    }

    void writeText(const QString& name, const QString& text) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
    }

    /// Why the volume could not be served, or nothing.
    std::optional<std::string> start()
    {
        if (::geteuid() != 0) return "the tests do not run as the superuser, whom FUSE mounts need";
        if (::access("/dev/fuse", R_OK | W_OK) != 0) return "this machine has no /dev/fuse";
        const QStringList system{"/usr/sbin", "/sbin", "/usr/bin", "/bin"};
        for (const char* program : {"glusterd", "gluster", "glusterfs"}) {
            programs_ << QStandardPaths::findExecutable(program, system);
            if (programs_.back().isEmpty())
                return std::string(program) + " is not installed (Debian's glusterfs-server and glusterfs-client)";
        }
        for (const char* part : {"state", "run", "logs", "brick", "mounts"}) QDir(folder_).mkpath(part);
        startGuard();
        writeText("glusterd.vol", QString("volume management\n"
                                          "    type mgmt/glusterd\n"
                                          "    option working-directory %1\n"
                                          "    option run-directory %2\n"
                                          "    option glusterd-sockfile %2/glusterd.socket\n"
                                          "    option transport-type socket\n"
                                          "    option transport.socket.listen-port 24007\n"
                                          "    option transport.socket.bind-address %3\n"
                                          "    option ping-timeout 0\n"
                                          "    option event-threads 1\n"
                                          "    option base-port 49400\n"
                                          "    option max-port 49499\n"
                                          "end-volume\n")
                                      .arg(path("state"), path("run"), address));
        if (!run(programs_[0],
                 {"-f", path("glusterd.vol"), "-p", path("run/glusterd.pid"), "-l", path("logs/glusterd.log")}))
            return "the server would not start: " + said_;
        if (!ask({"volume", "create", volume_, address + ':' + path("brick/books"), "force"}) ||
            !ask({"volume", "start", volume_}))
            return "the server would not serve a volume: " + said_;
        return std::nullopt;
    }

    bool ask(const QStringList& arguments)
    {
        return run(programs_[1], QStringList{"--mode=script", "--glusterd-sock=" + path("run/glusterd.socket"),
                                             "--log-file=" + path("logs/cli.log")} +
                                     arguments);
    }

    bool run(const QString& program, const QStringList& arguments, const QString& workingFolder = {})
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
        process.start(program, arguments);
        const bool ended = process.waitForFinished(90'000);
        said_ = process.readAll().trimmed().toStdString();
        if (!ended) {
            process.kill();
            process.waitForFinished();
            said_ = "no answer in 90 seconds";
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    /// A shell apart from the test's process group that waits until every holder of the pipe is gone, then unmounts
    /// lazily, so that nothing waits on a mount whose client has ended, and ends the clients, the brick and the server.
    void startGuard()
    {
        // Of what the server's programs keep where their package put it, the brick's socket is named in its command
        // line, and the rest by the brick's path or the volume's name.
        writeText("guard.sh",
                  QString("cat >/dev/null\n"
                          "for m in '%1'/mounts/*; do umount -l \"$m\" 2>/dev/null; done\n"
                          "sockets=$(for p in '%2'/vols/*/*.pid; do\n"
                          "  [ -f \"$p\" ] && tr '\\0' '\\n' </proc/$(cat \"$p\")/cmdline | grep -A1 '^-S$' | tail -1\n"
                          "done 2>/dev/null)\n"
                          "for signal in TERM KILL; do\n"
                          "  for p in '%2'/client-*.pid '%2'/vols/*/*.pid '%2'/glusterd.pid; do\n"
                          "    [ -f \"$p\" ] && id=$(cat \"$p\") && grep -qs gluster /proc/$id/comm &&\n"
                          "      kill -$signal $id 2>/dev/null\n"
                          "  done\n"
                          "  sleep 1\n"
                          "done\n"
                          "for m in '%1'/mounts/*; do umount -l \"$m\" 2>/dev/null; done\n"
                          "for s in $sockets; do case $s in /var/run/gluster/*.socket) rm -f \"$s\";; esac; done\n"
                          "rm -f /var/log/glusterfs/bricks/'%3'-brick-books.log\n"
                          "rmdir /var/log/glusterfs/gfproxy/'%4' /var/log/glusterfs/snaps/'%4' 2>/dev/null\n"
                          "rm -rf '%1'/state '%1'/brick '%1'/run\n")
                      .arg(folder_, path("run"), QString(folder_).replace('/', '-').mid(1), volume_));
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) return;
        const QByteArray shell = QFile::encodeName(QStandardPaths::findExecutable("sh"));
        const QByteArray file = QFile::encodeName(path("guard.sh"));
        guardian_ = ::fork();
        if (guardian_ == 0) {
            ::setsid();
            ::dup2(pipe[0], 0);
            ::execl(shell.constData(), "sh", file.constData(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipe[0]);
        guard_ = pipe[1];
    }

    QString folder_;
    QString volume_;
    QStringList programs_;
    std::optional<std::string> whyNot_;
    std::string said_;
    int guard_ = -1;
    pid_t guardian_ = -1;
};

}  // namespace talvo
