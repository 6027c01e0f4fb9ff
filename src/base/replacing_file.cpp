#include "base/replacing_file.h"

#include "base/file_rights.h"
#include "base/staging.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

ReplacingFile::~ReplacingFile()
{
    // Taken away while its lock still holds, so that no other write of the name is busy with it meanwhile.
    if (!staged_.isEmpty()) ::unlink(QFile::encodeName(staged_).constData());
    file_.close();
}

bool ReplacingFile::failed(const QString& why)
{
    error_ = why;
    if (!staged_.isEmpty()) ::unlink(QFile::encodeName(staged_).constData());
    staged_.clear();
    file_.close();
    return false;
}

bool ReplacingFile::open()
{
    const QFileInfo target(path_);
    const QString name = target.fileName();
    const int folder = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return failed(systemError());
    // What writes of the name that were cut off left, and nothing else: the names are the program's own.
    const bool listed = clearAbandonedStaging(
        folder, name, [folder](const QString& entry) { ::unlinkat(folder, QFile::encodeName(entry).constData(), 0); });
    for (int attempt = 0; listed && attempt < 8; ++attempt) {
        const QString staged = stagingName(name) + '-' +
                               QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
        const QByteArray entry = QFile::encodeName(staged);
        // A new name, where nothing may lie, not even a link.
        const int descriptor =
            ::openat(folder, entry.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno == EEXIST) continue;
        if (descriptor < 0) break;
        // Another write may have found it before it was locked, and taken it for a leftover.
        struct stat made {
        }, found{};
        if (!lockStaged(descriptor) || ::fstat(descriptor, &made) != 0 ||
            ::fstatat(folder, entry.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0 || made.st_ino != found.st_ino ||
            made.st_dev != found.st_dev) {
            ::close(descriptor);
            continue;
        }
        staged_ = target.dir().filePath(staged);
        // A plain file in its place lends it its group and rights; a link there lends none.
        const std::optional<QString> refusal = giveSharedRights(folder, name, descriptor, Made::File, path_);
        ::close(folder);
        if (refusal) {
            ::close(descriptor);
            return failed(*refusal);
        }
        if (!file_.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
            ::close(descriptor);
            return failed(file_.errorString());
        }
        return true;
    }
    const QString why = systemError();
    ::close(folder);
    return failed(why);
}

bool ReplacingFile::commit()
{
    if (staged_.isEmpty() || !file_.isOpen()) return failed(errorString());
    if (!file_.flush()) return failed(file_.errorString());
    if (::fsync(file_.handle()) != 0) return failed(systemError());
    // A rename replaces the entry at the name itself, whatever it is, and never what a link there leads to. It comes
    // while the file is open, and so locked, so that no other write takes it for a leftover meanwhile.
    if (::rename(QFile::encodeName(staged_).constData(), QFile::encodeName(path_).constData()) != 0)
        return failed(systemError());
    staged_.clear();
    file_.close();
    return true;
}

}  // namespace talvo
