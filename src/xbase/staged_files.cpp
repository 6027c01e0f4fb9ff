// Files written whole under names of the program's own and renamed into place.
#include "xbase/file.h"
#include "xbase/file_calls.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {

using namespace file_calls;

QString stagingName(const QString& name)
{
    // Short, whatever the length of the name, and no name that the books or a commit of theirs give a file.
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return ".talvo-stage-" + QString::fromLatin1(digest);
}

namespace {

/// Removes the plain file at `path` in `folder` unless a write at work holds a lock on it, and removes it while
/// holding one. A link, or anything else that is not a plain file, is no write's at all.
void removeIfAbandoned(int folder, const QString& path)
{
    const QByteArray name = QFile::encodeName(path.section('/', -1));
    struct stat status {};
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(status.st_mode)) return;
    if (!S_ISREG(status.st_mode)) {
        Disk::current().removeAt(folder, path);
        return;
    }
    const int descriptor = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat opened {};
    if (setLock(descriptor, 0, 0, Lock::Shared) == 0 && ::fstat(descriptor, &opened) == 0 &&
        ::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && opened.st_dev == status.st_dev &&
        opened.st_ino == status.st_ino)
        Disk::current().removeAt(folder, path);
    ::close(descriptor);
}

}  // namespace

StagedFiles::~StagedFiles()
{
    for (const Staged& staged : staged_) {
        if (folder_.identityOf(staged.name) == staged.held.identity())
            ::unlinkat(folder_.descriptor(), QFile::encodeName(staged.name).constData(), 0);
    }
}

File StagedFiles::create(const QString& name)
{
    const QString shown = folder_.filePath(name);
    const QString stem = stagingName(name);
    // A second file for one name takes the place of the first, which would otherwise be put in place after it.
    for (auto earlier = staged_.begin(); earlier != staged_.end();) {
        if (earlier->target != name) {
            ++earlier;
            continue;
        }
        if (folder_.identityOf(earlier->name) == earlier->held.identity())
            ::unlinkat(folder_.descriptor(), QFile::encodeName(earlier->name).constData(), 0);
        earlier = staged_.erase(earlier);
    }
    {
        // What writes of the name that were cut off left, and links laid to catch the bytes.
        const int listed = ::openat(folder_.descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
        if (!entries) {
            if (listed >= 0) ::close(listed);
            failByErrno(shown);
        }
        QStringList found;
        while (const dirent* entry = ::readdir(entries)) {
            const QString other = QFile::decodeName(entry->d_name);
            if (other.startsWith(stem)) found << other;
        }
        ::closedir(entries);
        for (const QString& leftover : found) removeIfAbandoned(folder_.descriptor(), folder_.filePath(leftover));
    }
    for (int attempt = 1;; ++attempt) {
        const QString staged =
            stem + '-' + QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
        File file = folder_.createInPlaceOf(staged, name, shown);
        // Another write may have found it before it was locked, and taken it for a leftover.
        if (file.tryLock(0, 0, Lock::Exclusive) && folder_.identityOf(staged) == file.identity()) {
            staged_.push_back({name, staged, File(shown, ::fcntl(file.descriptor_, F_DUPFD_CLOEXEC, 0))});
            return file;
        }
        if (attempt == 8) fail(TableFault::InUse, shown);
    }
}

void StagedFiles::commit()
{
    while (!staged_.empty()) {
        const Staged& last = staged_.back();
        if (folder_.identityOf(last.name) != last.held.identity())
            throw TableError(TableFault::InputOutput,
                             QString("File '%1' could not be written: what was written for it was taken away before "
                                     "it was put in place.")
                                 .arg(folder_.filePath(last.target)));
        folder_.rename(last.name, last.target);
        staged_.pop_back();
    }
    folder_.sync();
}

void replaceWhole(const HeldFolder& folder, const QString& name, std::string_view bytes)
{
    StagedFiles staged(folder);
    // A plain file in its place lends it its group and rights (`giveSharedRights`); a link there lends none.
    File file = staged.create(name);
    file.write(0, bytes);
    file.sync();
    staged.commit();
}

void replaceWhole(const QString& path, std::string_view bytes)
{
    const QFileInfo file(path);
    replaceWhole(HeldFolder::reached(file.absolutePath()), file.fileName(), bytes);
}

}  // namespace talvo
