// Files written whole under names of the program's own and renamed into place.
#include "xbase/files/file.h"
#include "xbase/files/file_calls.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {

using namespace file_calls;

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
    // What writes of the name that were cut off left, and links laid to catch the bytes.
    const auto remove = [this](const QString& leftover) {
        Disk::current().removeAt(folder_.descriptor(), folder_.filePath(leftover));
    };
    if (!clearAbandonedStaging(folder_.descriptor(), name, remove)) failByErrno(shown);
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
