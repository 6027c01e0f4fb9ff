// A file of the books that another desk may be making at its name: what a desk that meets it then waits for.
#include "xbase/files/file.h"
#include "xbase/files/file_calls.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace talvo {
namespace file_calls {

void keepStagedMarkAlone(int descriptor)
{
    struct flock rest {};
    rest.l_type = F_UNLCK;
    rest.l_start = 1;
    ::fcntl(descriptor, F_OFD_SETLK, &rest);
}

bool MakingWait::mayBeUnderWay(const QString& path) const
{
    using namespace std::chrono;
    if (steady_clock::now() > until_) return false;
    struct statx status {};
    // Its maker may always write a file of his own, so only another user's can refuse this one in its making.
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW,
                STATX_BTIME | STATX_CTIME | STATX_UID, &status) != 0 ||
        status.stx_uid == ::geteuid())
        return false;
    const statx_timestamp made = (status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_ctime;
    const auto age = system_clock::now() - system_clock::time_point(seconds(made.tv_sec) + nanoseconds(made.tv_nsec));
    // A file server's clock may be a little ahead of this one.
    if (age > moment || age < -moment) return false;
    std::this_thread::sleep_for(milliseconds(5));
    return true;
}

int createdOnceMade(const QString& path)
{
    const MakingWait making;
    for (;;) {
        const int found = Disk::current().create(path);
        const int cause = errno;
        if (found >= 0 || (cause != EACCES && cause != EPERM) || !making.mayBeUnderWay(path)) {
            errno = cause;
            return found;
        }
    }
}

}  // namespace file_calls

using namespace file_calls;

std::optional<File> File::openPlainOnceMade(const QString& path, const QString& role)
{
    const MakingWait making;
    for (;;) {
        try {
            std::optional<File> found = openPlain(path, role);
            if (!found || found->isWritable() || !making.mayBeUnderWay(path)) return found;
        } catch (const TableError& refused) {
            if (refused.fault() != TableFault::InputOutput || !making.mayBeUnderWay(path)) throw;
        }
    }
}

}  // namespace talvo
