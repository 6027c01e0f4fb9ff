/*
 * Decodes, searches and packs the bytes of single index nodes. LeafReader walks a leaf and
 * rebuilds each key from the one before; LeafWriter does the reverse. To change one entry, a
 * writer takes over the packed front of the reader's leaf, adds or leaves out an entry, and copies
 * the rest with addRest. When that has no room, entriesOf unpacks the node and nodeOf packs fresh
 * ones. Branch entries have a fixed size, so Branch finds them by arithmetic and binary search.
 */
#include "xbase/indexes/index_node.h"

#include <algorithm>
#include <bit>

namespace talvo {
namespace {

constexpr int nodeSize = PagedFile::pageSize;

// Places in every node.
constexpr int countAt = 2;
constexpr int leftAt = 4;
constexpr int rightAt = 8;
constexpr int branchEntriesAt = 12;

// Places in a leaf. An entry is three bit fields: the record number, how many bytes the key shares with the one before
// it, and how much filler it ends in. The keys' remaining bytes grow from the end of the node toward the entries.
constexpr int freeAt = 12;
constexpr int recnoMaskAt = 14;
constexpr int sharedMaskAt = 18;
constexpr int fillerMaskAt = 19;
constexpr int recnoBitsAt = 20;
constexpr int sharedBitsAt = 21;
constexpr int fillerBitsAt = 22;
constexpr int entrySizeAt = 23;
constexpr int leafEntriesAt = 24;

constexpr char rootFlag = 1;
constexpr char leafFlag = 2;
constexpr int branchNumbersSize = 8;

constexpr quint64 maskOf(int bits)
{
    return (quint64{1} << bits) - 1;
}

int withoutFiller(const char* key, const KeyShape& shape)
{
    int length = shape.length;
    while (length > 0 && key[length - 1] == shape.filler) --length;
    return length;
}

NodePage emptyNode(char flags)
{
    NodePage page{flags};
    setSibling(page.data(), Side::Left, noNode);
    setSibling(page.data(), Side::Right, noNode);
    return page;
}

}  // namespace

bool isLeaf(const char* node)
{
    return node[0] & leafFlag;
}

int entryCount(const char* node)
{
    return qFromLittleEndian<quint16>(node + countAt);
}

Offset sibling(const char* node, Side side)
{
    return qFromLittleEndian<quint32>(node + (side == Side::Left ? leftAt : rightAt));
}

void setSibling(char* node, Side side, Offset offset)
{
    qToLittleEndian(static_cast<quint32>(offset), node + (side == Side::Left ? leftAt : rightAt));
}

void setRoot(char* node, bool isRoot)
{
    node[0] = static_cast<char>(isRoot ? node[0] | rootFlag : node[0] & ~rootFlag);
}

Branch::Branch(const char* node, const KeyShape& shape)
    : node_(node), keyLength_(shape.length), count_(entryCount(node))
{
    if (count_ < 1 || count_ > capacity(shape)) shape.damaged();
}

Offset Branch::child(int index) const
{
    // The child's offset fills the last four bytes of its entry. With keys of 10 bytes an entry
    // takes 18, so that of child 0 lies at 12 + 18 - 4 = 26, behind the record number at 22.
    return qFromBigEndian<quint32>(node_ + branchEntriesAt + (index + 1) * (keyLength_ + branchNumbersSize) - 4);
}

int Branch::childFor(const IndexPlace& place) const
{
    int low = 0;
    // The last child is the upper bound from the start and is never tested, so a place after every
    // entry ends there. An insert beyond the greatest key relies on this.
    for (int high = count_ - 1; low < high;) {
        const int middle = (low + high) / 2;
        const char* entry = node_ + branchEntriesAt + middle * (keyLength_ + branchNumbersSize);
        if (place.isAfter(entry, qFromBigEndian<quint32>(entry + keyLength_)))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int Branch::capacity(const KeyShape& shape)
{
    return (nodeSize - branchEntriesAt) / (shape.length + branchNumbersSize);
}

void Branch::setEntry(char* node, int index, const IndexEntry& entry)
{
    // The entry's size comes from its own key, so the key must have its full length, filler
    // included.
    char* at = node + branchEntriesAt + index * (entry.key.size() + branchNumbersSize);
    at = std::ranges::copy(entry.key, at).out;
    qToBigEndian(entry.recno, at);
    qToBigEndian(static_cast<quint32>(entry.child), at + 4);
}

LeafReader::LeafReader(const char* node, const KeyShape& shape)
    : node_(node), shape_(shape), count_(entryCount(node)), entrySize_(byteAt(node + entrySizeAt)),
      recnoBits_(byteAt(node + recnoBitsAt)), sharedBits_(byteAt(node + sharedBitsAt)),
      fillerBits_(byteAt(node + fillerBitsAt))
{
    // An entry must fit the 64 bits that decode reads, and the table of entries must end inside
    // the node.
    if (!isLeaf(node) || entrySize_ < 1 || entrySize_ > 8 || recnoBits_ > 32 || sharedBits_ > 8 || fillerBits_ > 8 ||
        recnoBits_ + sharedBits_ + fillerBits_ > entrySize_ * 8 || leafEntriesAt + count_ * entrySize_ > nodeSize)
        shape.damaged();
    if (atEnd()) return;
    decode();
    unpack();
}

void LeafReader::decode()
{
    // Reading the eight bytes that end with the entry never leaves the node.
    quint64 bits;
    std::memcpy(&bits, node_ + leafEntriesAt + (index_ + 1) * entrySize_ - sizeof bits, sizeof bits);
    // The entry sits in the top bytes of the word, so the shift drops what came before it. For an
    // entry of 3 bytes that is a shift by 40.
    bits = qFromLittleEndian(bits) >> (64 - entrySize_ * 8);
    recno_ = static_cast<quint32>(bits & maskOf(recnoBits_));
    shared_ = static_cast<int>(bits >> recnoBits_ & maskOf(sharedBits_));
    const int own =
        shape_.length - shared_ - static_cast<int>(bits >> (recnoBits_ + sharedBits_) & maskOf(fillerBits_));
    textStart_ = textEnd_ - own;
    // With own not negative, shared and filler bytes together never exceed the key, which keeps
    // unpack inside it. The first key has none before it to share with.
    if (own < 0 || textStart_ < leafEntriesAt + count_ * entrySize_ || (index_ == 0 && shared_ > 0)) shape_.damaged();
}

void LeafReader::unpack()
{
    // Too few bytes for the library's copying to pay.
    char* to = key_ + shared_;
    for (int from = textStart_; to != key_ + shape_.length; ++from)
        *to++ = from < textEnd_ ? node_[from] : shape_.filler;
}

void LeafReader::next()
{
    // Done even when passing the last entry, so that a writer made from a reader at its end takes
    // over all the text.
    textEnd_ = textStart_;
    if (++index_ >= count_) return;
    decode();
    unpack();
}

void LeafReader::skipTo(const IndexPlace& place)
{
    const auto* sought = reinterpret_cast<const unsigned char*>(place.key.data());
    const auto* key = reinterpret_cast<const unsigned char*>(key_);
    const int soughtLength = static_cast<int>(place.key.size());
    // Here matched counts the leading bytes that the sought key has in common with the key before.
    // A key that shares more than that has the same smaller byte there and is passed after one
    // comparison. Seeking ANNE after ANNA, matched is 3, so comparing goes on at the fourth byte.
    for (int matched = 0; index_ < count_;) {
        // What a key shares with the one before it has been compared already.
        if (shared_ < matched) matched = shared_;
        while (matched < soughtLength && key[matched] == sought[matched]) ++matched;
        if (matched < soughtLength ? key[matched] > sought[matched] : recno_ >= place.recno) return;
        std::memcpy(keyBefore_, key_, shape_.length);
        next();
    }
}

LeafWriter::LeafWriter(const KeyShape& shape, quint32 highestRecno) : shape_(shape), page_(emptyNode(leafFlag))
{
    // Either count can be as large as the key, so both fields must hold its length. A length of 10
    // takes 4 bits each; with record numbers up to 1000, which take 10, the 18 bits go into 3
    // bytes and the record number gets the remaining 16.
    sharedBits_ = fillerBits_ = std::bit_width(static_cast<unsigned>(shape.length));
    entrySize_ = std::max<int>(3, (std::bit_width(highestRecno) + sharedBits_ + fillerBits_ + 7) / 8);
    recnoBits_ = std::min(32, entrySize_ * 8 - sharedBits_ - fillerBits_);
    // Some programs look for the two counts at the very top of an entry.
    const int spareBits = entrySize_ * 8 - recnoBits_ - sharedBits_ - fillerBits_;
    // Bits are left over only when the record number already has 32. A length of 100 then needs 46
    // of 48 bits, so each count grows from 7 bits to 8.
    sharedBits_ += spareBits / 2;
    fillerBits_ += spareBits / 2;

    qToLittleEndian(static_cast<quint32>(maskOf(recnoBits_)), &page_[recnoMaskAt]);
    page_[sharedMaskAt] = static_cast<char>(maskOf(sharedBits_));
    page_[fillerMaskAt] = static_cast<char>(maskOf(fillerBits_));
    page_[recnoBitsAt] = static_cast<char>(recnoBits_);
    page_[sharedBitsAt] = static_cast<char>(sharedBits_);
    page_[fillerBitsAt] = static_cast<char>(fillerBits_);
    page_[entrySizeAt] = static_cast<char>(entrySize_);
}

LeafWriter::LeafWriter(const LeafReader& reader)
    : shape_(reader.shape_), entrySize_(reader.entrySize_), recnoBits_(reader.recnoBits_),
      sharedBits_(reader.sharedBits_), fillerBits_(reader.fillerBits_), count_(reader.index_), textEnd_(reader.textEnd_)
{
    // The copy brings the flags and siblings along, so the page can replace the reader's own. The
    // count and the free space stay stale until page() sets them.
    std::memcpy(page_.data(), reader.node_, leafEntriesAt + count_ * entrySize_);
    std::memcpy(page_.data() + textEnd_, reader.node_ + textEnd_, nodeSize - textEnd_);
    if (count_ == 0) return;
    std::memcpy(lastKey_, reader.keyBefore_, shape_.length);
    lastLength_ = withoutFiller(lastKey_, shape_);
}

bool LeafWriter::add(std::string_view key, quint32 recno)
{
    const char* bytes = key.data();
    const int length = withoutFiller(bytes, shape_);
    int shared = 0;
    while (shared < length && shared < lastLength_ && bytes[shared] == lastKey_[shared]) ++shared;
    const int own = length - shared;
    const quint64 filler = shape_.length - length;
    // Also false when a number is too wide for its field, as in a leaf first packed for lower
    // record numbers. Nothing has changed by then, so the caller can repack the entries with wider
    // fields.
    if (leafEntriesAt + (count_ + 1) * entrySize_ > textEnd_ - own || recno > maskOf(recnoBits_) ||
        shared >> sharedBits_ != 0 || filler >> fillerBits_ != 0)
        return false;

    // With keys of 10 bytes and blanks as filler, ANNE after ANNA in row 7 shares 3 bytes, owns 1
    // and ends in 6 of filler. In the 3-byte layout that is 6 << 4 | 3 above 16 bits of record
    // number, or 0x630007.
    const quint64 bits = qToLittleEndian(recno | (filler << sharedBits_ | shared) << recnoBits_);
    std::memcpy(page_.data() + leafEntriesAt + count_++ * entrySize_, &bits, entrySize_);
    textEnd_ -= own;
    std::memcpy(page_.data() + textEnd_, bytes + shared, own);
    std::memcpy(lastKey_, bytes, length);
    lastLength_ = length;
    return true;
}

bool LeafWriter::addRest(const LeafReader& reader)
{
    if (reader.atEnd()) return true;
    // This entry may have a new predecessor, so it is compressed anew.
    if (!add(reader.key(), reader.recno())) return false;

    // The later entries build on the same keys as before, so they move as they are.
    const int later = reader.count_ - reader.index_ - 1;
    // The free space ends where the last key's text begins, so the text from there up to
    // textStart_ belongs to the later entries.
    const int textBottom =
        leafEntriesAt + reader.count_ * entrySize_ + qFromLittleEndian<quint16>(reader.node_ + freeAt);
    const int textSize = reader.textStart_ - textBottom;
    if (textSize < 0) shape_.damaged();
    if (leafEntriesAt + (count_ + later) * entrySize_ > textEnd_ - textSize) return false;
    std::memcpy(page_.data() + leafEntriesAt + count_ * entrySize_,
                reader.node_ + leafEntriesAt + (reader.index_ + 1) * entrySize_, later * entrySize_);
    // The last key is not brought up to date here, so no add may follow.
    count_ += later;
    textEnd_ -= textSize;
    std::memcpy(page_.data() + textEnd_, reader.node_ + textBottom, textSize);
    return true;
}

const NodePage& LeafWriter::page()
{
    qToLittleEndian<quint16>(count_, &page_[countAt]);
    qToLittleEndian<quint16>(textEnd_ - leafEntriesAt - count_ * entrySize_, &page_[freeAt]);
    return page_;
}

std::vector<IndexEntry> entriesOf(const char* node, const KeyShape& shape)
{
    std::vector<IndexEntry> entries;
    if (isLeaf(node)) {
        for (LeafReader leaf(node, shape); !leaf.atEnd(); leaf.next())
            entries.push_back({std::string(leaf.key()), leaf.recno()});
        return entries;
    }
    const Branch branch(node, shape);
    for (int i = 0; i < branch.count(); ++i) {
        const char* entry = node + branchEntriesAt + i * (shape.length + branchNumbersSize);
        entries.push_back(
            {std::string(entry, shape.length), qFromBigEndian<quint32>(entry + shape.length), branch.child(i)});
    }
    return entries;
}

std::optional<NodePage> nodeOf(std::span<const IndexEntry> entries, bool leaf, const KeyShape& shape)
{
    if (leaf) {
        // The field widths are fixed before the first entry goes in, so the highest record number
        // must be known. No entries give a valid empty leaf.
        LeafWriter writer(shape, entries.empty() ? 0 : std::ranges::max(entries, {}, &IndexEntry::recno).recno);
        for (const IndexEntry& entry : entries) {
            if (!writer.add(entry.key, entry.recno)) return std::nullopt;
        }
        return writer.page();
    }
    if (std::ssize(entries) > Branch::capacity(shape)) return std::nullopt;
    NodePage page = emptyNode(0);
    qToLittleEndian<quint16>(entries.size(), &page[countAt]);
    for (int i = 0; i < std::ssize(entries); ++i) Branch::setEntry(page.data(), i, entries[i]);
    return page;
}

}  // namespace talvo
