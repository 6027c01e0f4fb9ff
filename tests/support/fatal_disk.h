// A disk on which the process dies in place of one change of a file, for as long as the object lives.
#pragma once

#include "xbase/files/file.h"

#include <unistd.h>

namespace talvo {

class FatalDisk : public Disk {
public:
    /// The status that the process ends with.
    static constexpr int killed = 9;

    /// Which changes are counted: all, or the renames alone, at which a commit puts its files in place.
    enum class Counted { Changes, Renames };

    explicit FatalDisk(int changesLeft, Counted counted = Counted::Changes)
        : changesLeft_(changesLeft), counted_(counted)
    {
        use(this);
    }
    FatalDisk(const FatalDisk&) = delete;
    ~FatalDisk() override { use(nullptr); }

    qint64 write(const QString& path, int descriptor, Offset offset, std::string_view bytes) override
    {
        return change(), Disk::write(path, descriptor, offset, bytes);
    }
    int truncate(const QString& path, int descriptor, Offset size) override
    {
        return change(), Disk::truncate(path, descriptor, size);
    }
    int rename(const QString& from, const QString& to) override { return renamed(), Disk::rename(from, to); }
    int remove(const QString& path) override { return change(), Disk::remove(path); }
    int renameAt(int folder, const QString& from, const QString& to) override
    {
        return renamed(), Disk::renameAt(folder, from, to);
    }
    int removeAt(int folder, const QString& path) override { return change(), Disk::removeAt(folder, path); }

private:
    void change()
    {
        if (counted_ == Counted::Changes && changesLeft_-- == 0) _exit(killed);
    }
    void renamed()
    {
        if (changesLeft_-- == 0) _exit(killed);
    }

    int changesLeft_;
    Counted counted_;
};

}  // namespace talvo
