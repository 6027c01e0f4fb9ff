// A disk that counts what is read of the books' lock files, which are their journals too.
#pragma once

#include "xbase/files/file.h"

#include <atomic>

namespace talvo {

class JournalReads : public Disk {
public:
    JournalReads() { use(this); }
    JournalReads(const JournalReads&) = delete;
    ~JournalReads() override { use(nullptr); }

    qint64 read(const QString& path, int descriptor, Offset offset, std::span<char> into) override
    {
        const qint64 done = Disk::read(path, descriptor, offset, into);
        if (done > 0 && path.endsWith("/TALVO.LCK")) bytes += done;
        return done;
    }

    /// Of every lock file, since the disk was made.
    std::atomic<qint64> bytes = 0;
};

}  // namespace talvo
