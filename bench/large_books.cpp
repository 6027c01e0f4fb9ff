/*
 * Makes large data directories once, keeps them on disk and hands out their paths, or a copy that
 * may be changed. Requests go through madeOnce, which takes a lock, returns the kept path if it
 * exists, and otherwise has a forked child fill a temporary folder that is then renamed into
 * place. Existence is the only test of a finished result, so nothing partial may ever stand under
 * the final name.
 */
#include "bench/large_books.h"

#include "base/error.h"
#include "xbase/files/file.h"
#include "xbase/tables/directory.h"

#include <QDir>
#include <QLockFile>

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace talvo {
namespace {

QDir keptFolder()
{
    const QDir folder(qEnvironmentVariable("TALVO_BENCH_BOOKS", TALVO_BENCH_BOOKS));
    folder.mkpath(".");
    return folder;
}

bool succeedsInChild(const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        try {
            work();
        } catch (const std::exception& failure) {
            std::fprintf(stderr, "%s\n", failure.what());
            _exit(1);
        }
        // Leaving by _exit keeps the child from running the exit handlers and flushing the output
        // buffers that it inherited from the parent.
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && status == 0;
}

}  // namespace

QDate largeBooksToday()
{
    return {2021, 7, 15};
}

QString madeOnce(const QString& name, const std::function<void(const QString& path)>& make)
{
    const QString path = keptFolder().absoluteFilePath(name);
    QLockFile making(path + ".lock");
    // With zero, a lock never counts as stale for its age; by default another process could break
    // it after 30 seconds, while the books are still being made.
    making.setStaleLockTime(0);
    making.lock();
    // Checked under the lock, so a process that waited finds what the other one made.
    if (QFileInfo::exists(path)) return path;

    std::fprintf(stderr, "Making %s\n", qPrintable(path));
    const QTemporaryDir unfinished(path + ".unfinished");
    if (!succeedsInChild([&] { make(unfinished.filePath(name)); }) || !QDir().rename(unfinished.filePath(name), path))
        throw Error(path + " could not be made.");
    return path;
}

QString largeBooks(const LargeSizes& sizes)
{
    QString name = "books";
    // All the sizes go into the name, so different sizes never share a folder.
    for (const int size :
         {sizes.units, sizes.owners, sizes.interests, sizes.vendors, sizes.months, sizes.postings, sizes.employees})
        name += QString("-%1").arg(size);
    return madeOnce(name, [&sizes](const QString& path) {
        skipDiskSyncs();
        makeLargeBooks(path, largeBooksToday(), sizes);
    });
}

LargeBooksCopy::LargeBooksCopy(const LargeSizes& sizes) : folder_(keptFolder().absoluteFilePath("copy"))
{
    for (const QFileInfo& file : QDir(largeBooks(sizes)).entryInfoList(QDir::Files)) {
        if (!QFile::copy(file.filePath(), folder_.filePath(file.fileName())))
            throw Error(file.filePath() + " could not be copied.");
        // Or else the benchmark's first commit would wait for all of the copy to reach the disk.
        File::open(folder_.filePath(file.fileName())).sync();
    }
}

}  // namespace talvo
