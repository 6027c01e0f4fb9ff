// The FPT file of a table: texts of any length, each in whole blocks, which a row points to by number.
#pragma once

#include "xbase/files/paged_file.h"
#include "xbase/records/record.h"

namespace talvo {

class MemoFile {
public:
    explicit MemoFile(File file);
    static MemoFile create(File file);

    PagedFile& pages() { return pages_; }

    /// Gives `row`, whose bytes were just loaded, the texts that they point to.
    void load(Record& row);
    /// Stores `text` in place of what the column of `row` points to, and makes it point to the text.
    void store(std::string& row, const Field& column, const QString& text);
    void clear();

private:
    Offset blocksFor(Offset length) const { return (length + blockSize_ - 1) / blockSize_; }
    Offset lengthAt(Offset block);
    Offset firstFreeBlock();
    void setFirstFreeBlock(Offset block);

    PagedFile pages_;
    int blockSize_;
};

}  // namespace talvo
