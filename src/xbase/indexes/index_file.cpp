/*
 * Opens, checks, updates and builds an index file: one paged file with a tree of tag names, whose
 * header lies at 0, and a key tree for each tag, whose header the entry of its name points to.
 * Opening walks the names and makes of each header a tag with its key maker and tree, and changed
 * rows then go through these tag by tag. A new file is built from keys gathered row by row:
 * `write` lays the headers, then the names, then the sorted trees. Gathered keys carry no record
 * numbers, so rows must come in record order from 1 without gaps.
 */
#include "xbase/indexes/index_file.h"

#include "base/text.h"
#include "xbase/indexes/key_order.h"

#include <algorithm>
#include <map>

namespace talvo {
namespace {

// Places in the header of a tag. The file begins with one such, for the tree of tag names.
constexpr int keyLengthAt = 12;
constexpr int optionsAt = 14;
constexpr int signatureAt = 15;
constexpr int descendingAt = 502;
constexpr int filterStartAt = 504;
constexpr int filterLengthAt = 506;
constexpr int expressionLengthAt = 510;
constexpr int expressionAt = 512;
constexpr int headerSize = 1024;

constexpr int firstOfEqualKeysOption = 0x01;
constexpr int candidateOption = 0x04;
constexpr int filterOption = 0x08;
constexpr int compactCompoundOptions = 0x60;
constexpr int tagNamesOption = 0x80;

constexpr int tagNameLength = 10;

// The zeros that `resize` adds end the expression and stand for an empty filter behind it. An
// expression of 4 characters gives 5 for both its length and the filter's start: text at 512, its
// zero at 516, the filter's one byte at 517.
std::string headerFor(int keyLength, int options, const QString& expression)
{
    std::string header(expressionAt, '\0');
    qToLittleEndian<quint16>(keyLength, &header[keyLengthAt]);
    // A candidate tag gets 0x60 | 0x04 = 0x64, the tag names 0x60 | 0x80 = 0xE0.
    header[optionsAt] = static_cast<char>(compactCompoundOptions | options);
    header[signatureAt] = 1;
    qToLittleEndian<quint16>(expression.size() + 1, &header[filterStartAt]);
    qToLittleEndian<quint16>(1, &header[filterLengthAt]);
    qToLittleEndian<quint16>(expression.size() + 1, &header[expressionLengthAt]);
    header += viewOf(toCodePage(expression));
    header.resize(headerSize);
    return header;
}

IndexTree tagNames(PagedFile& file)
{
    return {file, 0, tagNameLength, ' '};
}

/// An entry's record number is the place of the tag's header.
void writeTagNames(PagedFile& file, const std::vector<IndexEntry>& names)
{
    // The numbers of these entries are header offsets, all below the file's size, so that size
    // goes where `writeTree` passes its count of rows.
    tagNames(file).build(names.size(), file.size(), [&](size_t i) { return IndexPlace{names[i].key, names[i].recno}; });
}

[[noreturn]] void duplicateKey(const Tag& tag, const QString& path)
{
    throw TableError(TableFault::DuplicateKey,
                     QString("Uniqueness of index %1 is violated in '%2'.").arg(tag.name.toUpper(), path));
}

}  // namespace

IndexFile::IndexFile(File file, const Schema& schema) : pages_(std::move(file))
{
    if (qFromLittleEndian<quint16>(pages_.page(0) + keyLengthAt) != tagNameLength)
        fail(TableFault::IndexDamaged, pages_.path());
    // Sorted by offset, so `tags_` follows the order of the headers and not that of the names in
    // the tree.
    std::map<Offset, QString> names;
    tagNames(pages_).walk({}, [&names](std::string_view name, quint32 header) {
        names[header] = fromCodePage(name).remove(QChar::Null).trimmed().toLower();
        return true;
    });
    for (const auto& [header, name] : names) readTag(name, header, schema);
}

void IndexFile::readTag(const QString& name, Offset offset, const Schema& schema)
{
    char header[headerSize];
    pages_.read(offset, header);
    const int options = byteAt(header + optionsAt);
    const int keyLength = qFromLittleEndian<quint16>(header + keyLengthAt);
    // The first 1024 bytes belong to the header of the tag names. Filtered, descending and
    // first-of-equal-keys tags are refused, because `add` gives every row an entry and
    // `holdsExactly` expects one for each, in the order of `keyOrder`.
    if (offset < headerSize || offset % PagedFile::pageSize != 0 || offset + headerSize > pages_.size() ||
        keyLength == 0 || options & (firstOfEqualKeysOption | filterOption) || header[descendingAt] != 0)
        fail(TableFault::IndexDamaged, pages_.path());

    const char* text = header + expressionAt;
    // Text without a zero ends with the header.
    const QString expression = fromCodePage({text, qstrnlen(text, headerSize - expressionAt)}).trimmed();
    try {
        const KeyMaker keys(expression, schema, keyLength);
        tags_.push_back({{name, expression, (options & candidateOption) != 0},
                         keys,
                         IndexTree(pages_, offset, keyLength, keys.filler())});
    } catch (const Error&) {
        fail(TableFault::IndexDamaged, pages_.path());
    }
}

// Gathers the keys that the rows should have, sorts them, and walks each tree beside that order.
// With keys of 10 bytes, the key of record 3 lies at byte 20.
bool IndexFile::holdsExactly(const std::function<void(const std::function<void(const Record&)>&)>& rows) const
{
    std::vector<std::string> keys(tags_.size());
    rows([&](const Record& row) {
        for (size_t at = 0; at < tags_.size(); ++at) tags_[at].keys.appendKey(row, keys[at]);
    });
    for (size_t at = 0; at < tags_.size(); ++at) {
        const size_t length = tags_[at].keys.length();
        const std::vector<quint32> order = keyOrder(keys[at], length);
        size_t next = 0;
        bool same = true;
        tags_[at].tree.walk({}, [&](std::string_view key, quint32 recno) {
            // The record number is compared first: once it equals one from `order`, the place
            // reckoned from it lies within the keys.
            same = next < order.size() && order[next] == recno &&
                   key == std::string_view(keys[at]).substr((recno - 1) * length, length);
            ++next;
            return same;
        });
        // A tree that ends early leaves `same` true, so the count decides: 2 right entries for 3
        // rows fail here.
        if (!same || next != order.size()) return false;
    }
    return true;
}

void IndexFile::insert(IndexTag& tag, const std::string& key, int recno)
{
    // The check comes before the tree is changed. The walk starts at `key` and stops after one
    // entry, since an equal key would be the first it meets.
    if (tag.tag.candidate) {
        tag.tree.walk({key}, [&](std::string_view found, quint32) {
            if (found == key) duplicateKey(tag.tag, pages_.path());
            return false;
        });
    }
    tag.tree.insert(key, recno);
}

void IndexFile::add(const Record& row)
{
    for (IndexTag& tag : tags_) insert(tag, tag.keys.keyOf(row), row.recno());
}

void IndexFile::change(const Record& before, const Record& after)
{
    for (IndexTag& tag : tags_) {
        const std::string oldKey = tag.keys.keyOf(before);
        const std::string newKey = tag.keys.keyOf(after);
        // Both records must be the same row: where the key is unchanged, the entry stays with the
        // record number it has.
        if (oldKey == newKey) continue;
        tag.tree.erase(oldKey, before.recno());
        insert(tag, newKey, after.recno());
    }
}

/// The headers stay where they are, and all that lies behind them goes.
void IndexFile::clear()
{
    // Starts behind the header of the tag names, which is kept even where there are no tags. With
    // tag headers at 1024 and 2048 the end is 3072.
    Offset end = headerSize;
    std::vector<IndexEntry> names;
    tagNames(pages_).walk({}, [&](std::string_view name, quint32 header) {
        names.push_back({std::string(name), header});
        end = std::max<Offset>(end, header + headerSize);
        return true;
    });
    // The names are copied out before this, as the pages of their own tree may be cut off here;
    // the walk gave them in the order in which they are built again.
    pages_.shrink(end);
    writeTagNames(pages_, names);
    for (IndexTag& tag : tags_) tag.tree.build(0, 0, {});
}

IndexBuilder::IndexBuilder(const std::vector<Tag>& tags, const Schema& schema, int expectedRows, QString tablePath)
    : tablePath_(std::move(tablePath))
{
    for (const Tag& tag : tags) {
        const auto sameName = [&tag](const Tag& other) { return other.name.toUpper() == tag.name.toUpper(); };
        // Names are compared without case because they are written in upper case. An expression
        // may have 510 characters at most, which with its zero and the filter's byte fill the 512
        // behind `expressionAt`.
        if (tag.name.isEmpty() || tag.name.size() > tagNameLength || std::ranges::count_if(tags, sameName) > 1 ||
            tag.expression.size() >= headerSize - expressionAt - 1)
            throw Error(QString("'%1' cannot have the index tag '%2'.").arg(tablePath_, tag.name));
        tags_.push_back({tag, KeyMaker(tag.expression, schema)});
        tags_.back().keys.reserve(static_cast<size_t>(expectedRows) * tags_.back().maker.length());
    }
}

void IndexBuilder::add(const Record& row)
{
    for (Gathered& gathered : tags_) gathered.maker.appendKey(row, gathered.keys);
}

void IndexBuilder::write(File file)
{
    PagedFile pages(std::move(file));
    pages.write(0, headerFor(tagNameLength, tagNamesOption, {}));
    std::vector<IndexEntry> names;
    for (const auto& [tag, maker, keys] : tags_) {
        // The size before the header is written is the offset where it will lie: 1024 for the
        // first tag, 2048 for the second.
        names.push_back({toCodePage(padRight(tag.name.toUpper(), tagNameLength)).toStdString(),
                         static_cast<quint32>(pages.size())});
        pages.write(pages.size(), headerFor(maker.length(), tag.candidate ? candidateOption : 0, tag.expression));
    }
    std::ranges::sort(names, {}, &IndexEntry::key);
    writeTagNames(pages, names);

    for (size_t i = 0; i < tags_.size(); ++i) {
        // Sorting moved only `names`, so the header of `tags_[i]` is still the one at (i + 1) *
        // 1024.
        writeTree(pages, static_cast<Offset>(i + 1) * headerSize, tags_[i]);
        pages.flush();
    }
    pages.sync();
}

void IndexBuilder::writeTree(PagedFile& file, Offset header, Gathered& gathered) const
{
    // Takes the keys out of `gathered`, so their memory is freed before the next tag is sorted,
    // and a builder can write only once.
    const std::string keys = std::move(gathered.keys);
    const size_t length = gathered.maker.length();
    const std::vector<quint32> order = keyOrder(keys, length);
    const auto keyAt = [&](size_t i) { return std::string_view(keys).substr((order[i] - 1) * length, length); };

    IndexTree tree(file, header, gathered.maker.length(), gathered.maker.filler());
    tree.build(order.size(), order.size(), [&](size_t i) {
        // The keys are read in their order, all over memory: asking for the later ones early saves most of the wait.
        constexpr size_t readAhead = 16;
        if (i + readAhead < order.size()) {
            const char* later = keys.data() + (order[i + readAhead] - 1) * length;
            __builtin_prefetch(later);
            __builtin_prefetch(later + length - 1);
        }
        // Equal keys are neighbours once sorted, so comparing each with the one before finds every
        // duplicate.
        if (gathered.tag.candidate && i > 0 && keyAt(i) == keyAt(i - 1)) duplicateKey(gathered.tag, tablePath_);
        return IndexPlace{keyAt(i), order[i]};
    });
}

}  // namespace talvo
