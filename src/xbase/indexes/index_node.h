// The nodes of a CDX file, 512 bytes each. A leaf packs its keys; a branch holds the last entry of each child.
// Whatever is read from one is checked, and nonsense is thrown as a damaged index.
#pragma once

#include "xbase/bytes.h"
#include "xbase/files/paged_file.h"

namespace talvo {

using NodePage = PagedFile::Page;
inline constexpr Offset noNode = 0xFFFF'FFFF;

/// What all nodes of one tag have in common.
struct KeyShape {
    int length;
    char filler;
    QString path;  ///< Of the file, for errors.

    [[noreturn]] void damaged() const { fail(TableFault::IndexDamaged, path); }
};

/// Entries sort by key and then by record number, so that no two are equal.
struct IndexEntry {
    std::string key;
    quint32 recno = 0;
    Offset child = 0;  ///< In a branch.
};

/// A place in the order of entries, between two of them or on one.
struct IndexPlace {
    static constexpr quint32 afterAll = 0xFFFF'FFFF;

    std::string_view key;  ///< May be only the beginning of one.
    quint32 recno = 0;

    bool isAfter(const char* entryKey, quint32 entryRecno) const
    {
        const int order = key.empty() ? 0 : std::memcmp(key.data(), entryKey, key.size());
        return order > 0 || (order == 0 && recno > entryRecno);
    }
};

enum class Side { Left, Right };

bool isLeaf(const char* node);
int entryCount(const char* node);
Offset sibling(const char* node, Side side);
void setSibling(char* node, Side side, Offset offset);
void setRoot(char* node, bool isRoot);

class Branch {
public:
    Branch(const char* node, const KeyShape& shape);

    int count() const { return count_; }
    Offset child(int index) const;
    /// The first child that reaches to `place`, or else the last one.
    int childFor(const IndexPlace& place) const;

    static int capacity(const KeyShape& shape);
    static void setEntry(char* node, int index, const IndexEntry& entry);

private:
    const char* node_;
    int keyLength_;
    int count_;
};

/// Reads a leaf's entries from left to right, since each key builds on the one before it.
class LeafReader {
public:
    LeafReader(const char* node, const KeyShape& shape);

    bool atEnd() const { return index_ >= count_; }
    bool atLast() const { return index_ == count_ - 1; }
    int index() const { return index_; }
    std::string_view key() const { return {key_, static_cast<size_t>(shape_.length)}; }
    quint32 recno() const { return recno_; }
    void next();
    /// Moves on to the first entry that is not before `place`.
    void skipTo(const IndexPlace& place);

private:
    friend class LeafWriter;
    void decode();
    void unpack();

    const char* node_;
    const KeyShape& shape_;
    int count_, entrySize_, recnoBits_, sharedBits_, fillerBits_;
    int index_ = 0;
    int textEnd_ = PagedFile::pageSize;  // This entry's own bytes end here...
    int textStart_ = 0;                  // ...and start here.
    int shared_ = 0;
    quint32 recno_ = 0;
    char key_[256];
    char keyBefore_[256];  // Only `skipTo` keeps it.
};

/// Fills a leaf with entries in their order.
class LeafWriter {
public:
    LeafWriter(const KeyShape& shape, quint32 highestRecno);
    /// Starts as the leaf of `reader`, up to the entry where its `skipTo` stopped.
    explicit LeafWriter(const LeafReader& reader);

    /// False when there is no room for it.
    bool add(std::string_view key, quint32 recno);
    /// Adds the entry that `reader` is on and all after it.
    bool addRest(const LeafReader& reader);
    int count() const { return count_; }
    const NodePage& page();

private:
    const KeyShape& shape_;
    NodePage page_{};
    int entrySize_, recnoBits_, sharedBits_, fillerBits_;
    int count_ = 0;
    int textEnd_ = PagedFile::pageSize;
    char lastKey_[256];
    int lastLength_ = 0;  // Without filler.
};

std::vector<IndexEntry> entriesOf(const char* node, const KeyShape& shape);
/// A node without siblings; nothing when the entries do not fit in one.
std::optional<NodePage> nodeOf(std::span<const IndexEntry> entries, bool leaf, const KeyShape& shape);

}  // namespace talvo
