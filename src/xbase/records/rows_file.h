// The DBF file of a table: a header that describes the columns, then rows of one size.
#pragma once

#include "xbase/files/paged_file.h"
#include "xbase/records/schema.h"

namespace talvo {

class RowsFile {
public:
    /// Throws `TableError` unless the header is sound. Takes `known` for its schema if that has the same columns.
    RowsFile(File file, const Schema& known);
    /// Gives the empty `file` the header of a table without rows.
    static RowsFile create(File file, const Schema& schema);

    PagedFile& pages() { return pages_; }
    const Schema& schema() const { return schema_; }
    bool hasMemos() const { return schema_.slotCount() > 0; }
    bool isIndexed();
    void setIndexed(bool indexed);
    int count();

    /// As many whole rows as fit and are there, each of the schema's size. Answers how many.
    int read(int first, std::span<char> into);
    void write(int recno, std::string_view row);
    /// Answers the new row's number.
    int append(std::string_view row);
    /// Like `append`, for a new file that is written whole, and much faster: the rows gather in memory and go to the
    /// file in large writes. `count` and `read` see them once `writeAppended` has been called, as it is when they fill
    /// a write.
    void appendInBulk(std::string_view row);
    void writeAppended();
    void clear();

private:
    Offset offsetOf(int recno) const { return headerSize_ + static_cast<Offset>(recno - 1) * storedRowSize_; }
    void setCount(int count);

    PagedFile pages_;
    Schema schema_;
    int headerSize_ = 0;
    int storedRowSize_ = 0;  // Other programs may keep flags of their own behind the columns.
    std::string appended_;   // Rows that `appendInBulk` holds back, one after the other.
    int appendedCount_ = 0;
};

}  // namespace talvo
