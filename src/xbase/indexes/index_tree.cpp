/*
 * Finds, adds and removes entries in one tag's tree. A search goes down from the root to a leaf
 * and then along the sibling links. A change descends the same way and keeps the Path it took: if
 * the packed leaf can be patched, only the last entries above it may need an update, otherwise
 * rewrite replaces the node and climbs, splitting or removing nodes as it goes. Each change must
 * leave every branch entry equal to its child's last entry, and neighbours on a level pointing at
 * each other.
 */
#include "xbase/indexes/index_tree.h"

#include <algorithm>

namespace talvo {
namespace {

constexpr int nodeSize = PagedFile::pageSize;
constexpr Offset firstNode = 2 * nodeSize;

using Nodes = std::vector<std::pair<NodePage, IndexEntry>>;

/// Adds the fewest nodes that hold `entries`, each with its last entry. Keys that only ever grow leave full nodes
/// behind them; otherwise the room is shared evenly.
void split(std::span<const IndexEntry> entries, bool leaf, bool grewAtEnd, const KeyShape& shape, Nodes& nodes)
{
    if (const std::optional<NodePage> page = nodeOf(entries, leaf, shape)) {
        nodes.emplace_back(*page, entries.back());
        return;
    }
    // With 28 branch entries where 27 fit, growth at the end gives 27 and 1, otherwise 14 and 14.
    // A part that is still too big is split again.
    const size_t left = grewAtEnd ? entries.size() - 1 : entries.size() / 2;
    split(entries.first(left), leaf, false, shape, nodes);
    split(entries.subspan(left), leaf, false, shape, nodes);
}

}  // namespace

IndexTree::IndexTree(PagedFile& file, Offset header, int keyLength, char filler)
    : file_(&file), header_(header), shape_{keyLength, filler, file.path()}
{
}

const char* IndexTree::node(Offset offset) const
{
    // Offsets come from the file, so each must be past the two leading pages, on a page boundary
    // and wholly inside the file.
    if (offset < firstNode || offset % nodeSize != 0 || offset + nodeSize > file_->size()) shape_.damaged();
    return file_->page(offset);
}

IndexTree::Path IndexTree::pathTo(const IndexPlace& place) const
{
    Path path;
    path.steps[0].node = qFromLittleEndian<quint32>(file_->page(header_));
    for (const char* page = node(path.node()); !isLeaf(page); page = node(path.node())) {
        // Keeps the steps in bounds, and ends the descent if branches form a loop.
        if (path.depth + 1 == Path::deepest) shape_.damaged();
        const Branch branch(page, shape_);
        const int child = path.steps[path.depth].child = branch.childFor(place);
        path.steps[++path.depth].node = branch.child(child);
    }
    return path;
}

void IndexTree::walk(const IndexPlace& from, const Visitor& visit) const
{
    // A chain longer than the file has pages must run in a circle.
    Offset leavesLeft = file_->size() / nodeSize;
    for (Offset offset = pathTo(from).node(); offset != noNode;) {
        if (--leavesLeft < 0) shape_.damaged();
        const char* page = node(offset);
        LeafReader leaf(page, shape_);
        for (leaf.skipTo(from); !leaf.atEnd(); leaf.next()) {
            if (!visit(leaf.key(), leaf.recno())) return;
        }
        const Offset left = std::exchange(offset, sibling(page, Side::Right));
        if (offset != noNode && sibling(node(offset), Side::Left) != left) shape_.damaged();
    }
}

std::optional<IndexEntry> IndexTree::lastBefore(const IndexPlace& place) const
{
    Offset leavesLeft = file_->size() / nodeSize;
    std::optional<IndexEntry> last;
    // When the place is at or before the first entry of its leaf, the answer is the last entry of
    // a leaf to the left, so the loop goes on until one turns up or the chain ends.
    for (Offset offset = pathTo(place).node(); offset != noNode && !last;) {
        if (--leavesLeft < 0) shape_.damaged();
        const char* page = node(offset);
        for (LeafReader leaf(page, shape_); !leaf.atEnd() && place.isAfter(leaf.key().data(), leaf.recno());
             leaf.next())
            last = {std::string(leaf.key()), leaf.recno()};
        offset = sibling(page, Side::Left);
    }
    return last;
}

void IndexTree::insert(std::string_view key, quint32 recno)
{
    const Path path = pathTo({key, recno});
    const char* page = node(path.node());
    LeafReader leaf(page, shape_);
    leaf.skipTo({key, recno});

    // The writer starts with the packed entries before the new one. Its page keeps the old
    // siblings, and the branches above change only if the new entry is the leaf's last.
    if (LeafWriter writer(leaf); writer.add(key, recno) && writer.addRest(leaf)) {
        put(path.node(), writer.page());
        if (leaf.atEnd()) noteLastEntry(path, {std::string(key), recno});
        return;
    }
    std::vector<IndexEntry> entries = entriesOf(page, shape_);
    entries.insert(entries.begin() + leaf.index(), {std::string(key), recno});
    rewrite(path, entries, true, leaf.atEnd() && sibling(page, Side::Right) == noNode);
}

void IndexTree::erase(std::string_view key, quint32 recno)
{
    const Path path = pathTo({key, recno});
    const char* page = node(path.node());
    LeafReader leaf(page, shape_);
    leaf.skipTo({key, recno});
    if (leaf.atEnd() || leaf.key() != key || leaf.recno() != recno) shape_.damaged();

    const int index = leaf.index();
    if (!leaf.atLast()) {
        // The writer must be made before the reader moves on, since it copies what precedes the
        // reader's entry. Erasing the last entry goes through rewrite instead, because the
        // branches above hold a copy of it.
        LeafWriter writer(leaf);
        leaf.next();
        if (writer.addRest(leaf)) return put(path.node(), writer.page());
    }
    std::vector<IndexEntry> entries = entriesOf(page, shape_);
    entries.erase(entries.begin() + index);
    rewrite(path, entries, true, false);
}

Offset IndexTree::endOfFile() const
{
    // Rounded up to a whole page, so a size of 1500 gives 1536. Nodes are named by 32 bits, of
    // which noNode is taken, and that limits the file.
    const Offset end = (file_->size() + nodeSize - 1) / nodeSize * nodeSize;
    if (end + nodeSize > noNode) fail(TableFault::DiskFull, shape_.path);
    return end;
}

void IndexTree::put(Offset offset, const NodePage& page)
{
    std::memcpy(file_->changePage(offset), page.data(), nodeSize);
}

void IndexTree::makeRoot(Offset offset)
{
    setRoot(file_->changePage(offset), true);
    qToLittleEndian(static_cast<quint32>(offset), file_->changePage(header_));
}

/// Tells the branches above the last node of `path` what its last entry now is.
void IndexTree::noteLastEntry(Path path, IndexEntry last)
{
    // An entry further up changes only if this child is the last of its parent, so the climb stops
    // at the first that is not.
    while (path.depth > 0) {
        last.child = path.node();
        const int child = path.steps[--path.depth].child;
        char* parent = file_->changePage(path.node());
        Branch::setEntry(parent, child, last);
        if (child != entryCount(parent) - 1) return;
    }
}

/// Gives the last node of `path` these entries. It splits when they are too many, and goes when there are none.
void IndexTree::rewrite(Path path, const std::vector<IndexEntry>& entries, bool leaf, bool grewAtEnd)
{
    const Offset offset = path.node();
    // A tree always has a root: when the last entry goes, even a branch at the root becomes an
    // empty leaf.
    if (entries.empty() && path.depth == 0) {
        put(offset, *nodeOf({}, true, shape_));
        return makeRoot(offset);
    }

    std::vector<IndexEntry> lastEntries;
    if (entries.empty()) {
        unlink(offset);
    } else {
        Nodes nodes;
        split(entries, leaf, grewAtEnd, shape_, nodes);
        lastEntries = putSiblings(std::move(nodes), offset);
    }

    // At the root, the pieces get branches above them until one node is left. A single piece
    // passes here too, since nodeOf gave it no root flag.
    if (path.depth == 0) return buildBranches(std::move(lastEntries));
    if (lastEntries.size() == 1) return noteLastEntry(path, lastEntries[0]);
    const int child = path.steps[--path.depth].child;
    std::vector<IndexEntry> above = entriesOf(node(path.node()), shape_);
    if (child >= std::ssize(above)) shape_.damaged();
    // The child's entry gives way to none or to several. If one child of a full branch of 27
    // splits in two, the branch gets 28 entries and splits in turn.
    above.insert(above.erase(above.begin() + child), lastEntries.begin(), lastEntries.end());
    rewrite(path, above, false, grewAtEnd);
}

void IndexTree::unlink(Offset offset)
{
    const Offset left = sibling(node(offset), Side::Left);
    const Offset right = sibling(node(offset), Side::Right);
    relink(left, Side::Right, offset, right);
    relink(right, Side::Left, offset, left);
}

/// Makes the node at `offset`, if there is one, point to `now` where it pointed to `before`.
void IndexTree::relink(Offset offset, Side side, Offset before, Offset now)
{
    if (offset == noNode || before == now) return;
    if (sibling(node(offset), side) != before) shape_.damaged();
    setSibling(file_->changePage(offset), side, now);
}

/// Puts `nodes` in the place of the node at `first`. Answers their last entries, for the branch above.
std::vector<IndexEntry> IndexTree::putSiblings(Nodes nodes, Offset first)
{
    // Read before put overwrites the node. The first piece keeps the old offset, so the left
    // neighbour needs no change; the right one may have to point at a new last piece.
    const Offset left = sibling(node(first), Side::Left);
    const Offset right = sibling(node(first), Side::Right);
    setSibling(nodes.front().first.data(), Side::Left, left);
    setSibling(nodes.back().first.data(), Side::Right, right);

    put(first, nodes.front().first);
    std::vector<IndexEntry> level{nodes.front().second};
    level.front().child = first;
    for (size_t i = 1; i < nodes.size(); ++i) addToLevel(level, nodes[i].first, nodes[i].second);
    relink(right, Side::Left, first, level.back().child);
    return level;
}

/// Adds a node to the file, as the right sibling of the last one of `level`.
void IndexTree::addToLevel(std::vector<IndexEntry>& level, const NodePage& page, IndexEntry last)
{
    last.child = endOfFile();
    put(last.child, page);
    if (!level.empty()) {
        setSibling(file_->changePage(last.child), Side::Left, level.back().child);
        setSibling(file_->changePage(level.back().child), Side::Right, last.child);
    }
    level.push_back(std::move(last));
}

void IndexTree::buildBranches(std::vector<IndexEntry> level)
{
    const size_t capacity = Branch::capacity(shape_);
    // With 27 entries to a branch, 1000 leaves get 38 branches, then 2, then the root. Each pass
    // shrinks the level because even keys of 240 bytes leave room for two entries, 500 / 248.
    while (level.size() > 1) {
        std::vector<IndexEntry> above;
        for (size_t first = 0; first < level.size(); first += capacity) {
            const auto children = std::span(level).subspan(first, std::min(capacity, level.size() - first));
            addToLevel(above, *nodeOf(children, false, shape_), children.back());
        }
        level = std::move(above);
    }
    makeRoot(level.front().child);
}

void IndexTree::build(size_t count, quint32 highestRecno, const std::function<IndexPlace(size_t)>& entryAt)
{
    std::vector<IndexEntry> leaves;
    size_t next = 0;
    // The body runs once even for no entries, so that an empty leaf becomes the root.
    do {
        // The given highestRecno must cover all record numbers: one too wide for the fields is
        // refused by every fresh leaf, and the loop would not end.
        LeafWriter leaf(shape_, highestRecno);
        IndexPlace last;
        for (; next < count; ++next) {
            const IndexPlace entry = entryAt(next);
            if (!leaf.add(entry.key, entry.recno)) break;
            // The view is kept while later entries are fetched, so the key that entryAt returns
            // must outlive the calls after it.
            last = entry;
        }
        addToLevel(leaves, leaf.page(), {std::string(last.key), last.recno});
    } while (next < count);
    buildBranches(std::move(leaves));
}

}  // namespace talvo
