// The B+ tree of one tag. It remembers nothing of the file, so a transaction can be undone beneath it.
#pragma once

#include "xbase/indexes/index_node.h"

#include <functional>

namespace talvo {

class IndexTree {
public:
    /// Answers whether to go on. It must not use the index file.
    using Visitor = std::function<bool(std::string_view key, quint32 recno)>;

    /// `header` is where the file keeps the place of the root.
    IndexTree(PagedFile& file, Offset header, int keyLength, char filler);

    /// Visits the entries in order, from the first that is not before `from`.
    void walk(const IndexPlace& from, const Visitor& visit) const;
    std::optional<IndexEntry> lastBefore(const IndexPlace& place) const;

    void insert(std::string_view key, quint32 recno);
    void erase(std::string_view key, quint32 recno);

    /// Makes a new tree at the end of the file, of `count` entries that `entryAt` gives in their order.
    void build(size_t count, quint32 highestRecno, const std::function<IndexPlace(size_t)>& entryAt);

private:
    /// The way from the root to a node.
    struct Path {
        static constexpr int deepest = 40;
        struct Step {
            Offset node;
            int child;
        };
        Step steps[deepest];
        int depth = 0;  // Of the last node; the root's is 0.

        Offset node() const { return steps[depth].node; }
    };

    const char* node(Offset offset) const;
    Path pathTo(const IndexPlace& place) const;
    Offset endOfFile() const;
    void put(Offset offset, const NodePage& page);
    void makeRoot(Offset offset);
    void noteLastEntry(Path path, IndexEntry last);
    void rewrite(Path path, const std::vector<IndexEntry>& entries, bool leaf, bool grewAtEnd);
    void unlink(Offset offset);
    void relink(Offset offset, Side side, Offset before, Offset now);
    std::vector<IndexEntry> putSiblings(std::vector<std::pair<NodePage, IndexEntry>> nodes, Offset first);
    void addToLevel(std::vector<IndexEntry>& level, const NodePage& page, IndexEntry last);
    void buildBranches(std::vector<IndexEntry> level);

    PagedFile* file_;
    Offset header_;
    KeyShape shape_;
};

}  // namespace talvo
