#include "base/replacing_file.h"

#include "base/file_rights.h"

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
    file_.close();
    if (!staged_.isEmpty()) ::unlink(QFile::encodeName(staged_).constData());
}

bool ReplacingFile::failed(const QString& why)
{
    error_ = why;
    file_.close();
    if (!staged_.isEmpty()) ::unlink(QFile::encodeName(staged_).constData());
    staged_.clear();
    return false;
}

bool ReplacingFile::open()
{
    const QFileInfo target(path_);
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Short whatever the length of the name, and hidden from a listing of the folder.
        const QString staged = target.dir().filePath(
            ".talvo-new-" + QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0'));
        // A new name, where nothing may lie, not even a link.
        const int descriptor =
            ::open(QFile::encodeName(staged).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno == EEXIST) continue;
        if (descriptor < 0) return failed(systemError());
        staged_ = staged;
        // A plain file in its place lends it its group and rights; a link there lends none.
        const int folder =
            ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const std::optional<QString> refusal =
            folder < 0 ? std::nullopt : giveSharedRights(folder, target.fileName(), descriptor, Made::File, path_);
        if (folder >= 0) ::close(folder);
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
    return failed(QString::fromLocal8Bit(std::strerror(EEXIST)));
}

bool ReplacingFile::commit()
{
    if (staged_.isEmpty() || !file_.isOpen()) return failed(errorString());
    if (!file_.flush()) return failed(file_.errorString());
    if (::fsync(file_.handle()) != 0) return failed(systemError());
    file_.close();
    // A rename replaces the entry at the name itself, whatever it is, and never what a link there leads to.
    if (::rename(QFile::encodeName(staged_).constData(), QFile::encodeName(path_).constData()) != 0)
        return failed(systemError());
    staged_.clear();
    return true;
}

}  // namespace talvo
