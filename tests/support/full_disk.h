// A disk that has no room for one file, for as long as the object lives.
#pragma once

#include "xbase/files/file.h"

#include <cerrno>

namespace talvo {

class FullDisk : public Disk {
public:
    explicit FullDisk(QString fileName) : fileName_(std::move(fileName)) { use(this); }
    FullDisk(const FullDisk&) = delete;
    ~FullDisk() override { use(nullptr); }

    /// Only the first write fails, so that what was begun can be undone.
    qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes) override
    {
        if (hasFailed_ || !path.endsWith('/' + fileName_, Qt::CaseInsensitive))
            return Disk::write(path, descriptor, offset, bytes);
        hasFailed_ = true;
        errno = ENOSPC;
        return -1;
    }

private:
    QString fileName_;
    bool hasFailed_ = false;
};

}  // namespace talvo
