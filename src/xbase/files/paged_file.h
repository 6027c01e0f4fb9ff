// A file as the open transaction sees it: what is on disk, under the pages that were written since and wait in memory.
#pragma once

#include "xbase/files/file.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace talvo {

class PagedFile {
public:
    static constexpr int pageSize = 512;
    using Page = std::array<char, pageSize>;

    /// Neighbouring pages that were written.
    struct Run {
        Offset offset;
        Offset length;
    };

    explicit PagedFile(File file);

    const QString& path() const { return file_.path(); }
    const File& file() const { return file_; }
    Offset size() const { return size_; }
    Offset sizeOnDisk() const { return version_.size; }
    /// Reads the size again past what the client of a file server may have cached; a file with nothing written only.
    void learnSizeAgain();
    /// False when the file was written or replaced by someone else since it was opened.
    bool isCurrent() const { return file_.versionAtPath() == version_; }
    /// A weaker promise, which a change of the file's owner or rights does not break.
    bool isIntact() const;
    /// Grows whenever what `read` would give changes.
    quint64 changeCount() const { return changeCount_; }

    void read(Offset offset, std::span<char> into) const;
    /// The page that starts at `offset`, kept for the next time. Valid until the next call on this file.
    const char* page(Offset offset);

    void write(Offset offset, std::string_view bytes);
    /// Like `page`, to be written on.
    char* changePage(Offset offset);
    void shrink(Offset size);

    /// Later writes belong to a transaction nested `depth` deep, the outermost being 1.
    void enter(int depth);
    /// Hands the writes of `depth` to the transaction around it.
    void keep(int depth);
    void undo(int depth);

    bool isChanged() const { return !written_.empty(); }
    std::vector<Run> runs() const;
    /// Throws in words where the file cannot be written, before anything is.
    void makeWritable() { file_.makeWritable(); }
    /// Puts the written pages into the file, without making it shorter.
    void writeOut();
    void sync() { file_.sync(); }
    /// Takes what `writeOut` wrote as the file's own from now on.
    void settle() noexcept;
    /// Both, for a new file that needs no journal.
    void flush();
    /// Likewise: flushes, then writes `bytes` straight to the file, which is much faster for a large part of it.
    void writeThrough(Offset offset, std::string_view bytes);

private:
    struct Written {
        Page bytes;
        int depth = 0;  // The deepest savepoint that can restore it.
    };
    struct Savepoint {
        int depth;
        Offset size;
        std::vector<std::pair<Offset, std::unique_ptr<Written>>> before;  // Null for a page not written before.
    };

    Written& writable(Offset offset);

    File file_;
    File::Version version_;
    Offset size_;
    quint64 changeCount_ = 0;
    std::unordered_map<Offset, Written> written_;
    std::unordered_map<Offset, Page> cached_;
    std::vector<Savepoint> savepoints_;
};

}  // namespace talvo
