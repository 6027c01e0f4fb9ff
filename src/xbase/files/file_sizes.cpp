// What a file holds and how long it is, where a client of a file server may answer from what it cached.
#include "xbase/files/file.h"

#include "base/machine.h"
#include "xbase/files/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvo {
namespace file_calls {

/// A client of a file server may give the size it has cached, which another workstation has since made larger,
/// while a read gives what the server holds: there the size is where reading ends. Each read asks the server, so a
/// local disk, whose size is always true, is not asked.
void learnSizeByReading(int descriptor, struct stat& status)
{
    if (!mayBeServedFromCache(descriptor)) return;
    char bytes[4096];
    for (qint64 done; (done = ::pread(descriptor, bytes, sizeof bytes, status.st_size)) != 0;) {
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return;
        status.st_size += done;
    }
}

std::pair<Offset, Offset> heldFrom(const QString& path, int descriptor, Offset from, Offset end)
{
    if (from >= end) return {end, end};
    const Offset data = Disk::current().seek(path, descriptor, from, SEEK_DATA);
    if (data < 0 && errno == ENXIO) {
        // None past `from`: but a client of a file server may say so past the size it has cached, where the server
        // holds more.
        struct stat status {};
        if (::fstat(descriptor, &status) != 0) return {from, end};
        const Offset cached = status.st_size;
        learnSizeByReading(descriptor, status);
        if (status.st_size == cached) return {end, end};
    }
    // A file system that knows nothing of holes.
    if (data < 0) return {from, end};
    if (data >= end) return {end, end};
    const Offset hole = Disk::current().seek(path, descriptor, data, SEEK_HOLE);
    // A hole laid at the very byte since is taken for bytes held, as where nothing could be told.
    return {data, hole <= data ? end : std::min(hole, end)};
}

}  // namespace file_calls

File::Version File::freshVersion() const
{
    if (talvo::mayBeServedFromCache(descriptor_)) dropCachedPages();
    return version();
}

void File::dropCachedPages() const
{
    ::posix_fadvise(descriptor_, 0, 0, POSIX_FADV_DONTNEED);
}

bool File::mayBeServedFromCache() const
{
    return talvo::mayBeServedFromCache(descriptor_);
}

bool File::clientMayAnswerFromCache() const
{
    return talvo::clientMayAnswerFromCache(descriptor_);
}

}  // namespace talvo
