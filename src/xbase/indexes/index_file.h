// The CDX file of a table: a tree of tag names, and for each tag a header and a tree of keys.
#pragma once

#include "xbase/indexes/index_tree.h"
#include "xbase/indexes/key_maker.h"

namespace talvo {

struct IndexTag {
    Tag tag;
    KeyMaker keys;
    IndexTree tree;
};

class IndexFile {
public:
    /// Throws `TableError` unless the headers are sound and every tag can be kept up for rows of `schema`.
    IndexFile(File file, const Schema& schema);
    IndexFile(const IndexFile&) = delete;

    PagedFile& pages() { return pages_; }
    const std::vector<IndexTag>& tags() const { return tags_; }

    /// Whether each tag holds exactly one entry for each row that `rows` visits (in record order), and no other.
    bool holdsExactly(const std::function<void(const std::function<void(const Record&)>&)>& rows) const;

    void add(const Record& row);
    void change(const Record& before, const Record& after);
    void clear();

private:
    void readTag(const QString& name, Offset header, const Schema& schema);
    void insert(IndexTag& tag, const std::string& key, int recno);

    PagedFile pages_;
    std::vector<IndexTag> tags_;
};

/// Gathers the keys of a table's rows, and writes a whole new index file of them.
class IndexBuilder {
public:
    /// Throws `Error` when a tag cannot be made. `tablePath` is for the error about a duplicate key.
    IndexBuilder(const std::vector<Tag>& tags, const Schema& schema, int expectedRows, QString tablePath);

    /// The rows come in record order.
    void add(const Record& row);
    void write(File file);

private:
    struct Gathered {
        Tag tag;
        KeyMaker maker;
        std::string keys;
    };

    void writeTree(PagedFile& file, Offset header, Gathered& gathered) const;

    std::vector<Gathered> tags_;
    QString tablePath_;
};

}  // namespace talvo
