/*
 * Lays 512-byte pages changed in memory over a file, so that a read gives the changed page where
 * there is one and the disk's bytes elsewhere. A page is taken from the cache or the disk at its
 * first change and waits until `writeOut` puts it down and `settle`, which must come after, drops
 * it. Nested transactions keep copies of the pages they change, which `undo` puts back and `keep`
 * passes outward.
 */
#include "xbase/files/paged_file.h"

#include <algorithm>
#include <cstring>

namespace talvo {
namespace {

// 8 MiB of pages; `page` empties the whole cache once it is reached.
constexpr size_t mostCachedPages = 16'384;
constexpr Offset longestRun = 1 << 20;

Offset pageStart(Offset offset)
{
    return offset - offset % PagedFile::pageSize;
}

}  // namespace

// Each member is made from the one before it, so their order in the class matters.
PagedFile::PagedFile(File file) : file_(std::move(file)), version_(file_.version()), size_(version_.size) {}

void PagedFile::learnSizeAgain()
{
    // With pages waiting, `size_` may count bytes that the disk does not hold yet.
    if (isChanged()) return;
    cached_.clear();
    ++changeCount_;
    version_ = file_.freshVersion();
    size_ = version_.size;
}

bool PagedFile::isIntact() const
{
    const File::Version now = file_.versionAtPath();
    return now.inode == version_.inode && now.size == version_.size;
}

void PagedFile::read(Offset offset, std::span<char> into) const
{
    if (written_.empty()) return file_.read(offset, into);

    const Offset end = offset + std::ssize(into);
    Offset filled = offset;
    // Reading 600 bytes at 500 with only page 512 written takes 12 bytes from the file, 512 from
    // memory and, after the loop, 76 from the file.
    for (Offset start = pageStart(offset); start < end; start += pageSize) {
        const auto found = written_.find(start);
        if (found == written_.end()) continue;
        const Offset from = std::max(start, offset);
        file_.read(filled, into.subspan(filled - offset, from - filled));
        filled = std::min(start + pageSize, end);
        std::memcpy(into.data() + (from - offset), found->second.bytes.data() + (from - start), filled - from);
    }
    file_.read(filled, into.subspan(filled - offset));
}

const char* PagedFile::page(Offset offset)
{
    // `offset` must be the start of a page, since it is the key in both maps.
    if (const auto found = written_.find(offset); found != written_.end()) return found->second.bytes.data();
    if (const auto found = cached_.find(offset); found != cached_.end()) return found->second.data();
    if (cached_.size() >= mostCachedPages) cached_.clear();
    Page bytes;
    file_.read(offset, bytes);
    return cached_.emplace(offset, bytes).first->second.data();
}

void PagedFile::write(Offset offset, std::string_view bytes)
{
    while (!bytes.empty()) {
        const Offset start = pageStart(offset);
        // 20 bytes at 500 are split into 12 for page 0 and 8 for page 512.
        const Offset length = std::min<Offset>(std::ssize(bytes), start + pageSize - offset);
        std::memcpy(writable(start).bytes.data() + (offset - start), bytes.data(), length);
        offset += length;
        bytes.remove_prefix(length);
    }
    size_ = std::max(size_, offset);
}

char* PagedFile::changePage(Offset offset)
{
    char* bytes = writable(offset).bytes.data();
    size_ = std::max(size_, offset + pageSize);
    return bytes;
}

void PagedFile::shrink(Offset size)
{
    // Written pages past the new end stay in memory, but `runs` skips them; the file itself is cut
    // in `settle`.
    size_ = std::min(size_, size);
    ++changeCount_;
}

PagedFile::Written& PagedFile::writable(Offset offset)
{
    ++changeCount_;
    auto found = written_.find(offset);
    const bool isNew = found == written_.end();
    if (isNew) {
        Written fresh{};
        // The page leaves the cache, so that no stale copy outlives the change. One past the end
        // on disk starts as zeros.
        if (const auto cached = cached_.extract(offset))
            fresh.bytes = cached.mapped();
        else if (offset < sizeOnDisk())
            file_.read(offset, fresh.bytes);
        found = written_.emplace(offset, fresh).first;
    }
    Written& page = found->second;
    // Only the first change at a depth saves the page; the copy keeps its old depth, which `undo`
    // restores with the bytes.
    if (!savepoints_.empty() && page.depth < savepoints_.back().depth) {
        savepoints_.back().before.emplace_back(offset, isNew ? nullptr : std::make_unique<Written>(page));
        page.depth = savepoints_.back().depth;
    }
    return page;
}

void PagedFile::enter(int depth)
{
    // The outermost transaction needs no savepoint: its state before is the disk's.
    if (depth > 1 && (savepoints_.empty() || savepoints_.back().depth < depth)) savepoints_.push_back({depth, size_});
}

void PagedFile::keep(int depth)
{
    if (savepoints_.empty() || savepoints_.back().depth != depth) return;
    Savepoint inner = std::move(savepoints_.back());
    savepoints_.pop_back();

    // Depth 1 needs no copies, since undoing it drops every written page.
    const int outer = depth - 1;
    if (outer > 1 && (savepoints_.empty() || savepoints_.back().depth < outer))
        savepoints_.push_back({outer, inner.size});
    for (auto& [offset, before] : inner.before) {
        written_.at(offset).depth = outer;
        // A copy already of depth `outer` is dropped: the outer savepoint holds an older one, and
        // that is what its undo must restore.
        if (outer > 1 && (!before || before->depth < outer))
            savepoints_.back().before.emplace_back(offset, std::move(before));
    }
}

void PagedFile::undo(int depth)
{
    ++changeCount_;
    if (depth == 1) {
        written_ = decltype(written_)();
        size_ = sizeOnDisk();
        return;
    }
    if (savepoints_.empty() || savepoints_.back().depth != depth) return;
    for (const auto& [offset, before] : savepoints_.back().before) {
        if (before)
            written_.at(offset) = *before;
        else
            written_.erase(offset);
    }
    size_ = savepoints_.back().size;
    savepoints_.pop_back();
}

std::vector<PagedFile::Run> PagedFile::runs() const
{
    std::vector<Offset> starts;
    starts.reserve(written_.size());
    for (const auto& [start, page] : written_) {
        if (start < size_) starts.push_back(start);
    }
    std::ranges::sort(starts);

    std::vector<Run> runs;
    for (const Offset start : starts) {
        // Pages at 0, 512 and 2048 give two runs, at 0 and at 2048.
        if (runs.empty() || runs.back().offset + runs.back().length != start || runs.back().length >= longestRun)
            runs.push_back({start, 0});
        // The last page is cut at the end of the data: with a size of 1000, pages 0 and 512 make a
        // run of 1000 bytes.
        runs.back().length += std::min<Offset>(pageSize, size_ - start);
    }
    return runs;
}

void PagedFile::writeOut()
{
    std::string bytes;
    for (const Run& run : runs()) {
        bytes.resize(run.length);
        read(run.offset, bytes);
        file_.write(run.offset, bytes);
    }
}

void PagedFile::settle() noexcept
{
    written_ = decltype(written_)();
    try {
        if (size_ < sizeOnDisk()) {
            cached_.clear();
            file_.truncate(size_);
        }
        // Without this, `isCurrent` would take the program's own writing for someone else's.
        version_ = file_.version();
    } catch (const TableError&) {
        // The headers say where the data end, so a tail left behind does no harm. The file is opened anew.
        version_.inode = 0;
    }
}

void PagedFile::flush()
{
    writeOut();
    settle();
}

void PagedFile::writeThrough(Offset offset, std::string_view bytes)
{
    // A page still waiting would hide the new bytes from `read` and later be written over them.
    flush();
    const Offset end = offset + std::ssize(bytes);
    for (Offset start = pageStart(offset); start < end; start += pageSize) cached_.erase(start);
    ++changeCount_;
    file_.write(offset, bytes);
    size_ = std::max(size_, end);
    version_ = file_.version();
}

}  // namespace talvo
